/*
 * Builds the top strip and registers it with g_skinMgr. Mouse and size events reach empty
 * handlers, so only DrawBackGround does work.
 */
#include "shell/TitleBar.h"

#include <wx/bitmap.h>

#include "foundation/SkinMgr.h"

wxBEGIN_EVENT_TABLE(CTitleBar, CSkinPanel)
  EVT_LEFT_DOWN(CTitleBar::OnMouse)
  EVT_LEFT_UP(CTitleBar::OnMouse)
  EVT_LEAVE_WINDOW(CTitleBar::OnMouse)
  EVT_SIZE(CTitleBar::OnSizeEvent)
wxEND_EVENT_TABLE()

CTitleBar::CTitleBar(wxWindow* parent) : CSkinPanel(parent, wxID_ANY) { g_skinMgr.AddItem(this); }

bool CTitleBar::LoadSkin(const wxString& folder) { return CSkinPanel::LoadSkin(folder); }

void CTitleBar::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  SkinBlitList blits;
  const wxSize client = GetClientSize();
  // The source is the whole skin image and the target is the whole client area.
  AddTiles(blits, wxRect(0, 0, m_pBitmap->GetWidth(), m_pBitmap->GetHeight()),
           wxRect(0, 0, client.x, client.y));
  DrawSkinBlits(dc, *m_pBitmap, blits, true);
}
