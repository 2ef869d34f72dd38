// Block copies from a skin image, planned as a list so that the tiling arithmetic of
// the skinned panels can be checked without a display. A tiling pass whose step is
// below one pixel is skipped, so no plan ever loops on a small or empty image.
#pragma once

#include <vector>

#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;

// One 1:1 copy: the source rectangle of the image to the destination point.
struct SkinBlit {
  wxRect src;
  wxPoint dst;
};
using SkinBlitList = std::vector<SkinBlit>;

// Tiles `src` over `dst` from dst's top-left corner, left to right and top to bottom,
// cutting the last column and row to fit. Adds nothing when `src` or `dst` is empty.
void AddTiles(SkinBlitList& out, const wxRect& src, const wxRect& dst);

// The copies that paint a W x H area from a bw x bh image as a frame with corner c:
// the four c x c corners; the top, bottom, left and right edge strips tiled from c in
// steps of bw - 2c and bh - 2c, the last piece cut to end c before the far edge; and
// the inside tiled with the image's inner part ((c, c), (bw - 2c) x (bh - 2c)), the
// last row and column cut to fit. A pass whose step is below 1 (an image of 2c pixels
// or less in that direction) is skipped, so the plan always ends; DrawSkinBlits clips
// what remains to the image.
SkinBlitList NineSlicePlan(int W, int H, int bw, int bh, int c);

// Copies every entry from `image` to `dc`. Each source is clipped to the image first
// (the destination moves with it); entries left empty are skipped. `useMask` applies
// the image's mask when it has one.
void DrawSkinBlits(wxDC& dc, const wxBitmap& image, const SkinBlitList& blits, bool useMask);
