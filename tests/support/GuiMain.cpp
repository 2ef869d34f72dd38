// Test main for window tests: starts the toolkit on the display (Xvfb in CI) with a
// plain application object, so tests can build frames, post events and run the loop.
// Toolkit asserts fail the running test; no message box ever pops up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

#include <unistd.h>

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wx assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
      << msg.utf8_str().data();
}

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Messages of a failed start go to standard error, so a test that could not start
  // says why.
  wxLog::SetActiveTarget(new wxLogStderr);
  const char* display = std::getenv("DISPLAY");
  // On a busy machine shared by several test servers the toolkit has been seen to fail
  // its start now and then although the display takes connections: a start is tried
  // three times, a second apart (a failed start deletes the application object).
  bool started = false;
  for (int attempt = 1; attempt <= 3 && !started; ++attempt) {
    if (attempt > 1) {
      std::fprintf(stderr, "the toolkit did not start on display \"%s\": attempt %d\n", display ? display : "",
                   attempt);
      sleep(1);
    }
    wxApp::SetInstance(new TestApp);
    started = wxEntryStart(argc, argv);
  }
  if (!started) {
    std::fprintf(stderr, "the toolkit did not start on display \"%s\"\n", display ? display : "");
    return 2;
  }
  wxTheApp->CallOnInit();
  wxTheApp->SetAppName("Morrowclip");
  wxSetAssertHandler(FailOnAssert);
  wxInitAllImageHandlers();
  // An active event loop, so that pending events, idle events and timers are served
  // by mctest::RunLoopUntil.
  wxEventLoop loop;
  wxEventLoopBase::SetActive(&loop);
  const int result = RUN_ALL_TESTS();
  wxEventLoopBase::SetActive(nullptr);
  wxEntryCleanup();
  return result;
}
