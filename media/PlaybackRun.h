// One playback of the player engine on its own joinable thread, with the hand-over
// between that thread and the window that owns it. The preview player and the trim
// panel each own one; the engine has a single current playback, so an owner stops
// the other's playback before it starts its own.
//
// Every playback gets a process-wide number. The playback thread reaches the window
// only through requests (wxEVT_PLAYBACK_REQUEST, queued to the owner) tagged with that
// number; once the playback is stopped its number is retired, so a request still
// queued from it (an attach of a surface that is already freed, a late slider value or
// stop request) is recognised by IsCurrent and dropped.
//
// Calling order, GUI thread unless noted:
//   Start(thread, path, size)   -> the thread's Entry calls Run(callback, data)
//   Run (playback thread): avp_init -> request kAttach -> avp_open -> avp_run(callback)
//                          -> request kStop when the playback ended by itself
//   Stop(): the number is retired; waits while the thread is still inside avp_init or
//           avp_open (avp_open clears the engine's stop flag, so stopping earlier would
//           be lost); the thread then never enters avp_run; avp_stop -> the thread is
//           joined -> avp_deinit.
// The playback thread never waits for the GUI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

struct SDL_Surface;
class wxThread;

// A playback thread's request to its owner: the event's id is a PlaybackRequest, its
// extra long the playback number, its int a value (kValue), its payload an
// SDL_Surface* (kAttach).
wxDECLARE_EVENT(wxEVT_PLAYBACK_REQUEST, wxThreadEvent);

enum PlaybackRequest : int {
  kPlaybackAttach = 1,  // attach the payload surface to the video panel
  kPlaybackValue = 2,   // a new slider value
  kPlaybackStop = 3,    // the playback ended by itself (end of media, failed file): run the stop sequence
  kPlaybackSeconds = 4, // the position in whole seconds (the trim panel's time text)
};

class CPlaybackRun {
 public:
  // `owner` receives the requests; it outlives the run.
  explicit CPlaybackRun(wxEvtHandler* owner) : m_pOwner(owner) {}
  // Runs Stop().
  ~CPlaybackRun();
  CPlaybackRun(const CPlaybackRun&) = delete;
  CPlaybackRun& operator=(const CPlaybackRun&) = delete;

  // GUI thread, while no playback of this run is active. Takes `thread` (created
  // joinable, not yet running, its Entry calling Run; owned from here on), gives the
  // playback a new number and runs the thread for `path` with a surface of `size`.
  // False when the thread could not be started (it is deleted; nothing is active).
  bool Start(wxThread* thread, const wxString& path, const wxSize& size);

  // Playback thread: the whole playback (see the calling order). `callback(data)`
  // runs after every refresh of the engine, on this thread.
  void Run(void (*callback)(void*), void* data);

  // Playback thread (Run's callback): queues a request of this playback to the owner.
  // After a kStop request nothing more is queued.
  void Post(PlaybackRequest kind, int value = 0);
  // True once this playback has queued its kStop request (the callback then stops
  // posting anything else).
  bool EndPosted() const { return m_endPosted; }

  // GUI thread: true when `event` comes from the playback that is active now.
  bool IsCurrent(const wxThreadEvent& event) const;
  // GUI thread: waits while the playback thread has not yet passed avp_open; returns
  // at once when it has (or skipped or failed its start) and when nothing is active.
  // Afterwards pause and seek requests reach the engine's playback.
  void WaitStarted();

  // GUI thread: a playback was started and not yet stopped.
  bool IsActive() const { return m_pThread != nullptr; }

  // GUI thread: the stop sequence's engine part (see the calling order); nothing when
  // no playback is active. `beforeEngineStop` runs just before avp_stop (the trim
  // panel's pause and wait).
  void Stop(const std::function<void()>& beforeEngineStop = nullptr);

  // The number of the active playback (0 when none); the last number given out in
  // the process.
  unsigned Number() const { return m_number; }
  static unsigned LastNumber();

 private:
  wxEvtHandler* m_pOwner;
  wxThread* m_pThread = nullptr;  // owned while active
  unsigned m_number = 0;          // read by the playback thread; set before it starts
  wxString m_path;                // for the playback thread; set before it starts
  wxSize m_size;
  std::mutex m_startLock;         // held by the playback thread through avp_init and avp_open
  bool m_stopRequested = false;   // guarded by m_startLock
  bool m_started = false;         // guarded by m_startLock: the thread passed avp_open
  std::condition_variable m_startCond;
  std::atomic<bool> m_endPosted{false};
};
