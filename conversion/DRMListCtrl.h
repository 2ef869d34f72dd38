// The advanced option list: a two-column tree list (title, value) that shows, under
// the category rows General, Video, Audio and Metadata, every encoder option that all
// edited profiles have. Selecting a row opens an in-place editor on its value cell (a
// text field or a choice list); an accepted value is set at once on every edited
// profile. The rows come from BuildOptionRows (AdvPropRules.h).
//
// Ownership: the list owns its rows, each row its wxDRMItemData and that its choices;
// the edited profiles belong to the side bar or to media-list rows (pointers only).
// A value of "ss", or of "t" other than "Full", is reported to the media list through
// the main window's CPropfileSetHost::PostTrimStateChanged. GUI thread only.
#pragma once

#include <memory>

#include <wx/treebase.h>

#include "conversion/AdvPropRules.h"
#include "conversion/Profile.h"
#include "foundation/TreeListCtrl.h"

class CPropfileSetHost;
class wxComboBox;
class wxComboBoxData;
class wxTextCtrl;

// The data of one row of the option list.
class wxDRMItemData : public wxTreeItemData {
 public:
  wxDRMItemData(const wxString& comment, const wxString& option)
      : m_strComment(comment), m_strOption(option) {}

  // Sets the editor kind, the value and the shown entry (an empty one is the value).
  void SetCtrl(wxCtrlStyle style, const wxString& value, const wxString& display);

  wxString m_strComment;  // the explanation shown in the comment pane
  wxString m_strOption;   // the option's command-line name; empty for a category row
  std::unique_ptr<wxComboBoxData> m_pChoices;  // the choice list's entries, if any
  wxCtrlStyle m_nStyle = wxCTRL_STYLE_NONE;
  wxString m_strValue;    // the value as shown and edited
  wxString m_strDisplay;  // the chosen entry of the choice list
};

class CDRMListCtrl : public mctl::wxTreeListCtrl {
 public:
  CDRMListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
               long style, const wxValidator& validator = wxDefaultValidator,
               const wxString& name = "listCtrl");

  // Shows `profile` alone (null: no rows).
  void SetDummyProfile(CProfile* profile);
  // Shows the profiles of `list` (copied up to its first null entry); with none, the
  // first profile shown before alone, if any.
  void RefreshProfileList(const ProfileList* list);
  // Rebuilds every row from the edited profiles; the edited row is forgotten.
  void Populate();
  // Deletes every row under the root and appends the four category rows.
  void CreateCategory();

  // Opens the editor of `row` (a newly selected row).
  void OnBeginEdit(const wxTreeItemId& row);
  // Sets `value` on every edited profile and shows it in `row`; `index` is unused.
  void OnRenameAccept(const wxTreeItemId& row, const wxString& display, const wxString& value,
                      int index);
  void SetEditDefault(const wxTreeItemId& row, const wxString& value);
  void SetComboxDefault(const wxTreeItemId& row, const wxString& value, const wxString& display);

  void OnChildTextEnter(wxCommandEvent& event);
  void OnChildComboxChange(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);

  wxDRMItemData* GetRowData(const wxTreeItemId& row) const;

  ProfileList m_lstProfiles;   // the edited profiles, in the side bar's order
  bool m_bLocked = false;      // set by the side bar while a conversion runs
  wxTextCtrl* m_pEditText = nullptr;
  wxComboBox* m_pEditCombo = nullptr;
  wxTreeItemId m_itemEdit;     // the row being edited
  CProfile* m_pProfile = nullptr;  // the first edited profile
  wxTreeItemId m_idGeneral, m_idVideo, m_idAudio, m_idMetadata;

 private:
  CPropfileSetHost* Host() const;
  void HideEditors();
  // Loads the skin's plus and minus images as the buttons' 9 x 9 image list.
  void LoadButtonImages();

  wxDECLARE_EVENT_TABLE();
};
