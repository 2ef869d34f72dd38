#include <wx/app.h>

#include "platform/BundleInfo.h"
#include "shell/MainApp.h"

// The application factory lives here, in the program itself: in the static shell
// library nothing else would pull the application object into the link.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

int main(int argc, char** argv) {
  platform::FixWorkingDirectory();  // as the Mac toolkit does before the application starts
  return wxEntry(argc, argv);
}
