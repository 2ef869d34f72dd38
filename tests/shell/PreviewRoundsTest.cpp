// The preview player's hand-over with its playback thread inside the real main
// window: files that cannot play, 50 quick Play/Stop rounds, the media list's commands
// that stop the preview and closing the window while playing. Built with
// AddressSanitizer over the player and the engine.
#include "PreviewTestFrame.h"

namespace {

TEST(PreviewInMainFrame, FilesThatCannotPlayGoIdleByThemselves) {
  mctest::TempDir tmp;
  const std::string deleted = tmp.file("deleted.mp4");
  fs::copy_file(clips().silent, deleted);
  PreviewFrame f({deleted, clips().garbage, clips().subtitles});
  ASSERT_EQ(f.rows.size(), 3u);
  fs::remove(deleted);
  f.Idle(50);
  const int threads0 = ThreadCount();
  for (size_t i = 0; i < f.rows.size(); ++i) {
    f.Select(i);
    f.Click(ids::IDC_PLAY);
    EXPECT_TRUE(f.player->IsPlaying());
    const auto t0 = Clock::now();
    EXPECT_TRUE(mctest::RunLoopUntil([&] { return f.IsIdle(); }, 2000)) << i;
    EXPECT_LT(MsSince(t0), 1000) << i;
    f.ExpectCleanIdle(("row " + std::to_string(i)).c_str());
    EXPECT_TRUE(f.Button(ids::IDC_PLAY)->IsButtonEnabled()) << i;
    EXPECT_TRUE(mctest::RunLoopUntil([&] { return ThreadCount() <= threads0; }, 1000)) << i;
  }
  EXPECT_EQ(f.boxes, 0);
}

TEST(PreviewInMainFrame, FiftyPlayStopRoundsLeaveNothingBehind) {
  PreviewFrame f({clips().main, clips().shortClip});
  // One round first, so that threads the toolkit starts once are counted.
  ASSERT_TRUE(f.PlayAndShow(0));
  f.Click(ids::IDC_STOP);
  f.Idle(50);
  const int threads0 = ThreadCount();
  for (int round = 0; round < 50; ++round) {
    const int kind = round % 25 == 24 ? 4 : round % 4;
    const std::string what = "round " + std::to_string(round) + " kind " + std::to_string(kind);
    switch (kind) {
      case 0: {  // Stop within a millisecond of Play, or (every other time) once the
                 // playback thread has queued its surface, which the stop must drop
        f.Select(0);
        const auto t0 = Clock::now();
        f.Click(ids::IDC_PLAY);
        if (round % 8 == 4) f.player->GetRun().WaitStarted();
        f.Click(ids::IDC_STOP);
        EXPECT_LT(MsSince(t0), 1000) << what;
        break;
      }
      case 1:  // after the first picture
        ASSERT_TRUE(f.PlayAndShow(0)) << what;
        f.Click(ids::IDC_STOP);
        break;
      case 2:  // while paused
        ASSERT_TRUE(f.PlayAndShow(0)) << what;
        f.Click(ids::IDC_PAUSE);
        f.Idle(20);
        f.Click(ids::IDC_STOP);
        break;
      case 3:  // another row selected while the playback starts
        f.Select(0);
        f.Click(ids::IDC_PLAY);
        f.Idle(round % 8 == 3 ? 0 : 15);
        f.Select(1);
        break;
      case 4:  // at the end of the 1.3 s clip
        ASSERT_TRUE(f.PlayAndShow(1)) << what;
        EXPECT_TRUE(mctest::RunLoopUntil([&] { return f.IsIdle(); }, 3000)) << what;
        break;
    }
    f.Idle(kind == 0 ? 0 : 5);
    f.ExpectCleanIdle(what.c_str());
    EXPECT_TRUE(mctest::RunLoopUntil([&] { return ThreadCount() <= threads0; }, 1000))
        << what << ": " << ThreadCount() << " threads, " << threads0 << " before";
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(f.boxes, 0);
}

TEST(PreviewInMainFrame, AnotherRowEncodeRemoveAndClearStopThePreviewReselectingDoesNot) {
  PreviewFrame f({clips().main, clips().shortClip});
  ASSERT_TRUE(f.PlayAndShow(0));
  f.Select(0);  // the playing row again
  f.Idle(50);
  EXPECT_TRUE(f.player->IsPlaying());
  f.Select(1);
  f.ExpectCleanIdle("another row");

  ASSERT_TRUE(f.PlayAndShow(1));
  f.ListCommand(ids::IDC_ENCODE);
  f.ExpectCleanIdle("encode");
  if (f.list->IsEncoding(true)) {  // short clips may be done already
    EXPECT_TRUE(f.list->StopEncoding());
  }
  ASSERT_TRUE(mctest::RunLoopUntil([&] { return !f.list->IsEncoding(true); }, 5000));

  // Remove (of the playing, selected row) and Clear.
  for (int command : {ids::IDC_REMOVE, ids::IDC_CLEAR}) {
    f.rows = f.list->GetRows();
    ASSERT_TRUE(f.PlayAndShow(0));
    f.ListCommand(command);
    f.ExpectCleanIdle(command == ids::IDC_REMOVE ? "remove" : "clear");
  }
  EXPECT_EQ(f.list->GetItemCount(), 0);
}

TEST(PreviewInMainFrame, ClosingTheWindowWhilePlayingEndsThePlayback) {
  PreviewFrame f({clips().main});
  const int threads0 = ThreadCount();
  ASSERT_TRUE(f.PlayAndShow(0));
  const auto t0 = Clock::now();
  f.frame->Close();
  ASSERT_TRUE(mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; }, 2000));
  EXPECT_LT(MsSince(t0), 2000);
  EXPECT_EQ(avp::cur_stream, nullptr);
  EXPECT_EQ(avp::screen, nullptr);
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return ThreadCount() <= threads0; }, 1000));
}

}  // namespace
