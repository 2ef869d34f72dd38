// The player engine's interface: plain functions over one current playback and one
// off-screen picture surface. At most one playback exists at a time.
//
// Calling order of one playback, on one playback thread unless noted:
//   avp_init(w, h) -> avp_open(path) -> avp_run(callback, data) (returns after the stop)
// and, from the GUI thread at any time after avp_open has returned:
//   avp_stop() -> wait until the playback thread has ended -> avp_deinit()
// avp_deinit is also due after a failed avp_open or a failed avp_init.
//
// Positions and lengths are in seconds. Diagnostics go to standard error only.
#pragma once

#include <SDL_video.h>

namespace medialib {
struct IfoSettings;
}

extern "C" {

// Playback thread. Registers the media formats, starts SDL (timers; audio when a sound
// device can be started, otherwise playbacks are silent) and creates the off-screen
// surface: width x height, 24 bits, each pixel the bytes blue, green, red, rows `pitch`
// bytes apart, black. Returns the surface (owned by the engine until avp_deinit), or
// null when SDL or the surface cannot be created (then avp_deinit is still due).
SDL_Surface* avp_init(int width, int height);

// Playback thread, after avp_init. Creates the playback of `path`; the file itself is
// opened asynchronously, so 1 does not mean it can be played. 0: no playback created.
int avp_open(const char* path);

// Playback thread. Runs the refresh loop until the playback is stopped or fails;
// `callback(data)` runs on this thread after every refresh and must not block on the
// thread that calls avp_stop. Returns 1 (at once when already stopped).
int avp_run(void (*callback)(void*), void* data);

// GUI thread. Ends the current playback: wakes and ends the refresh loop, ends the
// engine's worker threads and closes the file. Does not wait for the playback thread.
// Returns 1.
int avp_stop(void);

// GUI thread, after the playback thread has ended. Releases the stopped playback and
// the surface and shuts SDL down. Returns 1.
int avp_deinit(void);

// GUI thread or the callback. Flips pause of the current playback. Returns 1.
int avp_toggle_pause(void);

// GUI thread or the callback. The master clock in seconds; 0 without a playback.
double avp_get_cur_pos(void);

// GUI thread or the callback. Asks the playback to seek to `seconds`; done shortly
// after by the demultiplexing thread. Returns 1 when a playback exists, else 0.
int avp_set_cur_pos(double seconds);

// GUI thread or the callback. The file's duration in whole seconds (truncated); 0
// without a playback, before the file has been opened or when its length is unknown.
double avp_get_length(void);

// Any thread. Takes the surface lock and returns the surface pixels (null without a
// surface; the lock is taken all the same). Pair every call with avp_unlock.
void* avp_lock(void);
void avp_unlock(void);

// GUI thread. Writes the last decoded picture (of the current or the last playback) to
// `path` as a 24-bit BMP. 1 written; 0 no picture decoded yet (no file is created);
// -1 no path; -2 path of 3 characters or fewer; -3 file not creatable; -4 the file
// could not be written completely (it is removed).
int avp_capture(const char* path);

// Settings nothing in the program changes; any thread, between playbacks.
void avp_volumon(int on);          // 0: silent output, timing unchanged
void avp_set_ifo_enable(int on);   // DVD mode: display aspect and snapshot width rules
void avp_set_ifo_volume(double volume);
void avp_set_pass_mode(int mode);

}  // extern "C"

// DVD settings handed to the media library when a playback opens its file.
void avp_set_ifo_args(const medialib::IfoSettings& settings);
