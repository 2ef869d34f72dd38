// The main window's Preferences command.
#include "conversion/MediaListWnd.h"
#include "conversion/PropertyDlg.h"
#include "conversion/PropfileSet.h"
#include "shell/MainFrame.h"

namespace {

// A function-local static gives one hook shared by every frame. It is built on first use and stays
// empty until SetPreferencesDialogHook stores one.
CMainFrame::PreferencesDialogHook& Hook() {
  static CMainFrame::PreferencesDialogHook hook;
  return hook;
}

}  // namespace

void CMainFrame::SetPreferencesDialogHook(PreferencesDialogHook hook) { Hook() = std::move(hook); }

void CMainFrame::OnSettingsPreferences(wxCommandEvent& event) {
  PreferencesResults results;
  // A stored hook replaces the dialog entirely and supplies all four results itself.
  if (Hook()) {
    results = Hook()(this);
  } else {
    // The modal result does not matter: every page stored its setting already.
    CPropertyDlg dialog(this, 0);
    results.result = dialog.ShowModal();
    results.overwrite = dialog.IsOverwrite();
    results.maxProgressNum = dialog.GetMaxProgressNum();
    results.profileChanged = dialog.IsProfileChanged();
  }
  // The overwrite flag and progress limit reach the media list after every run, changed or not.
  // The profiles are reloaded only when a change is reported.
  if (m_pMediaListWnd) {
    m_pMediaListWnd->m_bOverwrite = results.overwrite;
    m_pMediaListWnd->SetMaxProgressNum(results.maxProgressNum);
  }
  if (results.profileChanged && m_pPropfileSet) m_pPropfileSet->InitProfile();
}
