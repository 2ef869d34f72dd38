/*
 * Window-free helpers for the trim panel: converting between a row's start and duration and the
 * two marks, enabling the controls from a TrimUiState snapshot, placing the children, and placing
 * the mark bitmaps. None of them keeps state, so callers pass current values on every update,
 * layout or paint.
 */
#include "media/TrimRules.h"

#include <cstdint>

TrimMarks TrimMarksFromTimes(long start, long duration, long rowDuration) {
  // The start is replaced before end is computed, so start 500 and duration 30 on a 400-second row
  // give begin 0 and end 30.
  if (start < 0 || start > rowDuration) start = 0;
  TrimMarks marks;
  marks.begin = start;
  marks.end = duration < 1 ? rowDuration : start + duration;
  return marks;
}

void TrimTimesFromMarks(const TrimMarks& marks, long& start, long& duration) {
  start = marks.begin;
  duration = marks.end - marks.begin;
}

TrimEnabling GetTrimEnabling(const TrimUiState& s) {
  TrimEnabling e;
  const bool running = s.playing || s.paused;
  e.play = !s.playing || s.paused;
  e.stop = s.playing;
  e.pause = s.playing && !s.paused;
  e.slider = s.playing;
  e.setBegin = running && s.slider <= s.marks.end;
  e.setEnd = running && s.slider >= s.marks.begin;
  e.previousNext = s.playing && s.paused;
  return e;
}

TrimLayout ComputeTrimLayout(const wxSize& panel, const wxSize& playButton, const wxSize& setBegin,
                             const wxSize& setEnd, const PlayerMetrics& m) {
  const int W = panel.x, H = panel.y, w = playButton.x, h = playButton.y;
  const int L = m.hMargin, B = m.vMargin, S = m.spacing;
  TrimLayout l;
  const int y = H + 2 - h - B;
  wxPoint* row[] = {&l.play, &l.pause, &l.stop, &l.previous, &l.next};
  for (int k = 0; k < 5; ++k) *row[k] = wxPoint(L + k * (w + S), y);
  const int y2 = y + (h - setBegin.y) / 2;
  l.setBegin = wxPoint(W - L - setEnd.x - setBegin.x - 5, y2);
  l.setEnd = wxPoint(W - L - setEnd.x, y2);
  l.slider = wxRect(L, y - S - m.sliderSpace - 23, W - 2 * L, 16);
  const int inner = W - 2 * L;
  // Example: a 383-pixel inner width gives a 380 x 213 video rectangle, since 380 x 9 / 16 =
  // 213.75 is truncated.
  const int width = inner > 0 ? inner / 4 * 4 : 0;
  l.video = wxRect(L + 1, B + 5, width, width * 9 / 16);
  return l;
}

TrimMarkPositions ComputeTrimMarkPositions(int sliderX, int sliderWidth, int range, const TrimMarks& marks,
                                           int endMarkWidth) {
  TrimMarkPositions p;
  if (range <= 0) return p;
  // The mark products are taken in 64 bits. With width 220 (span 200), range 100, begin 25 and end
  // 50, beginX is sliderX + 50 and endX is sliderX + 110; a 70-pixel end mark then moves endX to
  // beginX + 70.
  const int64_t span = sliderWidth - 20;
  p.shown = true;
  p.beginX = sliderX + static_cast<int>(marks.begin * span / range);
  p.endX = sliderX + static_cast<int>(marks.end * span / range) + 10;
  if (endMarkWidth >= p.endX - p.beginX) p.endX = p.beginX + endMarkWidth;
  return p;
}
