/*
 * Implements the window-free rules declared in the header as functions of their arguments alone,
 * apart from ReadPlayerMetrics, which reads the skin, and FindSnapName, which probes the file
 * system.
 */
#include "media/PlayerRules.h"

#include <algorithm>

#include <wx/filefn.h>

#include "foundation/SkinInfo.h"

PlayerMetrics ReadPlayerMetrics(const CSkinInfo& skin, const wxString& section) {
  PlayerMetrics m;
  m.spacing = skin.GetInt("PlayerButtonsHSpacing", 0, section);
  m.videoSpace = skin.GetInt("VideoSpace", 0, section);
  m.sliderSpace = skin.GetInt("SliderSpace", 0, section);
  return m;
}

wxRect NonNegativeSize(const wxRect& rect) {
  return wxRect(rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
}

PlayerEnabling GetPlayerEnabling(const PlayerUiState& s) {
  PlayerEnabling e;
  // Play stays empty without a media list, so the caller leaves the button's state as it is.
  if (s.hasMediaList) e.play = !s.listBusy && ((!s.playing && s.hasSelection) || (s.playing && s.paused));
  e.stop = s.playing;
  e.pause = s.playing && !s.paused;
  e.slider = s.playing;
  e.snapshot = s.rowRecorded;
  return e;
}

PlayerLayout ComputePlayerLayout(const wxSize& panel, const wxSize& playButton, int pauseHeight,
                                 const PlayerMetrics& m) {
  const int W = panel.x, H = panel.y, w = playButton.x, h = playButton.y;
  PlayerLayout l;
  // All five buttons share one row near the bottom: for a 400 x 300 panel, 48 x 48 buttons and
  // spacing 4, y is 300 - 48 - 10 + 2 = 244, and the x values are play 10, pause 62, stop 114,
  // snapshot 294 and folder 342.
  const int y = H - h - m.vMargin + 2;
  l.play = wxPoint(m.hMargin, y);
  l.pause = wxPoint(m.hMargin + w + m.spacing, y);
  l.stop = wxPoint(m.hMargin + 2 * (w + m.spacing), y);
  l.folder = wxPoint(W - w - m.hMargin, y);
  l.snapshot = wxPoint(W - 2 * w - m.hMargin, y);
  // The slider sits above the buttons: with the numbers above and sliderSpace 0, its top is 244 -
  // 4 - 0 - 14 = 226, and it is 380 wide.
  l.slider = wxRect(m.hMargin, y - m.spacing - m.sliderSpace - 14, W - 2 * m.hMargin, 16);
  // The video takes what is left: with pauseHeight 48, videoSpace 0 and sliderSpace 0, it starts
  // at y 15 and is 300 - 20 - 48 - 0 - 0 - 4 - 21 = 207 high.
  l.video = wxRect(m.hMargin, m.vMargin + 5, W - 2 * m.hMargin,
                   H - 2 * m.vMargin - pauseHeight - m.videoSpace - m.sliderSpace - m.spacing - 21);
  return l;
}

RefreshStep NextRefreshStep(double pos, double length, int lastValue, int range) {
  RefreshStep step;
  if (length <= 0) return step;
  // A position equal to the length still gives a value (100 for the default range); only a
  // position beyond the length stops.
  if (pos > length) {
    step.stop = true;
    return step;
  }
  // Position 30 of length 120 with range 100 gives 25.
  step.value = pos > 0 ? static_cast<int>(pos * range / length) : 0;
  step.sendValue = step.value != lastValue;
  return step;
}

double SliderSeekTarget(double length, int value, int range) {
  if (length <= 0 || range <= 0) return -1;
  // A release at value 25 of 100 with length 120 seeks to 30 seconds.
  return length * value / range;
}

wxString WithTrailingSlash(const wxString& folder) { return folder.EndsWith("/") ? folder : folder + "/"; }

wxString FindSnapName(const wxString& folder, const wxString& name) {
  for (int n = 0;; ++n) {
    const wxString path = folder + name + wxString::Format("-Snap%d.bmp", n);
    // A directory with that name also counts as taken, and n keeps counting up until a free name
    // turns up.
    if (!wxFileExists(path) && !wxDirExists(path)) return path;
  }
}
