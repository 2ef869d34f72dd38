// Every modal message box of the program goes through ShowMessageBox, so that tests
// can answer the question instead of a user. Without a hook it is the toolkit's
// message box. GUI thread only.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Shows `message` with `caption` and the toolkit's style bits (wxYES_NO, wxNO_DEFAULT,
// wxICON_INFORMATION, ...) and returns the answer: wxYES, wxNO, wxOK or wxCANCEL.
int ShowMessageBox(const wxString& message, const wxString& caption, long style,
                   wxWindow* parent);

// Replaces the message box: later calls go to `hook`, which returns the answer. An
// empty hook restores the toolkit's box.
using MessageBoxHook =
    std::function<int(const wxString& message, const wxString& caption, long style,
                      wxWindow* parent)>;
void SetMessageBoxHook(MessageBoxHook hook);
