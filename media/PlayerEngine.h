// The player engine's internal state: the playback record, the engine-wide variables
// and the functions the avp_ interface is built on. Private to media/ (and its tests
// and benchmark); windows use media/avp.h only.
//
// Threads of one playback: the demultiplexing thread (decode_thread), the video thread
// (video_thread), SDL's audio thread (sdl_audio_callback) and the playback thread that
// runs event_loop (the refresh timer is a timed event of the engine's event queue).
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "media/EventQueue.h"
#include "media/PacketQueue.h"
#include "medialib/medialib.h"

namespace avp {

inline constexpr int kAudioBufferSize = 196608;          // bytes of decoded audio per block
inline constexpr int kAudioQueueLimit = 81920;           // bytes waiting in the audio queue
inline constexpr int kVideoQueueLimit = 0x140000;        // bytes waiting in the video queue
// Sample frames per audio device request, which also sets the correction threshold
// (two requests). Kept small: closing the device waits for the request in flight, and
// a stop must stay well under 100 ms.
inline constexpr int kAudioDeviceSamples = 512;
inline constexpr int kAudioCorrectionBlocks = 20;        // blocks averaged before correcting
inline constexpr double kNoSyncThreshold = 10.0;         // s; beyond it no correction at all
inline constexpr double kSyncThresholdMin = 0.01;        // s
inline constexpr int kSilenceBlock = 1024;               // bytes of silence when no audio data

// The one-picture queue entry. The frame is a reference to the decoded picture,
// written by the video thread while the slot is empty, read by the refresh loop while
// it is full.
struct PictureSlot {
  double pts = 0;
  int serial = 0;  // the seek generation the picture was decoded in
  AVFrame* frame = nullptr;
  int width = 0, height = 0;
  int allocated = 0;
};

// Copy of the last decoded picture kept for snapshots; guarded by `lock`. It outlives
// the playback that filled it, until the next playback starts.
struct SnapshotPicture {
  AVFrame* frame = nullptr;  // reference to the picture (any pixel format)
  float aspect = 0;          // sample aspect ratio as a number (DVD: display aspect); 0 unknown
  int width = 0, height = 0;
  int valid = 0;
  std::mutex lock;
};

// One playback. Created by stream_open on the caller's thread, released by avp_deinit.
// Fields marked (demux) are touched only by the demultiplexing thread, (video) only by
// the video thread, (audio) only by the audio callback, (refresh) only by the refresh
// loop; stream properties the other threads need are copied into plain fields at open.
struct VideoState {
  std::thread parse_tid;
  std::thread video_tid;
  const AVInputFormat* iformat = nullptr;
  std::atomic<int> abort_request{0};
  std::atomic<int> paused{0};                 // change it through set_paused
  std::atomic<int64_t> paused_at{0};          // µs (av_gettime_relative) the pause began, 0 none
  std::atomic<int64_t> resume_shift{0};       // µs of pauses not yet added to the refresh timers
  int last_paused = 0;                        // (demux)
  // The pending seek: the latest request wins. Set by stream_seek and taken (flag and
  // target together, flag cleared) by the demux thread, both under seek_mutex.
  std::atomic<int> seek_req{0};
  std::atomic<int64_t> seek_pos{0};           // µs from the file's start
  std::mutex seek_mutex;
  // A request to switch to the next stream of this media type (AVMEDIA_TYPE_AUDIO or
  // _VIDEO), served by the demux thread; -1 none.
  std::atomic<int> cycle_req{-1};
  std::atomic<int> show_audio{0};             // the audio display is on: no pictures are drawn
  std::mutex abort_mutex;                     // with abort_cond: wakes the demux thread's waits
  std::condition_variable abort_cond;

  std::unique_ptr<medialib::MlSource> source;  // (demux); released under source_lock
  std::mutex source_lock;
  std::atomic<int64_t> duration_us{AV_NOPTS_VALUE};  // the file's duration once known
  int64_t start_time_us = 0;                  // the file's start time; positions are relative to it

  int av_sync_type = 1;
  double external_clock = 0;
  int64_t external_clock_time = 0;

  // Audio.
  std::atomic<int> audio_stream{-1};
  double audio_clock = 0;                     // (audio) s, end of the last decoded audio data
  double audio_diff_cum = 0;                  // (audio)
  double audio_diff_avg_coef = 0;
  double audio_diff_threshold = 0;
  int audio_diff_avg_count = 0;               // (audio)
  AVCodecContext* audio_dec = nullptr;        // (audio) after open
  SwrContext* swr = nullptr;                  // (audio)
  AVRational audio_tb{1, AV_TIME_BASE};
  int audio_rate = 0, audio_channels = 0;     // output: rate, 1 or 2 channels of s16
  bool audio_device_open = false;
  PacketQueue audioq;
  int audio_hw_buf_size = 0;
  alignas(16) uint8_t audio_buf[kAudioBufferSize];
  unsigned audio_buf_size = 0;                // (audio)
  int audio_buf_index = 0;                    // (audio)
  AVPacket* audio_pkt = nullptr;              // (audio)
  AVFrame* audio_frame = nullptr;             // (audio)
  bool audio_swr_pending = false;             // (audio) converted samples still inside swr

  // Video.
  double frame_timer = 0;                     // (refresh) s, when the next picture is due
  // False from the video stream's open until its first picture is shown, which starts
  // the frame timer (so the time spent opening and decoding is never caught up).
  std::atomic<bool> frame_timer_started{false};
  double frame_last_pts = 0;                  // (refresh)
  double frame_last_delay = 0.04;             // (refresh)
  double video_clock = 0;                     // (video) predicted pts of the next picture
  std::atomic<int> video_stream{-1};
  AVCodecContext* video_dec = nullptr;        // (video) after open
  AVRational video_tb{1, AV_TIME_BASE};
  double frame_period = 0.04;                 // s per picture of the stream
  AVRational video_sar{0, 1};
  int video_width = 0, video_height = 0;
  int raw_picture_size = 0;                   // raw video: bytes of one full picture, else 0
  PacketQueue videoq;
  double video_current_pts = 0;               // pts of the picture on the surface
  std::atomic<int64_t> video_current_pts_time{0};  // µs when it was shown; 0 never

  PictureSlot pictq;
  int pictq_size = 0;                         // guarded by pictq_mutex
  // Seek generation, raised by the demux thread under pictq_mutex before it queues the
  // flush markers; pictures of an older generation are dropped, not shown.
  std::atomic<int> seek_serial{0};
  int pictq_rindex = 0, pictq_windex = 0;
  std::mutex pictq_mutex;
  std::condition_variable pictq_cond;
  SwsContext* display_sws = nullptr;          // (refresh)

  char filename[1024] = {};
  int width = 0, height = 0;                  // display size (the surface's)
  int xleft = 0, ytop = 0;
};

// Engine-wide variables (one playback at a time).
extern VideoState* cur_stream;
extern SDL_Surface* screen;
extern std::atomic<int> exit_event_loop;
extern std::atomic<VideoState*> global_video_state;
extern SnapshotPicture current_picture;
extern const AVInputFormat* file_iformat;
extern char input_filename[1024];
extern int av_sync_type;
extern int show_status;
extern int workaround_bugs;
extern int debug;
extern int thread_count;
extern int audio_disable, video_disable, display_disable;
extern int64_t start_time;
extern int bVolume;
extern std::atomic<int> step;              // pause again after the next picture
extern int ifo_enable;
extern bool audio_available;                  // SDL's audio could be started by avp_init
extern EventQueue event_queue;
extern std::mutex surface_mutex;

// Part of the playback state (PlayerEngine.cpp).
VideoState* stream_open(const char* filename, const AVInputFormat* iformat);
void stream_close(VideoState* is);            // releases a playback whose threads have ended
void stream_abort(VideoState* is);            // asks every loop of the playback to end, waits for it
void decode_thread(VideoState* is);
void video_thread(VideoState* is);
int stream_component_open(VideoState* is, int stream_index);
void stream_component_close(VideoState* is, int stream_index);
int queue_picture(VideoState* is, AVFrame* frame, double pts, int serial);
// Records a seek to `pos_us` (µs from the file's start), replacing a pending one.
void stream_seek(VideoState* is, int64_t pos_us);
int decode_interrupt_cb(void* opaque);
void dump_stream_info(const AVFormatContext* ic);
void reset_snapshot();

// Clocks, refresh loop and audio output (PlayerClock.cpp).
double get_video_clock(VideoState* is);
double get_audio_clock(VideoState* is);
double get_external_clock(VideoState* is);
double get_master_clock(VideoState* is);
void schedule_refresh(VideoState* is, int delay_ms);  // one-shot refresh event for `is`
void event_loop(void (*callback)(void*), void* data);
void video_refresh_timer(VideoState* is);
void sdl_audio_callback(void* opaque, Uint8* stream, int len);
void toggle_pause();
// Pauses or resumes `is`. A resume hands the pause's length to the refresh loop, which
// moves its picture timers by it, so the video clock leaves the pause out and the
// pictures go on at their own pace from where they stood. Any thread.
void set_paused(VideoState* is, bool paused);

// Pure rules of the refresh loop and the audio sync, exposed for tests.
// The delay to the next picture: pts - last_pts, or last_delay when that is <= 0, >= 1 s or NaN.
double picture_delay(double pts, double last_pts, double last_delay);
struct DisplayRect {
  int x, y, w, h;
};
DisplayRect display_rect(int disp_w, int disp_h, int pic_w, int pic_h, AVRational sar, bool dvd);
// The corrected size of an audio block of `n` bytes for a difference `diff` s to the
// master clock: n + diff worth of samples, kept within 90 %..110 % in whole sample frames.
int audio_corrected_size(int n, double diff, int rate, int channels);

// Called on the demultiplexing thread with the target of each seek, just before the
// seek is made; null by default. For tests (a slow seek).
extern void (*seek_trace)(int64_t target_us);

// ---- Operations the engine carries that nothing in the program calls
// (PlayerOptions.cpp). Settings are for the next playback; the toggles act on the
// current one from any thread.
extern int is_full_screen;                    // the video mode asked for is full-screen
extern int screen_width, screen_height;       // wanted video mode; 0: not given
extern int fs_screen_width, fs_screen_height; // the full-screen size; 0: unknown
extern int rtsp_tcp_only;                     // RTSP input only over TCP
struct VideoModeSize {
  int w, h;
};
// The video mode toggle_full_screen asks for: full screen with a known full-screen
// size gives that size; otherwise screen_width x screen_height when both are given,
// else 640 x 480.
VideoModeSize video_mode_size();
// Flips full screen and switches SDL's video mode to video_mode_size() when SDL's
// video subsystem runs (the engine itself draws into its off-screen surface only, so
// in the program this records the choice).
void toggle_full_screen();
// Unpauses the current playback for one picture: the video thread pauses it again
// once the next picture is queued.
void step_to_next_frame();
// Flips the audio display of the current playback: while it is on, the refresh loop
// draws no pictures (the surface is cleared; the engine has no wave display).
void toggle_audio_display();
// Asks the demultiplexing thread of `is` to switch to the next stream of `codec_type`
// (AVMEDIA_TYPE_AUDIO or AVMEDIA_TYPE_VIDEO) after the open one, wrapping around;
// nothing when no stream of that type is open or it is the only one.
void stream_cycle_channel(VideoState* is, int codec_type);
// Demultiplexing thread: serves a pending stream_cycle_channel request.
void serve_cycle_request(VideoState* is);
// Option setters: a width or height in pixels (> 0; anything else is reported and
// ignored), a start position as a time text ("[-][HH:]MM:SS[.m...]" or seconds;
// unreadable text is reported and ignored), RTSP over TCP only, and the input file
// ("-" means standard input, "pipe:").
void opt_width(const char* arg);
void opt_height(const char* arg);
void opt_seek(const char* arg);
void opt_rtp_tcp();
void parse_arg_file(const char* filename);

// Trace of every picture shown, for measurements; null by default. Called on the
// refresh loop's thread: pts of the picture, the time it was due and the time it was
// drawn (both s on the av_gettime_relative clock).
extern void (*display_trace)(double pts, double due, double shown);

}  // namespace avp
