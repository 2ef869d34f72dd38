/*
 * Writes a decoded picture as an uncompressed bottom-up 24-bit BMP. libswscale scales the frame
 * and converts it to BGR24 rows padded to four bytes. A 54-byte header is filled with
 * little-endian fields, and then the rows are written last to first. A write or close that fails
 * removes the file. capture_a_picture feeds it the shared snapshot frame under that frame's lock.
 */
#include "media/SnapshotWriter.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstring>
#include <vector>

#include "media/PlayerEngine.h"

namespace avp {

namespace {

constexpr int kHeaderSize = 54;

// Stores little-endian values, the byte order BMP header fields use, whatever the host's byte
// order is.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

// The 14-byte file header and the 40-byte info header.
void FillHeader(uint8_t* h, int width, int height, uint32_t row_size) {
  std::memset(h, 0, kHeaderSize);
  h[0] = 'B';
  h[1] = 'M';
  // The total file size, then the pixel data offset, both counted from the start of the file;
  // compression and the remaining fields stay 0 from the memset.
  Put32(h + 2, kHeaderSize + static_cast<uint32_t>(height) * row_size);
  Put32(h + 10, kHeaderSize);
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<uint32_t>(width));
  Put32(h + 22, static_cast<uint32_t>(height));
  Put16(h + 26, 1);
  Put16(h + 28, 24);
}

}  // namespace

int write_bitmap_file(const char* path, const uint8_t* const data[4], const int linesize[4], float aspect,
                      int width, int height, AVPixelFormat format) {
  if (!path) return -1;
  if (std::strlen(path) <= 3) return -2;
  int out_w = width;
  // In DVD mode the width comes from the height and the aspect ratio, rounded up to a multiple of
  // 4. For example, 480 × 1.7778 gives 853, and (853 + 3) & ~3 gives 856.
  if (ifo_enable) out_w = (static_cast<int>(height * aspect) + 3) & ~3;
  if (out_w <= 0 || width <= 0 || height <= 0) return -3;

  // Scale to the output width and convert to blue, green, red in one pass.
  const int row_size = (out_w * 3 + 3) & ~3;
  // Each BMP row is padded to a multiple of 4 bytes: an out_w of 101 gives 303 bytes, and (303 +
  // 3) & ~3 gives 304.
  std::vector<uint8_t> rows(static_cast<size_t>(row_size) * height, 0);
  SwsContext* sws = sws_getContext(width, height, format, out_w, height, AV_PIX_FMT_BGR24,
                                   SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  if (!sws) return -3;
  uint8_t* dst[4] = {rows.data(), nullptr, nullptr, nullptr};
  int dst_linesize[4] = {row_size, 0, 0, 0};
  sws_scale(sws, data, linesize, 0, height, dst, dst_linesize);
  sws_freeContext(sws);
  for (int y = 0; y < height; ++y)  // the conversion may write into the padding
    std::memset(rows.data() + static_cast<size_t>(y) * row_size + out_w * 3, 0, row_size - out_w * 3);

  FILE* f = std::fopen(path, "wb");
  if (!f) return -3;
  uint8_t header[kHeaderSize];
  FillHeader(header, out_w, height, static_cast<uint32_t>(row_size));
  bool ok = std::fwrite(header, 1, kHeaderSize, f) == kHeaderSize;
  // A positive height in the header means bottom-up, so the last converted row is written first.
  for (int y = height - 1; ok && y >= 0; --y)
    ok = std::fwrite(rows.data() + static_cast<size_t>(y) * row_size, 1, row_size, f) ==
         static_cast<size_t>(row_size);
  // fclose runs even after a failed write, and a close that fails also counts as a failed write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(path);
    return -4;
  }
  return 1;
}

int capture_a_picture(const char* path) {
  // The lock keeps the frame from being replaced or freed while sws_scale reads its planes.
  std::lock_guard<std::mutex> lock(current_picture.lock);
  if (!current_picture.valid || !current_picture.frame) return 0;
  const AVFrame* fr = current_picture.frame;
  return write_bitmap_file(path, fr->data, fr->linesize, current_picture.aspect, current_picture.width,
                           current_picture.height, static_cast<AVPixelFormat>(fr->format));
}

}  // namespace avp
