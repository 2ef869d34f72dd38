// The preferences and the destination inside the real main window: the Preferences
// command runs the real dialog and applies its results, confirmed or cancelled; the
// side bar reloads only after a changed filter; a filter naming no existing profile
// leaves nothing to choose and refuses new files; Browse is locked while real rows
// encode, wait or resume.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "conversion/AdvancePanel.h"
#include "conversion/EncodingState.h"
#include "conversion/GeneralPanel.h"
#include "conversion/JobQueue.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaListWnd.h"
#include "conversion/OutputPanel.h"
#include "conversion/PropertyDlg.h"
#include "conversion/PropfileSet.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "shell/MainFrame.h"
#include "tests/conversion/PreferencesFixture.h"

namespace {

class PreferencesInMainFrameTest : public mctest::UserHomeTest {
 protected:
  void TearDown() override {
    CMediaListWnd::SetAddDialogHook(nullptr);
    if (frame) frame->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
    mctest::UserHomeTest::TearDown();
  }
  void Build() {
    frame = new CMainFrame("Morrowclip");
    frame->Show();
    mctest::RunLoopUntil([] { return false; }, 30);
  }
  // The Preferences command; `act` runs inside the modal dialog.
  void RunPreferences(const std::function<void(CPropertyDlg*)>& act) {
    bool ran = false;
    mctest::WhenPreferencesDialogRuns(act, &ran);
    wxCommandEvent command(wxEVT_MENU, wxID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(ran);
  }
  void AddFiles(const std::vector<std::string>& names) {
    CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& paths) {
      for (const std::string& name : names) paths.Add(wxString::FromUTF8(root.file(name)));
      return wxID_OK;
    });
    wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
    frame->m_pMediaListWnd->GetEventHandler()->ProcessEvent(add);
  }
  unsigned SideBarEntries() { return frame->m_pPropfileSet->m_pProfileCombo->GetCount(); }

  CMainFrame* frame = nullptr;
};

TEST_F(PreferencesInMainFrameTest, ResultsReachTheMediaListConfirmedOrCancelled) {
  const std::string filter = resources + "/preferences.ini";
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    settings::SetOverwrite(true);
    settings::SetProgressNum("2");
    std::filesystem::remove(filter);
    Build();
    const unsigned all = SideBarEntries();
    frame->m_pMediaListWnd->m_bOverwrite = false;
    RunPreferences([&](CPropertyDlg* dialog) {
      EXPECT_TRUE(dialog->m_pGeneralPanel->IsShown());
      mctest::PickJobLimit(dialog, "4");
      // Behind the page's back: a side bar that reloads would now offer one profile.
      mctest::WriteFile(filter, "psp_video.pf\n");
      if (confirm) dialog->Close();
      else dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(settings::ProgressNum(), "4");
    EXPECT_EQ(frame->m_pMediaListWnd->Queue().m_nMaxProcess, 4);
    EXPECT_TRUE(frame->m_pMediaListWnd->m_bOverwrite);
    EXPECT_EQ(SideBarEntries(), all);  // the filter did not change on the page

    // A mark changed and set back: the same filter, but the side bar reloads.
    RunPreferences([&](CPropertyDlg* dialog) {
      wxCommandEvent none;
      dialog->OnAdvance(none);
      mctest::ToggleProfileMark(dialog->m_pAdvancePanel, 0);
      mctest::ToggleProfileMark(dialog->m_pAdvancePanel, 0);
      mctest::WriteFile(filter, "psp_video.pf\n");
      if (confirm) dialog->Close();
      else dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(SideBarEntries(), 2u);  // PSP Video and "Custom..."
    EXPECT_EQ(frame->m_pPropfileSet->m_pCurProfile->GetProfileName(true), "PSP Video");
    EXPECT_EQ(frame->m_pMediaListWnd->GetProfile(), frame->m_pPropfileSet->m_pCurProfile);
    frame->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
    frame = nullptr;
  }
}

// A hand-edited limit of 12 stays 12 through the dialog: the queue keeps its slots.
TEST_F(PreferencesInMainFrameTest, LimitOutsideTheEntriesSurvivesTheDialog) {
  settings::SetProgressNum("12");
  Build();
  EXPECT_EQ(frame->m_pMediaListWnd->Queue().m_nMaxProcess, 12);
  RunPreferences([](CPropertyDlg* dialog) { dialog->EndModal(wxID_CANCEL); });
  EXPECT_EQ(frame->m_pMediaListWnd->Queue().m_nMaxProcess, 12);
  EXPECT_EQ(settings::ProgressNum(), "12");
}

TEST_F(PreferencesInMainFrameTest, FilterNamingNoExistingProfileOffersNothing) {
  ASSERT_TRUE(mctest::WriteFile(resources + "/preferences.ini", "gone.pf\n"));
  ASSERT_TRUE(mctest::MakeClip(root.file("clip.avi"), 1, "-c:v mpeg4 -c:a mp2"));
  Build();
  EXPECT_EQ(SideBarEntries(), 1u);  // "Custom..." alone
  EXPECT_EQ(frame->m_pPropfileSet->m_pCurProfile, nullptr);
  EXPECT_EQ(frame->m_pMediaListWnd->GetProfile(), nullptr);
  AddFiles({"clip.avi"});
  EXPECT_EQ(frame->m_pMediaListWnd->GetItemCount(), 0);
  // The dialog opens with nothing checked and closes without a warning.
  RunPreferences([](CPropertyDlg* dialog) {
    wxCommandEvent none;
    dialog->OnAdvance(none);
    for (unsigned i = 0; i < dialog->m_pAdvancePanel->m_pProfileList->GetCount(); ++i)
      EXPECT_FALSE(dialog->m_pAdvancePanel->m_pProfileList->IsChecked(i));
    dialog->Close();
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PreferencesInMainFrameTest, BrowseIsLockedWhileRowsAreBusy) {
  ASSERT_TRUE(mctest::MakeClip(root.file("one.avi"), 1, "-c:v mpeg4 -c:a mp2"));
  ASSERT_TRUE(mctest::MakeClip(root.file("two.avi"), 1, "-c:v mpeg4 -c:a mp2"));
  Build();
  AddFiles({"one.avi", "two.avi"});
  CMediaListWnd* list = frame->m_pMediaListWnd;
  ASSERT_EQ(list->GetItemCount(), 2);
  const auto rows = list->GetRows();
  COutputPanel* panel = frame->m_pOutputPanel;
  const wxString folder = panel->m_pDirCtrl->GetValue();
  EXPECT_EQ(folder, wxString::FromUTF8(home) + "/Videos/Morrowclip");
  RecordOpenedFolders();
  AnswerFolderDialog(wxString::FromUTF8(root.file("elsewhere")));
  const struct {
    EncodingState first, second;
    bool locked;
  } cases[] = {
      {ES_ENCODING, ES_IDLE, true},   {ES_IDLE, ES_WAITING, true}, {ES_RESUMING, ES_FINISHED, true},
      {ES_PAUSED, ES_STOPPED, false}, {ES_IDLE, ES_IDLE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
    list->GetMediaItemData(rows[0])->m_nState = c.first;
    list->GetMediaItemData(rows[1])->m_nState = c.second;
    panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(panel->m_pBrowse->IsEnabled(), !c.locked);
    EXPECT_TRUE(panel->m_pOpen->IsEnabled());
    if (!c.locked) continue;
    wxCommandEvent click(wxEVT_BUTTON, ids::IDC_OUTPUT_BROWSE);
    panel->GetEventHandler()->AddPendingEvent(click);
    mctest::RunLoopUntil([] { return false; }, 20);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(panel->m_pDirCtrl->GetValue(), folder);
    wxCommandEvent open(wxEVT_BUTTON, ids::IDC_OUTPUT_OPEN);
    panel->GetEventHandler()->ProcessEvent(open);
  }
  EXPECT_EQ(opened.size(), 3u);
  // Idle again: Browse picks a folder, which the next job start uses.
  wxCommandEvent click(wxEVT_BUTTON, ids::IDC_OUTPUT_BROWSE);
  panel->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(settings::OutputDir(), wxString::FromUTF8(root.file("elsewhere")));
}

}  // namespace
