/*
 * Builds the snapshot folder page: a read-only field filled from GetSnapPath when the page is
 * made, Browse and Open buttons whose ids the dialog handles, and a label, stacked in a vertical
 * sizer between fixed spacers. IsWritableFolder runs a replaceable check kept in a function-local
 * static. When no check is stored, it falls back to testing that the folder exists and that the
 * process may write to it.
 */
#include "conversion/SnapPanel.h"

#include <unistd.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"

namespace {

// String ids looked up through g_language for the label and button texts.
constexpr uint32_t kTextPathLabel = 716;
constexpr uint32_t kTextBrowse = 717;
constexpr uint32_t kDialogTextOpen = 1023;

constexpr int kPathWidth = 440;

// One check for the whole process, made on first use; it stays empty until SetWritableCheck stores
// one.
CSnapPanel::WritableCheck& Check() {
  static CSnapPanel::WritableCheck check;
  return check;
}

}  // namespace

CSnapPanel::CSnapPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel") {
  CreateChildren();
  PlaceChildren();
}

void CSnapPanel::CreateChildren() {
  m_pPathText = new wxTextCtrl(this, wxID_ANY, GetSnapPath(), wxDefaultPosition,
                               wxSize(kPathWidth, -1), wxTE_READONLY);
  m_pBtnBrowse = new wxButton(this, ids::IDC_SNAP_BROWSE, g_language.GetString(kTextBrowse));
  m_pBtnOpen = new wxButton(this, ids::IDC_SNAP_OPEN, g_language.GetDialogString(kDialogTextOpen));
  m_pPathLabel = new wxStaticText(this, wxID_ANY, g_language.GetString(kTextPathLabel));
}

void CSnapPanel::PlaceChildren() {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(10, 10);
  buttons->Add(m_pBtnBrowse);
  buttons->Add(3, 3);
  buttons->Add(m_pBtnOpen);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(40, 40);
  sizer->Add(m_pPathLabel);
  sizer->Add(15, 15);
  sizer->Add(m_pPathText);
  sizer->Add(15, 15);
  // The Browse and Open row is right-aligned below the folder field.
  sizer->Add(buttons, 0, wxALIGN_RIGHT);
  sizer->Add(70, 70);
  SetSizer(sizer);
}

wxString CSnapPanel::GetSnapPath() {
  wxLogNull quiet;  // a folder that cannot be made shows up as the snapshot's failure
  return PrepareSnapshotFolder(settings::SnapPath(), g_pref.m_strAppName);
}

bool CSnapPanel::IsWritableFolder(const wxString& folder) {
  // A stored check fully replaces the file-system test. An empty std::function tests false, which
  // is how an empty check restores the default.
  if (Check()) return Check()(folder);
  return wxFileName::DirExists(folder) && access(folder.fn_str(), W_OK) == 0;
}

void CSnapPanel::SetWritableCheck(WritableCheck check) { Check() = std::move(check); }
