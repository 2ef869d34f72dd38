// The profiles page of the preferences dialog: every profile file of the bundle's
// profile folder with a check mark; the checked ones are those the profile side bar
// offers. The choice is the filter file "preferences.ini" (ProfileFilterRules.h),
// read once when the page is built and rewritten after every change of a mark. While
// the page has been changed and nothing is checked, the dialog may neither leave the
// page nor close (IsNoneProfileChecked). GUI thread only.
//
// Ownership: the page owns the profile bound to each entry (the entry's client data
// points to it) and releases them with the page.
#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>

class CProfileFromFile;
class wxButton;
class wxCheckListBox;
class wxCommandEvent;
class wxStaticText;

class CAdvancePanel : public wxPanel {
 public:
  explicit CAdvancePanel(wxWindow* parent);
  ~CAdvancePanel() override;

  // The note, the check list, check-all and uncheck-all, then InitListBox.
  void CreateChildren();
  void PlaceChildren();
  // One entry per profile file (its localised name, empty for a file that is not a
  // valid profile), checked as the filter file says: all without the file, otherwise
  // the entries it names. m_nChecked := the file's line count.
  void InitListBox();
  // Index of the first entry whose profile's file name equals `name` exactly, or -1.
  int FindProfile(const wxString& name);

  // A mark changed; check all; uncheck all: the page counts as changed and the filter
  // file is written from the marks.
  void OnCheckProfile(wxCommandEvent& event);
  void OnSelAll(wxCommandEvent& event);
  void OnUnselAll(wxCommandEvent& event);

  // True, after a warning box (text 757), when the page was changed and no name was
  // written; false, showing nothing, otherwise.
  bool IsNoneProfileChecked();

  wxCheckListBox* m_pProfileList = nullptr;
  wxStaticText* m_pNoteLabel = nullptr;
  wxButton* m_pBtnSelAll = nullptr;
  wxButton* m_pBtnUnselAll = nullptr;
  int m_nChecked = 0;      // names in the filter file: read at start, written since
  bool m_bChanged = false; // a mark was changed since the page was built

 private:
  // The profile file of every entry, in list order.
  wxArrayString EntryPaths() const;
  void SetAllMarks(bool checked);
  // Writes the checked entries' file names to the filter file; m_nChecked := their
  // number; the page counts as changed.
  void WriteFilter();

  std::vector<std::unique_ptr<CProfileFromFile>> m_profiles;  // one per entry

  wxDECLARE_EVENT_TABLE();
};
