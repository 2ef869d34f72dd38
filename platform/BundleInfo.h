// Stand-in for the Mac bundle dictionary: a small INI file "Contents/Info.ini"
// in the application bundle, beside the "MacOS" folder that holds the program.
#pragma once

#include <wx/string.h>

namespace platform {

// Folder of the running executable (resolved from /proc/self/exe), without a trailing "/".
wxString ExecutableDir();

// Value of `key` in group "Bundle" of the bundle's Info.ini; empty when absent.
wxString BundleInfoValue(const wxString& key);

// The working-directory fix-up before start-up, so that the program finds its bundle
// (every bundle path is the working directory + "/" + `appName` + ".app/..."): when
// the working directory is "/" or ends in "/Contents/MacOS" (as the Mac toolkit
// does), and also whenever it holds no `appName` + ".app/Contents/Resources", change
// to the folder that holds the bundle the executable lies in. An executable outside a
// bundle changes nothing. Returns true when it changed directory. Main thread, before
// anything reads a path.
bool FixWorkingDirectory(const wxString& appName);

}  // namespace platform
