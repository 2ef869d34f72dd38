/*
 * Copies a padded BGR surface into a tightly packed RGB buffer, one row after another, reading
 * each row from its pitch offset.
 */
#include "media/SurfaceCopy.h"

#include <cstddef>
#include <cstdlib>

unsigned char* CopySurfaceRGB(const void* pixels, int width, int height, int pitch) {
  if (!pixels || width <= 0 || height <= 0 || pitch < 3 * width) return nullptr;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  auto* out = static_cast<unsigned char*>(std::malloc(rowBytes * static_cast<size_t>(height)));
  if (!out) return nullptr;
  const auto* src = static_cast<const unsigned char*>(pixels);
  unsigned char* dst = out;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = src + static_cast<size_t>(pitch) * y;
    for (size_t x = 0; x < rowBytes; x += 3) {
      // Reverses each pixel's byte order, so the source bytes B, G, R come out as R, G, B.
      dst[x] = row[x + 2];
      dst[x + 1] = row[x + 1];
      dst[x + 2] = row[x];
    }
    dst += rowBytes;
  }
  return out;
}
