// Helpers for the player engine tests: generated clips and one playback driven the way
// the preview window drives it (avp_run on its own thread, stopped from the test thread).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "media/avp.h"
#include "support/TestSupport.h"

namespace playertest {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Polls `done` every 5 ms until it is true or `timeoutMs` passed; returns its last value.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  const auto t0 = Clock::now();
  while (!done()) {
    if (MsSince(t0) > timeoutMs) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// True when a stop took under 200 ms. On a machine with far more runnable threads than
// cores every thread hand-over of the stop waits for a core; there only a stop of a
// second or more (a hang) counts as slow, and the load is reported.
inline bool StopWasPrompt(double ms) {
  if (ms < 200) return true;
  double load = 0;
  const unsigned cores = std::thread::hardware_concurrency();
  if (getloadavg(&load, 1) == 1 && cores && load > 1.5 * cores) {
    std::fprintf(stderr, "stop took %.0f ms at load %.1f on %u cores\n", ms, load, cores);
    return ms < 1000;
  }
  return false;
}

// Clips shared by the tests of one program, made once (small and short).
struct Clips {
  mctest::TempDir dir;
  std::string av, videoOnly, audioOnly, rawTruncated, missing;

  Clips() {
    av = dir.file("av.avi");
    videoOnly = dir.file("video.mp4");
    audioOnly = dir.file("audio.wav");
    rawTruncated = dir.file("raw.avi");
    missing = dir.file("missing.avi");
    mctest::MakeClip(av, 4, "-c:v mpeg4 -g 25 -c:a mp2 -s 160x120");
    mctest::MakeClip(videoOnly, 6, "-c:v mpeg4 -g 25 -s 160x120", true, false);
    mctest::MakeClip(audioOnly, 3, "-c:a pcm_s16le", false, true);
    const std::string full = dir.file("rawfull.avi");
    mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=1 "
                "-c:v rawvideo -pix_fmt yuv420p " + mctest::ShellQuote(full));
    // Cut the last picture short.
    mctest::Run("s=$(stat -c%s " + mctest::ShellQuote(full) + "); head -c $((s-3000)) " +
                mctest::ShellQuote(full) + " > " + mctest::ShellQuote(rawTruncated));
  }
  static const Clips& Get() {
    static Clips clips;
    return clips;
  }
};

// One playback: init -> open -> run on a thread; Stop() runs the stop sequence.
class Playback {
 public:
  ~Playback() { Stop(); }

  // Returns the surface, or null when init failed (the stop sequence still runs).
  SDL_Surface* Start(const std::string& path, int w = 160, int h = 120,
                     const std::function<void()>& before_run = nullptr) {
    surface_ = avp_init(w, h);
    started_ = true;
    if (!surface_) return nullptr;
    opened_ = avp_open(path.c_str()) == 1;
    if (before_run) before_run();
    if (opened_)
      thread_ = std::thread([this] {
        avp_run(&Playback::OnRefresh, this);
        ended_ = true;
      });
    return surface_;
  }

  // avp_stop and the wait for the playback thread, in ms; then avp_deinit.
  double Stop() {
    if (!started_) return 0;
    started_ = false;
    const auto t0 = Clock::now();
    avp_stop();
    if (thread_.joinable()) thread_.join();
    const double ms = MsSince(t0);
    avp_deinit();
    return ms;
  }

  int refreshes() const { return refreshes_; }
  bool ended() const { return ended_; }
  bool opened() const { return opened_; }
  SDL_Surface* surface() const { return surface_; }

  // True when some pixel of the surface is not black.
  bool SurfaceHasPicture() const {
    auto* px = static_cast<const unsigned char*>(avp_lock());
    bool any = false;
    if (px)
      for (int i = 0; i < surface_->pitch * surface_->h && !any; ++i) any = px[i] != 0;
    avp_unlock();
    return any;
  }

  std::function<void()> onRefresh;  // runs on the playback thread after every refresh

 private:
  static void OnRefresh(void* self) {
    auto* p = static_cast<Playback*>(self);
    ++p->refreshes_;
    if (p->onRefresh) p->onRefresh();
  }

  SDL_Surface* surface_ = nullptr;
  bool started_ = false, opened_ = false;
  std::atomic<bool> ended_{false};
  std::atomic<int> refreshes_{0};
  std::thread thread_;
};

}  // namespace playertest
