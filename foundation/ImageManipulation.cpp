/*
 * Builds and recolours images for skinned controls: solid and striped backgrounds, mask-blended
 * overlays and per-channel colour remapping. Each function allocates a new image in a unique_ptr
 * and works on copies, so its const inputs stay unchanged. Inputs that are not valid get a default
 * image instead of reaching toolkit calls that assert.
 */
#include "foundation/ImageManipulation.h"

#include <algorithm>

namespace {

// A default wxImage, which IsOk reports as not valid; returned for every rejected input.
std::unique_ptr<wxImage> Empty() { return std::make_unique<wxImage>(); }

// One component's mapping for ChangeImageColour.
unsigned char MapComponent(int v, int s, int t) {
  // Values above s are stretched from s..255 onto t..255: with s = 128, t = 64, v = 200 gives 72 *
  // 191 / 127 + 64 = 172.
  if (v > s) return static_cast<unsigned char>((v - s) * (255 - t) / (255 - s) + t);
  // Here v is at most s, so s = 0 means v = 0; it maps straight to t, avoiding a division by zero
  // below.
  if (s == 0) return static_cast<unsigned char>(t);
  // Values up to s are scaled onto 0..t: with s = 128, t = 64, v = 100 gives 100 * 64 / 128 = 50.
  return static_cast<unsigned char>(v * t / s);
}

}  // namespace

std::unique_ptr<wxImage> CreateBackground(int width, int height, const wxColour& colour) {
  if (width < 1 || height < 1) return Empty();
  // false leaves the pixels unset; the SetRGB over the whole rectangle then fills every one.
  auto image = std::make_unique<wxImage>(width, height, false);
  image->SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  return image;
}

std::unique_ptr<wxImage> CreateAquaBackground(int width, int height, int offset) {
  if (width < 1 || height < 1) return Empty();
  static const unsigned char kGreys[4] = {231, 239, 255, 239};
  auto image = std::make_unique<wxImage>(width, height, false);
  for (int i = 0; i < height; ++i) {
    // The double modulo keeps the index in 0..3 for negative offsets: offset -1, row 0 gives ((-1
    // % 4) + 4) % 4 = 3, grey 239.
    const unsigned char grey = kGreys[((offset + i) % 4 + 4) % 4];
    image->SetRGB(wxRect(0, i, width, 1), grey, grey, grey);
  }
  return image;
}

std::unique_ptr<wxImage> CreateSysBackground(int width, int height, int offset,
                                             const wxColour& /*colour*/) {
  return CreateAquaBackground(width, height, offset);
}

std::unique_ptr<wxImage> OverlayImage(const wxImage& background, const wxImage& foreground,
                                      const wxImage& mask, int x, int y) {
  if (!background.IsOk()) return Empty();
  // SetRGB below changes only colour, so the result keeps the background's alpha, if it has one.
  auto out = std::make_unique<wxImage>(background.Copy());
  if (!foreground.IsOk() || !mask.IsOk()) return out;
  // The covered area in background coordinates.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  // The area ends at the nearest right edge of the three images, so a smaller mask clips the
  // foreground. A negative x starts at background column 0 with fx = -x.
  const int x1 = std::min({background.GetWidth(), x + foreground.GetWidth(), x + mask.GetWidth()});
  const int y1 =
      std::min({background.GetHeight(), y + foreground.GetHeight(), y + mask.GetHeight()});
  for (int by = y0; by < y1; ++by) {
    for (int bx = x0; bx < x1; ++bx) {
      const int fx = bx - x, fy = by - y;
      // Only the mask's red channel is read: 0 keeps the background and 255 takes the foreground.
      const int m = mask.GetRed(fx, fy);
      const auto blend = [m](int back, int front) {
        // For example back 200, front 100, m 51 gives (200 * 204 + 100 * 51) / 255 = 180.
        return static_cast<unsigned char>((back * (255 - m) + front * m) / 255);
      };
      out->SetRGB(bx, by, blend(background.GetRed(bx, by), foreground.GetRed(fx, fy)),
                  blend(background.GetGreen(bx, by), foreground.GetGreen(fx, fy)),
                  blend(background.GetBlue(bx, by), foreground.GetBlue(fx, fy)));
    }
  }
  return out;
}

std::unique_ptr<wxImage> ChangeImageColour(const wxImage& image, const wxColour& from,
                                           const wxColour& to) {
  if (!image.IsOk()) return Empty();
  // One table per channel computes the 768 mappings once rather than per pixel.
  unsigned char table[3][256];
  const int s[3] = {from.Red(), from.Green(), from.Blue()};
  const int t[3] = {to.Red(), to.Green(), to.Blue()};
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) table[c][v] = MapComponent(v, s[c], t[c]);
  }
  auto out = std::make_unique<wxImage>(image.Copy());
  // GetData is the packed RGB buffer, three bytes per pixel, so alpha is left as it was.
  unsigned char* data = out->GetData();
  const long count = static_cast<long>(out->GetWidth()) * out->GetHeight();
  for (long i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) data[3 * i + c] = table[c][data[3 * i + c]];
  }
  return out;
}

std::unique_ptr<wxImage> ChangeImageColour(const wxImage& image, const wxColour& to) {
  if (!image.IsOk()) return Empty();
  // The top-left pixel gives the colour that is mapped onto `to`.
  const wxColour from(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
  return ChangeImageColour(image, from, to);
}
