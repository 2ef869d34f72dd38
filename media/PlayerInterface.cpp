// The avp_ functions: the windows' only way to drive the player engine.
#include <cstdio>
#include <cstring>

#include "media/PlayerEngine.h"
#include "media/SnapshotWriter.h"
#include "media/avp.h"

namespace avp {
// Defined outside this file; avp_set_ifo_args overwrites it as a whole.
extern medialib::IfoSettings ifo_settings;
namespace {
// Keeps a stream aborted by avp_stop until avp_deinit closes it.
VideoState* stopped_stream = nullptr;  // stopped by avp_stop, released by avp_deinit
double ifo_volume = 3.0;
int pass_mode = 1;
}  // namespace
}  // namespace avp

using namespace avp;

// Registers the media library, starts the SDL timer and audio, and returns a 24-bit off-screen
// surface of width x height, cleared to black. It is published as `screen` under surface_mutex, so
// avp_lock callers see either no surface or the whole one. Returns null when SDL itself fails; a
// missing audio device only clears audio_available.
SDL_Surface* avp_init(int width, int height) {
  medialib::ml_register_all();
  if (display_disable) video_disable = 1;
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) < 0) {
    // The preview fails; the program goes on.
    std::fprintf(stderr, "Could not initialize SDL - %s\n", SDL_GetError());
    return nullptr;
  }
  audio_available = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audio_available) std::fprintf(stderr, "Could not initialize SDL audio - %s\n", SDL_GetError());
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (surface) std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
  std::lock_guard<std::mutex> lock(surface_mutex);
  screen = surface;
  return surface;
}

int avp_open(const char* path) {
  // A null path opens an empty name, and a longer path is cut to the buffer. Clearing
  // exit_event_loop lets avp_run enter the loop again after an earlier avp_stop.
  std::snprintf(input_filename, sizeof input_filename, "%s", path ? path : "");
  exit_event_loop = 0;
  cur_stream = stream_open(input_filename, file_iformat);
  return cur_stream ? 1 : 0;
}

// Blocks in event_loop, which is given callback and data. Returns at once when stopped or when
// nothing is open, and returns 1 either way.
int avp_run(void (*callback)(void*), void* data) {
  if (!exit_event_loop && cur_stream) event_loop(callback, data);
  return 1;
}

// Order matters: the flag and the queued quit event end a running event_loop, then the stream is
// aborted and parked in stopped_stream for avp_deinit to close.
int avp_stop(void) {
  exit_event_loop = 1;
  event_queue.push(Event{kEventSdlQuit, nullptr});
  if (VideoState* is = cur_stream) {
    stream_abort(is);
    cur_stream = nullptr;
    stopped_stream = is;
  }
  if (show_status) {
    std::fputs("\n", stdout);
    std::fflush(stdout);
  }
  return 1;
}

int avp_deinit(void) {
  if (cur_stream) avp_stop();  // a caller that skipped the stop
  stream_close(stopped_stream);
  stopped_stream = nullptr;
  {
    std::lock_guard<std::mutex> lock(surface_mutex);
    if (screen) SDL_FreeSurface(screen);
    screen = nullptr;
  }
  SDL_Quit();
  event_queue.clear();  // the stopped playback's pending refresh goes with it
  audio_available = false;
  return 1;
}

int avp_toggle_pause(void) {
  toggle_pause();
  return 1;
}

// The master clock in seconds. A negative clock falls back to the source's own time, read under
// source_lock, or to 0 without a source.
double avp_get_cur_pos(void) {
  VideoState* is = cur_stream;
  if (!is) return 0;
  double pos = get_master_clock(is);
  if (pos < 0) {
    std::lock_guard<std::mutex> lock(is->source_lock);
    pos = is->source ? is->source->libraryTimeSec() : 0;
  }
  return pos;
}

int avp_set_cur_pos(double seconds) {
  VideoState* is = cur_stream;
  if (!is) return 0;
  // Seconds become microseconds: 12.5 gives 12500000.
  stream_seek(is, static_cast<int64_t>(seconds * 1000000.0));
  return 1;
}

double avp_get_length(void) {
  VideoState* is = cur_stream;
  if (!is) return 0;
  const int64_t d = is->duration_us.load();
  if (d == AV_NOPTS_VALUE || d < 0) return 0;
  // The integer division truncates to whole seconds: 90700000 microseconds gives 90.0. An unknown
  // or negative duration gives 0, which NextRefreshStep treats as an unknown length.
  return static_cast<double>(d / 1000000);
}

// Returns with surface_mutex held even when there is no surface, so every call needs a matching
// avp_unlock.
void* avp_lock(void) {
  surface_mutex.lock();
  return screen ? screen->pixels : nullptr;
}

void avp_unlock(void) { surface_mutex.unlock(); }

int avp_capture(const char* path) { return capture_a_picture(path); }

void avp_volumon(int on) { bVolume = on; }
void avp_set_ifo_enable(int on) { ifo_enable = on; }
void avp_set_ifo_volume(double volume) {
  ifo_volume = volume;
  // The volume is stored and also applied to a source that is already open.
  if (VideoState* is = cur_stream) {
    std::lock_guard<std::mutex> lock(is->source_lock);
    if (is->source) is->source->setVolume(volume);  // a playing title set
  }
}
void avp_set_pass_mode(int mode) {
  pass_mode = mode;
  if (VideoState* is = cur_stream) {
    std::lock_guard<std::mutex> lock(is->source_lock);
    if (is->source) is->source->setPassMode(mode);
  }
}
void avp_set_ifo_args(const medialib::IfoSettings& settings) { ifo_settings = settings; }
