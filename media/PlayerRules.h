// The preview player's rules that need no window: which controls are enabled, where
// the children go, what each engine refresh asks of the window, and the snapshot
// file names. The trim panel shares the slider value and the background rules.
#pragma once

#include <optional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class CSkinInfo;

// What the enabling depends on.
struct PlayerUiState {
  bool playing = false;       // a playback runs, from Play (while it starts) until the stop
  bool paused = false;        // the user paused it
  bool rowRecorded = false;   // the playing row is recorded (its surface was attached)
  bool hasMediaList = true;   // the window has a media list to play from
  bool hasSelection = false;  // the media list has a selected row
  bool listBusy = false;      // a row of the list is encoding, waiting or resuming
};

struct PlayerEnabling {
  std::optional<bool> play;  // empty: left as it is (no media list)
  bool stop = false;
  bool pause = false;
  bool slider = false;
  bool snapshot = false;
};

// Play: not while the list is busy; otherwise when idle with a selected row, or
// paused. Stop and the slider: while playing. Pause: playing and not paused.
// Snapshot: a playing row is recorded.
PlayerEnabling GetPlayerEnabling(const PlayerUiState& state);

// The layout values of the preview player.
struct PlayerMetrics {
  int hMargin = 10;
  int vMargin = 10;
  int spacing = 0;      // "PlayerButtonsHSpacing"
  int videoSpace = 0;   // "VideoSpace"
  int sliderSpace = 0;  // "SliderSpace"
};

// The margins 10 and 10 and the three spacing values of `section` (a missing or bad
// key reads 0). Used by both player panels.
PlayerMetrics ReadPlayerMetrics(const CSkinInfo& skin, const wxString& section);

// `rect` with a negative width or height made 0: a layout may come out negative while
// a panel is smaller than its skin, and -1 given to SetSize would mean "default size".
wxRect NonNegativeSize(const wxRect& rect);

// Where PlaceChildren puts the children: the buttons' top-left corners, and the
// slider's and video panel's rectangles (sizes may come out negative for a panel
// too small for its skin).
struct PlayerLayout {
  wxPoint play, pause, stop, folder, snapshot;
  wxRect slider, video;
};

// For a panel of `panel` pixels, the play button's size `playButton` (every button is
// placed by its width) and the pause button's height.
PlayerLayout ComputePlayerLayout(const wxSize& panel, const wxSize& playButton, int pauseHeight,
                                 const PlayerMetrics& metrics);

// What one engine refresh asks of the window, from the position and the length in
// seconds and the slider value sent last. Only while the length is positive (a file
// of unknown length plays until it is stopped): stop once the position is beyond the
// length; otherwise the slider value is (int)(pos x range / length) (0 for a negative
// position), sent when it differs from the last one.
struct RefreshStep {
  bool stop = false;
  bool sendValue = false;
  int value = 0;
};
RefreshStep NextRefreshStep(double pos, double length, int lastValue, int range = 100);

// The seek target in seconds of a slider release at `value` of `range`, or a negative
// number when the length is unknown (no seek).
double SliderSeekTarget(double length, int value, int range = 100);

// `folder` with a trailing "/".
wxString WithTrailingSlash(const wxString& folder);

// folder + name + "-Snap" + n + ".bmp" for n = 0, 1, 2, ...: the first that names
// nothing existing yet. `folder` ends with "/".
wxString FindSnapName(const wxString& folder, const wxString& name);
