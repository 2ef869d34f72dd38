#include "conversion/OutputPanel.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "foundation/SkinMgr.h"

COutputPanel::COutputPanel(wxWindow* parent) : CSkinPanel(parent, wxID_ANY) {
  g_skinMgr.AddItem(this);
}

void COutputPanel::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  DrawSkinBlits(dc, *m_pBitmap,
                NineSlicePlan(client.x, client.y, m_pBitmap->GetWidth(), m_pBitmap->GetHeight(), 4),
                true);
}
