// Window tests of the destination and preferences: a temporary bundle as working
// directory (English texts, the default skin) and a temporary, empty home folder, so
// the default folders land below it; seams left set by a test are reset afterwards.
// Also the user's actions on the dialog's controls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/utils.h>

#include "conversion/AdvancePanel.h"
#include "conversion/GeneralPanel.h"
#include "conversion/PropertyDlg.h"

#include "foundation/DirDialog.h"
#include "foundation/MessageBox.h"
#include "foundation/SkinMgr.h"
#include "platform/ShowFolder.h"
#include "tests/shell/ShellTestBundle.h"
#include "support/TestSupport.h"

namespace mctest {

// A click on button `id`, handled by `to` (or the window above it).
inline void ClickButton(wxWindow* to, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  to->GetEventHandler()->ProcessEvent(click);
}

// A user's pick of `text` in the job-limit combo: select, then the selection event.
inline void PickJobLimit(CPropertyDlg* dialog, const wxString& text) {
  wxComboBox* combo = dialog->m_pGeneralPanel->m_pProgressCombo;
  combo->SetSelection(combo->FindString(text));
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetEventObject(combo);
  combo->GetEventHandler()->ProcessEvent(event);
}

// Queues `act` for the preferences dialog that is about to run modally: it runs inside
// the dialog's modal loop (and must end it); `*ran` tells afterwards whether it did.
inline void WhenPreferencesDialogRuns(std::function<void(CPropertyDlg*)> act, bool* ran) {
  *ran = false;
  wxTheApp->CallAfter([act, ran] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CPropertyDlg*>(window);
      if (!dialog || !dialog->IsModal()) continue;
      *ran = true;
      act(dialog);
      return;
    }
  });
}

// A user's click on the check box of entry `index` of the profiles page.
inline void ToggleProfileMark(CAdvancePanel* page, int index) {
  wxCheckListBox* list = page->m_pProfileList;
  list->Check(index, !list->IsChecked(index));
  wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
  event.SetInt(index);
  event.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(event);
}

// One message box as the hook saw it.
struct ShownBox {
  wxString message, caption;
  long style = 0;
  wxWindow* parent = nullptr;
};

class UserHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd = std::filesystem::current_path();
    resources = EnterShellBundle(root.path());
    ASSERT_FALSE(resources.empty());
    home = root.file("home");
    std::filesystem::create_directories(home);
    hadHome = wxGetEnv("HOME", &savedHome);
    hadConfig = wxGetEnv("XDG_CONFIG_HOME", &savedConfig);
    wxSetEnv("HOME", wxString::FromUTF8(home));
    wxUnsetEnv("XDG_CONFIG_HOME");
    g_skinMgr.LoadSkin(wxString::FromUTF8(resources + "/skin/default"));
    SetMessageBoxHook([this](const wxString& message, const wxString& caption, long style,
                             wxWindow* parent) {
      boxes.push_back({message, caption, style, parent});
      return wxOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetFolderDialogHook(nullptr);
    SetShowFolderHook(nullptr);
    if (hadHome) wxSetEnv("HOME", savedHome);
    if (hadConfig) wxSetEnv("XDG_CONFIG_HOME", savedConfig);
    g_skinMgr.SetSkinLibPath("");
    std::filesystem::current_path(cwd);
  }

  // The folder dialog answers with `folder` (confirmed), or cancels when it is
  // empty; `starts` collects where each dialog started.
  void AnswerFolderDialog(const wxString& folder) {
    SetFolderDialogHook([this, folder](wxWindow*, const wxString&, const wxString& start,
                                       wxString& chosen) {
      starts.push_back(start);
      if (folder.empty()) return false;
      chosen = folder;
      return true;
    });
  }
  // The folder opener records what it was given.
  void RecordOpenedFolders() {
    SetShowFolderHook([this](const wxString& folder) {
      opened.push_back(folder);
      return true;
    });
  }

  TempDir root;
  std::string resources, home;
  std::vector<ShownBox> boxes;
  std::vector<wxString> starts, opened;

 private:
  std::filesystem::path cwd;
  wxString savedHome, savedConfig;
  bool hadHome = false, hadConfig = false;
};

}  // namespace mctest
