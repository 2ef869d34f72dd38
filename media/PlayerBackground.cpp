/*
 * The size test, the coverage test done on a copy of the update region, and the nine-slice plan
 * drawn by the skin tiling code.
 */
#include "media/PlayerBackground.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/region.h>

#include "foundation/SkinTiling.h"

bool CanDrawPlayerBackground(const wxSize& imageSize, int border) {
  // With the border of 7, an image needs at least 15 x 15 pixels.
  return imageSize.x > 2 * border && imageSize.y > 2 * border;
}

bool PaintIsCovered(const wxRegion& update, const wxRect& cover) {
  wxRegion outside(update);
  outside.Subtract(cover);
  return outside.IsEmpty();
}

void DrawPlayerBackground(wxDC& dc, const wxBitmap& image, const wxSize& client, int border) {
  if (!image.IsOk() || !CanDrawPlayerBackground(image.GetSize(), border)) return;
  DrawSkinBlits(dc, image, NineSlicePlan(client.x, client.y, image.GetWidth(), image.GetHeight(), border), true);
}
