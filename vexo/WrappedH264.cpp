/*
 * Turns the command-line entries and an unopened codec context into the media library's x264
 * settings, opens that encoder, and stores its decoder configuration as the context's extradata.
 * The constructor must finish before EncodeAndWrite is used. EncodeOne encodes into one reusable
 * buffer, copies each non-empty result into the caller's packet, and stamps it with the coded
 * frame's pts, dts and key flag.
 */
#include "vexo/WrappedH264.h"

#include <cstring>
#include <stdexcept>

extern "C" {
#include <libavutil/opt.h>
}

#include "vexo/Encoder.h"

namespace vexo {

namespace {

// "coder" as the command line gives it: 1, "ac" or "cabac" is arithmetic coding.
int CoderType(const std::string& value) {
  return value == "1" || value == "ac" || value == "cabac" ? 1 : 0;
}

}  // namespace

AVCodecContext* WrappedH264::AllocContext() {
  AVCodecContext* enc = avcodec_alloc_context3(nullptr);
  if (!enc) throw std::runtime_error("out of memory");
  enc->codec_type = AVMEDIA_TYPE_VIDEO;
  enc->codec_id = AV_CODEC_ID_H264;
  return enc;
}

WrappedH264::WrappedH264(AVCodecContext* enc, const std::vector<OptEntry>& opts, const std::vector<OptEntry>& extra)
    : enc_(enc) {
  medialib::X264Settings s;
  AVDictionary* dict = nullptr;
  bool qmin = false, qmax = false;
  // `opts` is walked before `extra`, so a key given in both ends with the value from `extra`.
  for (const auto* list : {&opts, &extra}) {
    for (const OptEntry& e : *list) {
      if (e.key == "coder") s.coder_type = CoderType(e.value);
      else if (e.key == "stats") s.stats_name = e.value;
      else av_dict_set(&dict, e.key.c_str(), e.value.c_str(), 0);
      // These flags only record whether qmin or qmax was given at all, whichever branch took the
      // entry.
      qmin = qmin || e.key == "qmin";
      qmax = qmax || e.key == "qmax";
    }
  }
  // av_opt_set_dict leaves in `dict` the entries the context did not accept, which are then
  // reported.
  av_opt_set_dict(enc, &dict);
  WarnUnusedOptions(dict, opts, extra, medialib::x264_encoder.name);
  av_dict_free(&dict);

  // These are read after the options are applied, so the settings hold the AllocContext defaults
  // plus any overrides.
  s.gop_size = enc->gop_size;
  s.max_b_frames = enc->max_b_frames;
  s.qmin = qmin ? enc->qmin : -1;  // the context's defaults would cap x264's quantiser
  s.qmax = qmax ? enc->qmax : -1;
  s.max_qdiff = enc->max_qdiff;
  s.qscale = (enc->flags & AV_CODEC_FLAG_QSCALE) != 0;
  s.global_quality = enc->global_quality;
  s.bit_rate = enc->bit_rate;
  s.rc_buffer_size = enc->rc_buffer_size;
  s.rc_max_rate = enc->rc_max_rate;
  s.pass1 = (enc->flags & AV_CODEC_FLAG_PASS1) != 0;
  s.pass2 = (enc->flags & AV_CODEC_FLAG_PASS2) != 0;
  s.width = enc->width;
  s.height = enc->height;
  s.time_base = enc->time_base;
  s.thread_count = enc->thread_count;
  s.level = enc->level;
  if (medialib::X264_init(&ctx_, s) < 0) throw std::runtime_error("cannot open the h264 encoder");

  const std::vector<uint8_t>& d = ctx_.extradata;
  av_freep(&enc->extradata);
  // The padding is zeroed because libavcodec may read past extradata_size.
  enc->extradata = static_cast<uint8_t*>(av_mallocz(d.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!enc->extradata) throw std::runtime_error("out of memory");
  std::memcpy(enc->extradata, d.data(), d.size());
  enc->extradata_size = static_cast<int>(d.size());
  // Worst-case output buffer: for 1920x1080 it is 1920*1080*4 + 1048576 = 9342976 bytes.
  buf_.resize(static_cast<size_t>(enc->width) * enc->height * 4 + (1 << 20));
}

WrappedH264::~WrappedH264() { medialib::X264_close(&ctx_); }

void WrappedH264::EncodeAndWrite(const AVFrame* frame, AVPacket* pkt, Output& out, AVStream* st,
                                 const std::function<void(const AVPacket&)>& onPacket) {
  if (frame) {
    EncodeOne(frame, pkt, out, st, onPacket);
    return;
  }
  while (medialib::X264_delayed_frames(&ctx_) > 0) EncodeOne(nullptr, pkt, out, st, onPacket);
}

void WrappedH264::EncodeOne(const AVFrame* frame, AVPacket* pkt, Output& out, AVStream* st,
                            const std::function<void(const AVPacket&)>& onPacket) {
  const int n = medialib::X264_frame(&ctx_, buf_.data(), static_cast<int>(buf_.size()), frame);
  if (n < 0) throw std::runtime_error("the h264 encoder failed");
  if (n == 0) return;  // held for later pictures
  if (av_new_packet(pkt, n) < 0) throw std::runtime_error("out of memory");
  std::memcpy(pkt->data, buf_.data(), n);
  const medialib::X264CodedFrame& c = ctx_.coded_frame;
  pkt->pts = c.pts;
  pkt->dts = c.dts;
  if (c.key_frame) pkt->flags |= AV_PKT_FLAG_KEY;
  if (onPacket) onPacket(*pkt);
  out.Write(pkt, st, enc_->time_base);
  // Unreferenced so that the same packet can be filled again by the next call.
  av_packet_unref(pkt);
}

}  // namespace vexo
