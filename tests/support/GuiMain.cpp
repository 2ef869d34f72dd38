// Test main for window tests: starts the toolkit on the display (Xvfb in CI) with a
// plain application object, so tests can build frames, post events and run the loop.
// Toolkit asserts fail the running test; no message box ever pops up.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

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
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  wxTheApp->SetAppName("Morrowclip");
  wxSetAssertHandler(FailOnAssert);
  wxLog::SetActiveTarget(new wxLogStderr);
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
