/*
 * Sends folder selection to a replaceable hook when one is set, otherwise to the toolkit's modal
 * dialog.
 */
#include "foundation/DirDialog.h"

#include <wx/dirdlg.h>

namespace {
FolderDialogHook& Hook() {
  // Function-local, so the hook exists on first use even when set during start-up.
  static FolderDialogHook hook;
  return hook;
}
}  // namespace

bool ChooseFolder(wxWindow* parent, const wxString& message, const wxString& start,
                  wxString& chosen) {
  if (Hook()) return Hook()(parent, message, start, chosen);
  wxDirDialog dialog(parent, message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                     wxDefaultSize, "wxDirCtrl");
  if (dialog.ShowModal() != wxID_OK) return false;
  chosen = dialog.GetPath();
  return true;
}

void SetFolderDialogHook(FolderDialogHook hook) { Hook() = std::move(hook); }
