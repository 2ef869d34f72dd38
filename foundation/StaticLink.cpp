#include "foundation/StaticLink.h"

#include <wx/settings.h>

#include "platform/LaunchBrowser.h"

wxBEGIN_EVENT_TABLE(CStaticLink, wxGenericStaticText)
  EVT_LEFT_DOWN(CStaticLink::OnLeftDown)
  EVT_ENTER_WINDOW(CStaticLink::OnEnter)
  EVT_LEAVE_WINDOW(CStaticLink::OnLeave)
wxEND_EVENT_TABLE()

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label,
                         const wxString& target, bool mail, const wxPoint& pos)
    : wxGenericStaticText(parent, id, label, pos, wxDefaultSize, 0),
      m_strTarget(NormaliseTarget(label, target, mail)),
      m_bMail(mail) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetUnderlined(true);
  SetFont(font);
  InvalidateBestSize();
  SetSize(GetBestSize());
}

wxString CStaticLink::NormaliseTarget(const wxString& label, const wxString& target, bool mail) {
  wxString result = target.empty() ? label : target;
  if (!mail && !result.Contains("http://")) result = "http://" + result;
  return result;
}

void CStaticLink::OnLeftDown(wxMouseEvent& event) { LaunchBrowser(GetAddress()); }

void CStaticLink::OnEnter(wxMouseEvent& event) { SetCursor(wxCursor(wxCURSOR_HAND)); }

void CStaticLink::OnLeave(wxMouseEvent& event) { SetCursor(wxCursor(wxCURSOR_ARROW)); }
