// The refresh loop's delay rule, the display rectangle and the audio correction size.
#include <gtest/gtest.h>

#include <cmath>

#include "media/PlayerEngine.h"

namespace {

TEST(PlayerRules, PictureDelayFallsBackToThePreviousDelay) {
  struct Case {
    double pts, last_pts, last_delay, expected;
  } cases[] = {
      {1.04, 1.00, 0.5, 0.04},  // the time-stamp difference
      {1.00, 1.00, 0.5, 0.5},   // no difference
      {0.50, 1.00, 0.5, 0.5},   // backwards (after a seek)
      {2.00, 1.00, 0.5, 0.5},   // a jump of 1 s
      {1.99, 1.00, 0.5, 0.99},  // just under 1 s
      {NAN, 1.00, 0.5, 0.5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(avp::picture_delay(c.pts, c.last_pts, c.last_delay), c.expected, 1e-9) << c.pts;
}

TEST(PlayerRules, DisplayRectangleKeepsTheAspectAndCentres) {
  struct Case {
    int pw, ph;
    AVRational sar;
    bool dvd;
    avp::DisplayRect r;
  } cases[] = {
      {320, 240, {0, 1}, false, {0, 0, 400, 300}},     // same aspect, no sample aspect
      {1280, 640, {1, 1}, false, {0, 50, 400, 200}},   // wider than the surface: clamped to its width
      {720, 480, {8, 9}, false, {0, 0, 400, 300}},     // sample aspect x width / height
      {720, 480, {4, 3}, true, {0, 0, 400, 300}},      // DVD: the ratio is the display aspect
      {240, 320, {0, 1}, false, {87, 0, 225, 300}},    // narrower: centred across
      {310, 300, {0, 1}, false, {46, 0, 308, 300}},    // 310 with the bit of value 2 cleared
      {320, 240, {-1, 1}, false, {0, 0, 400, 300}},    // unusable ratio: width / height
  };
  for (const Case& c : cases) {
    const avp::DisplayRect r = avp::display_rect(400, 300, c.pw, c.ph, c.sar, c.dvd);
    EXPECT_EQ(r.x, c.r.x) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.y, c.r.y) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.w, c.r.w) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.h, c.r.h) << c.pw << "x" << c.ph;
  }
}

TEST(PlayerRules, AudioCorrectionStaysWithinTenPercentInWholeSampleFrames) {
  const int n = 4096;  // 1024 stereo frames
  struct Case {
    double diff;
    int expected;
  } cases[] = {
      {0.0, n},
      {0.001, n + 44 * 4},          // 44.1 samples at 44.1 kHz -> 44 frames
      {-0.001, n - 44 * 4},
      {1.0, (1024 * 110 / 100) * 4},  // clamped to 110 %
      {-1.0, (1024 * 90 / 100) * 4},  // clamped to 90 %
  };
  for (const Case& c : cases) {
    const int got = avp::audio_corrected_size(n, c.diff, 44100, 2);
    EXPECT_EQ(got, c.expected) << c.diff;
    EXPECT_EQ(got % 4, 0);
  }
  EXPECT_EQ(avp::audio_corrected_size(2048, 1.0, 48000, 1), (1024 * 110 / 100) * 2);
}

}  // namespace
