// Hostile title sets through ml_open, with medialib and libTarvel built with
// AddressSanitizer: seeded mutants of a dvdauthor IFO (changed bytes, flipped bits,
// cut files; the .BUP removed or the same mutant) and named damage (an oversized chain
// count, a chain that does not exist, a cell past the VOB files, cut and random VOB
// files, the menu's IFO). Nothing may crash or hang; damaged data fails or ends.
#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "medialib/medialib.h"
#include "support/TestSupport.h"

using medialib::MlOpenOptions;
using medialib::MlSource;
namespace fs = std::filesystem;

namespace {

constexpr int kMutants = 2000;
constexpr int kPacketsPerMutant = 20;
constexpr uint64_t kSeed = 0x1f0a5eedULL;
constexpr int kHangSeconds = 30;

const std::string& Fixture() { return mctest::SharedDvd(); }
std::string FixtureFolder() { return Fixture().substr(0, Fixture().rfind('/')); }

// splitmix64: the same numbers on every machine and library.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
};

// What each worker is trying, for the sanitizer's report and the hang watchdog.
constexpr int kWorkers = 2;
thread_local char t_current[160] = "";
std::atomic<int64_t> g_started[kWorkers];  // steady-clock seconds of the current attempt; 0: idle
char g_what[kWorkers][160];

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void PrintCurrent() { std::fprintf(stderr, "while trying: %s\n", t_current); }

struct Watchdog {
  std::atomic<bool> stop{false};
  std::thread thread{[this] {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      for (int w = 0; w < kWorkers; ++w) {
        const int64_t started = g_started[w].load();
        if (started && Now() - started > kHangSeconds) {
          std::fprintf(stderr, "hang for %d s while trying: %s\n", kHangSeconds, g_what[w]);
          std::abort();
        }
      }
    }
  }};
  Watchdog() { __asan_set_death_callback(PrintCurrent); }
  ~Watchdog() {
    stop = true;
    thread.join();
  }
};

void Begin(int worker, const std::string& what) {
  std::snprintf(t_current, sizeof t_current, "%s", what.c_str());
  std::snprintf(g_what[worker], sizeof g_what[worker], "%s", what.c_str());
  g_started[worker] = Now();
}
void End(int worker) { g_started[worker] = 0; }

struct Outcome {
  bool opened = false;
  int packets = 0;
  bool ended = false;  // the stream ended before the packet limit
};

// The settings a title set is opened with: the player engine's, the probe's (all
// zero), or the engine's with samples only (no pictures are decoded).
enum class Settings { Engine, Probe, SamplesOnly };

// Opens `ifo` and reads up to `limit` packets.
Outcome Try(const std::string& ifo, int limit, Settings settings = Settings::Engine) {
  Outcome o;
  MlOpenOptions options;
  if (settings != Settings::Probe) options.ifo = medialib::kIfoEngineDefaults;
  options.forProbe = settings == Settings::Probe;
  options.ifoOnlyAudioPass = settings == Settings::SamplesOnly;
  std::unique_ptr<MlSource> src;
  if (medialib::ml_open(ifo, options, src) != 0) return o;
  o.opened = true;
  src->findStreamInfo();
  AVPacket* p = av_packet_alloc();
  while (o.packets < limit) {
    if (src->read(p) != 0) {
      o.ended = true;
      break;
    }
    EXPECT_TRUE(p->stream_index == 0 || p->stream_index == 1);
    if (p->stream_index == 0) {
      EXPECT_EQ(p->size, src->stream(0).par->width * src->stream(0).par->height * 3 / 2);
    }
    ++o.packets;
    av_packet_unref(p);
  }
  av_packet_free(&p);
  return o;
}

// A title-set folder whose VOB is the fixture's (linked) and whose IFO and BUP are given.
class Workspace {
 public:
  Workspace() {
    std::error_code ec;
    fs::create_symlink(FixtureFolder() + "/VTS_01_1.VOB", dir_.file("VTS_01_1.VOB"), ec);
  }
  std::string Write(const std::string& ifo, const std::string* bup) {
    mctest::WriteFile(dir_.file("VTS_01_0.IFO"), ifo);
    std::error_code ec;
    if (bup) mctest::WriteFile(dir_.file("VTS_01_0.BUP"), *bup);
    else fs::remove(dir_.file("VTS_01_0.BUP"), ec);
    return dir_.file("VTS_01_0.IFO");
  }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  mctest::TempDir dir_;
};

uint32_t Be32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint8_t(b[at + 3]);
}
void PutBe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}

// Mutant `m` of `original`: its own numbers, whichever worker makes it.
struct Mutant {
  std::string bytes;
  bool withBup;
  Settings settings;
  std::string what;
};

Mutant MakeMutant(const std::string& original, int m) {
  Random rng{kSeed + 0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(m)};
  Mutant mu{original, false, Settings::Engine, ""};
  std::string& b = mu.bytes;
  const int kind = static_cast<int>(rng.Below(3));
  // Half of the changes near the start of a sector, where the tables' headers are.
  auto place = [&]() { return rng.Below(2) ? rng.Below(b.size()) : rng.Below(b.size() / 2048) * 2048 + rng.Below(256); };
  const int changes = 1 + static_cast<int>(rng.Below(8));
  if (kind == 0) {
    for (int i = 0; i < changes; ++i) b[place()] = char(rng.Next());
  } else if (kind == 1) {
    for (int i = 0; i < changes; ++i) b[place()] ^= char(1 << rng.Below(8));
  } else {
    b.resize(rng.Below(b.size()));
  }
  mu.withBup = rng.Below(2) != 0;
  // An eighth with pictures at the engine's settings, an eighth at the probe's, the rest
  // with samples only: every mutant reaches the format, a quarter the picture decoder.
  const size_t s = rng.Below(8);
  mu.settings = s == 0 ? Settings::Engine : s == 1 ? Settings::Probe : Settings::SamplesOnly;
  static const char* kKinds[3] = {"bytes", "bits", "cut"};
  mu.what = "mutant " + std::to_string(m) + " (" + kKinds[kind] + (mu.withBup ? ", same BUP)" : ", no BUP)");
  return mu;
}

TEST(IfoMutation, SeededMutantsNeitherCrashNorHang) {
  ASSERT_FALSE(Fixture().empty());
  const std::string original = mctest::ReadFile(Fixture());
  ASSERT_EQ(original.size(), 12288u);
  Watchdog watchdog;
  std::atomic<int> next{0}, opened{0}, read{0}, ended{0};
  auto work = [&](int worker) {
    Workspace ws;
    for (int m; (m = next++) < kMutants;) {
      const Mutant mu = MakeMutant(original, m);
      Begin(worker, mu.what);
      const Outcome o = Try(ws.Write(mu.bytes, mu.withBup ? &mu.bytes : nullptr), kPacketsPerMutant, mu.settings);
      End(worker);
      opened += o.opened;
      read += o.packets > 0;
      ended += o.ended;
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) workers.emplace_back(work, w);
  for (std::thread& t : workers) t.join();
  std::fprintf(stderr, "%d mutants: %d opened, %d gave packets, %d ended early\n", kMutants, opened.load(),
               read.load(), ended.load());
  EXPECT_GT(opened, kMutants / 10);  // the mutants reach the decoder, not only the parser
  EXPECT_LT(opened, kMutants);
}

TEST(IfoMutation, NamedDamage) {
  ASSERT_FALSE(Fixture().empty());
  const std::string original = mctest::ReadFile(Fixture());
  const size_t table = size_t(Be32(original, 0xCC)) * 2048;  // the chain table
  const size_t chain = table + Be32(original, table + 12);
  const size_t cells = chain + ((uint8_t(original[chain + 0xE8]) << 8) | uint8_t(original[chain + 0xE9]));
  Workspace ws;
  Watchdog watchdog;

  // A chain count beyond the table (libdvdread 6.1.3 reads out of bounds from about
  // 40 on), in the IFO with its backup the same, removed, or sound.
  for (int count : {40, 100, 1000, 0xFFFF}) {
    std::string oversized = original;
    oversized[table] = char(count >> 8);
    oversized[table + 1] = char(count);
    Begin(0, "chain count " + std::to_string(count));
    EXPECT_FALSE(Try(ws.Write(oversized, &oversized), 1).opened) << count;
    EXPECT_FALSE(Try(ws.Write(oversized, nullptr), 1).opened) << count;
    EXPECT_FALSE(Try(ws.Write(oversized, &original), 1).opened) << count;
  }

  // The third cell moved past the VOB file.
  std::string pastVobs = original;
  PutBe32(pastVobs, cells + 2 * 24 + 8, 5000);
  PutBe32(pastVobs, cells + 2 * 24 + 20, 5100);
  Begin(0, "cell past the VOBs");
  EXPECT_FALSE(Try(ws.Write(pastVobs, &pastVobs), 1).opened);

  // Chain 5 of a title set with one chain.
  Begin(0, "chain 5");
  {
    MlOpenOptions options;
    options.ifo = medialib::kIfoEngineDefaults;
    options.ifo.ifo_pgc = 5;
    std::unique_ptr<MlSource> src;
    EXPECT_LT(medialib::ml_open(ws.Write(original, &original), options, src), 0);
  }

  // The menu's IFO.
  Begin(0, "VIDEO_TS.IFO");
  EXPECT_FALSE(Try(FixtureFolder() + "/VIDEO_TS.IFO", 1).opened);

  // Cut and random VOB files: read to their end, which comes.
  const std::string vob = mctest::ReadFile(FixtureFolder() + "/VTS_01_1.VOB");
  Random rng{kSeed};
  std::string random(vob.size(), '\0');
  for (char& c : random) c = char(rng.Next());
  struct Vob {
    const char* name;
    std::string bytes;
  } vobs[] = {{"cut VOB", vob.substr(0, 2048 * 1500)}, {"cut mid-sector", vob.substr(0, 2048 * 1300 + 777)},
              {"random VOB", random}, {"empty VOB", ""}};
  for (const Vob& v : vobs) {
    mctest::TempDir dir;
    fs::copy_file(Fixture(), dir.file("VTS_01_0.IFO"));
    ASSERT_TRUE(mctest::WriteFile(dir.file("VTS_01_1.VOB"), v.bytes));
    Begin(0, v.name);
    const Outcome o = Try(dir.file("VTS_01_0.IFO"), 100000);
    End(0);
    if (o.opened) {
      EXPECT_TRUE(o.ended) << v.name;
    }
    if (v.bytes.size() == 2048 * 1500) {
      EXPECT_TRUE(o.opened);
      EXPECT_GT(o.packets, 100) << "what is there plays";
    }
  }
  End(0);
}

}  // namespace
