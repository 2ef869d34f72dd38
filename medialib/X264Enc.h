// The media library layer's H.264 encoder "h264": x264 with the layer's fixed tuning,
// NAL units with 4-byte big-endian lengths instead of start codes, and the decoder
// configuration for MP4 files built from the sequence and picture parameter sets.
// One X264Context per encode; used from one thread at a time.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/rational.h>
#include <x264.h>
}

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "medialib/MlRegistry.h"

namespace medialib {

// The registry row of the encoder.
extern const MlEncoder x264_encoder;

// The encoder settings the wrapper reads (what the codec context carried).
struct X264Settings {
  int gop_size = 12;
  int max_b_frames = 0;
  int coder_type = 0;        // 1: arithmetic (CABAC)
  int qmin = -1;             // -1: x264's own
  int qmax = -1;             // -1: x264's own
  int max_qdiff = 3;
  bool qscale = false;       // fixed quality: `global_quality` holds quantiser x 118
  int global_quality = 0;
  int64_t bit_rate = 0;      // bit/s
  int rc_buffer_size = 0;    // bits
  int64_t rc_max_rate = 0;   // bit/s
  bool pass1 = false;        // write first-pass statistics
  bool pass2 = false;        // read them
  std::string stats_name;    // statistics file; empty: x264's own name
  int width = 0, height = 0;
  AVRational time_base{1, 25};  // of the pictures' time stamps: one frame
  int thread_count = 0;      // 0: x264 chooses
  int level = -99;           // -99: unknown
};

// What the encoder says of the last coded picture.
struct X264CodedFrame {
  int64_t pts = 0;
  int64_t dts = 0;
  AVPictureType pict_type = AV_PICTURE_TYPE_NONE;
  bool key_frame = false;    // IDR pictures only
  int quality = 0;           // quantiser x 118
};

struct X264Context {
  x264_param_t params{};
  x264_t* enc = nullptr;
  x264_picture_t pic{};
  X264CodedFrame coded_frame;
  std::vector<uint8_t> extradata;  // the decoder configuration, built by X264_init
  std::string stats_name;          // kept alive for x264's parameter set
};

// Fills `p` from x264's defaults, the settings and the fixed tuning (step 1-3 of the open).
void X264_params(const X264Settings& s, x264_param_t* p);

// Opens the encoder and builds the decoder configuration. 0, or -1 when x264 refuses.
int X264_init(X264Context* ctx, const X264Settings& s);
// Encodes `frame` (YUV 4:2:0 planar; pts in the settings' time base), or with null drains
// one held picture. Writes the NAL units length-prefixed into `buf`; returns the bytes
// written (0: the picture is held), or -1 on an encoder error or when `size` is too small.
int X264_frame(X264Context* ctx, uint8_t* buf, int size, const AVFrame* frame);
// Pictures the encoder still holds; drain with X264_frame(..., nullptr) while above 0.
int X264_delayed_frames(const X264Context* ctx);
int X264_close(X264Context* ctx);
// x264's log (error, warning, info, debug) into the library's log.
void X264_log(void* opaque, int level, const char* fmt, va_list args);

// The current sequence / picture parameter set as in the stream (emulation-prevention
// bytes kept), without the NAL header byte. `length` holds the capacity on entry and
// the bytes written on return; returns them, or -1 when they do not fit.
int x264_encoder_getsps(x264_t* enc, uint8_t* buf, int* length);
int x264_encoder_getpps(x264_t* enc, uint8_t* buf, int* length);

}  // namespace medialib
