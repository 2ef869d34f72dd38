#include "conversion/PropfileSet.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "foundation/SkinMgr.h"

CPropfileSet::CPropfileSet(wxWindow* parent) : CSkinPanel(parent, 1062) {
  g_skinMgr.AddItem(this);
}

void CPropfileSet::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  DrawSkinBlits(dc, *m_pBitmap,
                NineSlicePlan(client.x, client.y, m_pBitmap->GetWidth(), m_pBitmap->GetHeight(), 5),
                true);
}
