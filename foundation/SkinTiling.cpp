#include "foundation/SkinTiling.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

void AddTiles(SkinBlitList& out, const wxRect& src, const wxRect& dst) {
  if (src.width < 1 || src.height < 1 || dst.width < 1 || dst.height < 1) return;
  for (int y = dst.y; y < dst.GetBottom() + 1; y += src.height) {
    const int h = std::min(src.height, dst.GetBottom() + 1 - y);
    for (int x = dst.x; x < dst.GetRight() + 1; x += src.width) {
      const int w = std::min(src.width, dst.GetRight() + 1 - x);
      out.push_back({wxRect(src.x, src.y, w, h), wxPoint(x, y)});
    }
  }
}

SkinBlitList NineSlicePlan(int W, int H, int bw, int bh, int c) {
  SkinBlitList out;
  auto add = [&out](int sx, int sy, int w, int h, int dx, int dy) {
    if (w > 0 && h > 0) out.push_back({wxRect(sx, sy, w, h), wxPoint(dx, dy)});
  };
  const int sx = bw - 2 * c;  // horizontal step
  const int sy = bh - 2 * c;  // vertical step

  // Corners.
  add(0, 0, c, c, 0, 0);
  add(bw - c, 0, c, c, W - c, 0);
  add(0, bh - c, c, c, 0, H - c);
  add(bw - c, bh - c, c, c, W - c, H - c);

  // Top and bottom edges.
  int x = c;
  if (sx >= 1) {
    for (; x < W + c - bw; x += sx) {
      add(c, 0, sx, c, x, 0);
      add(c, bh - c, sx, c, x, H - c);
    }
  }
  add(c, 0, W - x - c, c, x, 0);
  add(c, bh - c, W - x - c, c, x, H - c);

  // Left and right edges.
  int y = c;
  if (sy >= 1) {
    for (; y < H + c - bh; y += sy) {
      add(0, c, c, sy, 0, y);
      add(bw - c, c, c, sy, W - c, y);
    }
  }
  add(0, c, c, H - y - c, 0, y);
  add(bw - c, c, c, H - y - c, W - c, y);

  // The inside, from the image's inner part only: whole pieces, the last row and
  // column cut to fit. (Cutting the remainder from a piece larger than the inner part
  // would copy the image's far border into the panel.)
  if (sx >= 1 && sy >= 1) AddTiles(out, wxRect(c, c, sx, sy), wxRect(c, c, W - 2 * c, H - 2 * c));
  return out;
}

void DrawSkinBlits(wxDC& dc, const wxBitmap& image, const SkinBlitList& blits, bool useMask) {
  if (!image.IsOk() || blits.empty()) return;
  const wxRect bounds(0, 0, image.GetWidth(), image.GetHeight());
  wxMemoryDC source;
  source.SelectObjectAsSource(image);
  const bool mask = useMask && image.GetMask() != nullptr;
  for (const SkinBlit& blit : blits) {
    const wxRect clipped = blit.src.Intersect(bounds);
    if (clipped.width < 1 || clipped.height < 1) continue;
    const wxPoint to = blit.dst + (clipped.GetTopLeft() - blit.src.GetTopLeft());
    dc.Blit(to.x, to.y, clipped.width, clipped.height, &source, clipped.x, clipped.y, wxCOPY,
            mask);
  }
  source.SelectObject(wxNullBitmap);
}
