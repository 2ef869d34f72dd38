// The media list panel (stand-in): an empty skinned panel in the media list's place,
// so the main window's layout is complete until the list itself is built here.
#pragma once

#include "foundation/SkinPanel.h"

class CMediaListWnd : public CSkinPanel {
 public:
  explicit CMediaListWnd(wxWindow* parent);

  void PlaceChildren() override {}
  bool LoadSkin(const wxString& folder) override { return CSkinPanel::LoadSkin(folder); }
  void RefreshLanguage() override {}
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "MediaList"; }
  virtual void CreateChildren() {}

  // True while a row is encoding or resuming, and also when one is waiting (`waiting`)
  // or paused (otherwise). The empty list has no rows.
  bool IsEncoding(bool waiting) const { return false; }
  void AdjustWidth() {}
};
