/*
 * A hyperlink label built on the generic static text. The constructor stores the normalised target
 * and gives the label the underlined default GUI font. The mouse handlers swap the pointer on
 * enter and leave and open GetAddress on a left press. The erase handler consumes the event, so
 * the parent's painting shows through.
 */
#include "foundation/StaticLink.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "platform/LaunchBrowser.h"

namespace {
// Pen and brush colour of the link's (empty) background drawing.
wxColour LinkBlue() { return wxColour(0, 0, 255); }
}  // namespace

wxBEGIN_EVENT_TABLE(CStaticLink, wxGenericStaticText)
  EVT_LEFT_DOWN(CStaticLink::OnLeftDown)
  EVT_ENTER_WINDOW(CStaticLink::OnEnter)
  EVT_LEAVE_WINDOW(CStaticLink::OnLeave)
  EVT_ERASE_BACKGROUND(CStaticLink::OnErase)
wxEND_EVENT_TABLE()

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& label,
                         const wxString& target, bool mail, const wxPoint& pos)
    : wxGenericStaticText(parent, id, label, pos, wxDefaultSize, 0),
      m_strTarget(NormaliseTarget(label, target, mail)),
      m_bMail(mail) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetUnderlined(true);
  SetFont(font);
  // The font just changed, so the cached best size was measured with the old one. Without this
  // line, SetSize would keep the old extent.
  InvalidateBestSize();
  SetSize(GetBestSize());
}

wxString CStaticLink::NormaliseTarget(const wxString& label, const wxString& target, bool mail) {
  wxString result = target.empty() ? label : target;
  if (!mail && !result.Contains("http://")) result = "http://" + result;
  return result;
}

// For a mail link, GetAddress puts "mailto:" in front of the stored target.
void CStaticLink::OnLeftDown(wxMouseEvent& event) { LaunchBrowser(GetAddress()); }

void CStaticLink::OnEnter(wxMouseEvent& event) { SetCursor(wxCursor(wxCURSOR_HAND)); }

void CStaticLink::OnLeave(wxMouseEvent& event) { SetCursor(wxCursor(wxCURSOR_ARROW)); }

void CStaticLink::OnErase(wxEraseEvent& event) {
  // The event may carry no DC. The handler does not call Skip, so the toolkit erases nothing.
  if (wxDC* dc = event.GetDC()) {
    dc->SetPen(wxPen(LinkBlue(), 1, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(LinkBlue(), wxBRUSHSTYLE_SOLID));
  }
}

void CStaticLink::OnPaint(wxPaintEvent& event) {
  wxPaintDC dc(this);
  dc.SetPen(wxPen(LinkBlue(), 1, wxPENSTYLE_SOLID));
  dc.SetBackground(wxBrush(LinkBlue(), wxBRUSHSTYLE_SOLID));
}
