// The destination panel: the skinned strip of the main window (skin section
// "OutputPanel") that shows the folder converted files go to ("Preferences"/
// "OutputDir"), lets the user choose another one with Browse while no row is
// encoding, waiting or resuming, and shows it in the file browser with Open. The
// folder field is read-only; the stored folder changes through Browse, Open and the
// destructor only. At start the folder (the stored one, or the default folder in the
// videos folder) is created when missing. The media list is asked through the
// parent's COutputPanelHost. GUI thread only.
#pragma once

#include "foundation/SkinPanel.h"

class COutputPanelHost;
class wxButton;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

class COutputPanel : public CSkinPanel {
 public:
  // Reads the margins of the current skin, builds and places the children and
  // registers the panel with g_skinMgr.
  explicit COutputPanel(wxWindow* parent);
  // Stores the folder field (SaveOutputDir).
  ~COutputPanel() override;

  // --- Skinned panel
  // Hidden label at (L, T); folder field from x = L + label width + L - 2, as wide as
  // the buttons leave; Browse and Open to its right, S apart. The buttons start 4
  // below the top margin; field and buttons take their natural heights (the field at
  // least 18) as far as the strip allows and share one centre line.
  void PlaceChildren() override;
  bool LoadSkin(const wxString& folder) override { return CSkinPanel::LoadSkin(folder); }
  void RefreshLanguage() override;
  // The background image as a frame with corners of m_nBorder pixels (mask applied),
  // then dialog text 1033 at (L, T + 5) in the hidden label's font, moved down as far
  // as the folder field's centre line lies below that of an 18-pixel field at T + 4;
  // nothing without an image or when "BgMode" is not 0.
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "OutputPanel"; }
  // Builds the children and fills the folder field (see the class comment).
  virtual void CreateChildren();

  // Writes the folder field to "Preferences"/"OutputDir".
  void SaveOutputDir();

  // --- Handlers
  void OnSize(wxSizeEvent& event) { CSkinPanel::OnSize(event); }
  void OnErase(wxEraseEvent& event) { CSkinPanel::OnErase(event); }
  // Browse is enabled exactly while no row is encoding, waiting or resuming.
  void OnUpdateBrowse(wxUpdateUIEvent& event);
  // Refused while rows are busy; otherwise a folder dialog at the field's folder
  // (created first when missing); a confirmed folder goes into the field and is stored.
  void OnBrowse(wxCommandEvent& event);
  // Stores the field and shows its folder in the file browser when it exists.
  void OnOpen(wxCommandEvent& event);

  wxButton* m_pBrowse = nullptr;
  wxButton* m_pOpen = nullptr;
  wxStaticText* m_pLabel = nullptr;  // hidden; its width places the folder field
  wxTextCtrl* m_pStatus = nullptr;   // hidden, never shown
  wxTextCtrl* m_pDirCtrl = nullptr;
  int m_nBorder = 4;
  int m_nLeftMargin = 0;
  int m_nTopMargin = 0;
  int m_nHSpacing = 0;
  int m_nRightMargin = 0;

 private:
  COutputPanelHost* Host() const;
  bool IsBusy() const;

  wxDECLARE_EVENT_TABLE();
};
