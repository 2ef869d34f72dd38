#include <wx/app.h>
#include <wx/log.h>

#include "platform/BundleInfo.h"
#include "shell/MainApp.h"

// The application factory lives here, in the program itself: in the static shell
// library nothing else would pull the application object into the link.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

namespace {

#ifdef NDEBUG
// Release builds: a failed toolkit assertion is a line in the log, never a modal box
// that would stop the program (and end it when closed).
void LogAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
  wxLogDebug("assertion \"%s\" failed in %s (%s:%d): %s", condition, function, file, line, message);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef NDEBUG
  wxSetAssertHandler(LogAssertion);
#endif
  platform::FixWorkingDirectory(kApplicationName);  // before anything reads a path
  return wxEntry(argc, argv);
}
