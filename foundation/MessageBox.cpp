#include "foundation/MessageBox.h"

#include <wx/msgdlg.h>

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

int ShowMessageBox(const wxString& message, const wxString& caption, long style,
                   wxWindow* parent) {
  if (Hook()) return Hook()(message, caption, style, parent);
  return wxMessageBox(message, caption, style, parent);
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }
