// The "ifo" input format against a fake DVD library: file names, the settings and
// calls it hands on, the streams it declares, packet layout and time stamps, seeking,
// the recovery loop and every refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "medialib/IfoSource.h"
#include "support/TestSupport.h"

using medialib::IfoSource;
using medialib::MlOpenOptions;
using medialib::MlSource;

namespace {

// What GetFrameData hands out on one call.
struct Step {
  // The frame call's return value; 0 means no data, which sends the source into its recovery loop
  // (see RecoveryLoop).
  int result = 1;
  bool picture = false;
  // So a step of 3200 hands out 6,400 bytes, 1,600 stereo samples.
  int samples = 0;         // 16-bit values
  double timeAfter = -1;   // the library's time after the call; -1: unchanged
};

// Stands in for the DVD library. The first group steers what the fakes return, the second records
// what the source passed in, and the third owns the memory that returned pointers refer to. Tests
// assign a fresh Fake between cases to clear settings and records together.
struct Fake {
  // Behaviour.
  bool loadFails = false;
  int parseResult = 1, initResult = 1;
  int width = 720, height = 480, rate = 48000, ratio = 1;
  // Two cells of 100 and 200 sectors lasting 2 and 4 seconds, so the title lasts 6 s and the seek
  // cases fall inside one cell or the other.
  std::vector<TarvelCell> cells{{0, 99, {0, 0}, 2.0}, {100, 299, {0, 0}, 4.0}};
  bool noChains = false;
  std::deque<Step> script;
  std::vector<int> seekResults;  // one per seek, then 1
  // The library's clock in seconds: FakeTime reads it, and script steps and successful seeks move
  // it.
  double time = 0;
  // Negative leaves the clock alone; otherwise every successful seek sets the clock to it, and the
  // next time stamps start from there.
  double timeAfterSeek = -1;

  // Calls seen.
  std::string folder, ifoName, ac3;
  std::vector<std::string> vobs;
  // -1 until FakeInit or FakeSetPass records a value, so an untouched setting differs from a zero.
  int vobCount = -1, pass = -1, pgc = -1, outRate = -1, downsampling = -1, track = -1, angle = -1;
  double volume = -1, setVolume = -1;
  int previewMode = -1;
  std::vector<int> seeks;
  // Refusals expects one free whenever loading succeeded.
  int reinits = 0, ends = 0, frees = 0;

  // Library data.
  TarvelPgc chain{};
  TarvelIfoInfo info{};
  // Default picture memory for one 720 x 480 4:2:0 picture, the Y plane plus quarter-size U and V:
  // 518,400 bytes, used when no block is set.
  std::vector<unsigned char> planes = std::vector<unsigned char>(720 * 480 * 3 / 2);
  // When set, pictures come from this block (the hand-over call returns references to
  // it); with `chromaApart` U and V come from `chroma` instead.
  AVBufferRef* block = nullptr;
  bool chromaApart = false;
  // Half a luma plane, holding U and V of a quarter each; read only when chromaApart is set.
  std::vector<unsigned char> chroma = std::vector<unsigned char>(720 * 480 / 2);
  // Stays 0 with the API table that has no hand-over call.
  int refCalls = 0;
  std::vector<short> samples = std::vector<short>(4096);
};

// The fakes are plain functions with only the handle as context, so they reach the current Fake
// through this global. SetUp points it at fake_, and TearDown clears it only after the source is
// gone.
Fake* g_fake = nullptr;
// The handle is just the Fake's address; no fake reads through it.
TarvelLib* Handle() { return reinterpret_cast<TarvelLib*>(g_fake); }

// Records the folder even when loading fails; a null handle is the failure.
TarvelLib* FakeLoad(const char* folder) {
  g_fake->folder = folder;
  return g_fake->loadFails ? nullptr : Handle();
}
void FakeFree(TarvelLib*) { ++g_fake->frees; }
int FakeParse(TarvelLib*, const char* name, int) {
  g_fake->ifoName = name;
  return g_fake->parseResult;
}
const TarvelIfoInfo* FakeInfo(TarvelLib*) {
  Fake& f = *g_fake;
  // Rebuilt on each call from the current cells, so a case can change them before Open. No cells
  // give a chain with a null cell pointer.
  f.chain = TarvelPgc{0, static_cast<int>(f.cells.size()), f.cells.empty() ? nullptr : f.cells.data()};
  // noChains gives a title set with zero chains.
  f.info = f.noChains ? TarvelIfoInfo{0, nullptr} : TarvelIfoInfo{1, &f.chain};
  return &f.info;
}
void FakeSetPass(TarvelLib*, int mode) { g_fake->pass = mode; }
// Only the arguments the tests check are named. The fake records the VOB list and settings,
// reports a fixed 30000/1001 input rate, and reports the configured size, so a width or height of
// 0 or below reaches the source.
int FakeInit(TarvelLib*, int count, char** names, int, int track, int, int, int, int, int, int downsampling,
             int outRate, int, int, double volume, int pgc, int angle, int, int, int, int, int, int, int, int, int,
             int, const char* ac3, double* rateIn, int* chroma, int* w, int* h) {
  Fake& f = *g_fake;
  f.vobCount = count;
  // Copied into strings so the test can compare them after Open returns.
  for (int i = 0; i < count; ++i) f.vobs.push_back(names[i]);
  f.track = track;
  f.downsampling = downsampling;
  f.outRate = outRate;
  f.volume = volume;
  f.pgc = pgc;
  f.angle = angle;
  f.ac3 = ac3;
  *rateIn = 30000.0 / 1001;
  *chroma = 1;
  *w = f.width;
  *h = f.height;
  return f.initResult;
}
int FakeRate(TarvelLib*) { return g_fake->rate; }
int FakeRatio(TarvelLib*) { return g_fake->ratio; }
// Every call clears all outputs first, so a step without picture or samples hands out null
// pointers and zero counts. An empty script returns 0 with nothing, like a library at its end.
int FakeFrameData(TarvelLib*, FRAME* frame, int* w, int* h, short** smp, int* n) {
  Fake& f = *g_fake;
  *frame = FRAME{};
  *smp = nullptr;
  *n = 0;
  *w = f.width;
  *h = f.height;
  if (f.script.empty()) return 0;
  const Step s = f.script.front();
  f.script.pop_front();
  if (s.picture) {
    frame->y = f.block ? f.block->data : f.planes.data();
    // U follows the Y plane in the same memory unless chromaApart moves it to its own buffer. V
    // always follows U by a quarter plane, 86,400 bytes at 720 x 480.
    frame->u = f.chromaApart ? f.chroma.data() : frame->y + f.width * f.height;
    frame->v = frame->u + f.width * f.height / 4;
  }
  if (s.samples) {
    *smp = f.samples.data();
    *n = s.samples;
  }
  // Set after the outputs, so the clock the source reads after this call is the step's time.
  if (s.timeAfter >= 0) f.time = s.timeAfter;
  return s.result;
}
double FakeTime(TarvelLib*) { return g_fake->time; }
// Records every requested sector, including failed ones; a failed seek leaves the clock alone.
int FakeSeek(TarvelLib*, int sector) {
  Fake& f = *g_fake;
  f.seeks.push_back(sector);
  const size_t i = f.seeks.size() - 1;
  const int r = i < f.seekResults.size() ? f.seekResults[i] : 1;
  if (r && f.timeAfterSeek >= 0) f.time = f.timeAfterSeek;
  return r;
}
void FakeReInit(TarvelLib*) { ++g_fake->reinits; }
void FakeEnd(TarvelLib*) { ++g_fake->ends; }
void FakeSetVolume(TarvelLib*, double v) { g_fake->setVolume = v; }
void FakePreview(TarvelLib*, int m) { g_fake->previewMode = m; }
// Hands out a new reference to the block, or null without one; the test's reference counts then
// show whether the source releases what it refuses.
AVBufferRef* FakeRefFrame(TarvelLib*) {
  ++g_fake->refCalls;
  return g_fake->block ? av_buffer_ref(g_fake->block) : nullptr;
}

// Lists no TarvelRefFrame, so PicturesHandedOverOrCopied expects no hand-over call with this
// table.
const medialib::TarvelApi kFakeApi{FakeLoad,  FakeFree,      FakeParse, FakeInfo,   FakeSetPass,
                                   FakeInit,  FakeRate,      FakeRatio, FakeFrameData, FakeTime,
                                   FakeSeek,  FakeReInit,    FakeEnd,   FakeSetVolume, FakePreview};
// The same table plus the hand-over call, built once by an immediately called lambda.
const medialib::TarvelApi kFakeApiHandingOver = [] {
  medialib::TarvelApi api = kFakeApi;
  api.TarvelRefFrame = FakeRefFrame;
  return api;
}();

class IfoFormat : public ::testing::Test {
 protected:
  // Writes a placeholder IFO, since Open looks for VOB files next to it; the fake parser never
  // reads its contents.
  void SetUp() override {
    g_fake = &fake_;
    ifo_ = dir_.file("VTS_01_0.IFO");
    ASSERT_TRUE(mctest::WriteFile(ifo_, "ifo"));
    options_.ifo = medialib::kIfoEngineDefaults;
  }
  // The source must go first: destroying it calls FakeEnd and FakeFree, which reach the Fake
  // through g_fake.
  void TearDown() override {
    src_.reset();
    g_fake = nullptr;
  }

  int Open(const medialib::TarvelApi& api = kFakeApi) { return IfoSource::Open(ifo_, options_, api, src_); }

  // The next packet; fails the test when there is none.
  AVPacket* Next() {
    // Drops the previous packet first, so a pointer returned by an earlier call no longer holds
    // data.
    av_packet_unref(pkt_);
    EXPECT_EQ(src_->read(pkt_), 0);
    return pkt_;
  }

  Fake fake_;
  mctest::TempDir dir_;
  std::string ifo_;
  MlOpenOptions options_;
  std::unique_ptr<MlSource> src_;
  // One packet per test, reused by every read and freed in the destructor.
  AVPacket* pkt_ = av_packet_alloc();

 public:
  ~IfoFormat() override { av_packet_free(&pkt_); }
};

TEST_F(IfoFormat, VobNamesFoundIgnoringCase) {
  struct Case {
    std::vector<std::string> files;
    int count;
  } cases[] = {
      {{"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB"}, 3},
      {{"vts_01_1.vob", "Vts_01_2.Vob"}, 2},
      {{}, 0},
      {{"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_4.VOB"}, 2},  // stops at the gap
      {{"VTS_02_1.VOB", "VTS_01_1.IFO"}, 0},
  };
  for (const Case& c : cases) {
    mctest::TempDir d;
    ifo_ = d.file("VTS_01_0.IFO");
    mctest::WriteFile(ifo_, "ifo");
    for (const std::string& f : c.files) mctest::WriteFile(d.file(f), "");
    // A fresh Fake clears the VOB list recorded by the previous case's Open.
    Fake fresh;
    fake_ = fresh;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(fake_.ifoName, ifo_);  // the IFO as it is spelt
    ASSERT_EQ(fake_.vobCount, c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(fake_.vobs[i], d.file(c.files[i]));
    src_.reset();
  }
  // At most 255 VOB files.
  for (int n = 1; n <= 256; ++n) mctest::WriteFile(dir_.file("VTS_01_" + std::to_string(n) + ".VOB"), "");
  // 256 numbered files exist, but only the first 255 reach the library.
  fake_ = Fake();
  ifo_ = dir_.file("VTS_01_0.IFO");
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(fake_.vobCount, 255);
  EXPECT_EQ(fake_.vobs.back(), dir_.file("VTS_01_255.VOB"));
}

TEST_F(IfoFormat, HandsTheSettingsOnAndEndsTheLibrary) {
  options_.ifo.ifo_track = 2;
  ASSERT_EQ(Open(), 0);
  // The values the engine defaults lead to: pass mode 1, angle 1, downsampling 4, output rate 3
  // and volume 3.0.
  EXPECT_EQ(fake_.pass, 1);
  EXPECT_EQ(fake_.track, 2);
  EXPECT_EQ(fake_.angle, 1);
  EXPECT_EQ(fake_.downsampling, 4);
  EXPECT_EQ(fake_.outRate, 3);
  EXPECT_DOUBLE_EQ(fake_.volume, 3.0);
  EXPECT_EQ(fake_.ac3, "");
  src_->setVolume(1.5);
  EXPECT_DOUBLE_EQ(fake_.setVolume, 1.5);
  src_->setPassMode(2);
  EXPECT_EQ(fake_.previewMode, 2);
  fake_.time = 1.23456;
  EXPECT_DOUBLE_EQ(src_->libraryTimeSec(), 1.234);  // whole milliseconds
  // Destroying the source ends and frees the library exactly once.
  src_.reset();
  EXPECT_EQ(fake_.ends, 1);
  EXPECT_EQ(fake_.frees, 1);

  // Samples only; the library folder after the preview prefix.
  fake_ = Fake();
  options_.ifoOnlyAudioPass = true;
  // The ac3 name handed to init stays empty even with this field set.
  std::strcpy(options_.ifo.ifo_ac3_filename, "ffplay/opt/dvd");
  ASSERT_EQ(Open(), 0);
  // Samples-only opens use pass mode 3 instead of 1.
  EXPECT_EQ(fake_.pass, 3);
  EXPECT_EQ(fake_.folder, "/opt/dvd");
  EXPECT_EQ(fake_.ac3, "");
}

TEST_F(IfoFormat, StreamsAndPictureRates) {
  struct Case {
    int outRate;
    AVRational rate;
    int duration;  // microseconds per picture
  } cases[] = {{0, {24000, 1001}, 41708}, {1, {24000, 1000}, 41666}, {2, {25000, 1000}, 40000},
               {3, {30000, 1001}, 33366}, {4, {30000, 1000}, 33333}, {5, {25000, 1001}, 40040},
               {-1, {25000, 1001}, 40040}};
  // Durations are whole microseconds of one picture, truncated: 1001/24000 s is 41,708.3 µs,
  // giving 41,708. A code outside the table, such as -1, gives 25000/1001.
  for (const Case& c : cases) {
    fake_ = Fake();
    options_.ifo.ifo_out_frame_rate = c.outRate;
    // Two pictures, so the second pts shows the step of one duration.
    fake_.script = {{1, true, 0}, {1, true, 0}};
    ASSERT_EQ(Open(), 0);
    const medialib::MlStream& v = src_->stream(0);
    EXPECT_EQ(av_cmp_q(v.frame_rate, c.rate), 0) << c.outRate;
    EXPECT_EQ(Next()->pts, 0);
    EXPECT_EQ(pkt_->duration, c.duration);
    EXPECT_EQ(Next()->pts, c.duration);
    src_.reset();
  }

  // Sample aspect from the display aspect code at 720 x 480.
  struct Aspect {
    int ratio;
    AVRational sar;
  } aspects[] = {{1, {8, 9}}, {2, {32, 27}}, {3, {221, 150}}, {0, {0, 1}}, {7, {0, 1}}};
  // Sample aspect is display aspect x 480/720: 4:3 gives 8/9, 16:9 gives 32/27 and 2.21:1 gives
  // 221/150. Codes 0 and 7 leave it unknown (0/1).
  for (const Aspect& a : aspects) {
    fake_ = Fake();
    fake_.ratio = a.ratio;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(src_->stream(0).sar.num, a.sar.num) << a.ratio;
    EXPECT_EQ(src_->stream(0).sar.den, a.sar.den) << a.ratio;
    src_.reset();
  }

  // The engine's settings against the probe's (all zero).
  struct Rates {
    int downsampling;
    int sampleRate;
  } rates[] = {{4, 48000}, {2, 48000}, {0, 44100}, {1, 44100}};
  // Downsampling codes 4 and 2 give 48 kHz, codes 0 and 1 give 44.1 kHz; the declared bit rate is
  // 8 times that.
  for (const Rates& r : rates) {
    fake_ = Fake();
    options_.ifo.ifo_downsampling = r.downsampling;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(src_->streamCount(), 2);
    const medialib::MlStream& v = src_->stream(0);
    const medialib::MlStream& a = src_->stream(1);
    EXPECT_EQ(v.par->codec_id, AV_CODEC_ID_RAWVIDEO);
    EXPECT_EQ(v.par->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(v.label, "ifo_v");
    EXPECT_EQ(a.par->codec_id, AV_NE(AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S16LE));
    EXPECT_EQ(a.par->ch_layout.nb_channels, 2);
    EXPECT_EQ(a.par->sample_rate, r.sampleRate);
    EXPECT_EQ(a.declared_bit_rate, 8 * r.sampleRate);
    EXPECT_EQ(a.label, "ifo_a");
    // The 2 s and 4 s of the fake's two cells.
    EXPECT_EQ(src_->durationUs(), 6000000);
    src_.reset();
  }
}

TEST_F(IfoFormat, PacketLayoutAndTimeStamps) {
  // Distinct bytes and values, so a shifted or cut copy fails the comparisons.
  for (size_t i = 0; i < fake_.planes.size(); ++i) fake_.planes[i] = static_cast<unsigned char>(i * 7 + 3);
  for (size_t i = 0; i < fake_.samples.size(); ++i) fake_.samples[i] = static_cast<short>(i - 1000);
  // A picture with 3,200 values, then samples only, then a picture; the empty script after them
  // ends the stream.
  fake_.script = {{1, true, 3200}, {1, false, 3200}, {1, true, 0}};
  ASSERT_EQ(Open(), 0);
  // A call with a picture and samples gives the picture first.
  AVPacket* p = Next();
  EXPECT_EQ(p->stream_index, 0);
  // 720 x 480 x 3 / 2.
  ASSERT_EQ(p->size, 518400);
  EXPECT_EQ(std::memcmp(p->data, fake_.planes.data(), 518400), 0);
  p = Next();
  EXPECT_EQ(p->stream_index, 1);
  ASSERT_EQ(p->size, 6400);
  EXPECT_EQ(std::memcmp(p->data, fake_.samples.data(), 6400), 0);
  EXPECT_EQ(p->pts, 0);
  EXPECT_EQ(p->duration, 33333);  // 1,600 stereo samples at 48 kHz
  p = Next();
  EXPECT_EQ(p->stream_index, 1);
  // Audio time follows the sample count: 1,600 samples at 48 kHz are 33,333 µs.
  EXPECT_EQ(p->pts, 33333);
  p = Next();
  EXPECT_EQ(p->stream_index, 0);
  // One 30000/1001 picture after the first: 1001/30000 s truncates to 33,366 µs.
  EXPECT_EQ(p->pts, 33366);
  // The end: the recovery seek lies past the chain, and there is nothing more.
  av_packet_unref(pkt_);
  EXPECT_EQ(src_->read(pkt_), AVERROR_EOF);
}

// The library's block becomes the packet only when it holds the planes exactly as the
// packet lays them out, padding included; otherwise the planes are copied.
TEST_F(IfoFormat, PicturesHandedOverOrCopied) {
  constexpr int kPicture = 720 * 480 * 3 / 2;
  struct Case {
    const char* name;
    bool handOverCall;
    int blockSize;  // 0: no block, the planes come from the library's own memory
    bool chromaApart;
    bool handedOver;
  } cases[] = {
      {"library without the call", false, kPicture + AV_INPUT_BUFFER_PADDING_SIZE, false, false},
      {"packed block with padding", true, kPicture + AV_INPUT_BUFFER_PADDING_SIZE, false, true},
      {"no block to hand over", true, 0, false, false},
      {"block without padding", true, kPicture, false, false},
      {"chroma outside the block", true, kPicture + AV_INPUT_BUFFER_PADDING_SIZE, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_ = Fake();
    fake_.chromaApart = c.chromaApart;
    // Zeroed, so the padding after a handed-over picture reads as zero.
    if (c.blockSize) fake_.block = av_buffer_allocz(c.blockSize);
    unsigned char* y = fake_.block ? fake_.block->data : fake_.planes.data();
    for (int i = 0; i < kPicture; ++i) y[i] = static_cast<unsigned char>(i * 7 + 3);
    for (size_t i = 0; i < fake_.chroma.size(); ++i) fake_.chroma[i] = static_cast<unsigned char>(i * 5 + 1);
    // The packet must hold Y and then U and V, wherever the fake put the chroma.
    std::vector<unsigned char> expected(y, y + 720 * 480);
    const unsigned char* chroma = c.chromaApart ? fake_.chroma.data() : y + 720 * 480;
    expected.insert(expected.end(), chroma, chroma + 720 * 480 / 2);
    fake_.script = {{1, true, 0}, {1, true, 0}};
    ASSERT_EQ(Open(c.handOverCall ? kFakeApiHandingOver : kFakeApi), 0);
    AVPacket* p = Next();
    ASSERT_EQ(p->stream_index, 0);
    ASSERT_EQ(p->size, kPicture);
    EXPECT_EQ(std::memcmp(p->data, expected.data(), kPicture), 0);
    // Handed over means the packet shares the block's underlying buffer.
    EXPECT_EQ(fake_.block && p->buf->buffer == fake_.block->buffer, c.handedOver);
    if (!c.handedOver) {
      EXPECT_EQ(av_buffer_get_ref_count(p->buf), 1) << "a copy of its own";
      if (fake_.block) {
        EXPECT_EQ(av_buffer_get_ref_count(fake_.block), 1) << "refused blocks are released";
      }
    }
    // Copied packets must zero their padding too.
    for (int i = 0; i < AV_INPUT_BUFFER_PADDING_SIZE; ++i) ASSERT_EQ(p->data[kPicture + i], 0) << "padding";
    EXPECT_EQ(fake_.refCalls, c.handOverCall ? 1 : 0);
    // Closing the source and dropping the packet must leave the test holding the block's only
    // reference.
    src_.reset();
    av_packet_unref(pkt_);
    if (fake_.block) {
      EXPECT_EQ(av_buffer_get_ref_count(fake_.block), 1) << "every reference released";
      av_buffer_unref(&fake_.block);
    }
  }
}

TEST_F(IfoFormat, SeekSectorsAndTimeStampsAfterwards) {
  struct Case {
    double seconds;
    int sector;  // -1: no seek reaches the library
  } cases[] = {{0.0, 0}, {1.0, 49}, {2.0, 100}, {3.0, 149}, {5.9, 294}, {6.0, -1}, {60.0, -1}, {-3.0, 0}};
  ASSERT_EQ(Open(), 0);
  // Expected sectors are the cell's first sector plus its sector count x seconds into it / its
  // seconds, minus 1, but never below the cell's first sector. For example, 1.0 s gives 50 - 1 =
  // 49, and 3.0 s is 1 s into the 4 s, 200-sector cell, giving 100 + 50 - 1 = 149. At or past 6 s
  // no seek is made, yet seekUs still returns 0.
  for (const Case& c : cases) {
    fake_.seeks.clear();
    EXPECT_EQ(src_->seekUs(static_cast<int64_t>(c.seconds * 1000000)), 0) << c.seconds;
    if (c.sector < 0) {
      EXPECT_TRUE(fake_.seeks.empty()) << c.seconds;
    } else {
      ASSERT_EQ(fake_.seeks.size(), 1u) << c.seconds;
      EXPECT_EQ(fake_.seeks[0], c.sector) << c.seconds;
    }
  }
  // Both streams go on from the library's time after a seek.
  fake_.timeAfterSeek = 2.5;
  fake_.script = {{1, true, 3200}};
  ASSERT_EQ(src_->seekUs(2500000), 0);
  EXPECT_EQ(Next()->pts, 2500000);
  EXPECT_EQ(Next()->pts, 2500000);
  // A failed seek leaves them alone outside preview mode.
  fake_.seekResults = std::vector<int>(fake_.seeks.size(), 1);
  fake_.seekResults.push_back(0);
  fake_.timeAfterSeek = 4.0;
  fake_.time = 4.0;
  fake_.script = {{1, true, 0}};
  EXPECT_LT(src_->seekUs(1000000), 0);
  // The picture time goes on from 2.5 s by one picture, ignoring the 4.0 s the library now
  // reports.
  EXPECT_EQ(Next()->pts, 2500000 + 33366);
}

TEST_F(IfoFormat, RecoveryLoop) {
  // When the library gives nothing more: re-initialise and seek one second further on,
  // up to ten times; then go on unless the time jumped more than ten seconds.
  const std::vector<TarvelCell> longChain{{0, 999, {0, 0}, 100.0}};
  const std::vector<TarvelCell> shortChain{{0, 99, {0, 0}, 2.0}, {100, 299, {0, 0}, 4.0}};
  struct Case {
    const char* name;
    const std::vector<TarvelCell>& cells;
    double timeAtFailure;
    std::vector<int> seekResults;
    Step after;  // the call after the successful seek
    int reinits;
    std::vector<int> seeks;
    bool packet;
  } cases[] = {
      {"third attempt", longChain, 1.2, {0, 0, 1}, {1, true, 0, 4.3}, 3, {21, 31, 41}, true},
      {"no attempt works", longChain, 0.0, std::vector<int>(10, 0), {}, 10,
       {9, 19, 29, 39, 49, 59, 69, 79, 89, 99}, false},
      {"jumps too far", longChain, 0.5, {1}, {1, true, 0, 11.5}, 1, {14}, false},
      {"no data after the seek", longChain, 0.5, {1}, {0, false, 0}, 1, {14}, false},
      {"past the end", shortChain, 5.5, {}, {0, false, 0}, 1, {}, false},
  };
  // Failing at 1.2 s, the attempts target 2.2, 3.2 and 4.2 s, sectors 21, 31 and 41. From 0.0 s,
  // ten failed attempts hit sectors 9 to 99 and then give up. From 0.5 s, the seek to 1.5 s
  // (sector 14) is followed by a jump to 11.5 s, 11 s past the failure, which ends the stream.
  // From 5.5 s, the target 6.5 s lies past the 6 s chain, so there is a re-initialisation and no
  // seek.
  for (const Case& c : cases) {
    fake_ = Fake();
    fake_.cells = c.cells;
    fake_.time = c.timeAtFailure;
    fake_.timeAfterSeek = 4.2;
    fake_.seekResults = c.seekResults;
    // The first call gives nothing, which starts recovery; c.after is what the call after a
    // successful seek returns.
    fake_.script = {{0, false, 0}, c.after};
    ASSERT_EQ(Open(), 0);
    av_packet_unref(pkt_);
    const int r = src_->read(pkt_);
    EXPECT_EQ(r == 0, c.packet) << c.name;
    if (c.packet) {
      EXPECT_EQ(pkt_->pts, 4200000) << c.name;  // from the library's time after the seek
    } else {
      EXPECT_EQ(r, AVERROR_EOF) << c.name;
    }
    EXPECT_EQ(fake_.reinits, c.reinits) << c.name;
    EXPECT_EQ(fake_.seeks, c.seeks) << c.name;
    src_.reset();
  }
}

TEST_F(IfoFormat, Refusals) {
  struct Case {
    const char* name;
    void (*arrange)(Fake&, MlOpenOptions&);
  } cases[] = {
      {"library not loaded", [](Fake& f, MlOpenOptions&) { f.loadFails = true; }},
      {"IFO not parsed", [](Fake& f, MlOpenOptions&) { f.parseResult = 0; }},
      {"decoder not started", [](Fake& f, MlOpenOptions&) { f.initResult = 0; }},
      {"no width", [](Fake& f, MlOpenOptions&) { f.width = 0; }},
      {"negative height", [](Fake& f, MlOpenOptions&) { f.height = -480; }},
      {"chain 5 of one", [](Fake&, MlOpenOptions& o) { o.ifo.ifo_pgc = 5; }},
      {"negative chain", [](Fake&, MlOpenOptions& o) { o.ifo.ifo_pgc = -1; }},
      {"no chains", [](Fake& f, MlOpenOptions&) { f.noChains = true; }},
      {"chain without cells", [](Fake& f, MlOpenOptions&) { f.cells.clear(); }},
  };
  for (const Case& c : cases) {
    fake_ = Fake();
    // Reset each case, since some cases change the chain number.
    options_.ifo = medialib::kIfoEngineDefaults;
    c.arrange(fake_, options_);
    EXPECT_LT(Open(), 0) << c.name;
    // A refused Open leaves no source behind.
    EXPECT_FALSE(src_) << c.name;
    // Once the library has loaded, every refusal frees it exactly once; a failed load has nothing
    // to free.
    EXPECT_EQ(fake_.frees, fake_.loadFails ? 0 : 1) << c.name;
  }
}

}  // namespace
