// The snapshot BMP writer, checked byte by byte on synthetic pictures.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/PlayerEngine.h"
#include "media/SnapshotWriter.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A planar YUV 4:2:0 picture: the top `split` rows red, the rest blue (BT.601 video range).
struct Yuv420 {
  int w, h;
  std::vector<uint8_t> y, u, v;
  const uint8_t* data[4];
  int linesize[4];
  Yuv420(int width, int height, int split) : w(width), h(height) {
    // Odd sizes round up, so the last chroma sample covers a single-pixel column or row. The
    // fourth plane slot stays empty because only three planes exist.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    y.resize(w * h);
    u.resize(cw * ch);
    v.resize(cw * ch);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) y[r * w + c] = r < split ? 81 : 41;
    for (int r = 0; r < ch; ++r)
      for (int c = 0; c < cw; ++c) {
        // Chroma row r covers picture rows 2r and 2r+1, so it takes the colour of those rows.
        u[r * cw + c] = 2 * r < split ? 90 : 240;
        v[r * cw + c] = 2 * r < split ? 240 : 110;
      }
    data[0] = y.data();
    data[1] = u.data();
    data[2] = v.data();
    data[3] = nullptr;
    linesize[0] = w;
    linesize[1] = linesize[2] = cw;
    linesize[3] = 0;
  }
  int Write(const std::string& path, float aspect = 0) const {
    return avp::write_bitmap_file(path.c_str(), data, linesize, aspect, w, h, AV_PIX_FMT_YUV420P);
  }
};

// The top byte is widened to 32 bits before the 24-bit shift, so a set high bit does not land in
// an int's sign bit.
uint32_t Le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint16_t Le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// A tolerance of 2 per channel allows for rounding in the colour conversion.
void ExpectPixel(const std::string& bmp, size_t at, int b, int g, int r) {
  EXPECT_NEAR(static_cast<uint8_t>(bmp[at]), b, 2) << "at " << at;
  EXPECT_NEAR(static_cast<uint8_t>(bmp[at + 1]), g, 2) << "at " << at;
  EXPECT_NEAR(static_cast<uint8_t>(bmp[at + 2]), r, 2) << "at " << at;
}

TEST(SnapshotWriter, WritesHeaderPaddedBottomUpRows) {
  mctest::TempDir tmp;
  // 322 pixels x 3 bytes = 966, padded to the next multiple of 4, which is 968. The file is 54 +
  // 968 x 16 = 15542 bytes.
  const int w = 322, h = 16, row = 968;  // 966 bytes of pixels and 2 of padding
  Yuv420 pic(w, h, 8);
  const std::string path = tmp.file("red-blue.bmp");
  ASSERT_EQ(pic.Write(path), 1);
  const std::string bmp = mctest::ReadFile(path);
  ASSERT_EQ(bmp.size(), 54u + row * h);

  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Header fields in order: file size, two reserved words, pixel offset 54, info header size 40,
  // width, height, 1 plane, 24 bits. Every later field up to byte 54 must be 0.
  EXPECT_EQ(Le32(bmp, 2), 54u + row * h);
  EXPECT_EQ(Le16(bmp, 6), 0);
  EXPECT_EQ(Le16(bmp, 8), 0);
  EXPECT_EQ(Le32(bmp, 10), 54u);
  EXPECT_EQ(Le32(bmp, 14), 40u);
  EXPECT_EQ(Le32(bmp, 18), static_cast<uint32_t>(w));
  EXPECT_EQ(Le32(bmp, 22), static_cast<uint32_t>(h));
  EXPECT_EQ(Le16(bmp, 26), 1);
  EXPECT_EQ(Le16(bmp, 28), 24);
  for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(Le32(bmp, at), 0u) << "header offset " << at;

  for (int stored = 0; stored < h; ++stored) {
    const size_t start = 54 + static_cast<size_t>(stored) * row;
    EXPECT_EQ(bmp[start + 966], 0);
    EXPECT_EQ(bmp[start + 967], 0);
    const int picture_row = h - 1 - stored;  // the bottom row comes first
    if (picture_row >= 6 && picture_row <= 9) continue;  // the chroma of the colour edge blends
    // The checked columns are the first two, the middle and the last two, so the odd last column
    // 321 is included.
    for (int x : {0, 1, 160, 320, 321}) {
      if (picture_row < 8) ExpectPixel(bmp, start + x * 3, 0, 0, 255);  // red
      else ExpectPixel(bmp, start + x * 3, 255, 0, 0);                  // blue
    }
  }
}

// Result codes: -1 for a null path, -2 for "a.b" with no file created, -3 for a missing folder,
// and 1 when written.
TEST(SnapshotWriter, ResultCodesForBadPaths) {
  mctest::TempDir tmp;
  Yuv420 pic(16, 8, 4);
  EXPECT_EQ(avp::write_bitmap_file(nullptr, pic.data, pic.linesize, 0, 16, 8, AV_PIX_FMT_YUV420P), -1);
  EXPECT_EQ(pic.Write("a.b"), -2);
  EXPECT_FALSE(fs::exists("a.b"));
  EXPECT_EQ(pic.Write(tmp.file("no/such/folder/x.bmp")), -3);
  EXPECT_EQ(pic.Write(tmp.file("abcd.bmp")), 1);
}

TEST(SnapshotWriter, FailedWriteRemovesThePartialFile) {
  mctest::TempDir tmp;
  // 54 + 968 x 64 = 62006 bytes, well past the 4096-byte file size limit.
  Yuv420 pic(322, 64, 32);  // 62 KB, over the limit below
  const std::string path = tmp.file("partial.bmp");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, going over the limit makes the write fail instead of ending the test
  // process. Both the limit and the handler are restored before any check, so later tests write
  // freely.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = pic.Write(path);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, -4);
  EXPECT_FALSE(fs::exists(path));
}

TEST(SnapshotWriter, DvdModeWidthFollowsTheDisplayAspectRoundedUpToFour) {
  mctest::TempDir tmp;
  // ifo_enable is cleared again before the first assertion, so a failure cannot leave DVD mode on
  // for other tests.
  avp::ifo_enable = 1;
  Yuv420 pic(16, 6, 6);
  const std::string path = tmp.file("dvd.bmp");
  const int result = pic.Write(path, 1.5f);  // 6 x 1.5 = 9 -> 12
  avp::ifo_enable = 0;
  ASSERT_EQ(result, 1);
  const std::string bmp = mctest::ReadFile(path);
  EXPECT_EQ(Le32(bmp, 18), 12u);
  // 12 pixels x 3 = 36 bytes per row, already a multiple of 4, so there is no padding.
  ASSERT_EQ(bmp.size(), 54u + 36u * 6);
  // The top picture row is stored last, and pixel 11 is the last of the widened row.
  ExpectPixel(bmp, 54 + 36 * 5 + 11 * 3, 0, 0, 255);  // scaled, still red to the last pixel
}

}  // namespace
