#include "media/SlimSlider.h"

namespace {

// Every box of the slider made small enough for kHeight: no padding around the
// widget, a 4-pixel trough centred by 6-pixel margins, a 14-pixel knob that hangs
// 5 pixels over the trough on each side. Colours stay the theme's. State changes are
// not animated: a theme's fade repaints the slider, and the player's background behind
// it, at every frame for about 200 ms, just when the first pictures of a playback are due.
const char kSlimStyle[] =
    "scale { padding: 0; margin: 0; min-height: 0; }"
    "scale contents { margin: 0; padding: 0; }"
    "scale trough { min-height: 4px; margin: 6px 7px; padding: 0; }"
    "scale highlight { min-height: 0; min-width: 0; margin: 0; }"
    "scale slider { min-width: 14px; min-height: 14px; margin: -5px; padding: 0; border-width: 1px; }"
    "scale, scale contents, scale trough, scale highlight, scale slider { transition: none; }";

}  // namespace

CSlimSlider::CSlimSlider(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxSlider(parent, id, value, minValue, maxValue, pos, size, style, wxDefaultValidator, name) {
#ifdef __WXGTK3__
  GTKApplyCssStyle(kSlimStyle);
#endif
}
