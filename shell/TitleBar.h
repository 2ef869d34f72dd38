// The skinned strip across the top of the main window. The main window creates it,
// lays it out over the top margin and keeps it hidden. GUI thread only.
#pragma once

#include "foundation/SkinPanel.h"

class CTitleBar : public CSkinPanel {
 public:
  // Builds the panel and registers it with g_skinMgr.
  explicit CTitleBar(wxWindow* parent);

  bool LoadSkin(const wxString& folder) override;
  // Tiles the whole background image from (0, 0), the last column and row cut to fit.
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "TitleBar"; }

 private:
  void OnMouse(wxMouseEvent& event) {}
  void OnSizeEvent(wxSizeEvent& event) {}
  wxDECLARE_EVENT_TABLE();
};
