// The raw AAC reader: ADTS files written by ffmpeg and crafted frame sequences, and
// ".aac" files that FFmpeg reads instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "medialib/medialib.h"
#include "support/TestSupport.h"

using medialib::MlOpenOptions;
using medialib::MlSource;

namespace {

// An ADTS header (7 bytes, no CRC) for AAC-LC at 44.1 kHz stereo and a frame of
// `length` bytes, the header included.
std::string Header(int length) {
  std::string h(7, '\0');
  h[0] = char(0xFF);
  h[1] = char(0xF1);
  h[2] = char(0x50);                                    // LC, 44,100 Hz
  h[3] = char(0x80 | ((length >> 11) & 0x03));          // 2 channels, length bits 12-11
  h[4] = char((length >> 3) & 0xFF);                    // bits 10-3
  h[5] = char(((length & 0x07) << 5) | 0x1F);           // bits 2-0, buffer fullness
  h[6] = char(0xFC);                                    // one raw block
  return h;
}

std::string Frame(int length, char fill) { return Header(length) + std::string(length - 7, fill); }

std::vector<int> PacketSizes(const std::string& path, std::unique_ptr<MlSource>* keep = nullptr) {
  std::unique_ptr<MlSource> src;
  std::vector<int> sizes;
  EXPECT_EQ(medialib::ml_open(path, MlOpenOptions{}, src), 0) << path;
  if (!src) return sizes;
  AVPacket* p = av_packet_alloc();
  while (src->read(p) == 0) {
    sizes.push_back(p->size);
    EXPECT_EQ(p->pts, AV_NOPTS_VALUE);
    EXPECT_EQ(p->stream_index, 0);
    av_packet_unref(p);
  }
  av_packet_free(&p);
  if (keep) *keep = std::move(src);
  return sizes;
}

TEST(AacReader, FfmpegAdtsFileFramePerPacket) {
  mctest::TempDir dir;
  const std::string aac = dir.file("tone.aac");
  ASSERT_TRUE(mctest::MakeClip(aac, 2, "-c:a aac -b:a 128k -f adts", false, true));
  const std::string bytes = mctest::ReadFile(aac);

  std::unique_ptr<MlSource> src;
  ASSERT_EQ(medialib::ml_open(aac, MlOpenOptions{}, src), 0);
  EXPECT_EQ(src->formatName(), "aac");
  EXPECT_EQ(src->formatContext(), nullptr);  // the system's reader, not FFmpeg's
  EXPECT_EQ(src->seekUs(1000000), AVERROR(ENOSYS));
  ASSERT_EQ(src->streamCount(), 1);
  const AVCodecParameters* par = src->stream(0).par;
  EXPECT_EQ(par->codec_id, AV_CODEC_ID_AAC);
  EXPECT_EQ(par->sample_rate, 44100);
  EXPECT_EQ(par->ch_layout.nb_channels, 2);

  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  ASSERT_GE(avcodec_parameters_to_context(dec, par), 0);
  ASSERT_GE(avcodec_open2(dec, codec, nullptr), 0);
  AVPacket* p = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  size_t at = 0, frames = 0;
  int64_t samples = 0;
  while (src->read(p) == 0) {
    // Each packet is the frame at this place of the file, as long as its header says.
    ASSERT_LE(at + p->size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p->data), p->size), bytes.substr(at, p->size));
    EXPECT_EQ(p->size, ((p->data[3] & 3) << 11) | (p->data[4] << 3) | (p->data[5] >> 5));
    at += p->size;
    ++frames;
    ASSERT_EQ(avcodec_send_packet(dec, p), 0);
    while (avcodec_receive_frame(dec, f) == 0) {
      samples += f->nb_samples;
      av_frame_unref(f);
    }
    av_packet_unref(p);
  }
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(src->durationUs(), av_rescale(int64_t(frames) * 1024, 1000000, 44100));
  EXPECT_NEAR(samples / 44100.0, 2.0, 0.1);
  EXPECT_GT(src->bitRate(), 100000);
  av_frame_free(&f);
  av_packet_free(&p);
  avcodec_free_context(&dec);
}

TEST(AacReader, CraftedFrames) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> sizes;
  } cases[] = {
      {"a 2,100-byte frame", Frame(300, 'a') + Frame(2100, 'b') + Frame(300, 'c'), {300, 2100, 300}},
      {"a cut last frame", Frame(300, 'a') + Frame(400, 'b').substr(0, 250), {300, 250}},
      {"a header at the end", Frame(300, 'a') + Header(500).substr(0, 6), {300}},
      {"a whole header at the end", Frame(300, 'a') + Header(500), {300, 7}},
      {"a length below 6", Frame(300, 'a') + Header(5) + Frame(300, 'c'), {300}},
      {"a length of 0", Header(0) + Frame(300, 'c'), {}},
  };
  for (const Case& c : cases) {
    mctest::TempDir dir;
    const std::string path = dir.file("crafted.AAC");
    ASSERT_TRUE(mctest::WriteFile(path, c.bytes));
    EXPECT_EQ(PacketSizes(path), c.sizes) << c.name;
  }
}

TEST(AacReader, OtherAacFilesGoToFfmpeg) {
  mctest::TempDir dir;
  // An ID3 tag before the frames: no sync word at the start, FFmpeg's own reader.
  const std::string tagged = dir.file("tagged.aac");
  ASSERT_TRUE(mctest::MakeClip(tagged, 1, "-c:a aac -f adts -write_id3v2 1 -metadata title=x", false, true));
  std::unique_ptr<MlSource> src;
  ASSERT_EQ(medialib::ml_open(tagged, MlOpenOptions{}, src), 0);
  EXPECT_NE(src->formatContext(), nullptr);
  // An MP4 file named .aac.
  const std::string mp4 = dir.file("inside.aac");
  ASSERT_TRUE(mctest::MakeClip(mp4, 1, "-c:a aac -f mp4", false, true));
  ASSERT_EQ(medialib::ml_open(mp4, MlOpenOptions{}, src), 0);
  EXPECT_NE(src->formatName().find("mp4"), std::string::npos);
}

}  // namespace
