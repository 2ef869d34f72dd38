// The preview player's rules without a window: the enabling table, the children's
// places, what an engine refresh asks for, the slider's seek target, snapshot names
// and the background's size rule.
#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/region.h>

#include "media/PlayerBackground.h"
#include "media/PlayerRules.h"
#include "support/TestSupport.h"

namespace {

// Phases of the preview. kStarting is playing before the surface is attached, which is when the
// row is not yet recorded.
enum Phase { kIdle, kStarting, kPlaying, kPaused };

// hasMediaList is left at its default here. Every case in the enabling table expects a play value,
// so that default must yield one.
PlayerUiState StateOf(Phase phase, bool selection, bool busy) {
  PlayerUiState s;
  s.playing = phase != kIdle;
  s.paused = phase == kPaused;
  s.rowRecorded = phase == kPlaying || phase == kPaused;  // recorded once the surface is attached
  s.hasSelection = selection;
  s.listBusy = busy;
  return s;
}

// Read from the table: play is on when idle with a selection, or when paused, and only while the
// list is not busy. Stop and the slider are on in every phase but idle. Pause is on only while
// starting or playing. Snapshot is on only once the row is recorded.
TEST(PreviewRules, EnablingTable) {
  struct Case {
    Phase phase;
    bool selection, busy;
    bool play, stop, pause, slider, snapshot;
  } cases[] = {
      {kIdle, false, false, false, false, false, false, false},
      {kIdle, true, false, true, false, false, false, false},
      {kIdle, true, true, false, false, false, false, false},
      {kIdle, false, true, false, false, false, false, false},
      {kStarting, true, false, false, true, true, true, false},
      {kStarting, false, true, false, true, true, true, false},
      {kPlaying, true, false, false, true, true, true, true},
      {kPlaying, false, false, false, true, true, true, true},
      {kPlaying, true, true, false, true, true, true, true},
      {kPaused, true, false, true, true, false, true, true},
      {kPaused, false, false, true, true, false, true, true},
      {kPaused, true, true, false, true, false, true, true},
  };
  for (const Case& c : cases) {
    const PlayerEnabling e = GetPlayerEnabling(StateOf(c.phase, c.selection, c.busy));
    const std::string what = "phase " + std::to_string(c.phase) + " sel " + std::to_string(c.selection) +
                             " busy " + std::to_string(c.busy);
    ASSERT_TRUE(e.play.has_value()) << what;
    EXPECT_EQ(*e.play, c.play) << what;
    EXPECT_EQ(e.stop, c.stop) << what;
    EXPECT_EQ(e.pause, c.pause) << what;
    EXPECT_EQ(e.slider, c.slider) << what;
    EXPECT_EQ(e.snapshot, c.snapshot) << what;
  }
  // With no media list, play comes back without a value, so the caller keeps the button's current
  // state.
  PlayerUiState noList = StateOf(kIdle, true, false);
  noList.hasMediaList = false;
  EXPECT_FALSE(GetPlayerEnabling(noList).play.has_value());  // left as it is
}

TEST(PreviewRules, PlaceChildrenForTwoSizes) {
  PlayerMetrics m;
  m.spacing = 2;
  m.videoSpace = 4;
  m.sliderSpace = 0;
  // The default skin's 300 x 270 panel with 48 x 48 buttons.
  PlayerLayout l = ComputePlayerLayout(wxSize(300, 270), wxSize(48, 48), 48, m);
  // Buttons sit 8 above the bottom edge: 270 - 48 - 8 = 214. They run from x 10, each one button
  // width plus the spacing apart: 10 + 48 + 2 = 60, then 110.
  EXPECT_EQ(l.play, wxPoint(10, 214));
  EXPECT_EQ(l.pause, wxPoint(60, 214));
  EXPECT_EQ(l.stop, wxPoint(110, 214));
  // Folder ends 10 from the right edge: 300 - 10 - 48 = 242. Snapshot sits directly left of it
  // without spacing: 242 - 48 = 194.
  EXPECT_EQ(l.folder, wxPoint(242, 214));
  EXPECT_EQ(l.snapshot, wxPoint(194, 214));
  // The slider spans the width minus 20 and is 16 high. Its top is the button row minus the
  // spacing, the slider space and 14: 214 - 2 - 0 - 14 = 198.
  EXPECT_EQ(l.slider, wxRect(10, 198, 280, 16));
  // The video starts at (10, 15). Its height is the panel height minus 20, the pause height, the
  // video space, the slider space, the spacing and 21: 270 - 20 - 48 - 4 - 0 - 2 - 21 = 175.
  EXPECT_EQ(l.video, wxRect(10, 15, 280, 175));
  // Another skin: 400 x 330, 40 x 36 buttons, pause 30 high, other spacings.
  m.spacing = 5;
  m.videoSpace = 3;
  m.sliderSpace = 6;
  l = ComputePlayerLayout(wxSize(400, 330), wxSize(40, 36), 30, m);
  // Button rows use the 36-high buttons (330 - 36 - 8 = 286), while the video height uses the
  // 30-high pause button.
  EXPECT_EQ(l.play, wxPoint(10, 286));
  EXPECT_EQ(l.pause, wxPoint(55, 286));
  EXPECT_EQ(l.stop, wxPoint(100, 286));
  EXPECT_EQ(l.folder, wxPoint(350, 286));
  EXPECT_EQ(l.snapshot, wxPoint(310, 286));
  EXPECT_EQ(l.slider, wxRect(10, 286 - 5 - 6 - 14, 380, 16));
  EXPECT_EQ(l.video, wxRect(10, 15, 380, 330 - 20 - 30 - 3 - 6 - 5 - 21));
}

// The value is the whole percent of the position in the length, rounded down: 5.56 of 10 is 55.6,
// so 55. It is sent only when it differs from the last one sent. Stopping happens only past the
// length, not at it. A length of 0 neither stops nor sends.
TEST(PreviewRules, RefreshStepEndsOnceBeyondTheLengthAndSendsOnlyChanges) {
  const struct {
    double pos, length;
    int last;
    bool stop, send;
    int value;  // checked when sent
  } cases[] = {
      {0, 10, 0, false, false, 0},
      {0.099, 10, 0, false, false, 0},
      {0.1, 10, 0, false, true, 1},
      {5.55, 10, 55, false, false, 0},   // whole percent: still 55
      {5.56, 10, 54, false, true, 55},
      {10.0, 10, 99, false, true, 100},
      {10.01, 10, 100, true, false, 0},  // a 10.7 s file (length 10) ends just after 10 s
      {3, 0, 0, false, false, 0},        // length unknown: plays on, no value
      {99, 0, 5, false, false, 0},
      {-0.5, 10, 0, false, false, 0},    // a negative position counts as 0
      {-0.5, 10, 7, false, true, 0},
  };
  for (const auto& c : cases) {
    const RefreshStep s = NextRefreshStep(c.pos, c.length, c.last);
    EXPECT_EQ(s.stop, c.stop) << c.pos << "/" << c.length;
    EXPECT_EQ(s.sendValue, c.send) << c.pos << "/" << c.length;
    if (c.send) {
      EXPECT_EQ(s.value, c.value) << c.pos << "/" << c.length;
    }
  }
  // A fourth argument replaces the 100 steps with another range: 25 s of 50 on a range of 50 gives
  // 25.
  EXPECT_EQ(NextRefreshStep(25, 50, 0, 50).value, 25);  // the trim panel's range of seconds
}

// The first argument is the length in seconds and the second the slider's percent, so 50 % of 10 s
// gives 5 s. A length of 0 gives a negative target.
TEST(PreviewRules, SeekTargetOfARelease) {
  EXPECT_DOUBLE_EQ(SliderSeekTarget(10, 50), 5.0);
  EXPECT_DOUBLE_EQ(SliderSeekTarget(10, 0), 0.0);
  EXPECT_DOUBLE_EQ(SliderSeekTarget(7, 100), 7.0);
  EXPECT_LT(SliderSeekTarget(0, 50), 0);  // unknown length: no seek
}

// The name is "<base>-Snap<N>.bmp" with the smallest N whose path exists neither as a file nor as
// a folder. Adding a trailing slash twice changes nothing.
TEST(PreviewRules, SnapshotNamesSkipEverythingThatExists) {
  mctest::TempDir dir;
  const wxString folder = WithTrailingSlash(wxString::FromUTF8(dir.path().c_str()));
  EXPECT_TRUE(folder.EndsWith("/"));
  EXPECT_EQ(WithTrailingSlash(folder), folder);
  EXPECT_EQ(FindSnapName(folder, "clip"), folder + "clip-Snap0.bmp");
  ASSERT_TRUE(mctest::WriteFile(dir.file("clip-Snap0.bmp"), "x"));
  ASSERT_TRUE(wxMkdir(folder + "clip-Snap1.bmp"));  // a folder of that name counts too
  EXPECT_EQ(FindSnapName(folder, "clip"), folder + "clip-Snap2.bmp");
  EXPECT_EQ(FindSnapName(folder, "other"), folder + "other-Snap0.bmp");
}

// A paint is covered when its region lies inside the video rectangle, and an empty region counts
// as covered. One row beyond the rectangle is enough to make it uncovered.
TEST(PreviewRules, APaintInsideTheVideoPanelIsCovered) {
  const wxRect video(10, 15, 280, 175);
  EXPECT_TRUE(PaintIsCovered(wxRegion(video), video));
  EXPECT_TRUE(PaintIsCovered(wxRegion(wxRect(20, 20, 50, 50)), video));
  EXPECT_TRUE(PaintIsCovered(wxRegion(), video));
  EXPECT_FALSE(PaintIsCovered(wxRegion(wxRect(0, 0, 300, 270)), video));
  EXPECT_FALSE(PaintIsCovered(wxRegion(wxRect(10, 15, 280, 176)), video));  // one row below it
}

// Both sides must be at least 15; 14 on either side is refused.
TEST(PreviewRules, BackgroundNeedsAnInnerPartBothWays) {
  EXPECT_FALSE(CanDrawPlayerBackground(wxSize(14, 14)));
  EXPECT_FALSE(CanDrawPlayerBackground(wxSize(100, 14)));
  EXPECT_FALSE(CanDrawPlayerBackground(wxSize(14, 100)));
  EXPECT_TRUE(CanDrawPlayerBackground(wxSize(15, 15)));
}

}  // namespace

// A 15 x 40 panel is smaller than the margins, so the computed video size is negative.
// NonNegativeSize turns only negative sides into 0 and keeps the position and the slider's height
// of 16.
TEST(PreviewRules, ATooSmallPanelGivesItsChildrenZeroNotDefaultSizes) {
  PlayerMetrics m;
  m.spacing = 2;
  m.videoSpace = 4;
  const PlayerLayout l = ComputePlayerLayout(wxSize(15, 40), wxSize(48, 48), 48, m);
  ASSERT_LT(l.video.width, 0);
  ASSERT_LT(l.video.height, 0);
  EXPECT_EQ(NonNegativeSize(l.video), wxRect(l.video.x, l.video.y, 0, 0));
  EXPECT_EQ(NonNegativeSize(l.slider), wxRect(l.slider.x, l.slider.y, 0, 16));
  EXPECT_EQ(NonNegativeSize(wxRect(3, -4, 5, 6)), wxRect(3, -4, 5, 6));
}
