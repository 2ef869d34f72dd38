// The spare controls' colour scale and image helpers, on small images (no display).
#include <gtest/gtest.h>

#include <wx/image.h>

#include "foundation/AColor.h"
#include "foundation/ImageManipulation.h"

namespace {

// Plain triple so expected colours compare with EXPECT_EQ and print through the operator<< below
// when they differ.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Reads one pixel's three channels; callers keep x and y inside the image.
Rgb Pixel(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

TEST(ColorGradient, StopsMidpointsSelectionGreyAndOutOfRange) {
  // Midpoints follow linear steps between stops, truncated: 0.125 lies halfway between the 0 stop
  // (191,191,191) and the 0.25 stop (76,153,255), so red is (191+76)/2 = 133.5, giving 133, then
  // 172 and 223. Grey falls linearly from 214 at 0 to 0 at 1, so 0.5 gives 107.
  struct Case {
    float value;
    bool selected, grey;
    Rgb expected;
  } cases[] = {
      {0.0f, false, false, {191, 191, 191}},   // the stops
      {0.25f, false, false, {76, 153, 255}},
      {0.5f, false, false, {229, 25, 229}},
      {0.75f, false, false, {255, 0, 0}},
      {1.0f, false, false, {255, 255, 255}},
      {0.125f, false, false, {133, 172, 223}},  // midpoints
      {0.625f, false, false, {242, 12, 114}},
      {0.875f, false, false, {255, 127, 127}},
      {0.75f, true, false, {196, 0, 0}},        // selected
      {1.0f, true, false, {196, 196, 225}},
      {0.0f, false, true, {214, 214, 214}},     // grey
      {0.5f, false, true, {107, 107, 107}},
      {1.0f, false, true, {0, 0, 0}},
      {0.0f, true, true, {164, 164, 189}},
      {-1.0f, false, false, {191, 191, 191}},   // out of range: clamped
      {2.0f, false, false, {255, 255, 255}},
      {1.5f, false, true, {0, 0, 0}},
      {-0.5f, false, true, {214, 214, 214}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << (c.selected ? " selected" : "")
                                    << (c.grey ? " grey" : ""));
    // The channels start at 1, not 0, so a call that wrote nothing cannot pass for the black
    // expectations.
    unsigned char r = 1, g = 1, b = 1;
    GetColorGradient(c.value, c.selected, c.grey, &r, &g, &b);
    EXPECT_EQ((Rgb{r, g, b}), c.expected);
  }
}

TEST(ImageHelpers, ChangeImageColourMapsAboveAndBelowTheSource) {
  wxImage image(3, 1);
  image.SetRGB(0, 0, 150, 0, 100);
  image.SetRGB(1, 0, 100, 10, 255);
  image.SetRGB(2, 0, 0, 0, 0);
  image.InitAlpha();
  image.SetAlpha(1, 0, 77);
  // For the first pixel, red 150 lies above its source 100, so 100..255 maps onto 50..255: 50 +
  // 50*205/155 = 116. Blue 100 lies below 200, so 0..200 maps onto 0..250: 125. Green's source is
  // 0, so 0 maps onto the target 120.
  const wxColour from(100, 0, 200), to(50, 120, 250);
  std::unique_ptr<wxImage> out = ChangeImageColour(image, from, to);
  ASSERT_TRUE(out->IsOk());
  // Red above its source (150 > 100), green from a source of 0, blue below (100 < 200).
  EXPECT_EQ(Pixel(*out, 0, 0), (Rgb{116, 120, 125}));
  // At the source, above a source of 0, above (255 > 200).
  EXPECT_EQ(Pixel(*out, 1, 0), (Rgb{50, 125, 255}));
  // Red and blue scale 0 to 0, but green 0 sits at its source and becomes the target 120.
  EXPECT_EQ(Pixel(*out, 2, 0), (Rgb{0, 120, 0}));
  // Alpha is carried over unchanged; only colour channels are remapped.
  EXPECT_EQ(out->GetAlpha(1, 0), 77);
  // With the first pixel as the source, the first pixel becomes the target itself.
  out = ChangeImageColour(image, to);
  // The one-colour form takes pixel (0,0) as the source, so that pixel lands exactly on the
  // target.
  EXPECT_EQ(Pixel(*out, 0, 0), (Rgb{50, 120, 250}));
  EXPECT_EQ(Pixel(image, 0, 0), (Rgb{150, 0, 100}));  // the input is left as it was
  // An input that is not Ok still yields an object, one reporting not Ok, so the result is tested
  // with IsOk rather than against null.
  EXPECT_FALSE(ChangeImageColour(wxImage(), to)->IsOk());
  EXPECT_FALSE(ChangeImageColour(wxImage(), from, to)->IsOk());
}

TEST(ImageHelpers, OverlayImageBlendsOnlyWhereAllThreeCover) {
  wxImage background(4, 3);
  background.SetRGB(wxRect(0, 0, 4, 3), 200, 200, 200);
  wxImage foreground(2, 2);
  foreground.SetRGB(wxRect(0, 0, 2, 2), 0, 100, 250);
  wxImage mask(2, 2);
  mask.SetRGB(0, 0, 255, 0, 0);
  mask.SetRGB(1, 0, 0, 255, 255);  // only the red channel counts
  mask.SetRGB(0, 1, 128, 0, 0);
  mask.SetRGB(1, 1, 51, 0, 0);
  const Rgb back{200, 200, 200};

  // Each case lists only pixels that differ from the background. Mask red m blends as back + (fore
  // - back)*m/255, truncated: m = 128 gives 200 - 200*128/255 = 99.6, so red 99, then 149 and 225;
  // m = 51 gives 160, 180, 210. At offset (-1,-1) only foreground pixel (1,1) lands on the
  // background, at (0,0).
  struct Case {
    const char* name;
    int x, y;
    const wxImage* mask;
    std::vector<std::pair<wxPoint, Rgb>> changed;
  } cases[] = {
      {"inside", 0, 0, &mask,
       {{{0, 0}, {0, 100, 250}}, {{0, 1}, {99, 149, 225}}, {{1, 1}, {160, 180, 210}}}},
      {"past the right and bottom edges", 3, 2, &mask, {{{3, 2}, {0, 100, 250}}}},
      {"negative offsets", -1, -1, &mask, {{{0, 0}, {160, 180, 210}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<wxImage> out = OverlayImage(background, foreground, *c.mask, c.x, c.y);
    ASSERT_TRUE(out->IsOk());
    ASSERT_EQ(out->GetSize(), background.GetSize());
    // The whole background is swept, so a stray blend outside the covered area also fails.
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        Rgb expected = back;
        for (const auto& [at, colour] : c.changed) {
          if (at == wxPoint(x, y)) expected = colour;
        }
        EXPECT_EQ(Pixel(*out, x, y), expected) << x << "," << y;
      }
    }
  }
  // A smaller mask limits the area.
  wxImage corner(1, 1);
  corner.SetRGB(0, 0, 255, 0, 0);
  // The 1x1 mask at offset (1,1) covers only background pixel (1,1), although the foreground would
  // reach (2,2).
  std::unique_ptr<wxImage> out = OverlayImage(background, foreground, corner, 1, 1);
  EXPECT_EQ(Pixel(*out, 1, 1), (Rgb{0, 100, 250}));
  EXPECT_EQ(Pixel(*out, 2, 2), back);
  // A missing foreground or mask leaves the copy; a missing background gives nothing.
  EXPECT_EQ(Pixel(*OverlayImage(background, wxImage(), mask, 0, 0), 0, 0), back);
  EXPECT_FALSE(OverlayImage(wxImage(), foreground, mask, 0, 0)->IsOk());
}

TEST(ImageHelpers, BackgroundsAndThePinstripe) {
  std::unique_ptr<wxImage> plain = CreateBackground(3, 2, wxColour(10, 20, 30));
  ASSERT_EQ(plain->GetSize(), wxSize(3, 2));
  EXPECT_EQ(Pixel(*plain, 2, 1), (Rgb{10, 20, 30}));
  // Four-row pinstripe cycle; the system background is expected to match it on these rows even
  // though red is passed.
  const int greys[4] = {231, 239, 255, 239};
  for (int offset : {0, 1, 6, -1, -6}) {
    SCOPED_TRACE(offset);
    std::unique_ptr<wxImage> aqua = CreateAquaBackground(2, 5, offset);
    std::unique_ptr<wxImage> sys = CreateSysBackground(2, 5, offset, wxColour(255, 0, 0));
    for (int row = 0; row < 5; ++row) {
      // The double modulo keeps the index in 0..3 for negative offsets: offset -6, row 0 gives -6
      // % 4 = -2, plus 4 is 2, so grey 255.
      const int grey = greys[((offset + row) % 4 + 4) % 4];
      EXPECT_EQ(Pixel(*aqua, 1, row), (Rgb{grey, grey, grey})) << row;
      EXPECT_EQ(Pixel(*sys, 0, row), (Rgb{grey, grey, grey})) << row;
    }
  }
  // Zero width or negative height yields an image that is not Ok.
  EXPECT_FALSE(CreateBackground(0, 5, *wxRED)->IsOk());
  EXPECT_FALSE(CreateAquaBackground(5, -1, 0)->IsOk());
}

}  // namespace
