// The preview player (stand-in): an empty skinned panel in its place, so the main
// window's layout is complete until the panel itself is built here.
#pragma once

#include "foundation/SkinPanel.h"

class CPlayerWnd : public CSkinPanel {
 public:
  CPlayerWnd(wxWindow* parent, wxWindowID id);

  void PlaceChildren() override {}
  bool LoadSkin(const wxString& folder) override { return CSkinPanel::LoadSkin(folder); }
  void RefreshLanguage() override {}
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "PreviewPanel"; }
  virtual void CreateChildren() {}
};
