// Every folder dialog of the program goes through ChooseFolder, so that tests can
// pick a folder (or cancel) instead of a user. Without a hook it is the toolkit's
// folder dialog with its default style (which always offers a new-folder button).
// GUI thread only.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Runs a modal folder dialog over `parent` with `message`, starting at `start`.
// True when the user confirmed; `chosen` then holds the chosen folder (it is left as
// it was otherwise).
bool ChooseFolder(wxWindow* parent, const wxString& message, const wxString& start,
                  wxString& chosen);

// Replaces the dialog: later calls go to `hook`, which fills `chosen` and returns
// whether a folder was confirmed. An empty hook restores the toolkit's dialog.
using FolderDialogHook = std::function<bool(wxWindow* parent, const wxString& message,
                                            const wxString& start, wxString& chosen)>;
void SetFolderDialogHook(FolderDialogHook hook);
