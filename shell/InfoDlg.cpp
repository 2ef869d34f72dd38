/*
 * Builds the modeless File Info dialog around one read-only multiline text control, and keeps its
 * text in m_strInfo. AppendText only adds to that buffer, and nothing reaches the screen until
 * ShowText copies the whole buffer into the control. ClearText empties both the buffer and the
 * control.
 */
#include "shell/InfoDlg.h"

#include <wx/display.h>

#include "conversion/FileInfoText.h"

CInfoDlg::CInfoDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "File Info", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog") {
  SetSize(400, 300);
  m_pTextCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(0, 0),
                               wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL, wxDefaultValidator,
                               "text");
  PlaceChildren();
  // Centres the dialog on the display that contains it, using the 400x300 outer size set above.
  const wxRect screen = wxDisplay(this).GetGeometry();
  const wxSize outer = GetSize();
  Move(screen.x + (screen.width - outer.x) / 2, screen.y + (screen.height - outer.y) / 2);
}

void CInfoDlg::AppendText(const wxString& text) { AppendInfoPiece(m_strInfo, text); }

void CInfoDlg::ShowText() {
  if (m_pTextCtrl) m_pTextCtrl->ChangeValue(m_strInfo);
}

void CInfoDlg::ClearText() {
  m_strInfo.clear();
  if (m_pTextCtrl) m_pTextCtrl->ChangeValue(wxEmptyString);
}

void CInfoDlg::PlaceChildren() {
  if (!m_pTextCtrl) return;
  const wxSize client = GetClientSize();
  m_pTextCtrl->SetSize(std::max(0, client.x - 16), std::max(0, client.y - 16));
}
