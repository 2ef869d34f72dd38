/*
 * Finds the user's videos and pictures folders through wxStandardPaths, falling back to a folder
 * in home, and builds the program's output and snapshot folders below them. Trailing slashes are
 * stripped before comparing, and only PrepareSnapshotFolder touches the file system.
 */
#include "foundation/UserFolders.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

wxString WithoutTrailingSlash(wxString folder) {
  while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
  return folder;
}

// The XDG folder of `kind`, or home + "/" + `fallback` when the settings give none
// or only the home folder itself.
wxString DesktopFolder(wxStandardPaths::Dir kind, const char* fallback) {
  const wxString home = WithoutTrailingSlash(wxGetHomeDir());
  const wxString folder = WithoutTrailingSlash(wxStandardPaths::Get().GetUserDir(kind));
  // Both sides are stripped, so "/home/u/" counts as the home folder.
  if (folder.empty() || folder == home) return home + "/" + fallback;
  return folder;
}

}  // namespace

wxString UserVideosFolder() { return DesktopFolder(wxStandardPaths::Dir_Videos, "Videos"); }

wxString UserPicturesFolder() { return DesktopFolder(wxStandardPaths::Dir_Pictures, "Pictures"); }

wxString DefaultOutputFolder(const wxString& appName) { return UserVideosFolder() + "/" + appName; }

wxString DefaultSnapshotFolder(const wxString& appName) {
  return UserPicturesFolder() + "/" + appName;
}

wxString PrepareSnapshotFolder(const wxString& configured, const wxString& appName) {
  const wxString folder = configured.empty() ? DefaultSnapshotFolder(appName) : configured;
  // Existence of any kind skips creation; a failed Mkdir is ignored and the path is still
  // returned.
  if (!wxFileName::Exists(folder)) wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
  return folder;
}
