// The video panel's copy of the engine surface, without a window: blue-green-red rows
// with any pitch become tightly packed red-green-blue pixels (built with
// AddressSanitizer, so a read past the surface fails the test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "media/SurfaceCopy.h"

namespace {

unsigned char Byte(int x, int y, int c) { return static_cast<unsigned char>(x * 7 + y * 13 + c * 101 + 1); }

TEST(SurfaceCopy, SwapsChannelsWithoutSkewForEveryWidthAndPitch) {
  for (int w : {1, 2, 3, 4, 322}) {
    const int aligned = (3 * w + 3) / 4 * 4;
    for (int pitch : {aligned, aligned + 12}) {
      const int h = 5;
      // Exactly h x pitch bytes, so ASan catches any read beyond them.
      auto* src = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(h) * pitch));
      std::memset(src, 0xEE, static_cast<size_t>(h) * pitch);  // padding that must not show
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) src[y * pitch + 3 * x + c] = Byte(x, y, c);
      unsigned char* rgb = CopySurfaceRGB(src, w, h, pitch);
      ASSERT_NE(rgb, nullptr) << w << " " << pitch;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = rgb + (y * w + x) * 3;
          ASSERT_EQ(p[0], Byte(x, y, 2)) << "w " << w << " pitch " << pitch << " at " << x << "," << y;
          ASSERT_EQ(p[1], Byte(x, y, 1));
          ASSERT_EQ(p[2], Byte(x, y, 0));
        }
      std::free(rgb);
      std::free(src);
    }
  }
}

TEST(SurfaceCopy, RefusesSizesItCannotCopy) {
  unsigned char px[64] = {};
  EXPECT_EQ(CopySurfaceRGB(nullptr, 2, 2, 8), nullptr);
  EXPECT_EQ(CopySurfaceRGB(px, 0, 2, 8), nullptr);
  EXPECT_EQ(CopySurfaceRGB(px, 2, 0, 8), nullptr);
  EXPECT_EQ(CopySurfaceRGB(px, 4, 2, 11), nullptr);  // rows shorter than 3 x width
}

}  // namespace
