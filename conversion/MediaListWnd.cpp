#include "conversion/MediaListWnd.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "foundation/SkinMgr.h"

CMediaListWnd::CMediaListWnd(wxWindow* parent) : CSkinPanel(parent, wxID_ANY) {
  g_skinMgr.AddItem(this);
}

void CMediaListWnd::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  dc.SetPen(wxPen(wxColour(190, 190, 190), 1));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, client.x, client.y);
  dc.SetPen(wxNullPen);
  // The button strip along the top: 3-pixel caps, the middle tiled.
  const int w = m_pBitmap->GetWidth();
  const int h = m_pBitmap->GetHeight();
  SkinBlitList blits;
  AddTiles(blits, wxRect(3, 0, w - 6, h), wxRect(3, 0, client.x - 6, h));
  blits.push_back({wxRect(0, 0, 3, h), wxPoint(0, 0)});
  blits.push_back({wxRect(w - 3, 0, 3, h), wxPoint(client.x - 3, 0)});
  DrawSkinBlits(dc, *m_pBitmap, blits, true);
}
