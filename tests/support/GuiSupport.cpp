/*
 * Runs the toolkit's event loop from test code until a condition holds or time runs out, serving
 * pending events, idle handlers and timers between checks.
 */
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

#include "support/TestSupport.h"

namespace mctest {

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // On timeout the condition is asked once more, so a success at the last moment still counts.
    if (std::chrono::steady_clock::now() > end) return done();
    if (wxTheApp) {
      wxTheApp->ProcessPendingEvents();
      wxEventLoopBase* loop = wxEventLoopBase::GetActive();
      if (loop) {
        while (loop->Pending()) loop->Dispatch();
        loop->ProcessIdle();
      } else {
        wxYield();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace mctest
