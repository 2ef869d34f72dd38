// The shutter sound's player: reading 16-bit AIFF files, and the samples reaching
// ALSA's default device, here a file device named in HOME's .asoundrc.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/SoundPlayer.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string Shutter() { return mctest::ReadFile(std::string(MC_RESOURCES_DIR) + "/shutter.aiff"); }

// A HOME of its own whose default ALSA device is `device` (the body of pcm.!default).
struct AlsaHome {
  mctest::TempDir dir;
  std::string oldHome;
  // The device text becomes the body of pcm.!default in a fresh .asoundrc. HOME is then pointed at
  // the temporary folder so ALSA reads that file. The old HOME is put back on destruction.
  explicit AlsaHome(const std::string& device) {
    if (const char* h = std::getenv("HOME")) oldHome = h;
    mctest::WriteFile(dir.file(".asoundrc"), "pcm.!default {\n" + device + "\n}\n");
    setenv("HOME", dir.path().c_str(), 1);
  }
  ~AlsaHome() { setenv("HOME", oldHome.c_str(), 1); }
};

// 0.26 s at 44100 Hz mono is 11466 samples.
TEST(SoundPlayer, ReadsTheShutterAndRefusesOtherFiles) {
  const std::string good = Shutter();
  PcmSound s;
  ASSERT_TRUE(ParseAiff(good, s));
  EXPECT_EQ(s.rate, 44100);
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.samples.size(), static_cast<size_t>(0.26 * 44100));
  int peak = 0;
  for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 10000);  // audible

  std::string eightBit = good;
  // Offset 12 follows the 12-byte FORM header, and 8 more skip the COMM chunk header. Byte 7 of
  // the chunk body is the low byte of the big-endian sample size, so this assumes COMM comes
  // first.
  eightBit[12 + 8 + 7] = 8;  // COMM sample size
  std::string aifc = good;
  std::memcpy(&aifc[8], "AIFC", 4);
  const std::string cases[] = {"", "FORM", good.substr(0, good.size() - 100), eightBit, aifc,
                               std::string(200, 'x')};
  for (const std::string& bad : cases) {
    PcmSound out;
    EXPECT_FALSE(ParseAiff(bad, out)) << bad.size();
  }
  // For a missing file both Create and Play report failure.
  CSoundPlayer missing;
  EXPECT_FALSE(missing.Create("/nonexistent/shutter.aiff"));
  EXPECT_FALSE(missing.Play());
}

TEST(SoundPlayer, SamplesReachAnAlsaFileDevice) {
  mctest::TempDir out;
  const std::string raw = out.file("out.raw");
  // The file plugin writes the raw samples to out.raw and hands playback to the null device.
  AlsaHome home("type file\nslave.pcm \"null\"\nfile \"" + raw + "\"\nformat \"raw\"");
  CSoundPlayer player;
  ASSERT_TRUE(player.Create(std::string(MC_RESOURCES_DIR) + "/shutter.aiff"));
  const auto t0 = Clock::now();
  ASSERT_TRUE(player.Play());
  EXPECT_LT(MsSince(t0), 100);  // asynchronous
  player.Wait();
  PcmSound s;
  ASSERT_TRUE(ParseAiff(Shutter(), s));
  const std::string bytes = mctest::ReadFile(raw);
  // Two bytes per 16-bit mono sample. The comparison is against the parsed samples as held in
  // memory.
  ASSERT_EQ(bytes.size(), s.samples.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data(), s.samples.data(), bytes.size()), 0);
}

TEST(SoundPlayer, WithoutADeviceItIsSilentAndQuiet) {
  // Play still reports success, and nothing may be written to standard error.
  AlsaHome home("type hw\ncard 37");
  CSoundPlayer player;
  ASSERT_TRUE(player.Create(std::string(MC_RESOURCES_DIR) + "/shutter.aiff"));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(player.Play());
  player.Wait();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundPlayer, GoingAwayEndsASoundStillPlaying) {
  mctest::TempDir out;
  AlsaHome home("type file\nslave.pcm \"null\"\nfile \"" + out.file("o.raw") + "\"\nformat \"raw\"");
  const auto t0 = Clock::now();
  {
    CSoundPlayer player;
    ASSERT_TRUE(player.Create(std::string(MC_RESOURCES_DIR) + "/shutter.aiff"));
    // The whole block, including the player's destruction while a sound plays, must end within a
    // second.
    player.Play();
    player.Play();  // the first one is ended and joined
  }
  EXPECT_LT(MsSince(t0), 1000);
}

TEST(SoundPlayer, AHookReceivesThePlaysInsteadOfTheDevice) {
  std::vector<wxString> played;
  // The hook takes the place of the device, so Play succeeds and reports the path given to Create
  // even though no file exists there. It is cleared again so later tests reach ALSA.
  CSoundPlayer::SetPlayHook([&](const wxString& path) { played.push_back(path); });
  CSoundPlayer player;
  player.Create("/somewhere/shutter.aiff");
  EXPECT_TRUE(player.Play());
  CSoundPlayer::SetPlayHook(nullptr);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], "/somewhere/shutter.aiff");
}

}  // namespace
