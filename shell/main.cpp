#include <wx/app.h>

#include "platform/BundleInfo.h"
#include "shell/MainApp.h"

int main(int argc, char** argv) {
  platform::FixWorkingDirectory();  // as the Mac toolkit does before the application starts
  return wxEntry(argc, argv);
}
