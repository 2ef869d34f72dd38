// libTarvel on a title set made by dvdauthor: the parsed chain table, the decoder's
// output cadence and sizes, seeking, the samples-only pass and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Tarvel.h"
#include "support/TestSupport.h"

namespace {

// The title set's length in sectors: the last cell's last sector plus one, as the chain-table test
// checks. It is also the first sector past the end, used as a seek that must fail.
constexpr int kFixtureSectors = 1885;

const std::string& Fixture() { return mctest::SharedDvd(); }

std::string Vob() { return Fixture().substr(0, Fixture().size() - 5) + "1.VOB"; }

// Each test or case gets its own library state, freed when the scope ends.
struct Lib {
  TarvelLib* lib = LoadTarvelLibs("");
  ~Lib() { FreeTarvelLibs(lib); }
};

struct Started {
  int ok = 0;
  double rate = 0;
  int chroma = 0, width = 0, height = 0;
};

// TarvelInitDec with the player engine's settings except those given.
Started Init(TarvelLib* lib, std::vector<std::string> vobs, int downsampling = 4, int outRate = 3,
             int pgc = 0, int track = 0) {
  // vobs is taken by value, so these char pointers point into strings owned by this call and stay
  // valid for TarvelInitDec.
  std::vector<char*> names;
  for (std::string& v : vobs) names.push_back(&v[0]);
  Started s;
  // Only the VOB list, track, downsampling, output rate and chain vary between calls; every other
  // argument is fixed.
  s.ok = TarvelInitDec(lib, static_cast<int>(names.size()), names.data(), 1, track, 0, -1, 0, 1, 1, downsampling,
                       outRate, 1, 0, 3.0, pgc, 1, 1, 0, 128, 0, 0, 3, 1, 1, 10, 0, "", &s.rate, &s.chroma,
                       &s.width, &s.height);
  return s;
}

struct Totals {
  int pictures = 0;
  long samples = 0;  // 16-bit values
  std::vector<double> pts;
  double lastTime = 0;
};

// The limit keeps a decoder that never reports the end from hanging the test. Each read must give
// a picture, samples, or both.
Totals ReadAll(TarvelLib* lib, int limit = 100000) {
  Totals t;
  FRAME f;
  int w, h, n;
  short* smp;
  while (limit-- > 0 && TarvelGetFrameData(lib, &f, &w, &h, &smp, &n)) {
    if (f.y) {
      ++t.pictures;
      t.pts.push_back(f.pts);
      // Planar 4:2:0: U follows the Y plane and V follows the quarter-size U plane. At 720x480, U
      // is at y+345600 and V at u+86400.
      EXPECT_EQ(f.u, f.y + w * h);
      EXPECT_EQ(f.v, f.u + w * h / 4);
    }
    // n counts 16-bit values, not sample frames; callers divide by 2 for two channels.
    if (smp) t.samples += n;
    EXPECT_TRUE(f.y || smp);
    t.lastTime = TarvelGetTime(lib);
  }
  return t;
}

TEST(TarvelIfo, ChainTableOfTheTitleSet) {
  ASSERT_FALSE(Fixture().empty());
  Lib l;
  ASSERT_EQ(TarvelParseIFO(l.lib, Fixture().c_str(), 1), 1);
  const TarvelIfoInfo* info = Tarvel_ifo_info(l.lib);
  ASSERT_EQ(info->pgc_count, 1);
  const TarvelPgc& chain = info->pgcs[0];
  ASSERT_EQ(chain.cell_count, 3);
  const double lengths[3] = {4.2, 3.6, 4.2};
  double total = 0;
  int next = 0;
  for (int i = 0; i < 3; ++i) {
    const TarvelCell& c = chain.cells[i];
    // The cells must be contiguous: the first starts at sector 0 and each later one starts right
    // after its predecessor ends.
    EXPECT_EQ(c.first_sector, next) << i;
    EXPECT_LE(c.first_sector, c.last_sector);
    next = c.last_sector + 1;
    EXPECT_NEAR(c.duration, lengths[i], 0.05) << i;
    total += c.duration;
  }
  EXPECT_EQ(next, kFixtureSectors);
  EXPECT_NEAR(total, 12.0, 0.05);
  EXPECT_EQ(TarvelGetRatio(l.lib), 1);  // 4:3
}

TEST(TarvelIfo, Refusals) {
  ASSERT_FALSE(Fixture().empty());
  const std::string folder = Fixture().substr(0, Fixture().rfind('/'));
  // The refused inputs are the menu IFO, a second title set that does not exist, and a VOB passed
  // as an IFO. Each parse fails, leaves no chains, and makes the next Init fail.
  for (const std::string& path : {folder + "/VIDEO_TS.IFO", folder + "/VTS_02_0.IFO", folder + "/VTS_01_1.VOB"}) {
    Lib l;
    EXPECT_EQ(TarvelParseIFO(l.lib, path.c_str(), 1), 0) << path;
    EXPECT_EQ(Tarvel_ifo_info(l.lib)->pgc_count, 0);
    EXPECT_EQ(Init(l.lib, {Vob()}).ok, 0);
  }
  Lib l;
  ASSERT_EQ(TarvelParseIFO(l.lib, Fixture().c_str(), 1), 1);
  // With no VOBs, Init fails and leaves the size out-parameters at 0.
  const Started noVobs = Init(l.lib, {});
  EXPECT_EQ(noVobs.ok, 0);
  EXPECT_EQ(noVobs.width, 0);
  EXPECT_EQ(Init(l.lib, {Vob()}, 4, 3, 5).ok, 0);  // no such chain
  EXPECT_EQ(Init(l.lib, {folder + "/VTS_01_9.VOB"}).ok, 0);
  FRAME f;
  int w, h, n;
  short* smp;
  // After a string of refused Inits, no frame is delivered.
  EXPECT_EQ(TarvelGetFrameData(l.lib, &f, &w, &h, &smp, &n), 0);
}

TEST(TarvelDecoding, PicturesAtTheOutputRateAndSamplesInStep) {
  ASSERT_FALSE(Fixture().empty());
  struct Case {
    int outRate;
    int downsampling;
    double fps;
    int sampleRate;
  } cases[] = {{3, 4, 30000.0 / 1001, 48000}, {0, 0, 24000.0 / 1001, 44100}, {2, 2, 25.0, 48000}};
  for (const Case& c : cases) {
    Lib l;
    ASSERT_EQ(TarvelParseIFO(l.lib, Fixture().c_str(), 1), 1);
    const Started s = Init(l.lib, {Vob()}, c.downsampling, c.outRate);
    ASSERT_EQ(s.ok, 1);
    EXPECT_NEAR(s.rate, 30000.0 / 1001, 1e-9);
    EXPECT_EQ(s.chroma, 1);
    EXPECT_EQ(s.width, 720);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(TarvelGetSampleFrequency(l.lib), c.sampleRate);
    const Totals t = ReadAll(l.lib);
    EXPECT_NEAR(t.pictures / c.fps, 12.0, 0.1) << c.outRate;
    // Timestamps are exact multiples of the output period; at 25 fps, picture 24 has pts 0.96.
    for (size_t i = 0; i < t.pts.size(); ++i) ASSERT_NEAR(t.pts[i], i / c.fps, 1e-6) << i;
    // At 48000 Hz, 12 s is 1,152,000 values, or 576,000 pairs.
    EXPECT_NEAR(t.samples / 2.0 / c.sampleRate, 12.0, 0.1) << c.outRate;
    EXPECT_NEAR(t.lastTime, t.pictures / c.fps, 1e-6);
    // The end stays the end: recovering there does not start the title again.
    TarvelReInit(l.lib);
    EXPECT_EQ(ReadAll(l.lib).pictures, 0);
  }
}

TEST(TarvelDecoding, SeeksLandOnKeyPicturesWithTheirTime) {
  ASSERT_FALSE(Fixture().empty());
  Lib l;
  ASSERT_EQ(TarvelParseIFO(l.lib, Fixture().c_str(), 1), 1);
  ASSERT_EQ(Init(l.lib, {Vob()}).ok, 1);
  const TarvelCell* cells = Tarvel_ifo_info(l.lib)->pgcs[0].cells;
  // Sector -1 and the sector one past the end are both refused.
  EXPECT_EQ(TarvelSeek(l.lib, -1), 0);
  EXPECT_EQ(TarvelSeek(l.lib, kFixtureSectors), 0);
  // The second cell's first sector is the start of a VOBU at 4.2 s.
  ASSERT_EQ(TarvelSeek(l.lib, cells[1].first_sector), 1);
  EXPECT_NEAR(TarvelGetTime(l.lib), cells[0].duration, 0.02);
  const Totals rest = ReadAll(l.lib);
  // The remaining 12 − 4.2 = 7.8 s at 29.97 fps is about 233.8 pictures.
  EXPECT_NEAR(rest.pictures / (30000.0 / 1001), 12.0 - cells[0].duration, 0.1);
  EXPECT_NEAR(rest.lastTime, 12.0, 0.1);
  // Half-way into the last cell: the nearest key picture, 0.6 s apart.
  const int middle = (cells[2].first_sector + cells[2].last_sector) / 2;
  ASSERT_EQ(TarvelSeek(l.lib, middle), 1);
  const double t = TarvelGetTime(l.lib);
  EXPECT_NEAR(t, 8.4 + 1.8, 0.35);
  FRAME f;
  int w, h, n;
  short* smp;
  ASSERT_EQ(TarvelGetFrameData(l.lib, &f, &w, &h, &smp, &n), 1);
  // Reading one frame advances the clock by one picture period (about 0.0334 s) if it held a
  // picture, and otherwise leaves it unchanged.
  EXPECT_NEAR(TarvelGetTime(l.lib) - t, f.y ? 1001.0 / 30000 : 0.0, 1e-6);
}

TEST(TarvelDecoding, SamplesOnlyPass) {
  ASSERT_FALSE(Fixture().empty());
  Lib l;
  ASSERT_EQ(TarvelParseIFO(l.lib, Fixture().c_str(), 1), 1);
  // The pass is chosen before Init; with it, no pictures come out and the clock follows the
  // samples.
  TarvelSetPass(l.lib, 3);
  ASSERT_EQ(Init(l.lib, {Vob()}).ok, 1);
  const Totals t = ReadAll(l.lib);
  EXPECT_EQ(t.pictures, 0);
  EXPECT_NEAR(t.samples / 2.0 / 48000, 12.0, 0.1);
  EXPECT_NEAR(t.lastTime, t.samples / 2.0 / 48000, 1e-6);
}

TEST(TarvelDecoding, VolumeScalesSamples) {
  ASSERT_FALSE(Fixture().empty());
  double peak[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    Lib l;
    ASSERT_EQ(TarvelParseIFO(l.lib, Fixture().c_str(), 1), 1);
    TarvelSetPass(l.lib, 3);
    ASSERT_EQ(Init(l.lib, {Vob()}).ok, 1);
    // The volume is set after Init; halving it must halve the peak over the first 60 reads. The
    // floor of 1000 keeps the ratio clear of near-silence.
    TarvelSetVolume(l.lib, i == 0 ? 3.0 : 1.5);
    FRAME f;
    int w, h, n;
    short* smp;
    for (int k = 0; k < 60 && TarvelGetFrameData(l.lib, &f, &w, &h, &smp, &n); ++k)
      for (int j = 0; j < n; ++j) peak[i] = std::max(peak[i], std::fabs(double(smp[j])));
  }
  EXPECT_GT(peak[0], 1000);
  EXPECT_NEAR(peak[1] / peak[0], 0.5, 0.02);
}

}  // namespace
