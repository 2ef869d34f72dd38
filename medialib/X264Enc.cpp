/*
 * Wraps x264 as the library's "h264" video encoder. X264_params maps the settings onto x264's
 * parameters plus a fixed tuning, and X264_init opens the encoder and builds the extradata from
 * its SPS and PPS. X264_frame encodes one picture, or drains delayed ones when the frame is null,
 * into the caller's buffer and records the output's times, type and quality in coded_frame.
 * X264_close releases the encoder; X264_init must succeed before any X264_frame call.
 */
#include "medialib/X264Enc.h"

#include <cstring>

extern "C" {
#include <libavutil/log.h>
}

namespace medialib {

namespace {

// Only planar 4:2:0 input is offered, matching X264_CSP_I420 set in the parameters and in each
// picture; AV_PIX_FMT_NONE ends the list.
const AVPixelFormat kPixFmts[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};

// The fixed tuning.
constexpr int kKeyintMin = -1;  // not above 0: gop size x 2 / 5
constexpr int kScenecut = 40;
constexpr int kBAdapt = 1;
constexpr int kBBias = 0;
constexpr int kBPyramid = 0;
constexpr int kDeblock = 1, kDeblockAlpha = 0, kDeblockBeta = 0;
constexpr float kQcompress = 0.6f, kQblur = 0.5f, kComplexityBlur = 20.0f;
constexpr int kSubme = 5;
constexpr float kIpFactor = 1.4f, kPbFactor = 1.3f;
constexpr int kDirect = X264_DIRECT_PRED_TEMPORAL;
constexpr int kWeightedB = 0, kChromaQpOffset = 0, kChromaMe = 1, kPsnr = 0;
constexpr int kLevel = 40;  // for an unknown level
constexpr unsigned kInter = X264_ANALYSE_I4x4;
// The settings' level value that means "not set"; X264_params replaces it with kLevel.
constexpr int kFfLevelUnknown = -99;
// Scale between global_quality and QP in both directions: global_quality 2950 gives QP 2950 / 118
// = 25, and a coded QP of 25 reports quality 2950.
constexpr int kLambdaPerQp = 118;

// The payload of the first NAL unit of `type` from x264's stream headers.
int GetHeader(x264_t* enc, int type, uint8_t* buf, int* length) {
  x264_nal_t* nal = nullptr;
  int count = 0;
  if (!enc || x264_encoder_headers(enc, &nal, &count) < 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (nal[i].i_type != type) continue;
    const int bytes = nal[i].i_payload - 5;  // 4-byte length and the header byte
    // A payload shorter than the 5-byte prefix or longer than the caller's capacity in *length
    // fails before anything is copied.
    if (bytes < 0 || bytes > *length) return -1;
    std::memcpy(buf, nal[i].p_payload + 5, bytes);
    *length = bytes;
    return bytes;
  }
  return -1;
}

}  // namespace

const MlEncoder x264_encoder = {"h264", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, kPixFmts};

void X264_params(const X264Settings& s, x264_param_t* p) {
  // Starting from x264's defaults keeps every field not set below at x264's value; a negative qmin
  // or qmax also leaves the default.
  x264_param_default(p);
  p->pf_log = X264_log;
  p->p_log_private = nullptr;

  p->i_keyint_max = s.gop_size;
  p->i_bframe = s.max_b_frames;
  p->b_cabac = s.coder_type == 1;
  if (s.qmin >= 0) p->rc.i_qp_min = s.qmin;
  if (s.qmax >= 0) p->rc.i_qp_max = s.qmax;
  p->rc.i_qp_step = s.max_qdiff;
  // Constant QP only when qscale is set and global_quality is positive; otherwise average bit rate
  // driven by bit_rate.
  if (s.qscale && s.global_quality > 0) {
    p->rc.i_rc_method = X264_RC_CQP;
    p->rc.i_qp_constant = s.global_quality / kLambdaPerQp;
  } else {
    p->rc.i_rc_method = X264_RC_ABR;
  }
  // Rates and buffer size go from bits to kbit by integer division: 1,500,000 bit/s becomes 1500.
  p->rc.i_bitrate = static_cast<int>(s.bit_rate / 1000);
  p->rc.i_vbv_buffer_size = s.rc_buffer_size / 1000;
  p->rc.i_vbv_max_bitrate = static_cast<int>(s.rc_max_rate / 1000);
  p->rc.b_stat_write = s.pass1;
  p->rc.b_stat_read = s.pass2;
  p->i_width = s.width;
  p->i_height = s.height;
  // The frame rate is the inverse of the time base: 1/25 gives 25 fps.
  p->i_fps_num = s.time_base.den;
  p->i_fps_den = s.time_base.num;
  p->i_timebase_num = s.time_base.num;
  p->i_timebase_den = s.time_base.den;
  p->i_threads = s.thread_count;
  p->i_csp = X264_CSP_I420;

  // With kKeyintMin at -1 the minimum is 2/5 of the GOP: a gop_size of 250 gives 100.
  p->i_keyint_min = kKeyintMin > 0 ? kKeyintMin : s.gop_size * 2 / 5;
  p->i_scenecut_threshold = kScenecut;
  p->i_bframe_adaptive = kBAdapt;
  p->i_bframe_bias = kBBias;
  p->i_bframe_pyramid = kBPyramid;
  p->b_deblocking_filter = kDeblock;
  p->i_deblocking_filter_alphac0 = kDeblockAlpha;
  p->i_deblocking_filter_beta = kDeblockBeta;
  p->rc.f_qcompress = kQcompress;
  p->rc.f_qblur = kQblur;
  p->rc.f_complexity_blur = kComplexityBlur;
  p->analyse.i_subpel_refine = kSubme;
  p->rc.f_ip_factor = kIpFactor;
  p->rc.f_pb_factor = kPbFactor;
  p->analyse.i_direct_mv_pred = kDirect;
  p->analyse.b_weighted_bipred = kWeightedB;
  p->analyse.i_chroma_qp_offset = kChromaQpOffset;
  p->analyse.b_chroma_me = kChromaMe;
  p->analyse.b_psnr = kPsnr;
  p->i_level_idc = s.level == kFfLevelUnknown ? kLevel : s.level;
  p->analyse.inter = kInter;
  p->vui.i_sar_width = 1;
  p->vui.i_sar_height = 1;
  p->b_annexb = 0;  // 4-byte lengths before the NAL units
}

int X264_init(X264Context* ctx, const X264Settings& s) {
  X264_params(s, &ctx->params);
  // The name is kept in the context so the pointers handed to x264 stay valid; one file serves as
  // pass-1 output and pass-2 input.
  ctx->stats_name = s.stats_name;
  if (!ctx->stats_name.empty()) {
    // Without a name x264 keeps its own ("x264_2pass.log").
    ctx->params.rc.psz_stat_out = &ctx->stats_name[0];
    ctx->params.rc.psz_stat_in = &ctx->stats_name[0];
  }
  ctx->enc = x264_encoder_open(&ctx->params);
  if (!ctx->enc) return -1;

  // n and m pass the 4096-byte capacity in and receive each header's length.
  std::vector<uint8_t> sps(4096, 0), pps(4096, 0);
  int n = static_cast<int>(sps.size()), m = static_cast<int>(pps.size());
  if (x264_encoder_getsps(ctx->enc, sps.data(), &n) < 0 || x264_encoder_getpps(ctx->enc, pps.data(), &m) < 0) {
    X264_close(ctx);
    return -1;
  }
  std::vector<uint8_t>& d = ctx->extradata;
  d.clear();
  d.reserve(n + m + 8);
  // Each set is stored as a 2-byte big-endian length that counts the header byte GetHeader
  // stripped, then that byte, then the payload: a 20-byte SPS gives 0x00 0x15 0x67.
  d.push_back(0xE1);  // reserved bits, one sequence parameter set
  d.push_back(static_cast<uint8_t>((n + 1) >> 8));
  d.push_back(static_cast<uint8_t>(n + 1));
  d.push_back(0x67);
  d.insert(d.end(), sps.begin(), sps.begin() + n);
  d.push_back(1);  // one picture parameter set
  d.push_back(static_cast<uint8_t>((m + 1) >> 8));
  d.push_back(static_cast<uint8_t>(m + 1));
  d.push_back(0x68);
  d.insert(d.end(), pps.begin(), pps.begin() + m);
  return 0;
}

int X264_frame(X264Context* ctx, uint8_t* buf, int size, const AVFrame* frame) {
  x264_picture_t* in = nullptr;
  if (frame) {
    x264_picture_init(&ctx->pic);
    ctx->pic.img.i_csp = X264_CSP_I420;
    ctx->pic.img.i_plane = 3;
    for (int p = 0; p < 3; ++p) {
      ctx->pic.img.plane[p] = frame->data[p];
      ctx->pic.img.i_stride[p] = frame->linesize[p];
    }
    ctx->pic.i_pts = frame->pts;
    ctx->pic.i_type = X264_TYPE_AUTO;
    in = &ctx->pic;
  }
  x264_picture_t out;
  x264_picture_init(&out);
  x264_nal_t* nal = nullptr;
  int count = 0;
  // A null `in` asks x264 to emit frames it still holds.
  if (x264_encoder_encode(ctx->enc, &nal, &count, in, &out) < 0) return -1;
  int written = 0;
  for (int i = 0; i < count; ++i) {
    // On overflow -1 is returned even though earlier NAL units may already be in buf.
    if (nal[i].i_payload < 0 || nal[i].i_payload > size - written) return -1;
    std::memcpy(buf + written, nal[i].p_payload, nal[i].i_payload);
    written += nal[i].i_payload;
  }
  X264CodedFrame& c = ctx->coded_frame;
  c.pts = out.i_pts;
  c.dts = out.i_dts;
  switch (out.i_type) {
    case X264_TYPE_IDR:
    case X264_TYPE_I: c.pict_type = AV_PICTURE_TYPE_I; break;
    case X264_TYPE_P: c.pict_type = AV_PICTURE_TYPE_P; break;
    case X264_TYPE_B:
    case X264_TYPE_BREF: c.pict_type = AV_PICTURE_TYPE_B; break;
    default: c.pict_type = AV_PICTURE_TYPE_NONE; break;
  }
  c.key_frame = out.i_type == X264_TYPE_IDR;
  // x264 reports QP + 1, so 1 is subtracted before scaling.
  c.quality = (out.i_qpplus1 - 1) * kLambdaPerQp;
  return written;
}

int X264_delayed_frames(const X264Context* ctx) {
  return ctx->enc ? x264_encoder_delayed_frames(ctx->enc) : 0;
}

int X264_close(X264Context* ctx) {
  if (ctx->enc) x264_encoder_close(ctx->enc);
  ctx->enc = nullptr;
  ctx->extradata.clear();
  return 0;
}

void X264_log(void* /*opaque*/, int level, const char* fmt, va_list args) {
  // x264 levels 0 to 3 map here, with warnings raised to AV_LOG_ERROR; any other level is dropped.
  static const int kLevels[] = {AV_LOG_ERROR, AV_LOG_ERROR, AV_LOG_INFO, AV_LOG_DEBUG};
  if (level < 0 || level > 3) return;
  av_vlog(nullptr, kLevels[level], fmt, args);
}

int x264_encoder_getsps(x264_t* enc, uint8_t* buf, int* length) { return GetHeader(enc, NAL_SPS, buf, length); }

int x264_encoder_getpps(x264_t* enc, uint8_t* buf, int* length) { return GetHeader(enc, NAL_PPS, buf, length); }

}  // namespace medialib
