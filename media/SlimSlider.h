// A horizontal slider that draws whole in a 16-pixel-high strip. GTK's own slider
// style needs about 27 pixels and draws nothing at all below that ("Negative content
// height"), while the player panels place their sliders 16 pixels high between the
// video and the buttons. This slider keeps that geometry with a slimmer style of its
// own: a thin trough and a small round knob, in the theme's colours. Used by the
// preview player and the trim panel. GUI thread only.
#pragma once

#include <wx/slider.h>

class CSlimSlider : public wxSlider {
 public:
  // As wxSlider's constructor (window name "slider"), then the slim style.
  CSlimSlider(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxSL_HORIZONTAL, const wxString& name = "slider");

  // The height the slim style needs to draw trough and knob whole, in pixels.
  static constexpr int kHeight = 16;
};
