#include "shell/StatusBarWnd.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/settings.h>

#include "foundation/SkinMgr.h"

CStatusBarWnd::CStatusBarWnd(wxWindow* parent) : CSkinPanel(parent, wxID_ANY) {
  CreateChildren();
  PlaceChildren();
  g_skinMgr.AddItem(this);
  WriteText(wxEmptyString);
}

void CStatusBarWnd::WriteText(wxString text) {
  m_strStatusText = text;
  Refresh(true);
}

void CStatusBarWnd::PlaceChildren() {
  CSkinPanel::PlaceChildren();
  Refresh();
}

bool CStatusBarWnd::LoadSkin(const wxString& folder) { return CSkinPanel::LoadSkin(folder); }

void CStatusBarWnd::RefreshLanguage() { Refresh(); }

void CStatusBarWnd::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  DrawSkinBlits(dc, *m_pBitmap,
                NineSlicePlan(client.x, client.y, m_pBitmap->GetWidth(), m_pBitmap->GetHeight(),
                              m_nCorner),
                true);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(m_strStatusText, m_nTextX, m_nTextY);
}
