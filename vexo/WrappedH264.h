// H.264 for the media library layer's own writers: they take the layer's encoder, whose
// NAL units carry 4-byte lengths and whose decoder configuration builds their "avcC",
// not libx264's start codes and Annex-B headers. The encoder reads its settings from a
// codec context that is never opened. Used from the transcoding thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "medialib/X264Enc.h"
#include "vexo/Output.h"
#include "vexo/Settings.h"

namespace vexo {

class WrappedH264 {
 public:
  // A codec context for H.264 with the media library's generic defaults (gop size 12,
  // no B-frames, 200 kbit/s...), not libx264's "x264 decides". Throws when out of memory.
  static AVCodecContext* AllocContext();

  // Applies `opts` and `extra` to `enc` (not opened; the entries it does not take are
  // reported as ignored, but for "coder" and the statistics name "stats", which the
  // encoder reads itself), opens the encoder with the resulting settings and gives
  // `enc` its decoder configuration as extradata. Throws when the encoder refuses.
  WrappedH264(AVCodecContext* enc, const std::vector<OptEntry>& opts, const std::vector<OptEntry>& extra);
  ~WrappedH264();
  WrappedH264(const WrappedH264&) = delete;
  WrappedH264& operator=(const WrappedH264&) = delete;

  // Encodes `frame` (pts in enc's time base), or with null every picture still held,
  // and writes the packets to `out`; `onPacket` sees each first. Throws on failure.
  void EncodeAndWrite(const AVFrame* frame, AVPacket* pkt, Output& out, AVStream* st,
                      const std::function<void(const AVPacket&)>& onPacket);

 private:
  void EncodeOne(const AVFrame* frame, AVPacket* pkt, Output& out, AVStream* st,
                 const std::function<void(const AVPacket&)>& onPacket);

  AVCodecContext* enc_;
  medialib::X264Context ctx_;
  std::vector<uint8_t> buf_;
};

}  // namespace vexo
