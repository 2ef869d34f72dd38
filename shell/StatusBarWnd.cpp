/*
 * Implements the status line. Construction places the children, registers with g_skinMgr and
 * stores an empty text. Painting lays the nine-slice background, then draws the stored text,
 * shrinking the font and cutting it to fit.
 */
#include "shell/StatusBarWnd.h"

#include <wx/bitmap.h>
#include <wx/control.h>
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
  // A line wider than the panel (an encoder's status line of a long job) is drawn in
  // a smaller size, down to 7 points, and beyond that ends in an ellipsis.
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // The room is the space right of the text start, less 4 pixels. For example, a 300-pixel panel
  // with m_nTextX 10 leaves 286.
  const int room = client.x - m_nTextX - 4;
  dc.SetFont(font);
  // The height is measured at full size so the smaller font can be centred on the same line. With
  // 16 full and 12 shrunk, the text moves down 2 pixels.
  const int fullHeight = dc.GetCharHeight();
  // The font shrinks one point at a time until the text fits or reaches 7 points.
  while (dc.GetTextExtent(m_strStatusText).x > room && font.GetPointSize() > 7) {
    font.SetPointSize(font.GetPointSize() - 1);
    dc.SetFont(font);
  }
  const int textY = m_nTextY + (fullHeight - dc.GetCharHeight()) / 2;
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // With no room left, an empty string is drawn.
  dc.DrawText(room > 0 ? wxControl::Ellipsize(m_strStatusText, dc, wxELLIPSIZE_END, room) : wxString(),
              m_nTextX, textY);
}
