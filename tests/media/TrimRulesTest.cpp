// The trim panel's rules without a window: the marks from a row's start and duration
// and back, the enabling table, the children's places and where the marks are drawn.
#include <gtest/gtest.h>

#include "media/TrimRules.h"

namespace {

TEST(TrimRules, MarksFromStartAndDurationOnASixtySecondRow) {
  struct Case {
    long start, duration, begin, end, outStart, outDuration;
  };
  const Case cases[] = {
      {0, 0, 0, 60, 0, 60},      // the whole row
      {30, 20, 30, 50, 30, 20},
      {0, -5, 0, 60, 0, 60},     // no positive duration: to the row's end
      {90, 0, 0, 60, 0, 60},     // a start past the row's end counts as 0 ...
      {90, 10, 0, 10, 0, 10},
      {-3, 10, 0, 10, 0, 10},    // ... and so does a negative one
      {60, 0, 60, 60, 60, 0},    // the row's end itself is a start
      {50, 30, 50, 80, 50, 30},  // an end past the row's end is kept
  };
  for (const Case& c : cases) {
    const TrimMarks m = TrimMarksFromTimes(c.start, c.duration, 60);
    EXPECT_EQ(m.begin, c.begin) << c.start << "+" << c.duration;
    EXPECT_EQ(m.end, c.end) << c.start << "+" << c.duration;
    long start = -1, duration = -1;
    TrimTimesFromMarks(m, start, duration);
    EXPECT_EQ(start, c.outStart) << c.start << "+" << c.duration;
    EXPECT_EQ(duration, c.outDuration) << c.start << "+" << c.duration;
  }
  // A row of unknown length: any start is 0, the end 0.
  const TrimMarks unknown = TrimMarksFromTimes(10, 0, 0);
  EXPECT_EQ(unknown.begin, 0);
  EXPECT_EQ(unknown.end, 0);
}

TEST(TrimRules, EnablingTable) {
  enum Phase { kIdle, kPlaying, kPaused };
  struct Case {
    Phase phase;
    int slider;  // marks at 10 and 50
    bool play, stop, pause, slider_, setBegin, setEnd, previousNext;
  };
  const Case cases[] = {
      {kIdle, 5, true, false, false, false, false, false, false},
      {kIdle, 30, true, false, false, false, false, false, false},
      {kIdle, 55, true, false, false, false, false, false, false},
      {kPlaying, 5, false, true, true, true, true, false, false},
      {kPlaying, 10, false, true, true, true, true, true, false},   // on the begin mark
      {kPlaying, 30, false, true, true, true, true, true, false},
      {kPlaying, 50, false, true, true, true, true, true, false},   // on the end mark
      {kPlaying, 55, false, true, true, true, false, true, false},
      {kPaused, 5, true, true, false, true, true, false, true},
      {kPaused, 30, true, true, false, true, true, true, true},
      {kPaused, 55, true, true, false, true, false, true, true},
  };
  for (const Case& c : cases) {
    TrimUiState s;
    s.playing = c.phase != kIdle;
    s.paused = c.phase == kPaused;
    s.slider = c.slider;
    s.marks = {10, 50};
    const TrimEnabling e = GetTrimEnabling(s);
    const std::string what = "phase " + std::to_string(c.phase) + " slider " + std::to_string(c.slider);
    EXPECT_EQ(e.play, c.play) << what;
    EXPECT_EQ(e.stop, c.stop) << what;
    EXPECT_EQ(e.pause, c.pause) << what;
    EXPECT_EQ(e.slider, c.slider_) << what;
    EXPECT_EQ(e.setBegin, c.setBegin) << what;
    EXPECT_EQ(e.setEnd, c.setEnd) << what;
    EXPECT_EQ(e.previousNext, c.previousNext) << what;
  }
}

TEST(TrimRules, LayoutOfTheDefaultSkinAndRounding) {
  PlayerMetrics m;
  m.spacing = 2;
  m.videoSpace = 4;
  const TrimLayout l = ComputeTrimLayout({400, 330}, {48, 48}, {64, 34}, {51, 34}, m);
  EXPECT_EQ(l.play, wxPoint(10, 274));
  EXPECT_EQ(l.pause, wxPoint(60, 274));
  EXPECT_EQ(l.stop, wxPoint(110, 274));
  EXPECT_EQ(l.previous, wxPoint(160, 274));
  EXPECT_EQ(l.next, wxPoint(210, 274));
  EXPECT_EQ(l.setBegin, wxPoint(270, 281));
  EXPECT_EQ(l.setEnd, wxPoint(339, 281));
  EXPECT_EQ(l.slider, wxRect(10, 249, 380, 16));
  EXPECT_EQ(l.video, wxRect(11, 15, 380, 213));
  // The video width rounds down to a multiple of 4; the slider space lifts the slider.
  m.sliderSpace = 3;
  const TrimLayout odd = ComputeTrimLayout({403, 330}, {48, 48}, {64, 34}, {51, 34}, m);
  EXPECT_EQ(odd.video, wxRect(11, 15, 380, 213));
  EXPECT_EQ(odd.slider, wxRect(10, 246, 383, 16));
  EXPECT_EQ(ComputeTrimLayout({15, 100}, {48, 48}, {64, 34}, {51, 34}, m).video.width, 0);
}

TEST(TrimRules, MarkPositions) {
  // The default slider: x 10, 380 wide, 0 ... 60.
  TrimMarkPositions p = ComputeTrimMarkPositions(10, 380, 60, {10, 25}, 10);
  EXPECT_TRUE(p.shown);
  EXPECT_EQ(p.beginX, 10 + 10 * 360 / 60);
  EXPECT_EQ(p.endX, 10 + 25 * 360 / 60 + 10);
  p = ComputeTrimMarkPositions(10, 380, 60, {0, 60}, 10);
  EXPECT_EQ(p.beginX, 10);
  EXPECT_EQ(p.endX, 380);
  // Integer division truncates: 3 x 80 / 7 = 34.3, 5 x 80 / 7 = 57.1.
  p = ComputeTrimMarkPositions(0, 100, 7, {3, 5}, 10);
  EXPECT_EQ(p.beginX, 34);
  EXPECT_EQ(p.endX, 67);
  // The same second: the end mark one end-mark width right of the begin mark.
  p = ComputeTrimMarkPositions(10, 380, 60, {30, 30}, 14);
  EXPECT_EQ(p.beginX, 190);
  EXPECT_EQ(p.endX, 190 + 14);
  // Neighbouring seconds that would bring a wide mark closer are pushed apart too.
  p = ComputeTrimMarkPositions(10, 380, 60, {30, 31}, 20);
  EXPECT_EQ(p.endX, 190 + 20);
  p = ComputeTrimMarkPositions(10, 380, 60, {30, 31}, 10);
  EXPECT_EQ(p.endX, 10 + 31 * 6 + 10);
  // A long row: no overflow.
  p = ComputeTrimMarkPositions(10, 380, 36000, {18000, 36000}, 10);
  EXPECT_EQ(p.beginX, 190);
  EXPECT_EQ(p.endX, 380);
  // Range 0 (a row of unknown length): no marks.
  EXPECT_FALSE(ComputeTrimMarkPositions(10, 380, 0, {0, 0}, 10).shown);
}

}  // namespace
