// Thirty playbacks in a row over a mix of files, stopped at varying moments, built
// with AddressSanitizer over the engine's own sources.
#include <gtest/gtest.h>

#include <random>

#include "tests/media/PlayerTestSupport.h"

using namespace playertest;

namespace {

TEST(PlayerLifecycle, ThirtyPlaybacksStartAndStopCleanly) {
  const Clips& c = Clips::Get();
  const std::string files[] = {c.av, c.videoOnly, c.audioOnly, c.missing, c.rawTruncated};
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> wait_ms(0, 300);
  for (int i = 0; i < 30; ++i) {
    const std::string& path = files[i % 5];
    Playback p;
    ASSERT_NE(p.Start(path), nullptr) << i;
    ASSERT_TRUE(p.opened()) << i;
    if (i % 7 == 3) avp_toggle_pause();
    if (i % 4 == 1) avp_set_cur_pos(1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms(rng)));
    const double ms = p.Stop();
    EXPECT_TRUE(StopWasPrompt(ms)) << ms << " ms, playback " << i << " of " << path;
  }
}

}  // namespace
