// Real encoded packets in every mode of the MOV-family writer: FFmpeg's own reader
// takes the files and decodes them without a complaint.
#include <gtest/gtest.h>

#include <cmath>

#include "MovTestClip.h"
#include "medialib/X264Enc.h"
#include "support/TestSupport.h"

using namespace movtest;

namespace {

// Both encoders produce this many pictures. The test asserts that the video packet count equals
// it, and each "…,12" in the ffprobe expectations is this count read back.
constexpr int kPictures = 12;

// Encodes kPictures pictures with FFmpeg's encoder for `id` (or with the layer's H.264
// wrapper) into `clip` as stream `index`.
void EncodeVideo(Clip& clip, int index, AVCodecID id, int w, int h, std::vector<Pkt>& out) {
  // Copies the packet bytes into a Pkt, because the H.264 path reuses one output buffer for every
  // call and the other path unrefs each AVPacket right after this.
  auto add = [&](const uint8_t* data, int size, int64_t pts, int64_t dts, bool key) {
    Pkt p;
    p.stream = index;
    p.pts = pts;
    p.dts = dts;
    p.key = key;
    p.data.assign(data, data + size);
    out.push_back(std::move(p));
  };
  if (id == AV_CODEC_ID_H264) {
    medialib::X264Settings s;
    s.width = w;
    s.height = h;
    s.bit_rate = 300000;
    s.max_b_frames = 2;
    s.thread_count = 1;
    medialib::X264Context ctx;
    ASSERT_EQ(medialib::X264_init(&ctx, s), 0);
    clip.Video(id, w, h, {1, 25}, ctx.extradata);
    std::vector<uint8_t> buf(1 << 20);
    auto take = [&](int n) {
      // A return of 0 or less means the call gave no packet, which happens while B-frames are held
      // back. The timestamps and key flag are read from ctx.coded_frame, not from the picture that
      // was just sent.
      if (n > 0) add(buf.data(), n, ctx.coded_frame.pts, ctx.coded_frame.dts, ctx.coded_frame.key_frame);
    };
    for (int i = 0; i < kPictures; ++i) {
      AVFrame* f = TestPicture(w, h, i);
      take(medialib::X264_frame(&ctx, buf.data(), static_cast<int>(buf.size()), f));
      av_frame_free(&f);
    }
    // Flushes with null pictures until the wrapper holds nothing, so every delayed picture still
    // becomes a packet.
    while (medialib::X264_delayed_frames(&ctx) > 0)
      take(medialib::X264_frame(&ctx, buf.data(), static_cast<int>(buf.size()), nullptr));
    medialib::X264_close(&ctx);
    return;
  }
  AVCodecContext* enc = avcodec_alloc_context3(avcodec_find_encoder(id));
  enc->width = w;
  enc->height = h;
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  enc->time_base = {1, 25};
  enc->framerate = {25, 1};
  enc->bit_rate = 300000;
  // With a GOP of 6 the 12 pictures hold more than one key picture. Only MPEG-4 gets a B-picture,
  // so only its pts and dts differ.
  enc->gop_size = 6;
  enc->max_b_frames = id == AV_CODEC_ID_MPEG4 ? 1 : 0;
  enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ASSERT_EQ(avcodec_open2(enc, enc->codec, nullptr), 0);
  AVPacket* pkt = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(enc, pkt) == 0) {
      add(pkt->data, pkt->size, pkt->pts, pkt->dts, pkt->flags & AV_PKT_FLAG_KEY);
      av_packet_unref(pkt);
    }
  };
  for (int i = 0; i < kPictures; ++i) {
    AVFrame* f = TestPicture(w, h, i);
    avcodec_send_frame(enc, f);
    av_frame_free(&f);
    drain();
  }
  // A null frame switches the encoder to draining, and the drain that follows collects the packets
  // it still held.
  avcodec_send_frame(enc, nullptr);
  drain();
  clip.Video(id, w, h, {1, 25}, std::vector<uint8_t>(enc->extradata, enc->extradata + enc->extradata_size));
  av_packet_free(&pkt);
  avcodec_free_context(&enc);
}

// Half a second of AAC, 22.05 kHz mono, as stream `index`.
void EncodeAudio(Clip& clip, int index, std::vector<Pkt>& out) {
  AVCodecContext* enc = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_AAC));
  enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
  enc->sample_rate = 22050;
  av_channel_layout_default(&enc->ch_layout, 1);
  enc->time_base = {1, 22050};
  enc->bit_rate = 48000;
  enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ASSERT_EQ(avcodec_open2(enc, enc->codec, nullptr), 0);
  AVPacket* pkt = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(enc, pkt) == 0) {
      Pkt p;
      p.stream = index;
      p.pts = pkt->pts;
      p.dts = pkt->dts;
      p.data.assign(pkt->data, pkt->data + pkt->size);
      out.push_back(std::move(p));
      av_packet_unref(pkt);
    }
  };
  AVFrame* f = av_frame_alloc();
  for (int i = 0; i < 11; ++i) {
    f->nb_samples = enc->frame_size;
    f->format = enc->sample_fmt;
    f->sample_rate = enc->sample_rate;
    av_channel_layout_copy(&f->ch_layout, &enc->ch_layout);
    av_frame_get_buffer(f, 0);
    auto* s = reinterpret_cast<float*>(f->data[0]);
    // The sine phase uses the absolute sample index (i * nb_samples + k), so the wave runs on
    // without a jump across frame borders. The amplitude of 0.3 stays inside the float range of
    // ±1.
    for (int k = 0; k < f->nb_samples; ++k) s[k] = 0.3f * std::sin((i * f->nb_samples + k) * 0.125f);
    // pts is counted in samples, which matches the 1/22050 time base.
    f->pts = static_cast<int64_t>(i) * enc->frame_size;
    avcodec_send_frame(enc, f);
    av_frame_unref(f);
    drain();
  }
  avcodec_send_frame(enc, nullptr);
  drain();
  av_frame_free(&f);
  clip.Audio(AV_CODEC_ID_AAC, 22050, 1, enc->frame_size,
             std::vector<uint8_t>(enc->extradata, enc->extradata + enc->extradata_size));
  av_packet_free(&pkt);
  avcodec_free_context(&enc);
}

}  // namespace

TEST(MovWriterPackets, EveryModeIsReadAndDecodedByFfmpeg) {
  av_log_set_level(AV_LOG_ERROR);
  struct Case {
    const char* format;
    AVCodecID video;
    int w, h;
    // One "codec,frames" line per stream in stream order, matching the video index 0 and audio
    // index 1 given below.
    std::string codecs;  // as ffprobe names them, with the frames it reads
  } cases[] = {
      {"mov", AV_CODEC_ID_MPEG4, 320, 240, "mpeg4,12\naac,12\n"},  {"3gp", AV_CODEC_ID_H263, 176, 144, "h263,12\naac,12\n"},
      {"mp4", AV_CODEC_ID_MPEG4, 320, 240, "mpeg4,12\naac,12\n"},  {"psp", AV_CODEC_ID_MPEG4, 320, 240, "mpeg4,12\naac,12\n"},
      {"3g2", AV_CODEC_ID_H263, 176, 144, "h263,12\naac,12\n"},    {"kddi", AV_CODEC_ID_MPEG4, 176, 144, "mpeg4,12\naac,12\n"},
      {"docomo", AV_CODEC_ID_H264, 176, 144, "h264,12\naac,12\n"}, {"ipod", AV_CODEC_ID_H264, 320, 240, "h264,12\naac,12\n"},
  };
  mctest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Clip clip;
    std::vector<Pkt> video, audio;
    EncodeVideo(clip, 0, c.video, c.w, c.h, video);
    EncodeAudio(clip, 1, audio);
    ASSERT_EQ(video.size(), static_cast<size_t>(kPictures));
    medialib::MovMetadata meta;
    meta.title = "Clip";
    meta.video_bit_rate = 300000;
    meta.audio_bit_rate = 48000;
    const std::string file = dir.file(std::string("out.") + c.format);
    AVIOContext* pb = nullptr;
    ASSERT_GE(avio_open(&pb, file.c_str(), AVIO_FLAG_WRITE), 0);
    medialib::MovWriter w(*medialib::ml_find_writer(c.format), pb, meta, clip.streams);
    ASSERT_EQ(w.mov_write_header(), 0);
    // Interleaves video i before audio i. Once the shorter list runs out, only the longer one
    // continues.
    for (size_t i = 0; i < std::max(video.size(), audio.size()); ++i) {
      if (i < video.size()) {
        ASSERT_EQ(WritePacket(w, video[i]), 0);
      }
      if (i < audio.size()) {
        ASSERT_EQ(WritePacket(w, audio[i]), 0);
      }
    }
    ASSERT_EQ(w.mov_write_trailer(), 0);
    // Closing flushes the file to disk before the ffprobe and ffmpeg processes read it.
    ASSERT_EQ(avio_closep(&pb), 0);

    const std::string q = mctest::ShellQuote(file);
    // stderr is merged into the captured text, so any error message from the reader breaks the
    // exact match.
    EXPECT_EQ(mctest::Capture("ffprobe -v error -count_frames -show_entries stream=codec_name,nb_read_frames "
                              "-of csv=p=0 " + q + " 2>&1"),
              c.codecs);
    // Decodes every stream into the null muxer. With -v error, any complaint shows up as non-empty
    // output.
    EXPECT_EQ(mctest::Capture("ffmpeg -nostdin -v error -i " + q + " -f null - 2>&1"), "");
  }
}
