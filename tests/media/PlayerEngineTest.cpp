// The player engine driven through its avp_ interface on generated clips, headless
// (the test harness selects SDL's dummy audio driver).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/time.h>
}

#include "media/PlayerEngine.h"
#include "tests/media/PlayerTestSupport.h"

using namespace playertest;
namespace fs = std::filesystem;

namespace {

const Clips& clips() { return Clips::Get(); }

// Sleeps about `ms`; returns how far the position moved minus the time that really passed, in s.
double PositionLagOver(int ms) {
  const double pos = avp_get_cur_pos();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return (avp_get_cur_pos() - pos) - MsSince(t0) / 1000;
}

// True when the position keeps pace with the time that passes, within 0.12 s over a
// window of `ms`. A loaded machine can hold the refresh thread back for one window, so
// up to three are measured; a playback running at the wrong pace misses all of them.
::testing::AssertionResult PositionKeepsPace(int ms) {
  std::string lags;
  for (int i = 0; i < 3; ++i) {
    const double lag = PositionLagOver(ms);
    if (std::fabs(lag) <= 0.12) return ::testing::AssertionSuccess();
    lags += " " + std::to_string(lag);
  }
  return ::testing::AssertionFailure() << "position lag over " << ms << " ms, s:" << lags;
}

TEST(PlayerEngine, AudioAndVideoFilePlaysPicturesAndAdvances) {
  Playback p;
  ASSERT_TRUE(p.Start(clips().av));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  avp::VideoState* is = avp::cur_stream;
  ASSERT_NE(is, nullptr);
  EXPECT_GE(is->video_stream, 0);
  EXPECT_GE(is->audio_stream, 0);
  EXPECT_EQ(avp_get_length(), 4);
  EXPECT_TRUE(PositionKeepsPace(400));
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
  EXPECT_EQ(avp_get_cur_pos(), 0);
  EXPECT_EQ(avp_get_length(), 0);
}

TEST(PlayerEngine, AudioOnlyFileRunsOnTheFortyMillisecondTimerAndKeepsTheSurfaceBlack) {
  Playback p;
  ASSERT_TRUE(p.Start(clips().audioOnly));
  ASSERT_TRUE(WaitFor([&] { return avp::cur_stream->audio_stream >= 0; }, 2000));
  const int r0 = p.refreshes();
  const double pos0 = avp_get_cur_pos();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double periods = MsSince(t0) / 40;  // one refresh per 40 ms, never more often
  EXPECT_LE(p.refreshes() - r0, periods + 2);
  EXPECT_GE(p.refreshes() - r0, periods / 2);
  EXPECT_GT(avp_get_cur_pos(), pos0 + 0.2);  // the audio clock is the master
  EXPECT_EQ(avp::cur_stream->video_stream, -1);
  EXPECT_FALSE(avp::cur_stream->video_tid.joinable());
  EXPECT_FALSE(p.SurfaceHasPicture());
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

TEST(PlayerEngine, VideoOnlyFilePlaysWithoutAudio) {
  Playback p;
  ASSERT_TRUE(p.Start(clips().videoOnly));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  EXPECT_EQ(avp::cur_stream->audio_stream, -1);
  EXPECT_TRUE(PositionKeepsPace(300));
  EXPECT_EQ(avp_get_length(), 6);
}

TEST(PlayerEngine, MissingFileEndsTheRunPromptlyAndLeavesNoSnapshot) {
  mctest::TempDir tmp;
  Playback p;
  const auto t0 = Clock::now();
  ASSERT_TRUE(p.Start(clips().missing));
  EXPECT_TRUE(p.opened());  // the file is opened later, by the demultiplexing thread
  ASSERT_TRUE(WaitFor([&] { return p.ended(); }, 1000));
  EXPECT_LT(MsSince(t0), 500);
  EXPECT_EQ(avp_get_length(), 0);
  // A new playback drops the snapshot of the previous one until it decodes a picture.
  const std::string shot = tmp.file("shot.bmp");
  EXPECT_EQ(avp_capture(shot.c_str()), 0);
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

// A named pipe is no file to play: the demultiplexing thread does not open it (which
// would block until a writer came), the run ends and the stop is prompt.
TEST(PlayerEngine, NamedPipeEndsTheRunAndStopsPromptly) {
  mctest::TempDir tmp;
  const std::string fifo = tmp.file("x.mp4");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  Playback p;
  ASSERT_TRUE(p.Start(fifo));
  EXPECT_TRUE(WaitFor([&] { return p.ended(); }, 1000));
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

// The frame timer starts with the first picture shown, not when the video stream
// opens. Here the refresh loop starts 300 ms after the open, as after a slow first
// decode: a timer counted from the open would then be 300 ms behind, and the next
// pictures would follow 10 ms apart until it caught up, each replacing the last before
// a window could paint it.
TEST(PlayerEngine, TheFirstPictureShownStartsTheFrameTimer) {
  struct Picture {
    double pts, due, shown;
  };
  static std::mutex m;
  static std::vector<Picture> pictures;
  pictures.clear();
  avp::display_trace = [](double pts, double due, double shown) {
    std::lock_guard<std::mutex> lock(m);
    pictures.push_back({pts, due, shown});
  };
  double heldUntil = 0;  // engine time (s) when the refresh loop was let start
  bool openedDuringHold = false;
  Playback p;
  ASSERT_TRUE(p.Start(clips().av, 160, 120, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    openedDuringHold = avp::cur_stream && avp::cur_stream->video_stream >= 0;
    heldUntil = av_gettime_relative() / 1e6;
  }));
  ASSERT_TRUE(openedDuringHold);
  const bool enough = WaitFor([&] {
    std::lock_guard<std::mutex> lock(m);
    return pictures.size() >= 6;
  }, 4000);
  avp::display_trace = nullptr;
  ASSERT_TRUE(enough);
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(pictures[0].pts, 0);
  EXPECT_GE(pictures[0].due, heldUntil) << "the first picture is due when it is shown";
  for (size_t i = 1; i < 6; ++i) {
    // 25 fps: each due 40 ms after the one before, and none shown ahead of its time
    // (a load on the machine makes them later, never earlier).
    EXPECT_NEAR(pictures[i].due - pictures[i - 1].due, 0.04, 0.001) << "picture " << i;
    EXPECT_GE(pictures[i].shown, pictures[i].due - 0.002) << "picture " << i;
  }
}

TEST(PlayerEngine, SeekLandsWithinOneGopOfTheTarget) {
  std::mutex m;
  std::vector<double> shown;
  avp::display_trace = nullptr;
  Playback p;
  ASSERT_TRUE(p.Start(clips().videoOnly));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  static std::vector<double>* s_shown;
  static std::mutex* s_m;
  s_shown = &shown;
  s_m = &m;
  avp::display_trace = [](double pts, double, double) {
    std::lock_guard<std::mutex> lock(*s_m);
    s_shown->push_back(pts);
  };
  const double target = 3.5;  // key pictures every second (GOP of 25 at 25 fps)
  avp_set_cur_pos(target);
  const bool landed = WaitFor([&] {
    std::lock_guard<std::mutex> lock(m);
    for (double pts : shown)
      if (pts >= 2.0) return true;
    return false;
  }, 1500);
  avp::display_trace = nullptr;
  ASSERT_TRUE(landed);
  std::lock_guard<std::mutex> lock(m);
  double first = 0;
  for (double pts : shown)
    if (pts >= 2.0) {
      first = pts;
      break;
    }
  EXPECT_GE(first, target - 1.0);
  EXPECT_LE(first, target + 0.04);
  EXPECT_NEAR(avp_get_cur_pos(), first, 1.0);
}

// Seeks the demultiplexing thread was asked for, and a gate that holds it inside the
// first one, as a slow av_seek_frame would.
struct SlowSeek {
  std::mutex m;
  std::vector<int64_t> targets;
  std::atomic<bool> open{false};
  static SlowSeek* s;
  static void Trace(int64_t target) {
    {
      std::lock_guard<std::mutex> lock(s->m);
      s->targets.push_back(target);
    }
    WaitFor([] { return s->open.load(); }, 3000);
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(m);
    return targets.size();
  }
};
SlowSeek* SlowSeek::s = nullptr;

TEST(PlayerEngine, TheLatestSeekTargetWinsOverRequestsMadeDuringASlowSeek) {
  SlowSeek slow;
  SlowSeek::s = &slow;
  Playback p;
  ASSERT_TRUE(p.Start(clips().videoOnly));  // 6 s, a key picture every second
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  avp::seek_trace = &SlowSeek::Trace;
  avp_set_cur_pos(1.0);
  ASSERT_TRUE(WaitFor([&] { return slow.count() == 1; }, 1000));  // held inside the seek
  for (double t : {2.0, 3.0, 4.5}) avp_set_cur_pos(t);
  slow.open = true;
  ASSERT_TRUE(WaitFor([&] { return slow.count() == 2; }, 1000));
  const bool resumed = WaitFor([] { return avp_get_cur_pos() >= 3.5; }, 1500);
  avp::seek_trace = nullptr;
  {
    std::lock_guard<std::mutex> lock(slow.m);
    EXPECT_EQ(slow.targets, (std::vector<int64_t>{1000000, 4500000}));
  }
  ASSERT_TRUE(resumed);
  EXPECT_LE(avp_get_cur_pos(), 4.5 + 0.3);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(slow.count(), 2u);  // no request was left over
}

TEST(PlayerEngine, PauseHoldsTheMasterClockAndKeepsRefreshing) {
  Playback p;
  ASSERT_TRUE(p.Start(clips().av));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  avp_toggle_pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a picture still waiting is shown
  const double held = avp_get_cur_pos();
  const int r0 = p.refreshes();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NEAR(avp_get_cur_pos(), held, 0.001);
  EXPECT_GE(p.refreshes() - r0, 15);  // every 10 ms while the slot is empty
  avp_toggle_pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(avp_get_cur_pos(), held + 0.15);
}

// The time spent paused is not playing time: after a resume the position goes on
// from where it stood at the normal pace, instead of jumping by the pause's length
// (which also skipped the pictures of that stretch and could end a short clip).
TEST(PlayerEngine, ResumeGoesOnFromWhereThePauseStood) {
  Playback p;
  ASSERT_TRUE(p.Start(clips().av));
  ASSERT_TRUE(WaitFor([&] { return avp_get_cur_pos() > 0.3; }, 3000));
  avp_toggle_pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const double held = avp_get_cur_pos();
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  avp_toggle_pause();
  EXPECT_LT(avp_get_cur_pos(), held + 0.1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const double after = avp_get_cur_pos();
  EXPECT_GT(after, held + 0.1);
  EXPECT_LT(after, held + 0.75);  // the pause's 0.9 s are not counted
}

TEST(PlayerEngine, QueuesStayWithinTheirBoundsWhileNothingConsumes) {
  mctest::TempDir tmp;
  // Raw pictures and PCM: a few seconds are far more than both queue limits.
  const std::string big = tmp.file("big.avi");
  ASSERT_TRUE(mctest::MakeClip(big, 4, "-c:v rawvideo -pix_fmt yuv420p -c:a pcm_s16le"));
  Playback p;
  ASSERT_TRUE(p.Start(big, 160, 120, [] { avp_toggle_pause(); }));  // paused: nothing is decoded
  avp::VideoState* is = avp::cur_stream;
  ASSERT_TRUE(WaitFor([&] { return is->videoq.size() > avp::kVideoQueueLimit; }, 3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int picture = 320 * 240 * 3 / 2;
  EXPECT_LE(is->videoq.size(), avp::kVideoQueueLimit + picture);
  EXPECT_LE(is->audioq.size(), avp::kAudioQueueLimit + 64 * 1024);
  const int v = is->videoq.size(), a = is->audioq.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(is->videoq.size(), v);  // reading waits instead of growing the queues
  EXPECT_EQ(is->audioq.size(), a);
  // The waiting demultiplexer still serves a seek.
  avp_set_cur_pos(2.0);
  EXPECT_TRUE(WaitFor([&] { return is->seek_req == 0; }, 500));
  avp_toggle_pause();
  EXPECT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

TEST(PlayerEngine, TruncatedRawPictureIsSkipped) {
  std::atomic<int> shown{0};
  static std::atomic<int>* s_shown;
  s_shown = &shown;
  avp::display_trace = [](double, double, double) { ++*s_shown; };
  Playback p;
  ASSERT_TRUE(p.Start(clips().rawTruncated, 64, 48));
  // 25 pictures, the last one cut short: 24 are shown, then nothing more.
  EXPECT_TRUE(WaitFor([&] { return shown >= 24; }, 3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  avp::display_trace = nullptr;
  EXPECT_EQ(shown, 24);
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

TEST(PlayerEngine, WithoutASoundDeviceTheVideoPlaysSilently) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Playback p;
  SDL_Surface* s = p.Start(clips().av);
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  EXPECT_EQ(avp::cur_stream->audio_stream, -1);
  EXPECT_TRUE(PositionKeepsPace(300));
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

TEST(PlayerEngine, SnapshotAfterTheStopWritesTheLastPicture) {
  mctest::TempDir tmp;
  {
    Playback p;
    ASSERT_TRUE(p.Start(clips().videoOnly));
    ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  }
  const std::string shot = tmp.file("shot.bmp");
  ASSERT_EQ(avp_capture(shot.c_str()), 1);
  const std::string bmp = mctest::ReadFile(shot);
  ASSERT_EQ(bmp.size(), 54u + 120u * 480u);  // the stream's own size, 160 x 120
  EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST(PlayerEngine, QueriesWithoutAPlaybackReturnZero) {
  EXPECT_EQ(avp_get_cur_pos(), 0);
  EXPECT_EQ(avp_get_length(), 0);
  EXPECT_EQ(avp_set_cur_pos(1.0), 0);
  EXPECT_EQ(avp_lock(), nullptr);  // no surface: the lock is still taken
  avp_unlock();
  EXPECT_EQ(avp_stop(), 1);
}

}  // namespace

namespace {

// Plays the audio-only clip for a while with SDL's disk driver; returns what reached the
// "device".
std::string CaptureAudio(const std::string& out, bool volume) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  avp_volumon(volume ? 1 : 0);
  {
    Playback p;
    p.Start(clips().audioOnly);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  avp_volumon(1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIOFILE");
  return mctest::ReadFile(out);
}

TEST(PlayerEngine, AudioOnlyOutputIsTheDecodedSamplesAndSilenceWhenMuted) {
  mctest::TempDir tmp;
  const std::string wav = mctest::ReadFile(clips().audioOnly);
  const size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  const std::string pcm = wav.substr(data + 8);  // 16-bit stereo at 44.1 kHz, as the device plays it

  const std::string played = CaptureAudio(tmp.file("played.raw"), true);
  const size_t start = played.find_first_not_of('\0');
  ASSERT_NE(start, std::string::npos);
  const size_t n = std::min<size_t>(played.size() - start, 16384);
  ASSERT_GT(n, 8192u);
  // Leading silence blocks aside, the device got the file's samples unchanged
  // (the first sample of the sine is 0, so compare from the first non-zero byte).
  const size_t in_start = pcm.find_first_not_of('\0');
  EXPECT_EQ(played.substr(start, n), pcm.substr(in_start, n));

  const std::string muted = CaptureAudio(tmp.file("muted.raw"), false);
  EXPECT_GT(muted.size(), 8192u);
  EXPECT_EQ(muted.find_first_not_of('\0'), std::string::npos);
}

}  // namespace
