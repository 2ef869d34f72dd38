// The profile side bar (stand-in): an empty skinned panel in its place, so the main
// window's layout is complete until the panel itself is built here. It already owns
// one profile, chosen as the side bar chooses its start profile, and hands it to the
// media list, so that files can be added.
#pragma once

#include <memory>

#include "conversion/Profile.h"
#include "foundation/SkinPanel.h"

class CPropfileSet : public CSkinPanel {
 public:
  explicit CPropfileSet(wxWindow* parent);

  void PlaceChildren() override {}
  bool LoadSkin(const wxString& folder) override { return CSkinPanel::LoadSkin(folder); }
  void RefreshLanguage() override {}
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "SideBar"; }
  virtual void CreateChildren() {}

 private:
  std::unique_ptr<CProfile> m_pProfile;  // the profile handed to the media list
};
