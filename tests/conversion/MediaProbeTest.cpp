/*
 * Tests the media probe in two ways. GetAVFileInfo runs on real files: clips that ffmpeg generates
 * once into a shared temp folder, a DVD title set, and paths that are not regular files. The
 * helpers it is built from are checked with tables: SplitDuration, GetCodecDescription,
 * AddStreamRecord, ToFileSystemPath and the file-name helpers. The suite fixture records in ok_
 * whether every clip was made. Each clip test asserts ok_ first, so a missing encoder shows up as
 * one clear failure rather than a string of misleading mismatches.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "conversion/MediaProbe.h"
#include "medialib/medialib.h"
#include "support/TestSupport.h"

namespace {

// Rebuilds microseconds from the split fields, e.g. 1 h 2 min 5 s 500000 µs gives
// ((1*60+2)*60+5)*1000000+500000 = 3725500000, the first row of the SplitDuration table.
int64_t DurationUs(const _HyrFileInfo& i) {
  return ((int64_t(i.nHour) * 60 + i.nMinute) * 60 + i.nSecond) * 1000000 + i.nMicroSecond;
}

// Clips generated once for the whole program.
class ProbeClips : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the && chain stops at the first clip that fails,
  // leaving ok_ false.
  static void SetUpTestSuite() {
    // Heap-allocated because the member is static; TearDownTestSuite deletes it after the last
    // test.
    dir_ = new mctest::TempDir;
    ok_ = mctest::MakeClip(F("clip.avi"), 2, "-c:v mpeg4 -c:a mp2") &&
          mctest::MakeClip(F("clip.wav"), 2, "-c:a pcm_s16le", false, true) &&
          mctest::MakeClip(F("clip.mp3"), 2, "-c:a libmp3lame -b:a 128k", false, true) &&
          mctest::MakeClip(F("clip.mp4"), 2, "-c:v libx264 -preset ultrafast -c:a aac") &&
          mctest::MakeClip(F("clip.mpg"), 2, "-f mpeg -c:v mpeg1video -c:a mp2") &&
          mctest::MakeClip(F("short.avi"), 0.5, "-c:v mpeg4 -c:a mp2") &&
          mctest::MakeClip(F("cover.png"), 0.04, "-frames:v 1", true, false);
    // An MP3 with an attached cover picture.
    ok_ = ok_ && mctest::Run("ffmpeg -nostdin -v error -y -i " + mctest::ShellQuote(F("clip.mp3")) +
                             " -i " + mctest::ShellQuote(F("cover.png")) +
                             " -map 0 -map 1 -c copy -disposition:v attached_pic -id3v2_version 3 " +
                             mctest::ShellQuote(F("cover.mp3"))) == 0;
    // 70,628 junk bytes, then a program stream.
    std::ofstream dat(F("VIDEO.DAT"), std::ios::binary);
    // The filler prefix is kProbeOffset bytes long, so the probe must skip it to reach the program
    // stream; the clip test expects this file to describe itself exactly like clip.mpg.
    dat << std::string(medialib::kProbeOffset, '\x5a') << mctest::ReadFile(F("clip.mpg"));
    std::string garbage;
    // 2000 lines of 36 bytes give 72000 bytes of text under an .avi name, so the extension alone
    // must not make the file probe.
    for (int i = 0; i < 2000; ++i) garbage += "this is not a media file, only text\n";
    mctest::WriteFile(F("garbage.avi"), garbage);
  }
  static void TearDownTestSuite() { delete dir_; }
  // Maps a bare name into the suite folder; valid only between SetUpTestSuite and
  // TearDownTestSuite, while dir_ is set.
  static std::string F(const std::string& name) { return dir_->file(name); }

  static mctest::TempDir* dir_;
  static bool ok_;
};
mctest::TempDir* ProbeClips::dir_ = nullptr;
bool ProbeClips::ok_ = false;

// One expected result per clip: the vectors list codec descriptions in stream order, and their
// sizes are the expected stream counts.
struct Expect {
  const char* file;
  std::vector<const char*> video;  // codec descriptions
  std::vector<const char*> audio;
  double seconds;
};

TEST_F(ProbeClips, GeneratedClipsDescribeTheirStreams) {
  ASSERT_TRUE(ok_);
  const Expect cases[] = {
      {"clip.avi", {"mpeg4"}, {"mp2"}, 2},
      {"clip.wav", {}, {"pcm_s16le"}, 2},
      {"clip.mp3", {}, {"mp3"}, 2},
      {"cover.mp3", {}, {"mp3"}, 2},  // the cover picture is no video stream
      {"clip.mp4", {"h264"}, {"aac"}, 2},
      {"clip.mpg", {"mpeg1video"}, {"mp2"}, 2},
      {"VIDEO.DAT", {"mpeg1video"}, {"mp2"}, 2},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.file);
    _HyrFileInfo info;
    ASSERT_TRUE(GetAVFileInfo(F(c.file), info));
    EXPECT_EQ(info.strPath, wxString(F(c.file)));
    // 0.15 s of slack allows for the rounding each container applies to the 2 s length.
    EXPECT_NEAR(DurationUs(info) / 1e6, c.seconds, 0.15);
    EXPECT_NE(info.nBitRate, 0);
    // ASSERT rather than EXPECT, so that the loops below never index past the arrays.
    ASSERT_EQ(info.arrVideo.GetCount(), c.video.size());
    ASSERT_EQ(info.arrAudio.GetCount(), c.audio.size());
    EXPECT_EQ(info.arrData.GetCount(), 0u);
    for (size_t i = 0; i < c.video.size(); ++i) {
      const _VideoStreamInfo& v = info.arrVideo.Item(i);
      EXPECT_EQ(v.strCodec, c.video[i]);
      // Every generated clip is 320x240 at 25 fps with stereo 44100 Hz audio, so these values hold
      // for all rows.
      EXPECT_EQ(v.nWidth, 320);
      EXPECT_EQ(v.nHeight, 240);
      EXPECT_FLOAT_EQ(v.fFrameRate, 25.0f);
    }
    for (size_t i = 0; i < c.audio.size(); ++i) {
      const _AudioStreamInfo& a = info.arrAudio.Item(i);
      EXPECT_EQ(a.strCodec, c.audio[i]);
      EXPECT_EQ(a.nChannels, 2);
      EXPECT_EQ(a.nSampleRate, 44100);
      EXPECT_GT(a.nBitRate, 0);
    }
  }
}

TEST_F(ProbeClips, PcmReportsItsRealBitRate) {
  ASSERT_TRUE(ok_);
  _HyrFileInfo info;
  ASSERT_TRUE(GetAVFileInfo(F("clip.wav"), info));
  ASSERT_EQ(info.arrAudio.GetCount(), 1u);
  // 44100 samples/s × 16 bits × 2 channels = 1411200 bit/s, the real PCM rate.
  EXPECT_EQ(info.arrAudio.Item(0).nBitRate, 1411200);
}

TEST_F(ProbeClips, ShortAndUnreadableFiles) {
  ASSERT_TRUE(ok_);
  _HyrFileInfo shortInfo;
  ASSERT_TRUE(GetAVFileInfo(F("short.avi"), shortInfo));
  // The half-second clip leaves every whole unit at zero, so its length lies entirely in
  // nMicroSecond.
  EXPECT_EQ(shortInfo.nHour + shortInfo.nMinute + shortInfo.nSecond, 0);
  EXPECT_GT(shortInfo.nMicroSecond, 300000);

  for (const char* name : {"garbage.avi", "missing.avi"}) {
    SCOPED_TRACE(name);
    _HyrFileInfo info;
    // Non-zero values are set first so the checks below prove that a failed probe resets the
    // fields instead of leaving old data; missing.avi is never created.
    info.nHour = info.nSecond = info.nBitRate = 7;
    EXPECT_FALSE(GetAVFileInfo(F(name), info));
    EXPECT_EQ(info.nHour + info.nMinute + info.nSecond + info.nMicroSecond + info.nBitRate, 0);
    EXPECT_EQ(info.arrVideo.GetCount() + info.arrAudio.GetCount(), 0u);
  }
}

// A named pipe (which GTK's chooser lists), a folder and a device are refused at once:
// opening them could block the GUI thread for good.
TEST(ProbePath, WhatIsNoRegularFileFailsAtOnce) {
  mctest::TempDir dir;
  // The pipe gets an .mp4 name so the extension cannot be what rejects it; opening a pipe that has
  // no writer would block.
  ASSERT_EQ(mkfifo(dir.file("x.mp4").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.file("folder.mp4").c_str(), 0755), 0);
  for (const std::string& path : {dir.file("x.mp4"), dir.file("folder.mp4"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    _HyrFileInfo info;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(GetAVFileInfo(wxString::FromUTF8(path.c_str()), info));
    // Each refusal must come back within a second, i.e. without reading from the path.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    std::unique_ptr<medialib::MlSource> src;
    // The lower layer reports the same refusal with its own code, kMlNotRegularFile.
    EXPECT_EQ(medialib::ml_open(path, {}, src), medialib::kMlNotRegularFile);
  }
}

TEST(ProbePath, NamesThatCannotBeWrittenAreRefused) {
  std::string out = "unchanged";
  // An empty name is refused.
  EXPECT_FALSE(ToFileSystemPath("", out));
  // What the toolkit makes of a name in another encoding: nothing, or a text with
  // replacement characters that names no file.
  EXPECT_FALSE(ToFileSystemPath(wxString::FromUTF8("/m/caf\xe9.avi"), out));
  mctest::TempDir dir;
  // A name with U+FFFD inside the temp folder; no such file exists yet, so it is refused and out
  // keeps its old value.
  const wxString lossy = wxString::FromUTF8(dir.file("caf").c_str()) + wxUniChar(0xFFFD) + ".avi";
  EXPECT_FALSE(ToFileSystemPath(lossy, out));
  EXPECT_EQ(out, "unchanged");
  _HyrFileInfo info;
  EXPECT_FALSE(GetAVFileInfo(lossy, info));
  // A file that really has that character in its name is found.
  ASSERT_TRUE(mctest::WriteFile(std::string(lossy.utf8_str()), "x"));
  EXPECT_TRUE(ToFileSystemPath(lossy, out));

  // A name that is valid UTF-8 comes back byte for byte.
  ASSERT_TRUE(ToFileSystemPath(wxString::FromUTF8("/m/caf\xc3\xa9.avi"), out));
  EXPECT_EQ(out, "/m/caf\xc3\xa9.avi");
}

// The 90061000001 row is 25 h 1 min 1 s 1 µs, so hours are not wrapped at 24. AV_NOPTS_VALUE
// yields all zeros, and the preset nHour of 9 shows that every field is overwritten.
TEST(ProbeDuration, SplitTable) {
  struct Case {
    int64_t us;
    int h, m, s, micro;
  } cases[] = {
      {3725500000LL, 1, 2, 5, 500000}, {0, 0, 0, 0, 0},          {999999, 0, 0, 0, 999999},
      {59999999, 0, 0, 59, 999999},    {3600000000LL, 1, 0, 0, 0}, {AV_NOPTS_VALUE, 0, 0, 0, 0},
      {90061000001LL, 25, 1, 1, 1},
  };
  for (const Case& c : cases) {
    _HyrFileInfo info;
    info.nHour = 9;
    SplitDuration(c.us, info);
    EXPECT_EQ(info.nHour, c.h) << c.us;
    EXPECT_EQ(info.nMinute, c.m) << c.us;
    EXPECT_EQ(info.nSecond, c.s) << c.us;
    EXPECT_EQ(info.nMicroSecond, c.micro) << c.us;
  }
}

// A known codec id wins over the tag, as the PCM row with tag 1 shows. Without an id, a printable
// tag gives four characters ("DIVX"); otherwise the tag is printed in hex, padded to at least four
// digits ("0x0055", "0x12345"). A non-empty label replaces everything.
TEST(ProbeDescription, RuleTable) {
  struct Case {
    AVMediaType type;
    AVCodecID id;
    uint32_t tag;
    const char* label;
    const char* description;
  } cases[] = {
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP3, 0, "", "mp3"},  // not the decoder's "mp3float"
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP2, 0, "", "mp2"},
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP1, 0, "", "mp1"},
      {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0, "", "h264"},
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE, 1, "", "pcm_s16le"},
      {AVMEDIA_TYPE_DATA, AV_CODEC_ID_MPEG2TS, 0, "", "mpeg2ts"},
      {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_NONE, MKTAG('D', 'I', 'V', 'X'), "", "DIVX"},
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, 0x55, "", "0x0055"},
      {AVMEDIA_TYPE_DATA, AV_CODEC_ID_NONE, 0x12345, "", "0x12345"},
      {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO, 0, "ifo_v", "ifo_v"},
  };
  for (const Case& c : cases) {
    AVCodecParameters* par = avcodec_parameters_alloc();
    par->codec_type = c.type;
    par->codec_id = c.id;
    par->codec_tag = c.tag;
    EXPECT_EQ(GetCodecDescription(*par, c.label), c.description) << c.description;
    avcodec_parameters_free(&par);
  }
}

// Height is derived as width*3/4, so 320 gives 240. Declared -1 means no declared rate. PCM rates
// come from rate × channels × sample bits: u8 gives 8000×1×8 = 64000, alaw gives 8000×2×8 =
// 128000. A declared 384000 wins over that rule. Attached pictures and subtitles add no record to
// any array.
TEST(ProbeStreamRecord, FieldsByStreamType) {
  struct Case {
    AVMediaType type;
    AVCodecID id;
    int width, rate, channels;
    int64_t bitRate, declared;
    bool attached;
    int videos, audios, datas;
    int expectBitRate;
    float expectFps;
    const char* expectCodec;
  } cases[] = {
      // PCM reports its real rate whatever the container says.
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE, 0, 44100, 2, 12345, -1, false, 0, 1, 0, 1411200, 0, "pcm_s16le"},
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_U8, 0, 8000, 1, 0, -1, false, 0, 1, 0, 64000, 0, "pcm_u8"},
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_ALAW, 0, 8000, 2, 0, -1, false, 0, 1, 0, 128000, 0, "pcm_alaw"},
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP3, 0, 44100, 2, 128000, -1, false, 0, 1, 0, 128000, 0, "mp3"},
      // A stream's own declared rate bypasses the PCM rule.
      {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE, 0, 48000, 2, 0, 384000, false, 0, 1, 0, 384000, 0, "pcm_s16le"},
      {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_MPEG4, 320, 0, 0, 800000, -1, false, 1, 0, 0, 800000, 25, "mpeg4"},
      // No picture size: width, height and frame rate 0.
      {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_MPEG4, 0, 0, 0, 0, -1, false, 1, 0, 0, 0, 0, "mpeg4"},
      {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_MJPEG, 320, 0, 0, 0, -1, true, 0, 0, 0, 0, 0, ""},
      {AVMEDIA_TYPE_DATA, AV_CODEC_ID_NONE, 0, 0, 0, 9600, -1, false, 0, 0, 1, 9600, 0, "0x0000"},
      {AVMEDIA_TYPE_SUBTITLE, AV_CODEC_ID_SUBRIP, 0, 0, 0, 0, -1, false, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectCodec);
    AVCodecParameters* par = avcodec_parameters_alloc();
    par->codec_type = c.type;
    par->codec_id = c.id;
    par->width = c.width;
    par->height = c.width * 3 / 4;
    par->sample_rate = c.rate;
    // Video rows pass 0 channels here.
    av_channel_layout_default(&par->ch_layout, c.channels);
    par->bit_rate = c.bitRate;
    medialib::MlStream s;
    s.par = par;
    // Every row gets 25/1, yet the row without a picture size expects a frame rate of 0, so the
    // frame rate is reported only when a size is known.
    s.frame_rate = {25, 1};
    s.declared_bit_rate = c.declared;
    s.attached_pic = c.attached;
    _HyrFileInfo info;
    AddStreamRecord(s, info);
    ASSERT_EQ(int(info.arrVideo.GetCount()), c.videos);
    ASSERT_EQ(int(info.arrAudio.GetCount()), c.audios);
    ASSERT_EQ(int(info.arrData.GetCount()), c.datas);
    if (c.videos) {
      const _VideoStreamInfo& v = info.arrVideo.Item(0);
      EXPECT_EQ(v.strCodec, c.expectCodec);
      EXPECT_EQ(v.nWidth, c.width);
      EXPECT_EQ(v.nHeight, c.width * 3 / 4);
      EXPECT_FLOAT_EQ(v.fFrameRate, c.expectFps);
      EXPECT_EQ(v.nBitRate, c.expectBitRate);
    }
    if (c.audios) {
      const _AudioStreamInfo& a = info.arrAudio.Item(0);
      EXPECT_EQ(a.strCodec, c.expectCodec);
      EXPECT_EQ(a.nChannels, c.channels);
      EXPECT_EQ(a.nSampleRate, c.rate);
      EXPECT_EQ(a.nBitRate, c.expectBitRate);
    }
    if (c.datas) {
      EXPECT_EQ(info.arrData.Item(0).strCodec, c.expectCodec);
      EXPECT_EQ(info.arrData.Item(0).nBitRate, c.expectBitRate);
    }
    avcodec_parameters_free(&par);
  }
}

// Raw video appends its pixel format name after a comma.
TEST(ProbeStreamRecord, RawVideoNamesItsPixelFormat) {
  AVCodecParameters* par = avcodec_parameters_alloc();
  par->codec_type = AVMEDIA_TYPE_VIDEO;
  par->codec_id = AV_CODEC_ID_RAWVIDEO;
  par->format = AV_PIX_FMT_YUV420P;
  par->width = 720;
  par->height = 576;
  medialib::MlStream s;
  s.par = par;
  _HyrFileInfo info;
  AddStreamRecord(s, info);
  ASSERT_EQ(info.arrVideo.GetCount(), 1u);
  EXPECT_EQ(info.arrVideo.Item(0).strCodec, "rawvideo, yuv420p");
  s.label = "ifo_v";  // a labelled stream names itself only
  // AddStreamRecord appends to arrays that already hold records, so the second record lands at
  // index 1.
  AddStreamRecord(s, info);
  ASSERT_EQ(info.arrVideo.GetCount(), 2u);
  EXPECT_EQ(info.arrVideo.Item(1).strCodec, "ifo_v");
  avcodec_parameters_free(&par);
}

// MakeDvd builds a DVD folder and returns the path of a title-set IFO, or an empty string on
// failure.
TEST(ProbeDvd, TitleSetDescribesItsStreams) {
  mctest::TempDir dir;
  const std::string ifo = mctest::MakeDvd(dir.path());
  ASSERT_FALSE(ifo.empty());
  _HyrFileInfo info;
  ASSERT_TRUE(GetAVFileInfo(wxString::FromUTF8(ifo.c_str()), info));
  EXPECT_EQ(info.nHour, 0);
  EXPECT_EQ(info.nMinute, 0);
  EXPECT_EQ(info.nSecond, 12);
  ASSERT_EQ(info.arrVideo.GetCount(), 1u);
  const _VideoStreamInfo& v = info.arrVideo.Item(0);
  EXPECT_EQ(v.strCodec, "ifo_v");
  EXPECT_EQ(v.nWidth, 720);
  EXPECT_EQ(v.nHeight, 480);
  EXPECT_NEAR(v.fFrameRate, 24000.0 / 1001, 1e-3);
  ASSERT_EQ(info.arrAudio.GetCount(), 1u);
  const _AudioStreamInfo& a = info.arrAudio.Item(0);
  EXPECT_EQ(a.strCodec, "ifo_a");
  EXPECT_EQ(a.nSampleRate, 44100);
  EXPECT_EQ(a.nChannels, 2);
  EXPECT_EQ(a.nBitRate, 352800);
  // The menu's IFO holds no title.
  _HyrFileInfo menu;
  // VIDEO_TS.IFO sits in the same folder as the title-set file; it holds no title, so probing it
  // fails.
  const std::string videoTs = ifo.substr(0, ifo.rfind('/')) + "/VIDEO_TS.IFO";
  EXPECT_FALSE(GetAVFileInfo(wxString::FromUTF8(videoTs.c_str()), menu));
}

// Only the last dot of the last path component counts: a dot in a folder name, or a leading dot as
// in ".hidden", gives no extension, and the extension keeps its case.
TEST(ProbeNames, PathHelperTable) {
  struct Case {
    const char* path;
    const char* nameNoExt;
    const char* ext;
  } cases[] = {
      {"/a/clip.mpeg", "clip", "mpeg"},
      {"/a/clip.mpeg4", "clip.mpeg4", "mpeg4"},
      {"/a/clip", "clip", ""},
      {"/m/a.b.mp4", "a.b", "mp4"},
      {"/m/movie", "movie", ""},
      {"/home/u/v1.2/clip", "clip", ""},  // a dot in a folder is no extension
      {"/m/.hidden", ".hidden", ""},
      {"clip.AVI", "clip", "AVI"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileNameNoExt(c.path), c.nameNoExt) << c.path;
    EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(GetFileName("/m/a.b.mp4"), "a.b.mp4");
  EXPECT_EQ(GetFilePathNoExt("/m/a.b.mp4"), "/m/a.b");
  EXPECT_EQ(GetFilePathNoExt("/m/movie"), "/m/movie");
}

}  // namespace
