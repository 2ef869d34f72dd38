/*
 * Keeps one hook for message boxes and one for text questions, each in a function-local static
 * made on first use. Each call goes to its hook when one is set, else to the toolkit's box.
 */
#include "foundation/MessageBox.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
TextQueryHook& TextHook() {
  static TextQueryHook hook;
  return hook;
}
}  // namespace

int ShowMessageBox(const wxString& message, const wxString& caption, long style,
                   wxWindow* parent) {
  // An empty std::function tests false, so clearing the hook restores wxMessageBox.
  if (Hook()) return Hook()(message, caption, style, parent);
  return wxMessageBox(message, caption, style, parent);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

wxString AskForText(const wxString& message, const wxString& caption, const wxString& value,
                    wxWindow* parent) {
  if (TextHook()) return TextHook()(message, caption, value, parent);
  return wxGetTextFromUser(message, caption, value, parent);
}

void SetTextQueryHook(TextQueryHook hook) { TextHook() = std::move(hook); }
