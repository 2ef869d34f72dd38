// A skinned system-menu button that no window creates: a plain window that is also a
// skin item. Its mouse and paint handlers do nothing and its LoadSkin loads nothing.
// GUI thread only.
#pragma once

#include <wx/window.h>

#include "foundation/SkinItem.h"

class CSysMenu : public wxWindow, public CSkinItem {
 public:
  CSysMenu(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize);

  // Returns true; the button has no images.
  bool LoadSkin(const wxString& folder) override { return true; }

  void OnLeftDown(wxMouseEvent& event) {}
  void OnLeftUp(wxMouseEvent& event) {}
  void OnMouseLeave(wxMouseEvent& event) {}
  void OnPaint(wxPaintEvent& event);

 private:
  wxDECLARE_EVENT_TABLE();
};
