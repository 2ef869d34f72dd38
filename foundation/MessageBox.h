// Every modal message box of the program goes through ShowMessageBox, and every
// one-line text question through AskForText, so that tests can answer them instead of
// a user. Without a hook they are the toolkit's boxes. GUI thread only.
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

// Asks for one line of text with `message` as the prompt, `caption` as the title and
// `value` preset; returns the answer, or "" when the user cancels.
wxString AskForText(const wxString& message, const wxString& caption, const wxString& value,
                    wxWindow* parent);

// Replaces the text question as SetMessageBoxHook does the message box.
using TextQueryHook = std::function<wxString(const wxString& message, const wxString& caption,
                                             const wxString& value, wxWindow* parent)>;
void SetTextQueryHook(TextQueryHook hook);
