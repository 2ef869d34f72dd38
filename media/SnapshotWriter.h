// The snapshot writer: the last decoded picture as an uncompressed 24-bit BMP file.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>

namespace avp {

// Writes `width` x `height` pixels of `format` (planes `data`, line sizes `linesize`)
// to `path` as a bottom-up 24-bit BMP. In DVD mode the output width is
// height x aspect rounded up to a multiple of 4 (the picture is scaled to it).
// 1 written; -1 no path; -2 path of 3 characters or fewer; -3 file not creatable;
// -4 the file could not be written completely (the partial file is removed).
// Any thread; touches no engine state except the DVD-mode flag.
int write_bitmap_file(const char* path, const uint8_t* const data[4], const int linesize[4], float aspect,
                      int width, int height, AVPixelFormat format);

// The snapshot copy written to `path`: 0 when no picture has been decoded yet (no file
// is created), otherwise write_bitmap_file's result. Holds the snapshot lock while
// converting. GUI thread.
int capture_a_picture(const char* path);

}  // namespace avp
