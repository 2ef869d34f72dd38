// Window tests that run the text-input dialog (foundation/InputDialog.h): answers the
// next one from inside its modal loop. Header only, for programs linking the dialog.
#pragma once

#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "foundation/InputDialog.h"

namespace mctest {

// Answers the next text-input dialog once it runs modally: types `value` and presses
// OK, or cancels when `value` is null. `value` must outlive the answer.
inline void AnswerInputDialog(const char* value) {
  wxTheApp->CallAfter([value] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxInputDialog*>(window);
      if (!dialog || !dialog->IsModal()) continue;
      if (!value) {
        dialog->EndModal(wxID_CANCEL);
        return;
      }
      dialog->m_pText->ChangeValue(value);
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      ok.SetEventObject(dialog->m_pOK);
      dialog->m_pOK->GetEventHandler()->ProcessEvent(ok);
      return;
    }
    AnswerInputDialog(value);  // not shown yet
  });
}

}  // namespace mctest
