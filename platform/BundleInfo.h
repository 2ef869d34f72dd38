// Stand-in for the Mac bundle dictionary: a small INI file "Contents/Info.ini"
// in the application bundle, beside the "MacOS" folder that holds the program.
#pragma once

#include <wx/string.h>

namespace platform {

// Folder of the running executable (resolved from /proc/self/exe), without a trailing "/".
wxString ExecutableDir();

// Value of `key` in group "Bundle" of the bundle's Info.ini; empty when absent.
wxString BundleInfoValue(const wxString& key);

// The working-directory fix-up the Mac toolkit does before start-up: when the
// working directory is "/" or ends in "/Contents/MacOS", change to the folder that
// holds the bundle the executable lies in. Returns true when it changed directory.
bool FixWorkingDirectory();

}  // namespace platform
