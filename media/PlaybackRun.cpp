/*
 * Runs one playback's thread and makes its start and Stop exclusive through m_startLock, held
 * around avp_init and avp_open and around every read or write of m_stopRequested. Stop therefore
 * lands either before the open, so the thread skips avp_run, or after it, so avp_stop reaches the
 * running engine.
 */
#include "media/PlaybackRun.h"

#include <wx/thread.h>

#include "media/avp.h"

wxDEFINE_EVENT(wxEVT_PLAYBACK_REQUEST, wxThreadEvent);

namespace {
std::atomic<unsigned> g_lastPlaybackNumber{0};  // process-wide, shared by every owner
}  // namespace

unsigned CPlaybackRun::LastNumber() { return g_lastPlaybackNumber; }

CPlaybackRun::~CPlaybackRun() { Stop(); }

bool CPlaybackRun::Start(wxThread* thread, const wxString& path, const wxSize& size) {
  // A null thread, or a second Start while a thread is held, is refused, and the thread passed in
  // is deleted either way, since ownership passes on every call.
  if (m_pThread || !thread) {
    delete thread;
    return false;
  }
  m_path = path;
  m_size = size;
  m_stopRequested = false;
  m_started = false;
  m_endPosted = false;
  m_number = ++g_lastPlaybackNumber;
  if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;  // a joinable thread that never ran
    // With number 0, IsCurrent matches nothing, and IsActive stays false since m_pThread was never
    // set.
    m_number = 0;
    return false;
  }
  m_pThread = thread;
  return true;
}

void CPlaybackRun::Run(void (*callback)(void*), void* data) {
  bool opened = false;
  {
    std::lock_guard<std::mutex> lock(m_startLock);
    if (!m_stopRequested) {
      SDL_Surface* surface = avp_init(m_size.x, m_size.y);
      if (surface) {
        wxThreadEvent* attach = new wxThreadEvent(wxEVT_PLAYBACK_REQUEST, kPlaybackAttach);
        attach->SetExtraLong(static_cast<long>(m_number));
        attach->SetPayload<SDL_Surface*>(surface);
        wxQueueEvent(m_pOwner, attach);
        opened = avp_open(m_path.utf8_str()) == 1;
      }
    }
    // Set on every path, including a stop before init and a failed init or open, so WaitStarted
    // never waits past this point.
    m_started = true;
  }
  m_startCond.notify_all();
  bool stopped;
  {
    std::lock_guard<std::mutex> lock(m_startLock);
    stopped = m_stopRequested;
  }
  // A stop from here on comes after avp_open: avp_run sees it and returns at once.
  if (opened && !stopped) avp_run(callback, data);
  {
    std::lock_guard<std::mutex> lock(m_startLock);
    stopped = m_stopRequested;
  }
  // Only a playback that ended by itself asks for the stop sequence; one ended by Stop posts
  // nothing, since Stop already runs it.
  if (!stopped) Post(kPlaybackStop);
}

void CPlaybackRun::Post(PlaybackRequest kind, int value) {
  if (m_endPosted) return;
  if (kind == kPlaybackStop) m_endPosted = true;
  wxThreadEvent* event = new wxThreadEvent(wxEVT_PLAYBACK_REQUEST, kind);
  event->SetExtraLong(static_cast<long>(m_number));
  event->SetInt(value);
  wxQueueEvent(m_pOwner, event);
}

bool CPlaybackRun::IsCurrent(const wxThreadEvent& event) const {
  return m_pThread && m_number != 0 && static_cast<unsigned long>(event.GetExtraLong()) == m_number;
}

void CPlaybackRun::WaitStarted() {
  if (!m_pThread) return;
  std::unique_lock<std::mutex> lock(m_startLock);
  m_startCond.wait(lock, [this] { return m_started; });
}

void CPlaybackRun::Stop(const std::function<void()>& beforeEngineStop) {
  if (!m_pThread) return;
  {
    // Waits while the thread is inside avp_init or avp_open.
    std::lock_guard<std::mutex> lock(m_startLock);
    m_stopRequested = true;
  }
  if (beforeEngineStop) beforeEngineStop();
  avp_stop();
  // After the join the thread has left avp_run, so avp_deinit runs with no engine call still in
  // flight on it.
  m_pThread->Wait();
  delete m_pThread;
  m_pThread = nullptr;
  m_number = 0;  // requests of this playback still queued are dropped from now on
  avp_deinit();
}
