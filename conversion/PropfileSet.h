// The profile side bar: the skinned panel (skin section "SideBar") in which the user
// chooses the output profile and adjusts the profiles of the selected media-list rows.
// Two views, switched by two tabs: the general view (profile chooser, video and audio
// quality choosers, output-name field, each under a label) and the advanced view (the
// option pane). The profile chosen here becomes the media list's current profile and
// replaces the profile of the selected rows; the quality choosers and the name field
// edit the selected rows' profiles at once, or the current profile when no row is
// selected. While a conversion runs the general view's controls are disabled.
//
// Ownership: the side bar owns every profile it has loaded and keeps each one until it
// is destroyed, also across reloads, because the media list and the option pane may
// still point to an earlier one. m_lstCurProfiles and m_arrProfiles only point.
// The media list is reached through the parent's CPropfileSetHost. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>

#include "conversion/Profile.h"
#include "foundation/SkinPanel.h"

class AButton;
class CAdvPropCtrl;
class CPropfileSetHost;
class wxComboBox;
class wxCommandEvent;
class wxFlyWord;
class wxMoveEvent;
class wxTextCtrl;

class CPropfileSet : public CSkinPanel {
 public:
  explicit CPropfileSet(wxWindow* parent);
  ~CPropfileSet() override;

  // --- Skinned panel
  // The chooser's font, smaller by whole points (down to 8) until its longest entry
  // fits in `width` beside the drop-down button, so that every name shows whole; the
  // quality choosers take the same font.
  void FitChooserFont(wxComboBox* combo, int width);
  void PlaceChildren() override;
  // The base's loading of section "SideBar", then the tab images for the general view.
  bool LoadSkin(const wxString& folder) override;
  void RefreshLanguage() override;
  // The background image as a frame with corners of m_nCorner pixels, no mask;
  // nothing without an image or when "BgMode" is not 0.
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "SideBar"; }
  virtual void CreateChildren();

  // --- Profiles
  // Loads or reloads the profiles (filtered by preferences.ini), chooses
  // "last_profile" (default "iPod") and hands it on as a choice does. Returns 0.
  int InitProfile();
  // Shows `list` (the selected rows' profiles; null or empty: the current profile,
  // not editable) in the general view and the option pane.
  void RefreshProfileList(ProfileList* list);
  // Reads Resources/preferences.ini into m_arrUserProfiles; the number of lines, or 0
  // (filter unchanged) when the file is missing.
  int LoadUserProfile();
  // LoadProfile of Resources/profile/*.pf.
  int FillProfile();
  // Loads the profile files matching `pattern` (a folder + "/" + a file pattern) in
  // name order, skipping files that do not load or that the filter leaves out, and
  // appends their chooser entries. Returns the number of profiles in m_arrProfiles.
  int LoadProfile(const wxString& pattern);
  // Rebuilds the chooser entries in the current language, keeping the choice.
  void RefillProfile();
  // Index of the chooser entry whose profile's plain name matches `name` (see
  // FindProfileEntry), or -1.
  int FindProfile(const wxString& name, bool partial);

  // --- Handlers
  void OnSize(wxSizeEvent& event) { CSkinPanel::OnSize(event); }
  void OnErase(wxEraseEvent& event) { CSkinPanel::OnErase(event); }
  // A paint handler that no event table names; it does nothing (the base paints).
  void OnPaint(wxPaintEvent& event) {}
  void OnMove(wxMoveEvent& event);
  void OnAudioQualityChange(wxCommandEvent& event);
  void OnVideoQualityChange(wxCommandEvent& event);
  void OnGeneral(wxCommandEvent& event);
  void OnAdvance(wxCommandEvent& event);
  void OnCbnSelchangeProfile(wxCommandEvent& event);
  void OnChangePath(wxCommandEvent& event);
  void OnEncodingStateChanged(wxCommandEvent& event);

  // Test seam of the "Custom..." entry: runs the profile filter (the preferences
  // dialog on its profiles page `page`) modally over `parent` and returns true when
  // the filter changed. Without a hook the preferences dialog runs.
  using PreferencesHook = std::function<bool(wxWindow* parent, int page)>;
  static void SetPreferencesHook(PreferencesHook hook);

  bool m_bAdvanced = false;
  int m_nMarginX = 20;
  int m_nTopSpace = 20;
  int m_nCorner = 5;
  int m_nCurSel = -1;
  bool m_bEncoding = false;
  wxArrayString m_arrUserProfiles;
  ProfileList m_lstCurProfiles;
  CProfile* m_pCurProfile = nullptr;
  ProfileArray m_arrProfiles;
  AButton* m_pBtnGeneral = nullptr;
  AButton* m_pBtnAdvance = nullptr;
  wxComboBox* m_pProfileCombo = nullptr;
  wxComboBox* m_pAudioCombo = nullptr;
  wxComboBox* m_pVideoCombo = nullptr;
  wxTextCtrl* m_pNameText = nullptr;
  CAdvPropCtrl* m_pAdvPropCtrl = nullptr;
  wxWindow* m_generalCtrls[10] = {};
  wxWindow* m_advanceCtrls[10] = {};
  wxFlyWord* m_pLabelProfile = nullptr;
  wxFlyWord* m_pLabelVideo = nullptr;
  wxFlyWord* m_pLabelAudio = nullptr;
  wxFlyWord* m_pLabelName = nullptr;
  int m_nVideoSel = 0;
  int m_nAudioSel = 0;

 private:
  CPropfileSetHost* Host() const;
  // The profile of chooser entry `index`, or null (the custom entry, no entry).
  CProfile* EntryProfile(int index) const;
  // Makes entry `index` the chosen profile and hands it on (the non-custom road of
  // a profile choice).
  void ChooseProfile(int index);
  // Fills a quality chooser for option `option` of m_lstCurProfiles; returns the
  // selected index.
  int FillQualityChooser(wxComboBox* combo, const wxString& option, bool editable);
  // The common road of the two quality choosers.
  void QualityChanged(wxComboBox* combo, const wxString& option, uint32_t label,
                      uint32_t description, int& lastSel);
  void ShowView(bool advanced);
  void SetLabels();

  // Every profile ever loaded; released with the side bar.
  std::vector<std::unique_ptr<CProfile>> m_ownedProfiles;

  wxDECLARE_EVENT_TABLE();
};

// Helpers of the side bar's unit that nothing calls: the n-th text of a list (empty
// when there is none), and the index of the first text equal to `text` (-1 when none).
wxString GetIndexOf(const wxStringLst& list, int n);
int IndexOf(const wxStringLst& list, const wxString& text);
