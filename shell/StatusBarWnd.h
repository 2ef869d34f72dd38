// The status line below the destination panel: one line of text (the selected row's
// last encoder status line while it converts, nothing when the queue is idle) over a
// nine-slice skinned background. GUI thread only: worker threads post their text to
// the GUI thread, which calls WriteText.
#pragma once

#include "foundation/SkinPanel.h"

class CStatusBarWnd : public CSkinPanel {
 public:
  // Builds the panel with an empty text and registers it with g_skinMgr.
  explicit CStatusBarWnd(wxWindow* parent);

  // Stores the text and asks for a repaint of the whole panel; does not paint at once.
  void WriteText(wxString text);
  const wxString& GetText() const { return m_strStatusText; }

  void PlaceChildren() override;
  bool LoadSkin(const wxString& folder) override;
  void RefreshLanguage() override;
  // The background as a nine-slice frame of corner m_nCorner, then the text at
  // (m_nTextX, m_nTextY); nothing at all while "BgMode" is not 0 or before the first
  // skin load.
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "StatusBar"; }
  virtual void CreateChildren() {}

  wxString m_strStatusText;
  int m_nCorner = 4;
  int m_nTextX = 10;
  int m_nTextY = 1;
};
