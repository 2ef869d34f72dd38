// The destination panel (stand-in): an empty skinned panel in its place, so the main
// window's layout is complete until the panel itself is built here.
#pragma once

#include "foundation/SkinPanel.h"

class COutputPanel : public CSkinPanel {
 public:
  explicit COutputPanel(wxWindow* parent);

  void PlaceChildren() override {}
  bool LoadSkin(const wxString& folder) override { return CSkinPanel::LoadSkin(folder); }
  void RefreshLanguage() override {}
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "OutputPanel"; }
  virtual void CreateChildren() {}
};
