// Operations of the player engine that nothing in the program calls: the full-screen
// and audio-display toggles, single-picture steps, switching streams, and the option
// setters of a command-line player.
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/parseutils.h>
}

#include "media/PlayerEngine.h"

namespace avp {

// Flipped by toggle_full_screen. screen_width and screen_height are set by opt_width and
// opt_height, and a 0 size counts as unset in video_mode_size.
int is_full_screen = 0;
int screen_width = 0, screen_height = 0;
int fs_screen_width = 0, fs_screen_height = 0;
int rtsp_tcp_only = 0;

namespace {

// A positive pixel count from `arg`, or 0 (reported) when it is not one.
int ParseSize(const char* arg, const char* what) {
  char* end = nullptr;
  const long v = arg ? std::strtol(arg, &end, 10) : 0;
  // Accepts only a whole decimal number from 1 to 16384 with nothing after it: "720" gives 720,
  // while "720px", "0" or "" give 0.
  if (!arg || end == arg || *end || v <= 0 || v > 16384) {
    std::fprintf(stderr, "invalid %s\n", what);
    return 0;
  }
  return static_cast<int>(v);
}

}  // namespace

// Uses the full-screen size only when full screen is on and both of its dimensions are set;
// otherwise the windowed size when both are set; otherwise 640 x 480.
VideoModeSize video_mode_size() {
  if (is_full_screen && fs_screen_width > 0 && fs_screen_height > 0) return {fs_screen_width, fs_screen_height};
  if (screen_width > 0 && screen_height > 0) return {screen_width, screen_height};
  return {640, 480};
}

void toggle_full_screen() {
  // The flag flips even without SDL video, so a later video_mode_size call follows it.
  is_full_screen = !is_full_screen;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // the engine draws off-screen only
  const VideoModeSize size = video_mode_size();
  Uint32 flags = SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_HWACCEL;
  if (is_full_screen) flags |= SDL_FULLSCREEN;
  else flags |= SDL_RESIZABLE;
  // The returned window surface is SDL's; the refresh loop keeps drawing into `screen`.
  if (!SDL_SetVideoMode(size.w, size.h, 0, flags))
    std::fprintf(stderr, "SDL: could not set video mode - %s\n", SDL_GetError());
}

void step_to_next_frame() {
  VideoState* is = cur_stream;
  if (!is) return;
  // Unpauses and raises the engine's step flag.
  set_paused(is, false);
  step = 1;
}

void toggle_audio_display() {
  VideoState* is = cur_stream;
  if (!is) return;
  is->show_audio = !is->show_audio;
  std::lock_guard<std::mutex> lock(surface_mutex);
  // The surface is cleared under surface_mutex, the same lock avp_lock holds while the window
  // reads the pixels.
  if (screen && screen->pixels) std::memset(screen->pixels, 0, static_cast<size_t>(screen->pitch) * screen->h);
}

void stream_cycle_channel(VideoState* is, int codec_type) {
  // Only records the request, and only for audio or video; serve_cycle_request acts on it.
  if (is && (codec_type == AVMEDIA_TYPE_AUDIO || codec_type == AVMEDIA_TYPE_VIDEO)) is->cycle_req = codec_type;
}

void serve_cycle_request(VideoState* is) {
  // The exchange consumes the request, so it is served once.
  const int type = is->cycle_req.exchange(-1);
  if (type < 0 || !is->source) return;
  const int current = type == AVMEDIA_TYPE_AUDIO ? is->audio_stream.load() : is->video_stream.load();
  const int n = is->source->streamCount();
  if (current < 0) return;
  // Tries each other stream once, going forward from the current one and wrapping around: current
  // 2 of 4 tries 3, 0, then 1. Video streams that are attached pictures are skipped.
  for (int k = 1; k < n; ++k) {
    const int i = (current + k) % n;
    const medialib::MlStream& st = is->source->stream(i);
    if (st.par->codec_type != type || (type == AVMEDIA_TYPE_VIDEO && st.attached_pic)) continue;
    stream_component_close(is, current);
    // If the new stream fails to open, the current one is reopened; if that fails too, this type
    // is left with no open stream.
    if (stream_component_open(is, i) < 0) {
      stream_component_close(is, i);
      if (stream_component_open(is, current) < 0) stream_component_close(is, current);  // back, or none
    }
    return;
  }
}

void opt_width(const char* arg) {
  if (const int v = ParseSize(arg, "width")) screen_width = v;
}

void opt_height(const char* arg) {
  if (const int v = ParseSize(arg, "height")) screen_height = v;
}

void opt_seek(const char* arg) {
  int64_t t = 0;
  // With its duration flag set, av_parse_time reads a duration such as "90" or "1:30" into
  // microseconds. An argument it cannot parse keeps the old start_time.
  if (!arg || av_parse_time(&t, arg, 1) < 0) {
    std::fprintf(stderr, "invalid start position: %s\n", arg ? arg : "");
    return;
  }
  start_time = t;
}

void opt_rtp_tcp() { rtsp_tcp_only = 1; }

void parse_arg_file(const char* filename) {
  if (!filename) return;
  // "-" becomes "pipe:", the library's name for standard input.
  if (std::strcmp(filename, "-") == 0) filename = "pipe:";
  std::snprintf(input_filename, sizeof input_filename, "%s", filename);
}

}  // namespace avp
