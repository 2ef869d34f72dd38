/*
 * Builds the log dialog with a read-only text control that fills its client area, centres it on
 * the display and keeps the control sized to the client area on every resize.
 */
#include "conversion/LogWnd.h"

#include <wx/display.h>
#include <wx/textctrl.h>

#include "foundation/HyrLanguage.h"

namespace {
constexpr int kTextCtrlId = 1030;
}

wxBEGIN_EVENT_TABLE(CLogWnd, wxDialog)
  EVT_SIZE(CLogWnd::OnSize)
wxEND_EVENT_TABLE()

CLogWnd::CLogWnd(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Log Window", wxPoint(0, 0), wxSize(500, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX, "dialog") {
  SetTitle(g_language.GetString(755));
  // Created at the client size so it fills the dialog before any size event arrives.
  m_pTextCtrl = new wxTextCtrl(this, kTextCtrlId, wxString(), wxPoint(0, 0), GetClientSize(),
                               wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL, wxDefaultValidator,
                               "text");
  const wxSize screen = wxGetDisplaySize();
  const wxSize size = GetSize();
  // Centred from the outer size: a 1920 x 1080 display and a 500 x 500 dialog give (710, 290).
  Move((screen.x - size.x) / 2, (screen.y - size.y) / 2);
}

void CLogWnd::ShowLog() {
  if (!IsShown()) return;
  wxString text;
  // TakeChanged releases the buffer's mutex before the control is touched; ChangeValue sends no
  // text-changed event.
  if (TakeChanged(text)) m_pTextCtrl->ChangeValue(text);
}

void CLogWnd::PlaceControls() {
  if (m_pTextCtrl) m_pTextCtrl->SetSize(GetClientSize());
}

void CLogWnd::OnSize(wxSizeEvent& event) {
  Layout();
  PlaceControls();
  event.Skip();
}
