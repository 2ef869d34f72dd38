// The H.264 wrapper: its settings, the decoder configuration, the length-prefixed NAL
// units (decoded by FFmpeg through the configuration), draining and the first pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "MovTestClip.h"
#include "medialib/X264Enc.h"
#include "support/TestSupport.h"

using namespace medialib;

namespace {

// x264's own reports (info level) stay out of the test output.
class QuietLibrary : public ::testing::Environment {
 public:
  // Runs once, before the first test of the binary, and raises FFmpeg's log threshold to errors.
  // LogCatcher from the helper header lowers it to info while it lives and restores the level it
  // found afterwards.
  void SetUp() override { av_log_set_level(AV_LOG_ERROR); }
};
// Registering at namespace scope puts the environment in place before the tests start; gtest takes
// ownership of it. The pointer is kept only so the call can run as an initialiser.
const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLibrary);

// Mean squared error over the luma plane only, using `a`'s size for both frames. For example, an
// MSE of 65 gives 10·log10(65025/65) ≈ 30 dB, the bar used below. Identical planes would divide by
// zero, so they return 99.
double LumaPsnr(const AVFrame* a, const AVFrame* b) {
  double err = 0;
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      // Each frame is indexed with its own linesize, because the decoder's output and the test
      // picture can pad their rows differently.
      const int d = a->data[0][y * a->linesize[0] + x] - b->data[0][y * b->linesize[0] + x];
      err += d * d;
    }
  }
  const double mse = err / (a->width * a->height);
  return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

// The size matches the TestPicture calls in Encode. Two B-frames make the encoder hold pictures
// back, so draining is exercised. Tests that need other values copy this and change single fields.
X264Settings Small() {
  X264Settings s;
  s.width = 320;
  s.height = 240;
  s.time_base = {1, 25};
  s.bit_rate = 400000;
  s.gop_size = 250;
  s.max_b_frames = 2;
  s.thread_count = 1;
  return s;
}

struct Packet {
  std::vector<uint8_t> data;
  X264CodedFrame frame;
};

// Encodes `count` pictures and drains the encoder.
std::vector<Packet> Encode(X264Context& ctx, int count) {
  std::vector<Packet> out;
  // X264_frame returns the byte count written into `buf`, 0 when no picture comes out on this
  // call, and -1 when the buffer is too short (see ShortBufferIsRefused).
  std::vector<uint8_t> buf(1 << 20);
  auto take = [&](int n) {
    EXPECT_GE(n, 0);
    // The coded frame is copied right after each call, while it still describes the packet just
    // returned.
    if (n > 0) out.push_back({std::vector<uint8_t>(buf.begin(), buf.begin() + n), ctx.coded_frame});
  };
  for (int i = 0; i < count; ++i) {
    AVFrame* f = movtest::TestPicture(320, 240, i);
    take(X264_frame(&ctx, buf.data(), static_cast<int>(buf.size()), f));
    av_frame_free(&f);
  }
  while (X264_delayed_frames(&ctx) > 0) take(X264_frame(&ctx, buf.data(), static_cast<int>(buf.size()), nullptr));
  return out;
}

}  // namespace

// Each case starts from a default X264Settings, changes a few fields and checks what X264_params
// writes into x264's parameters, without opening an encoder.
TEST(X264Wrapper, SettingsAndFixedTuning) {
  x264_param_t defaults;
  x264_param_default(&defaults);
  struct Case {
    const char* name;
    std::function<void(X264Settings&)> set;
    std::function<void(const x264_param_t&)> check;
  };
  const Case cases[] = {
      {"gop 250: minimum interval 100", [](X264Settings& s) { s.gop_size = 250; },
       [](const x264_param_t& p) {
         EXPECT_EQ(p.i_keyint_max, 250);
         // A minimum of 100 for a maximum of 250 is what the wrapper derives from gop_size.
         EXPECT_EQ(p.i_keyint_min, 100);
       }},
      {"fixed quality 118 x 26: constant quantiser 26",
       [](X264Settings& s) {
         s.qscale = true;
         // 118 × 26 = 3068; the wrapper turns this into a constant quantiser of 3068 / 118 = 26.
         s.global_quality = 118 * 26;
       },
       [](const x264_param_t& p) {
         EXPECT_EQ(p.rc.i_rc_method, X264_RC_CQP);
         EXPECT_EQ(p.rc.i_qp_constant, 26);
       }},
      {"fixed quality 0: average bit rate",
       [](X264Settings& s) {
         s.qscale = true;
         // global_quality stays 0, so the wrapper falls back to average bit rate, given to x264 in
         // kbit/s: 768000 becomes 768.
         s.bit_rate = 768000;
       },
       [](const x264_param_t& p) {
         EXPECT_EQ(p.rc.i_rc_method, X264_RC_ABR);
         EXPECT_EQ(p.rc.i_bitrate, 768);
       }},
      {"unknown level: 40", [](X264Settings& s) { s.level = -99; },
       [](const x264_param_t& p) { EXPECT_EQ(p.i_level_idc, 40); }},
      {"level 30", [](X264Settings& s) { s.level = 30; }, [](const x264_param_t& p) { EXPECT_EQ(p.i_level_idc, 30); }},
      {"no quantiser limits: x264's", [](X264Settings&) {},
       [&defaults](const x264_param_t& p) {
         // Unset limits leave x264's own defaults, captured above. Arithmetic coding stays off
         // unless coder_type asks for it.
         EXPECT_EQ(p.rc.i_qp_max, defaults.rc.i_qp_max);
         EXPECT_EQ(p.rc.i_qp_min, defaults.rc.i_qp_min);
         EXPECT_FALSE(p.b_cabac);
       }},
      {"quantiser limits and arithmetic coding given",
       [](X264Settings& s) {
         s.qmin = 10;
         s.qmax = 31;
         s.coder_type = 1;
       },
       [](const x264_param_t& p) {
         EXPECT_EQ(p.rc.i_qp_min, 10);
         EXPECT_EQ(p.rc.i_qp_max, 31);
         EXPECT_TRUE(p.b_cabac);
       }},
      {"fixed tuning", [](X264Settings&) {},
       [](const x264_param_t& p) {
         EXPECT_EQ(p.b_annexb, 0);
         EXPECT_EQ(p.i_bframe_pyramid, 0);
         EXPECT_EQ(p.analyse.inter, X264_ANALYSE_I4x4);
         EXPECT_EQ(p.analyse.i_direct_mv_pred, X264_DIRECT_PRED_TEMPORAL);
         EXPECT_EQ(p.analyse.i_subpel_refine, 5);
         EXPECT_EQ(p.i_scenecut_threshold, 40);
         EXPECT_EQ(p.i_bframe_adaptive, 1);
         EXPECT_FLOAT_EQ(p.rc.f_qcompress, 0.6f);
         EXPECT_FLOAT_EQ(p.rc.f_ip_factor, 1.4f);
         EXPECT_FLOAT_EQ(p.rc.f_pb_factor, 1.3f);
         EXPECT_EQ(p.vui.i_sar_width, 1);
         EXPECT_EQ(p.vui.i_sar_height, 1);
         EXPECT_EQ(p.analyse.b_weighted_bipred, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    X264Settings s;
    c.set(s);
    x264_param_t p;
    X264_params(s, &p);
    c.check(p);
  }
}

TEST(X264Wrapper, DecoderConfigurationAndFramesDecodeInFfmpeg) {
  X264Context ctx;
  ASSERT_EQ(X264_init(&ctx, Small()), 0);
  const std::vector<uint8_t> d = ctx.extradata;  // X264_close frees the context's
  ASSERT_GE(d.size(), 12u);
  const int n = d[1] << 8 | d[2];  // SPS length + 1
  // Keeps the reads of the PPS length and the PPS header below inside the buffer.
  ASSERT_LT(static_cast<size_t>(3 + n + 3), d.size());
  const int m = d[4 + (n - 1) + 1] << 8 | d[4 + (n - 1) + 2];
  // The SPS header 0x67 sits at offset 3 and the PPS count byte 1 at 3 + n. The PPS length m is at
  // 4 + n and the PPS header 0x68 at 6 + n. The total is n + m + 6 bytes; for example, n = 20 and
  // m = 5 give 31 = 19 + 4 + 8.
  EXPECT_EQ(d[0], 0xE1);
  EXPECT_EQ(d[3], 0x67);
  EXPECT_EQ(d[3 + n], 1);
  EXPECT_EQ(d[3 + n + 3], 0x68);
  EXPECT_EQ(d.size(), static_cast<size_t>((n - 1) + (m - 1) + 8));

  const int pictures = 20;
  const std::vector<Packet> packets = Encode(ctx, pictures);
  X264_close(&ctx);
  EXPECT_EQ(static_cast<int>(packets.size()), pictures);  // every picture comes out, the held ones on draining
  EXPECT_TRUE(packets.front().frame.key_frame);
  EXPECT_EQ(packets.front().frame.pict_type, AV_PICTURE_TYPE_I);
  int bPictures = 0;
  for (const Packet& p : packets) {
    // At least one B-picture must appear, which shows that reordering took place; the decoder
    // below then needs the pts and dts to put pictures back in order.
    bPictures += p.frame.pict_type == AV_PICTURE_TYPE_B;
    EXPECT_GT(p.frame.quality, 0);
    // NAL units, each behind its 4-byte length, fill the packet exactly.
    size_t at = 0;
    while (at + 4 <= p.data.size()) {
      // A big-endian length; for example, bytes 00 00 01 F4 give 500. A leftover of 1 to 3 bytes
      // would end the loop short of the end and fail the check below.
      const size_t len = size_t(p.data[at]) << 24 | p.data[at + 1] << 16 | p.data[at + 2] << 8 | p.data[at + 3];
      ASSERT_GT(len, 0u);
      EXPECT_EQ(p.data[at + 4] & 0x80, 0);  // forbidden bit
      at += 4 + len;
    }
    EXPECT_EQ(at, p.data.size());
  }
  EXPECT_GT(bPictures, 0);

  // The "avcC" head the MOV-family writer puts before the configuration.
  std::vector<uint8_t> avcc = {1, d[4], d[5], d[6], 0xFF};
  // avcC version 1, then the three bytes after the SPS header (profile, compatibility and level).
  // 0xFF sets the reserved bits and a 4-byte length field, which matches the prefixes checked
  // above. Then comes the wrapper's configuration, whose first byte 0xE1 gives the SPS count.
  avcc.insert(avcc.end(), d.begin(), d.end());
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  // FFmpeg requires zeroed padding after the extradata.
  dec->extradata = static_cast<uint8_t*>(av_mallocz(avcc.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  std::memcpy(dec->extradata, avcc.data(), avcc.size());
  dec->extradata_size = static_cast<int>(avcc.size());
  ASSERT_EQ(avcodec_open2(dec, codec, nullptr), 0);
  AVFrame* out = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  int decoded = 0;
  auto receive = [&] {
    while (avcodec_receive_frame(dec, out) == 0) {
      // Pictures come out in display order, so the decoded pts picks the test picture to rebuild
      // for comparison.
      AVFrame* src = movtest::TestPicture(320, 240, static_cast<int>(out->pts));
      EXPECT_GT(LumaPsnr(out, src), 30) << "picture " << out->pts;
      av_frame_free(&src);
      ++decoded;
    }
  };
  for (const Packet& p : packets) {
    av_new_packet(pkt, static_cast<int>(p.data.size()));
    std::memcpy(pkt->data, p.data.data(), p.data.size());
    pkt->pts = p.frame.pts;
    pkt->dts = p.frame.dts;
    ASSERT_EQ(avcodec_send_packet(dec, pkt), 0);
    av_packet_unref(pkt);
    receive();
  }
  // A null packet starts draining, so the decoder releases the pictures it still holds.
  avcodec_send_packet(dec, nullptr);
  receive();
  EXPECT_EQ(decoded, pictures);
  av_packet_free(&pkt);
  av_frame_free(&out);
  avcodec_free_context(&dec);
}

TEST(X264Wrapper, ShortBufferIsRefused) {
  X264Context ctx;
  X264Settings s = Small();
  // With no B-frames, pictures come out early; 16 bytes cannot hold any coded picture. The loop
  // stops at the first -1, so nothing is ever written.
  s.max_b_frames = 0;
  ASSERT_EQ(X264_init(&ctx, s), 0);
  uint8_t small[16];
  int refused = 0, written = 0;
  for (int i = 0; i < 60 && !refused; ++i) {
    AVFrame* f = movtest::TestPicture(320, 240, i);
    const int ret = X264_frame(&ctx, small, sizeof small, f);
    av_frame_free(&f);
    refused += ret == -1;
    written += ret > 0;
  }
  while (!refused && X264_delayed_frames(&ctx) > 0) refused += X264_frame(&ctx, small, sizeof small, nullptr) == -1;
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(written, 0);
  X264_close(&ctx);
}

TEST(X264Wrapper, FirstPassWithoutAStatisticsName) {
  mctest::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  // With no statistics name, x264 writes its log into the working directory. Moving into the
  // temporary directory keeps that file there, and the path is restored before the directory is
  // removed.
  std::filesystem::current_path(dir.path());
  X264Context ctx;
  X264Settings s = Small();
  s.pass1 = true;
  ASSERT_EQ(X264_init(&ctx, s), 0);
  EXPECT_EQ(static_cast<int>(Encode(ctx, 5).size()), 5);
  X264_close(&ctx);
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(dir.file("x264_2pass.log")));  // x264's own name
}
