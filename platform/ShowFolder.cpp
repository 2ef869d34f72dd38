/*
 * Checks that the folder exists, makes it absolute with forward slashes and no trailing separator,
 * then hands that path to the test hook if set, else to xdg-open.
 */
#include "platform/ShowFolder.h"

#include <wx/filename.h>

#include "platform/DesktopOpener.h"

namespace {

ShowFolderHook& Hook() {
  static ShowFolderHook hook;
  return hook;
}

}  // namespace

bool ShowFolder(const wxString& folder) {
  if (folder.empty() || !wxFileName::DirExists(folder)) return false;
  wxFileName name = wxFileName::DirName(folder);
  name.MakeAbsolute();
  const wxString absolute = name.GetPath(wxPATH_GET_VOLUME, wxPATH_UNIX);
  if (Hook()) return Hook()(absolute);
  return StartDesktopOpener(std::string(absolute.utf8_str()));
}

void SetShowFolderHook(ShowFolderHook hook) { Hook() = std::move(hook); }
