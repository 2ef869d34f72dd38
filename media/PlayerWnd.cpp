#include "media/PlayerWnd.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "foundation/SkinMgr.h"

CPlayerWnd::CPlayerWnd(wxWindow* parent, wxWindowID id) : CSkinPanel(parent, id) {
  g_skinMgr.AddItem(this);
}

void CPlayerWnd::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  DrawSkinBlits(dc, *m_pBitmap,
                NineSlicePlan(client.x, client.y, m_pBitmap->GetWidth(), m_pBitmap->GetHeight(), 7),
                true);
}
