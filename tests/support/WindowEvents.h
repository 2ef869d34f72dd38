// Window tests and benchmarks: the events a user's click or slider drag would send,
// handed to the windows directly (processed at once, on the GUI thread).
#pragma once

#include <wx/event.h>
#include <wx/slider.h>
#include <wx/window.h>

namespace mctest {

// A button click with `id` as a child of `parent` sends it (the event's object is that
// child when there is one).
inline void ClickButton(wxWindow* parent, int id) {
  wxCommandEvent e(wxEVT_BUTTON, id);
  e.SetEventObject(parent->FindWindow(id));
  parent->GetEventHandler()->ProcessEvent(e);
}

// A thumb event of `slider` at `value` (wxEVT_SCROLL_THUMBTRACK while dragging,
// wxEVT_SCROLL_THUMBRELEASE at the end, which also leaves the slider at `value`).
inline void SlideTo(wxSlider* slider, wxEventType type, int value) {
  if (type == wxEVT_SCROLL_THUMBRELEASE) slider->SetValue(value);
  wxScrollEvent e(type, slider->GetId(), value, wxHORIZONTAL);
  e.SetEventObject(slider);
  slider->GetEventHandler()->ProcessEvent(e);
}

}  // namespace mctest
