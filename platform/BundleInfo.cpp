#include "platform/BundleInfo.h"

#include <unistd.h>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace platform {

wxString ExecutableDir() {
  // Read the link directly: this runs before the application object exists.
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return wxString();
  buf[n] = 0;
  wxFileName exe(wxString::FromUTF8(buf));
  return exe.GetPath();
}

wxString BundleInfoValue(const wxString& key) {
  const wxString path = ExecutableDir() + "/../Info.ini";
  if (!wxFileExists(path)) return wxString();
  wxLogNull quiet;
  wxFileInputStream in(path);
  if (!in.IsOk()) return wxString();
  wxFileConfig info(in, wxConvUTF8);
  info.SetExpandEnvVars(false);
  wxString value;
  info.Read("/Bundle/" + key, &value);
  return value;
}

bool FixWorkingDirectory(const wxString& appName) {
  const wxString cwd = wxGetCwd();
  // <folder>/<Name>.app/Contents/MacOS/<program>: the bundle's folder is three levels up.
  wxFileName dir = wxFileName::DirName(ExecutableDir());
  if (!dir.GetFullPath().EndsWith("/Contents/MacOS/")) return false;
  const bool macStart = cwd == "/" || cwd.EndsWith("/Contents/MacOS");
  // Elsewhere a working directory that holds the application's bundle is kept as it is.
  if (!macStart && wxDirExists(cwd + "/" + appName + ".app/Contents/Resources")) return false;
  dir.RemoveLastDir();
  dir.RemoveLastDir();
  dir.RemoveLastDir();
  if (dir.GetFullPath() == wxFileName::DirName(cwd).GetFullPath()) return false;
  return wxSetWorkingDirectory(dir.GetFullPath());
}

}  // namespace platform
