/*
 * Carries the input's video stream to the output. Decoded pictures are cropped, deinterlaced,
 * scaled and padded into the encoder's size and format, placed on the output frame-rate grid and
 * encoded. WrappedH264 does the encoding when the media library's writer takes H.264, and the
 * shared encoder helpers do it otherwise. The constructor opens the encoder and adds the stream,
 * so it must run before Output::Open(); then SendPacket() is called for each packet, Flush() once
 * at the end, and PsnrSummary() after that. nextPts_ counts output frames and is both the next
 * timestamp and the written position.
 */
#include "vexo/VideoPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "vexo/Console.h"
#include "vexo/Encoder.h"
#include "vexo/Presets.h"
#include "vexo/WrappedH264.h"

namespace vexo {

namespace {

// Clears the lowest bit, so 353 becomes 352; used where chroma subsampling needs even sizes.
int Even(int v) { return v & ~1; }

// The old motion-estimation names and numbers, for the mpegvideo encoders ("motion_est")
// and for libx264 ("motion-est").
OptEntry MotionEstimation(const std::string& me, const std::string& encoder) {
  // The index is the old number: "5" gives epzs, and numbers outside 1 to 10 fall back to epzs.
  static const char* kNumbered[] = {"", "zero", "full", "log", "phods", "epzs", "x1", "hex", "umh", "iter", "tesa"};
  std::string name = me;
  if (!me.empty() && std::isdigit(static_cast<unsigned char>(me[0]))) {
    const int n = std::atoi(me.c_str());
    name = n >= 1 && n <= 10 ? kNumbered[n] : "epzs";
  }
  // libx264 takes its own method names; a name with no counterpart there, such as epzs, becomes
  // hex.
  if (encoder == "libx264") {
    std::string x = "hex";
    if (name == "zero" || name == "dia") x = "dia";
    else if (name == "full" || name == "esa") x = "esa";
    else if (name == "umh" || name == "iter") x = "umh";
    else if (name == "tesa") x = "tesa";
    return {"motion-est", x, "me"};
  }
  // The mpegvideo encoders are given only zero, xone or epzs; every other name becomes epzs.
  std::string m = "epzs";
  if (name == "zero") m = "zero";
  else if (name == "x1" || name == "xone") m = "xone";
  return {"motion_est", m, "me"};
}

// "start,end,q/start,end,q": q above 0 is a fixed quantiser, below 0 a quality factor
// of -q percent.
void SetRcOverride(AVCodecContext* enc, const std::string& text) {
  // Each "/"-separated entry gives one override. Example "0,99,4/100,199,-50": frames 0-99 get
  // qscale 4 with factor 1.0, and frames 100-199 get qscale 0 with factor 0.5. A q of 0 takes the
  // else branch and gets factor 0.
  std::vector<RcOverride> list;
  const char* p = text.c_str();
  while (*p) {
    int start = 0, end = 0, q = 0;
    if (std::sscanf(p, "%d,%d,%d", &start, &end, &q) != 3)
      throw std::runtime_error("-rc_override needs start,end,q/..., not \"" + text + "\"");
    RcOverride o{};
    o.start_frame = start;
    o.end_frame = end;
    if (q > 0) {
      o.qscale = q;
      o.quality_factor = 1.0;
    } else {
      o.qscale = 0;
      o.quality_factor = -q / 100.0;
    }
    list.push_back(o);
    // Parsing stops after an entry with no slash; a trailing slash ends the loop on the
    // terminating zero.
    p = std::strchr(p, '/');
    if (!p) break;
    ++p;
  }
  // The array is allocated with av_malloc so that freeing the codec context frees it along with
  // the context's other fields.
  enc->rc_override = static_cast<RcOverride*>(av_malloc_array(list.size(), sizeof(RcOverride)));
  if (!enc->rc_override) throw std::runtime_error("out of memory");
  std::copy(list.begin(), list.end(), enc->rc_override);
  enc->rc_override_count = static_cast<int>(list.size());
}

uint16_t* CopyMatrix(const std::vector<uint16_t>& m) {
  // Always 64 entries, allocated with av_malloc for the codec context to own; m is expected to
  // hold the 64 values Settings describes.
  auto* out = static_cast<uint16_t*>(av_malloc(64 * sizeof(uint16_t)));
  if (!out) throw std::runtime_error("out of memory");
  std::copy(m.begin(), m.end(), out);
  return out;
}

// Pixel format for the encoder: the one asked for, else the best match of the
// encoder's list (or `only`, when given) for the source (JPEG encoders take only
// full-range formats).
AVPixelFormat ChoosePixFmt(const AVCodec* codec, AVPixelFormat asked, AVPixelFormat src,
                           const AVPixelFormat* only = nullptr) {
  const AVPixelFormat* list = only ? only : codec->pix_fmts;
  // An encoder that lists no formats takes the requested format, or else the source's.
  if (!list) return asked != AV_PIX_FMT_NONE ? asked : src;
  std::vector<AVPixelFormat> allowed;
  // For the MJPEG encoder only yuvj420p, yuvj422p and yuvj444p are kept; if the filter leaves
  // nothing, the list's first entry is kept on its own.
  for (const AVPixelFormat* p = list; *p != AV_PIX_FMT_NONE; ++p) {
    if (codec->id == AV_CODEC_ID_MJPEG && !(*p == AV_PIX_FMT_YUVJ420P || *p == AV_PIX_FMT_YUVJ422P ||
                                             *p == AV_PIX_FMT_YUVJ444P))
      continue;
    allowed.push_back(*p);
  }
  if (allowed.empty()) allowed.assign(list, list + 1);
  if (asked != AV_PIX_FMT_NONE) {
    if (std::find(allowed.begin(), allowed.end(), asked) != allowed.end()) return asked;
    Console::Warning(std::string("-pix_fmt ") + av_get_pix_fmt_name(asked) + " is not taken by the " +
                     codec->name + " encoder; " + av_get_pix_fmt_name(allowed[0]) + " is used");
    return allowed[0];
  }
  // The source format is kept when it is allowed, which avoids a conversion; otherwise FFmpeg
  // picks the least lossy entry.
  if (std::find(allowed.begin(), allowed.end(), src) != allowed.end()) return src;
  // avcodec_find_best_pix_fmt_of_list reads up to an AV_PIX_FMT_NONE terminator.
  allowed.push_back(AV_PIX_FMT_NONE);
  return avcodec_find_best_pix_fmt_of_list(allowed.data(), src, 0, nullptr);
}

bool IsFullRange(AVPixelFormat f) {
  return f == AV_PIX_FMT_YUVJ420P || f == AV_PIX_FMT_YUVJ422P || f == AV_PIX_FMT_YUVJ444P ||
         f == AV_PIX_FMT_YUVJ440P || f == AV_PIX_FMT_YUVJ411P;
}

// The old five-tap deinterlacer (-1 4 2 4 -1)/8 over every 8-bit plane, in place.
bool Deinterlace(AVFrame* f) {
  // Only planar 8-bit non-RGB formats are filtered; anything else returns false, and the caller
  // warns once.
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
  if (!d || !(d->flags & AV_PIX_FMT_FLAG_PLANAR) || d->comp[0].depth != 8 || (d->flags & AV_PIX_FMT_FLAG_RGB))
    return false;
  // The decoder's frame may be shared; making it writable copies it first when that is needed.
  if (av_frame_make_writable(f) < 0) return false;
  for (int p = 0; p < 4 && f->data[p]; ++p) {
    // Planes 1 and 2 use the chroma size. Planes with fewer than 5 rows are left as they are.
    const int w = p == 1 || p == 2 ? AV_CEIL_RSHIFT(f->width, d->log2_chroma_w) : f->width;
    const int h = p == 1 || p == 2 ? AV_CEIL_RSHIFT(f->height, d->log2_chroma_h) : f->height;
    if (h < 5) continue;
    // Filtering reads from a copy so that each output row is computed from unfiltered neighbours.
    std::vector<uint8_t> copy(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) std::memcpy(&copy[static_cast<size_t>(y) * w], f->data[p] + y * f->linesize[p], w);
    // The first and last rows are kept, and rows 1 and h-2 repeat the edge row for their outer
    // taps. Example: for a column of 10,20,30,40,50 around row 2, (-10+80+60+160-50+4)>>3 = 30.
    for (int y = 1; y < h - 1; ++y) {
      const uint8_t* above2 = &copy[static_cast<size_t>(std::max(0, y - 2)) * w];
      const uint8_t* above = &copy[static_cast<size_t>(y - 1) * w];
      const uint8_t* cur = &copy[static_cast<size_t>(y) * w];
      const uint8_t* below = &copy[static_cast<size_t>(y + 1) * w];
      const uint8_t* below2 = &copy[static_cast<size_t>(std::min(h - 1, y + 2)) * w];
      uint8_t* out = f->data[p] + y * f->linesize[p];
      for (int x = 0; x < w; ++x) {
        const int v = (-above2[x] + 4 * above[x] + 2 * cur[x] + 4 * below[x] - below2[x] + 4) >> 3;
        out[x] = static_cast<uint8_t>(std::clamp(v, 0, 255));
      }
    }
  }
  return true;
}

// Fills every plane of `f` with the colour `rgb` (converted to the frame's YUV).
void FillColour(AVFrame* f, uint32_t rgb) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
  const int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  const bool full = IsFullRange(static_cast<AVPixelFormat>(f->format));
  // Full-range YUV from RGB with BT.601 weights; white gives Y 255 and U, V 128.
  double y = 0.299 * r + 0.587 * g + 0.114 * b;
  double u = -0.168736 * r - 0.331264 * g + 0.5 * b + 128;
  double v = 0.5 * r - 0.418688 * g - 0.081312 * b + 128;
  // Limited-range formats squeeze the values into 16-235 for Y and 16-240 for U and V, so white
  // becomes Y 235 and black Y 16.
  if (!full) {
    y = 16 + y * 219 / 255;
    u = 128 + (u - 128) * 224 / 255;
    v = 128 + (v - 128) * 224 / 255;
  }
  // Formats that are not planar 8-bit non-RGB are zeroed instead, whatever the colour.
  if (!d || !(d->flags & AV_PIX_FMT_FLAG_PLANAR) || d->comp[0].depth != 8 || (d->flags & AV_PIX_FMT_FLAG_RGB)) {
    for (int p = 0; p < 4 && f->data[p]; ++p) std::memset(f->data[p], 0, static_cast<size_t>(f->linesize[p]) * f->height);
    return;
  }
  const uint8_t values[3] = {static_cast<uint8_t>(std::lround(y)), static_cast<uint8_t>(std::lround(u)),
                             static_cast<uint8_t>(std::lround(v))};
  // Only the first three planes are filled, each with its own value at its own subsampled size.
  for (int p = 0; p < 3 && f->data[p]; ++p) {
    const int h = p ? AV_CEIL_RSHIFT(f->height, d->log2_chroma_h) : f->height;
    const int w = p ? AV_CEIL_RSHIFT(f->width, d->log2_chroma_w) : f->width;
    for (int row = 0; row < h; ++row) std::memset(f->data[p] + row * f->linesize[p], values[p], w);
  }
}

}  // namespace

// dec_ and the input time base come from the input's video stream; Transcode() opens the input's
// decoders before it builds this path.
VideoPath::VideoPath(Input& in, Output& out, const Settings& s)
    : in_(in), out_(out), s_(s), dec_(in.videoDecoder()), inTb_(in.stream(in.videoIndex()).time_base) {
  decoded_ = av_frame_alloc();
  scaled_ = av_frame_alloc();
  pkt_ = av_packet_alloc();
  try {
    if (!decoded_ || !scaled_ || !pkt_) throw std::runtime_error("out of memory");
    OpenEncoder(s);
  } catch (...) {
    Release();  // the destructor does not run for an object that was never made
    throw;
  }
}

VideoPath::~VideoPath() { Release(); }

// Runs both from the failed constructor and from the destructor; each step frees its pointer and
// resets it, so a second run finds nothing left to free.
void VideoPath::Release() {
  // h264_ was built on enc_, so it goes before enc_ is freed.
  h264_.reset();
  av_frame_free(&decoded_);
  av_frame_free(&scaled_);
  av_packet_free(&pkt_);
  sws_freeContext(sws_);
  sws_ = nullptr;
  avcodec_free_context(&enc_);
  if (vstats_) std::fclose(vstats_);
  if (passLog_) std::fclose(passLog_);
  vstats_ = passLog_ = nullptr;
}

void VideoPath::OpenEncoder(const Settings& s) {
  const VideoSettings& v = s.video;
  const AVCodec* codec = ChooseEncoder(v.codec, AVMEDIA_TYPE_VIDEO, out_, s.output);
  // H.264 for the media library's own writer goes through WrappedH264, with a context of
  // WrappedH264's own allocation and with the pixel formats of medialib::x264_encoder.
  const bool wrapped = out_.ownWriter() && codec->id == AV_CODEC_ID_H264;
  enc_ = wrapped ? WrappedH264::AllocContext() : AllocEncoder(codec);

  // Size: the cropped source, or -s; the padding comes around it.
  const AVCodecParameters* par = in_.stream(in_.videoIndex()).par;
  const int cropW = par->width - v.cropLeft - v.cropRight;
  const int cropH = par->height - v.cropTop - v.cropBottom;
  if (v.cropLeft < 0 || v.cropRight < 0 || v.cropTop < 0 || v.cropBottom < 0 || cropW < 2 || cropH < 2)
    throw std::runtime_error("the cropping leaves no picture");
  if (v.padLeft < 0 || v.padRight < 0 || v.padTop < 0 || v.padBottom < 0)
    throw std::runtime_error("padding cannot be negative");
  const AVPixelFormat srcFmt = static_cast<AVPixelFormat>(par->format);
  // A source of unknown format is treated as yuv420p when the format is chosen.
  const AVPixelFormat fmt = ChoosePixFmt(codec, v.pixFmt, srcFmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : srcFmt,
                                         wrapped ? medialib::x264_encoder.pix_fmts : nullptr);
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(fmt);
  const bool subsampled = d && (d->log2_chroma_w || d->log2_chroma_h);
  innerW_ = v.width > 0 ? v.width : cropW;
  innerH_ = v.height > 0 ? v.height : cropH;
  int padL = v.padLeft, padR = v.padRight, padT = v.padTop, padB = v.padBottom;
  // With chroma subsampling, the size and padding are made even. Example: -s 353x289 with a left
  // padding of 9 becomes 352x288 with a padding of 8. The encoded size is the inner size plus both
  // pads.
  if (subsampled) {
    innerW_ = std::max(2, Even(innerW_));
    innerH_ = std::max(2, Even(innerH_));
    padL = Even(padL), padR = Even(padR), padT = Even(padT), padB = Even(padB);
  }
  enc_->width = innerW_ + padL + padR;
  enc_->height = innerH_ + padT + padB;
  enc_->pix_fmt = fmt;
  if (IsFullRange(fmt)) enc_->color_range = AVCOL_RANGE_JPEG;

  // Frame rate: -r, else the source's; the encoder's own list of rates wins.
  AVRational rate = v.rate;
  if (rate.num <= 0) rate = in_.VideoRate();
  // A missing, invalid or above-240 rate falls back to 25 fps; an encoder with a fixed list of
  // rates then gets its nearest entry.
  if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240) rate = AVRational{25, 1};
  if (codec->supported_framerates) {
    const int idx = av_find_nearest_q_idx(rate, codec->supported_framerates);
    rate = codec->supported_framerates[idx];
  }
  // A numerator or denominator above 65535 is approximated to fit within it.
  if (rate.num > 65535 || rate.den > 65535) rate = av_d2q(av_q2d(rate), 65535);
  rate_ = rate;
  enc_->framerate = rate;
  // With the time base set to the inverse of the rate, one output frame is one tick, so nextPts_
  // counts frames.
  enc_->time_base = av_inv_q(rate);

  // Aspect: -aspect is the display aspect of the encoded picture; otherwise the
  // source's display aspect is kept through scaling.
  if (v.displayAspect > 0) {
    // -aspect sets the sample aspect as the display aspect times height over width: 4/3 at 720x576
    // gives 1.0667, stored as 16/15.
    enc_->sample_aspect_ratio = av_d2q(v.displayAspect * enc_->height / enc_->width, 255);
  } else {
    AVRational sar = in_.stream(in_.videoIndex()).sar;
    if (sar.num <= 0) sar = par->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0) {
      AVRational out;
      // Keeps the source's display aspect by scaling the sample aspect with the crop's shape
      // against the inner picture. Example: SAR 1/1, with 720x576 scaled to 352x288, gives
      // (720*288)/(576*352) = 45/44. Padding is not counted.
      av_reduce(&out.num, &out.den, static_cast<int64_t>(sar.num) * cropW * innerH_,
                static_cast<int64_t>(sar.den) * cropH * innerW_, 255);
      enc_->sample_aspect_ratio = out;
    }
  }

  if (v.bitRate > 0) enc_->bit_rate = v.bitRate;
  enc_->thread_count = s.threads;
  enc_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (out_.wantsGlobalHeader()) enc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (s.bitexact) enc_->flags |= AV_CODEC_FLAG_BITEXACT;
  if (v.qscale > 0) {
    enc_->flags |= AV_CODEC_FLAG_QSCALE;
    // FF_QP2LAMBDA converts the quantiser to lambda; Emit() also puts this value on each frame's
    // quality.
    enc_->global_quality = static_cast<int>(FF_QP2LAMBDA * v.qscale);
  }
  if (!v.intraMatrix.empty()) enc_->intra_matrix = CopyMatrix(v.intraMatrix);
  if (!v.interMatrix.empty()) enc_->inter_matrix = CopyMatrix(v.interMatrix);
  if (!v.rcOverride.empty()) SetRcOverride(enc_, v.rcOverride);
  if (v.topFieldFirst >= 0) enc_->field_order = v.topFieldFirst ? AV_FIELD_TT : AV_FIELD_BB;

  std::vector<OptEntry> extra;
  // The third field names the command-line option that a warning cites when no encoder option
  // takes the entry.
  if (!v.flags.empty()) extra.push_back({"flags", v.flags, "psnr"});
  if (!v.mpvFlags.empty()) extra.push_back({"mpv_flags", v.mpvFlags, "qprd"});
  if (!v.motionEst.empty()) extra.push_back(MotionEstimation(v.motionEst, codec->name));

  // Two-pass statistics, in "<passlogfile>-0.log".
  const std::string statsFile = v.passLogFile + "-0.log";
  // The pass flags are set before the encoder opens. libx264 reads and writes the stats file
  // itself. Other encoders get the pass-2 statistics through stats_in; in pass 1, OnPacket() and
  // Flush() append stats_out to passLog_.
  if (v.pass == 1) enc_->flags |= AV_CODEC_FLAG_PASS1;
  if (v.pass == 2) enc_->flags |= AV_CODEC_FLAG_PASS2;
  if (v.pass && std::string(codec->name) == "libx264") {
    extra.push_back({"stats", statsFile, "passlogfile"});
  } else if (v.pass == 2) {
    FILE* f = std::fopen(statsFile.c_str(), "rb");
    if (!f) throw std::runtime_error("-pass 2 needs the statistics of pass 1 in \"" + statsFile + "\"");
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    enc_->stats_in = av_strdup(text.c_str());
  } else if (v.pass == 1) {
    passLog_ = std::fopen(statsFile.c_str(), "wb");
    if (!passLog_) throw std::runtime_error("cannot write the statistics file \"" + statsFile + "\"");
  }

  if (wrapped) h264_ = std::make_unique<WrappedH264>(enc_, v.opts, extra);
  else vexo::OpenEncoder(enc_, v.opts, extra);
  // The stream is added only after the encoder is opened, as Output::AddStream expects.
  st_ = out_.AddStream(enc_);

  if (v.vstats) {
    const time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    char name[64];
    // The vstats file is named after the local time of day; if it cannot be opened, the code only
    // warns.
    std::strftime(name, sizeof name, "vstats_%H%M%S.log", &tmv);
    vstats_ = std::fopen(name, "w");
    if (!vstats_) Console::Warning(std::string("-vstats: cannot write ") + name);
  }

  // Limits: -t in output frames, and -vframes.
  if (s.durationUs > 0) maxFrames_ = static_cast<int64_t>(std::ceil(s.durationUs / 1e6 * av_q2d(rate_) - 1e-6));
  if (s.vframes >= 0 && (maxFrames_ < 0 || s.vframes < maxFrames_)) maxFrames_ = s.vframes;
  if (maxFrames_ == 0) done_ = true;
}

// The end of the written output, in seconds: 100 frames at 25 fps is 4.0 s.
double VideoPath::positionSec() const { return nextPts_ / av_q2d(rate_); }

void VideoPath::SendPacket(const AVPacket* pkt) {
  if (done_) return;
  // A null pkt, as Flush() sends, starts draining the decoder; EOF from the send is expected then
  // and is not warned about.
  int ret = avcodec_send_packet(dec_, pkt);
  if (ret < 0 && ret != AVERROR_EOF) {
    if (ret == AVERROR(EAGAIN)) ret = 0;
    else Console::Warning("a damaged video packet was skipped: " + ErrorText(ret));
  }
  // Every ready frame is drained and processed, stopping early once the frame limit sets done_.
  while (!done_) {
    ret = avcodec_receive_frame(dec_, decoded_);
    if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) break;
    if (ret < 0) {
      Console::Warning("a video frame could not be decoded: " + ErrorText(ret));
      break;
    }
    Process(decoded_);
    av_frame_unref(decoded_);
  }
}

namespace {
// Longest stretch a picture may fill with its copies (gaps, damaged durations), in s.
constexpr double kMaxGapSec = 10;
// Longest gap before the first picture that it fills, in s.
constexpr double kMaxLeadSec = 600;
}  // namespace

void VideoPath::Process(AVFrame* frame) {
  // best_effort_timestamp is preferred, then pts. With neither, the time is built from nextPts_
  // plus the input start and -ss, so that inSec below lands on the next output slot.
  int64_t ts = frame->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) ts = frame->pts;
  if (ts == AV_NOPTS_VALUE) {
    // No time at all: the picture follows the last one.
    ts = av_rescale_q(nextPts_, enc_->time_base, inTb_) + av_rescale_q(in_.startUs() + s_.startUs, AV_TIME_BASE_Q, inTb_);
  }
  const double inSec = ts * av_q2d(inTb_) - in_.startUs() / 1e6;  // on the file's timeline
  const double startSec = s_.startUs / 1e6;
  const AVRational inRate = in_.VideoRate();
  const double nominalDur = inRate.num > 0 ? 1.0 / av_q2d(inRate) : 1.0 / av_q2d(rate_);
  double frameDur = frame->pkt_duration > 0 ? frame->pkt_duration * av_q2d(inTb_) : nominalDur;
  // A duration that is missing, not positive or above kMaxGapSec takes the nominal one from the
  // input rate, or else from the output rate.
  if (!(frameDur > 0 && frameDur <= kMaxGapSec)) frameDur = nominalDur;  // a damaged duration
  // A picture counts as before -ss when its midpoint is: with -ss 10 and 0.04 s durations, a
  // picture at 9.97 s is dropped and one at 9.99 s is kept.
  if (inSec + frameDur * 0.5 < startSec) return;  // before the start: dropped (the seek lands earlier)
  double outSec = inSec - startSec + s_.itsOffsetUs / 1e6;
  // -copyts keeps the raw stream time instead of measuring from -ss and the file's start.
  if (s_.copyTs) outSec = ts * av_q2d(inTb_) + s_.itsOffsetUs / 1e6;
  // A jump of the timestamps far ahead (a damaged file) is closed instead of being
  // filled with copies of the picture, which could go on for hours.
  outSec -= jumpSec_;
  const double gap = outSec - nextPts_ / av_q2d(rate_);
  // Gaps are measured against the written position. Past kMaxGapSec, or past kMaxLeadSec before
  // the first frame, the gap is added to jumpSec_ and taken off this picture and every later one.
  // Example: with 5 s written, a picture at 65 s is placed at 5 s.
  if (gap > (nextPts_ > 0 ? kMaxGapSec : kMaxLeadSec)) {
    jumpSec_ += gap;
    outSec -= gap;
    Console::Warning("a jump of " + std::to_string(std::llround(gap)) + " s in the video timestamps was closed");
  }

  // Frames to write for this picture. Constant rate: every output slot up to the end
  // of the picture's display time shows it (so a gap before the first picture is
  // filled with it, and pictures between two slots are dropped).
  const double fps = av_q2d(rate_);
  int copies = 1;
  // Example at 25 fps with nextPts_ at 100: a picture at 4.0 s lasting 0.08 s ends at slot 102 and
  // is written twice. A picture at 3.96 s lasting 0.04 s ends at slot 100 and is dropped.
  if (s_.vsync == 1) {
    const int64_t end = std::llrint((outSec + frameDur) * fps);
    copies = static_cast<int>(std::max<int64_t>(0, end - nextPts_));
  } else {
    // vsync 0 and 2 write one frame and move nextPts_ forward to the picture's slot when it is
    // ahead. A picture whose slot is behind is written at nextPts_ with vsync 0 and dropped with
    // vsync 2.
    const int64_t pts = std::llround(outSec * fps);
    if (pts < nextPts_) {
      if (s_.vsync == 2) copies = 0;
    } else {
      nextPts_ = pts;
    }
  }
  if (copies == 0) return;
  AVFrame* picture = Convert(frame);
  if (!picture) return;
  Emit(picture, copies);
}

AVFrame* VideoPath::Convert(AVFrame* src) {
  const VideoSettings& v = s_.video;
  // Cropping moves the decoded frame's data pointers; the unaligned mode keeps odd margins exact.
  if (v.cropTop || v.cropBottom || v.cropLeft || v.cropRight) {
    src->crop_top = v.cropTop;
    src->crop_bottom = v.cropBottom;
    src->crop_left = v.cropLeft;
    src->crop_right = v.cropRight;
    if (av_frame_apply_cropping(src, AV_FRAME_CROP_UNALIGNED) < 0) {
      Console::Warning("a picture could not be cropped");
      return nullptr;
    }
  }
  if (v.deinterlace && !Deinterlace(src)) {
    // A static flag, so the warning appears once per process.
    static bool warned = false;
    if (!warned) Console::Warning("-deinterlace ignored: the pixel format is not planar 8-bit YUV");
    warned = true;
  }
  const bool padded = enc_->width != innerW_ || enc_->height != innerH_;
  const bool cropped = v.cropTop || v.cropBottom || v.cropLeft || v.cropRight;
  if (!padded && !cropped && src->width == enc_->width && src->height == enc_->height &&
      src->format == enc_->pix_fmt) {
    return src;  // nothing to change: the decoded picture goes to the encoder as it is
  }
  // The scaler is cached and rebuilt only when the source size or format changes mid-stream; it
  // scales into the inner size, not the padded one.
  if (!sws_ || swsW_ != src->width || swsH_ != src->height || swsFmt_ != src->format) {
    sws_freeContext(sws_);
    sws_ = sws_getContext(src->width, src->height, static_cast<AVPixelFormat>(src->format), innerW_, innerH_,
                          enc_->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!sws_) throw std::runtime_error("cannot convert the pictures to the output size and format");
    // A source counts as full range by its JPEG format or by its colour-range tag. The scaler is
    // told both ranges and keeps its other colourspace details.
    const int srcFull = IsFullRange(static_cast<AVPixelFormat>(src->format)) || src->color_range == AVCOL_RANGE_JPEG;
    const int dstFull = IsFullRange(enc_->pix_fmt);
    int* inv = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(sws_, &inv, &srcRange, &table, &dstRange, &brightness, &contrast, &saturation) >= 0)
      sws_setColorspaceDetails(sws_, inv, srcFull, table, dstFull, brightness, contrast, saturation);
    swsW_ = src->width;
    swsH_ = src->height;
    swsFmt_ = src->format;
  }
  // One output picture, reused while the encoder holds no reference to it.
  if (!scaled_->buf[0]) {
    scaled_->format = enc_->pix_fmt;
    scaled_->width = enc_->width;
    scaled_->height = enc_->height;
    if (av_frame_get_buffer(scaled_, 0) < 0) throw std::runtime_error("out of memory");
  } else if (av_frame_make_writable(scaled_) < 0) {
    throw std::runtime_error("out of memory");
  }
  uint8_t* dst[4] = {nullptr, nullptr, nullptr, nullptr};
  if (padded) {
    FillColour(scaled_, v.padColor);
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(enc_->pix_fmt);
    // The left offset is made even for horizontal chroma subsampling, and the top offset for any
    // subsampling. Example: padLeft 9 in yuv420p gives 8 luma columns and 4 chroma columns.
    const int left = (v.padLeft & (d->log2_chroma_w ? ~1 : ~0));
    const int top = (v.padTop & (d->log2_chroma_h || d->log2_chroma_w ? ~1 : ~0));
    int maxStep[4] = {0};
    // maxStep gives each plane's bytes per pixel, which turns the x offset into bytes.
    av_image_fill_max_pixsteps(maxStep, nullptr, d);
    for (int p = 0; p < 4 && scaled_->data[p]; ++p) {
      const bool chroma = p == 1 || p == 2;
      const int x = chroma ? left >> d->log2_chroma_w : left;
      const int y = chroma ? top >> d->log2_chroma_h : top;
      dst[p] = scaled_->data[p] + y * scaled_->linesize[p] + x * maxStep[p];
    }
  } else {
    for (int p = 0; p < 4; ++p) dst[p] = scaled_->data[p];
  }
  // The scaler writes the inner picture at the offsets and leaves the filled border around it.
  sws_scale(sws_, src->data, src->linesize, 0, src->height, dst, scaled_->linesize);
  // Frame properties are copied; Emit() then overwrites the pts and the picture type.
  av_frame_copy_props(scaled_, src);
  return scaled_;
}

void VideoPath::Emit(AVFrame* frame, int copies) {
  // The same picture is encoded once per copy, each on the next slot; the loop stops as soon as
  // the limit sets done_.
  for (int i = 0; i < copies && !done_; ++i) {
    frame->pts = nextPts_;
    // The decoded picture type is cleared so that the encoder chooses its own.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    if (s_.video.qscale > 0) frame->quality = enc_->global_quality;
    if (s_.video.topFieldFirst >= 0) {
      frame->interlaced_frame = 1;
      frame->top_field_first = s_.video.topFieldFirst;
    }
    Encode(frame);
    ++nextPts_;
    ++framesOut_;
    if (maxFrames_ >= 0 && framesOut_ >= maxFrames_) done_ = true;
  }
}

void VideoPath::Encode(const AVFrame* frame) {
  // Flush() passes a null frame here once the input has ended.
  const auto onPacket = [this](const AVPacket& p) { OnPacket(p); };
  if (h264_) h264_->EncodeAndWrite(frame, pkt_, out_, st_, onPacket);
  else EncodeAndWrite(enc_, frame, pkt_, out_, st_, onPacket);
}

void VideoPath::OnPacket(const AVPacket& pkt) {
  // The generic path's pass-1 statistics are appended after every packet.
  if (passLog_ && enc_->stats_out) std::fputs(enc_->stats_out, passLog_);
  if (!s_.video.psnr && !vstats_) return;
  size_t size = 0;
  const uint8_t* q = av_packet_get_side_data(&pkt, AV_PKT_DATA_QUALITY_STATS, &size);
  double frameError = -1;
  // The quality side data holds the quality as a 32-bit little-endian value in bytes 0-3 and the
  // error count in byte 5. From byte 8 it holds one 64-bit sum of squared errors per plane.
  if (q && size >= 6) {
    const int errors = q[5];
    if (errors >= 3 && size >= 8 + 8 * 3) {
      // Chroma planes are counted as a quarter of the luma size; each frame adds its mean squared
      // error per plane to psnrError_.
      const double pixels[3] = {1.0 * enc_->width * enc_->height, enc_->width * enc_->height / 4.0,
                                enc_->width * enc_->height / 4.0};
      frameError = 0;
      for (int i = 0; i < 3; ++i) {
        uint64_t e;
        std::memcpy(&e, q + 8 + 8 * i, 8);
        psnrError_[i] += e / pixels[i];
        frameError += static_cast<double>(e);
      }
      ++psnrFrames_;
    }
  }
  if (vstats_) {
    const int quality = q ? static_cast<int>(q[0] | q[1] << 8 | q[2] << 16 | static_cast<uint32_t>(q[3]) << 24) : 0;
    std::fprintf(vstats_, "frame= %5lld q= %2.1f f_size= %6d s_size= %8.0fkB time= %0.3f",
                 static_cast<long long>(framesOut_), quality / static_cast<double>(FF_QP2LAMBDA), pkt.size,
                 out_.bytesWritten() / 1024.0, positionSec());
    if (frameError >= 0) {
      // The frame's MSE is the summed error of the three planes over 1.5 samples per pixel; 99.99
      // stands for zero error.
      const double mse = frameError / (enc_->width * enc_->height * 1.5);
      std::fprintf(vstats_, " PSNR= %6.2f", mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.99);
    }
    std::fputc('\n', vstats_);
  }
}

std::string VideoPath::PsnrSummary() const {
  // The MSE of each plane is averaged over the frames and turned into dB: a mean of 6.5 gives
  // 10*log10(65025/6.5), about 40.0.
  if (!s_.video.psnr || psnrFrames_ == 0) return std::string();
  char buf[160];
  auto db = [this](double e) {
    const double mse = e / psnrFrames_;
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.99;
  };
  std::snprintf(buf, sizeof buf, "PSNR Y:%.2f U:%.2f V:%.2f over %lld frames", db(psnrError_[0]),
                db(psnrError_[1]), db(psnrError_[2]), static_cast<long long>(psnrFrames_));
  return buf;
}

void VideoPath::Flush() {
  // Only the first call does anything; a second Flush() returns at once.
  if (flushed_) return;
  flushed_ = true;
  // The decoder is drained only if the limit has not already stopped the path. The encoder is
  // flushed either way, and the last stats_out is appended for pass 1.
  if (!done_) SendPacket(nullptr);  // pictures still inside the decoder
  Encode(nullptr);
  if (passLog_ && enc_->stats_out) std::fputs(enc_->stats_out, passLog_);
}

}  // namespace vexo
