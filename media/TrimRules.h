// The trim panel's rules that need no window: the begin and end marks from a row's
// start and duration and back, which controls are enabled, where the children go and
// where the marks are drawn. All times are whole seconds; positions are pixels in the
// panel's client area.
#pragma once

#include <wx/gdicmn.h>

#include "media/PlayerRules.h"

// The begin and end marks, in seconds.
struct TrimMarks {
  long begin = 0;
  long end = 0;
};

// The marks for a row of `rowDuration` seconds opened with `start` and `duration`:
// begin = start; end = rowDuration when duration < 1, else start + duration. A start
// outside 0 ... rowDuration is taken as 0, as the encoder's command line takes it, so
// the begin mark never lies past the row's end (an end past it is kept).
TrimMarks TrimMarksFromTimes(long start, long duration, long rowDuration);

// The start and duration the marks give: start = begin, duration = end - begin.
void TrimTimesFromMarks(const TrimMarks& marks, long& start, long& duration);

// What the enabling depends on.
struct TrimUiState {
  bool playing = false;  // a playback runs, from Play (while it starts) until the stop
  bool paused = false;   // the user paused it
  int slider = 0;        // the slider's value, in seconds
  TrimMarks marks;
};

struct TrimEnabling {
  bool play = false;       // not playing, or paused
  bool stop = false;       // playing
  bool pause = false;      // playing and not paused
  bool slider = false;     // playing
  bool setBegin = false;   // (playing or paused) and slider <= end
  bool setEnd = false;     // (playing or paused) and slider >= begin
  bool previousNext = false;  // playing and paused
};
TrimEnabling GetTrimEnabling(const TrimUiState& state);

// Where PlaceChildren puts the children (sizes may come out negative or 0 for a panel
// too small for its skin).
struct TrimLayout {
  wxPoint play, pause, stop, previous, next, setBegin, setEnd;
  wxRect slider, video;
};

// For a panel of `panel` pixels, the play button's size (every player button is
// placed by it) and the two set buttons' sizes. The video panel's width is the inner
// width rounded down to a multiple of 4, its height width x 9 / 16.
TrimLayout ComputeTrimLayout(const wxSize& panel, const wxSize& playButton, const wxSize& setBegin,
                             const wxSize& setEnd, const PlayerMetrics& metrics);

// Where the marks are drawn over a slider at x `sliderX`, `sliderWidth` wide, whose
// range is `range` (maximum - minimum): none for a range of 0 or less. The begin mark
// at sliderX + begin x (sliderWidth - 20) / range, the end mark at
// sliderX + end x (sliderWidth - 20) / range + 10, pushed right to begin x + the end
// mark's width when it would come closer, so the marks never overlap.
struct TrimMarkPositions {
  bool shown = false;
  int beginX = 0;
  int endX = 0;
};
TrimMarkPositions ComputeTrimMarkPositions(int sliderX, int sliderWidth, int range, const TrimMarks& marks,
                                           int endMarkWidth);
