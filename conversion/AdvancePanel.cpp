/*
 * Builds the preferences page that lists every profile file with a check mark and keeps the filter
 * file in step with the marks. The constructor creates the note, the check list and two buttons,
 * fills the list through InitListBox and lays everything out with sizers. Each entry's client data
 * points to a profile owned by m_profiles, and EntryPaths reads their file names back in list
 * order for the filter helpers. Every mark change, single or all at once, ends in WriteFilter,
 * which rewrites the file and the count that IsNoneProfileChecked tests.
 */
#include "conversion/AdvancePanel.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "conversion/ProfileFilterRules.h"
#include "conversion/ProfileFromFile.h"
#include "conversion/PropfileSetRules.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"

namespace {

constexpr uint32_t kTextNote = 718;
constexpr uint32_t kTextCheckAll = 719;
constexpr uint32_t kTextUncheckAll = 720;
constexpr uint32_t kTextNoneChecked = 757;

const wxSize kListSize(440, 250);

// The filter file lies under the bundle directory, apart from the profile folder the entries are
// read from.
wxString FilterPath() { return UserProfilesPath(g_pref.GetAppBuddleDir()); }

}  // namespace

wxBEGIN_EVENT_TABLE(CAdvancePanel, wxPanel)
  EVT_CHECKLISTBOX(wxID_ANY, CAdvancePanel::OnCheckProfile)
  EVT_BUTTON(ids::IDC_PROFILES_CHECK_ALL, CAdvancePanel::OnSelAll)
  EVT_BUTTON(ids::IDC_PROFILES_UNCHECK_ALL, CAdvancePanel::OnUnselAll)
wxEND_EVENT_TABLE()

CAdvancePanel::CAdvancePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel") {
  m_bChanged = false;
  m_nChecked = 0;
  CreateChildren();
  PlaceChildren();
}

CAdvancePanel::~CAdvancePanel() = default;

void CAdvancePanel::CreateChildren() {
  wxString note = g_language.GetString(kTextNote);
  // The text stores line breaks as the two characters backslash and n; they become real line
  // breaks here.
  note.Replace("\\n", "\n");
  m_pNoteLabel = new wxStaticText(this, wxID_ANY, note);
  m_pProfileList = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, kListSize);
  m_pBtnSelAll = new wxButton(this, ids::IDC_PROFILES_CHECK_ALL, g_language.GetString(kTextCheckAll));
  m_pBtnUnselAll =
      new wxButton(this, ids::IDC_PROFILES_UNCHECK_ALL, g_language.GetString(kTextUncheckAll));
  InitListBox();
}

void CAdvancePanel::PlaceChildren() {
  auto* list = new wxBoxSizer(wxHORIZONTAL);
  list->Add(m_pProfileList);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(m_pBtnSelAll);
  buttons->Add(5, 5);
  buttons->Add(m_pBtnUnselAll);
  buttons->Add(10, 10);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pNoteLabel);
  sizer->Add(10, 10);
  sizer->Add(list);
  sizer->Add(15, 15);
  // The buttons sit at the right edge; the fixed spacers keep 10 and 15 pixels between the parts.
  sizer->Add(buttons, 0, wxALIGN_RIGHT);
  sizer->Add(15, 15);
  SetSizer(sizer);
}

void CAdvancePanel::InitListBox() {
  for (const wxString& path : ListProfileFiles(g_pref.GetAppProfileDir(), "*.pf")) {
    // A file that is no valid profile is listed too, with an empty text.
    auto profile = std::make_unique<CProfileFromFile>();
    profile->SetProfileFile(path);
    // The raw pointer stays valid after the move below, since moving the unique_ptr leaves the
    // profile where it is.
    const int index = m_pProfileList->Append(profile->GetProfileName(false), profile.get());
    // Every entry starts checked; the filter file, when present, replaces these marks.
    m_pProfileList->Check(index, true);
    m_profiles.push_back(std::move(profile));
  }
  // A missing file leaves every entry checked; an empty one checks none.
  const wxString filter = FilterPath();
  if (!wxFileName::FileExists(filter)) return;
  wxArrayString lines;
  // m_nChecked counts the names read, so an existing but empty file leaves it 0.
  m_nChecked = ReadUserProfiles(filter, lines);
  const std::vector<bool> marks = ProfileFilterMarks(EntryPaths(), &lines);
  for (size_t i = 0; i < marks.size(); ++i) m_pProfileList->Check(static_cast<unsigned>(i), marks[i]);
}

int CAdvancePanel::FindProfile(const wxString& name) { return FindProfileFile(EntryPaths(), name); }

wxArrayString CAdvancePanel::EntryPaths() const {
  wxArrayString paths;
  for (unsigned i = 0; i < m_pProfileList->GetCount(); ++i) {
    // The cast relies on every entry's client data being a CProfileFromFile set by InitListBox.
    paths.Add(static_cast<CProfileFromFile*>(m_pProfileList->GetClientData(i))->GetFilename());
  }
  return paths;
}

void CAdvancePanel::OnCheckProfile(wxCommandEvent& event) { WriteFilter(); }

void CAdvancePanel::OnSelAll(wxCommandEvent& event) { SetAllMarks(true); }

void CAdvancePanel::OnUnselAll(wxCommandEvent& event) { SetAllMarks(false); }

void CAdvancePanel::SetAllMarks(bool checked) {
  m_bChanged = true;
  // The filter is written once after all marks are set, not once per entry.
  for (unsigned i = 0; i < m_pProfileList->GetCount(); ++i) m_pProfileList->Check(i, checked);
  WriteFilter();
}

void CAdvancePanel::WriteFilter() {
  m_bChanged = true;
  std::vector<bool> marks;
  for (unsigned i = 0; i < m_pProfileList->GetCount(); ++i) marks.push_back(m_pProfileList->IsChecked(i));
  // m_nChecked below is the number of names just written, taken from these lines rather than read
  // back from the file.
  const wxArrayString lines = ProfileFilterLines(EntryPaths(), marks);
  WriteUserProfiles(FilterPath(), lines);
  m_nChecked = static_cast<int>(lines.GetCount());
}

bool CAdvancePanel::IsNoneProfileChecked() {
  // An unchanged page never blocks, even when the file it read named nothing.
  if (!m_bChanged || m_nChecked > 0) return false;
  ShowMessageBox(g_language.GetString(kTextNoneChecked), wxMessageBoxCaptionStr, wxOK | wxCENTRE,
                 nullptr);
  return true;
}
