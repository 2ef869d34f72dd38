// The profile side bar inside the real main window with the real media list: a
// profile choice reaches the selected rows and the rows added afterwards, the
// choosers and the name field edit the selected rows' own profiles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "conversion/MediaItemData.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "conversion/PropfileSet.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/SkinMgr.h"
#include "shell/MainFrame.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

void Choose(wxComboBox* combo, const wxString& text) {
  const int index = combo->FindString(text, true);
  ASSERT_GE(index, 0) << text;
  combo->SetSelection(index);
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetInt(index);
  event.SetEventObject(combo);
  combo->GetEventHandler()->ProcessEvent(event);
}

void AddFiles(CMediaListWnd* list, const mctest::TempDir& dir,
              std::initializer_list<const char*> names) {
  CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& paths) {
    for (const char* name : names) paths.Add(wxString::FromUTF8(dir.file(name).c_str()));
    return wxID_OK;
  });
  wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
  list->GetEventHandler()->ProcessEvent(add);
  CMediaListWnd::SetAddDialogHook(nullptr);
}

TEST(SideBarInMainFrame, ChoicesReachTheSelectedRowsAndLaterRows) {
  mctest::TempDir dir;
  const std::string resources = mctest::EnterShellBundle(dir.path());
  ASSERT_FALSE(resources.empty());
  ASSERT_TRUE(mctest::MakeClip(dir.file("holiday.avi"), 2, "-c:v mpeg4 -c:a mp2"));
  ASSERT_TRUE(mctest::MakeClip(dir.file("song.mp3"), 1, "-c:a libmp3lame", false, true));
  ASSERT_TRUE(mctest::MakeClip(dir.file("later.avi"), 1, "-c:v mpeg4 -c:a mp2"));

  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  CMediaListWnd* list = frame->m_pMediaListWnd;
  CPropfileSet* bar = frame->m_pPropfileSet;
  ASSERT_EQ(list->GetProfile(), bar->m_pCurProfile);
  AddFiles(list, dir, {"holiday.avi", "song.mp3"});
  ASSERT_EQ(list->GetItemCount(), 2);
  const auto rows = list->GetRows();
  auto profileOf = [&](const wxTreeItemId& row) { return list->GetMediaItemData(row)->m_pProfile; };

  list->GetListCtrl()->SelectItem(rows[0]);
  ASSERT_EQ(bar->m_lstCurProfiles, ProfileList{profileOf(rows[0])});
  EXPECT_TRUE(bar->m_pVideoCombo->IsEnabled());
  EXPECT_EQ(bar->m_pNameText->GetValue(), "holiday");

  Choose(bar->m_pProfileCombo, "PSP Video  (*.mp4)");
  EXPECT_EQ(list->GetProfile()->GetProfileName(true), "PSP Video");
  EXPECT_EQ(profileOf(rows[0])->GetProfileName(true), "PSP Video");
  EXPECT_EQ(list->GetListCtrl()->GetItemText(rows[0], 3), "PSP");
  EXPECT_EQ(list->GetListCtrl()->GetItemText(rows[1], 3), "iPod");
  EXPECT_EQ(bar->m_lstCurProfiles, ProfileList{profileOf(rows[0])});  // the row's new copy

  // The choosers and the name field edit that row's copy at once.
  Choose(bar->m_pVideoCombo, "1024");
  EXPECT_EQ(profileOf(rows[0])->GetVal("b"), "1024");
  EXPECT_NE(list->GetProfile()->GetVal("b"), "1024");
  bar->m_pNameText->SetValue("beach");
  EXPECT_EQ(profileOf(rows[0])->m_strName, "beach");

  // Rows added afterwards get the chosen profile.
  AddFiles(list, dir, {"later.avi"});
  ASSERT_EQ(list->GetItemCount(), 3);
  const wxTreeItemId later = list->GetRows()[2];
  EXPECT_EQ(profileOf(later)->GetProfileName(true), "PSP Video");
  EXPECT_EQ(list->GetListCtrl()->GetItemText(later, 3), "PSP");

  // Two rows: the first one's values, no common name.
  list->GetListCtrl()->SelectItem(rows[0], wxTreeItemId(), true);
  list->GetListCtrl()->SelectItem(rows[1], wxTreeItemId(), false);
  EXPECT_EQ(bar->m_lstCurProfiles.size(), 2u);
  EXPECT_FALSE(bar->m_pNameText->IsEnabled());
  EXPECT_TRUE(bar->m_pAudioCombo->IsEnabled());

  // By hand: MC_SCREENSHOT=/tmp/sb.png keeps a picture of the window.
  if (const char* shot = std::getenv("MC_SCREENSHOT")) {
    mctest::RunLoopUntil([] { return false; }, 1000);
    mctest::Run(std::string("import -window root ") + mctest::ShellQuote(shot));
  }
  frame->Destroy();
  mctest::RunLoopUntil([] { return false; }, 50);
}

}  // namespace
