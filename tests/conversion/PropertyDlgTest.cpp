// The preferences dialog on a real window: pages, titles and sizes; the general
// page's settings as stored and as reported; the snapshot page's folder, its check and
// its default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "conversion/AdvancePanel.h"
#include "conversion/GeneralPanel.h"
#include "conversion/PropertyDlg.h"
#include "conversion/SnapPanel.h"
#include "foundation/AButton.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "tests/conversion/PreferencesFixture.h"

namespace fs = std::filesystem;

namespace {

// Clears the snapshot page's writability seam before the base TearDown restores the other hooks,
// HOME, the skin and the working directory.
class PropertyDlgTest : public mctest::UserHomeTest {
 protected:
  void TearDown() override {
    CSnapPanel::SetWritableCheck(nullptr);
    mctest::UserHomeTest::TearDown();
  }
};

TEST_F(PropertyDlgTest, EachPageOpensWithItsTitleAndSize) {
  struct Case {
    int page;
    const char* title;
    wxSize size;
    int shown;  // 0 general, 1 snapshot, 2 profiles
  } cases[] = {
      {0, "General", wxSize(480, 360), 0},
      {1, "Snapshot", wxSize(480, 340), 1},
      {2, "Profiles", wxSize(480, 460), 2},
      {7, "General", wxSize(480, 360), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CPropertyDlg dialog(nullptr, c.page);
    dialog.Show();
    // The predicate never holds, so the loop runs to its limit of 30 and pending layout and size
    // events are handled before the checks.
    mctest::RunLoopUntil([] { return false; }, 30);
    EXPECT_EQ(dialog.GetTitle(), c.title);
    // Page 7 has no page of its own and shows the general page, yet m_nPage keeps the number as
    // asked.
    EXPECT_EQ(dialog.m_nPage, c.page);
    wxWindow* pages[] = {dialog.m_pGeneralPanel, dialog.m_pSnapPanel, dialog.m_pAdvancePanel};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->IsShown(), i == c.shown) << i;
    // Outer size as given (no window manager here), unless the page needs more.
    const wxSize size = dialog.GetSize();
    EXPECT_GE(size.x, c.size.x);
    EXPECT_GE(size.y, c.size.y);
    // Nothing of the shown page is cut off.
    const wxRect page = pages[c.shown]->GetRect();
    EXPECT_LE(page.GetRight(), dialog.GetClientSize().x);
    EXPECT_LE(page.GetBottom(), dialog.GetClientSize().y);
    for (wxWindow* child : pages[c.shown]->GetChildren()) {
      if (!child->IsShown()) continue;
      // Child rectangles are relative to the page, so they are compared with the page's own width
      // and height.
      EXPECT_LE(child->GetRect().GetBottom(), page.height) << child->GetClassInfo()->GetClassName();
      EXPECT_LE(child->GetRect().GetRight(), page.width) << child->GetClassInfo()->GetClassName();
    }
    // The tab labels stay the same whichever page is shown.
    EXPECT_EQ(dialog.m_pBtnGeneral->m_label, "General");
    EXPECT_EQ(dialog.m_pBtnAdvance->m_label, "Profiles");
  }
}

TEST_F(PropertyDlgTest, SwitchingPagesSetsTitleAndSize) {
  CPropertyDlg dialog(nullptr, 2);
  dialog.Show();
  wxCommandEvent none;
  // OnSnap is called directly with an empty event; the later switches go through button clicks by
  // id.
  dialog.OnSnap(none);
  EXPECT_EQ(dialog.GetTitle(), "Snapshot");
  // Switching to the snapshot page gives its exact size, while the profiles page is only required
  // to be at least 460 high.
  EXPECT_EQ(dialog.GetSize(), wxSize(480, 340));
  EXPECT_TRUE(dialog.m_pSnapPanel->IsShown());
  EXPECT_FALSE(dialog.m_pAdvancePanel->IsShown());
  mctest::ClickButton(&dialog, ids::IDC_PREF_TAB_GENERAL);
  EXPECT_EQ(dialog.GetTitle(), "General");
  EXPECT_TRUE(dialog.m_pGeneralPanel->IsShown());
  mctest::ClickButton(&dialog, ids::IDC_PREF_TAB_ADVANCE);
  EXPECT_EQ(dialog.GetTitle(), "Profiles");
  EXPECT_GE(dialog.GetSize().y, 460);
  EXPECT_TRUE(dialog.m_pAdvancePanel->IsShown());
}

TEST_F(PropertyDlgTest, JobLimitIsStoredAtOnceAndReported) {
  CPropertyDlg dialog(nullptr, 0);
  // The default limit is "2" among ten entries; a pick is written to settings at once, without
  // pressing OK.
  EXPECT_EQ(dialog.m_pGeneralPanel->m_pProgressCombo->GetValue(), "2");
  EXPECT_EQ(dialog.m_pGeneralPanel->m_pProgressCombo->GetCount(), 10u);
  mctest::PickJobLimit(&dialog, "4");
  EXPECT_EQ(settings::ProgressNum(), "4");
  EXPECT_EQ(dialog.GetMaxProgressNum(), 4);
}

// A hand-edited limit outside "1".."10" is shown and reported as the media list reads
// it, so the queue keeps starting jobs.
TEST_F(PropertyDlgTest, StoredLimitOutsideTheEntriesIsShownAsStored) {
  const struct {
    const char* stored;
    int reported;
  } cases[] = {{"12", 12}, {"3", 3}, {"7 jobs", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    settings::SetProgressNum(c.stored);
    CPropertyDlg dialog(nullptr, 0);
    EXPECT_EQ(dialog.m_pGeneralPanel->m_pProgressCombo->GetValue(), c.stored);
    EXPECT_EQ(dialog.GetMaxProgressNum(), c.reported);
    EXPECT_EQ(settings::ProgressNum(), c.stored);  // nothing written by opening
  }
}

TEST_F(PropertyDlgTest, OverwriteIsReportedFromTheHiddenChoice) {
  for (int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    settings::SetOverwrite(stored != 0);
    CPropertyDlg dialog(nullptr, 0);
    // The overwrite box is hidden, but its choice still drives IsOverwrite. Selection 0 stores
    // true.
    EXPECT_FALSE(dialog.m_pGeneralPanel->m_pOverwriteBox->IsShown());
    EXPECT_EQ(dialog.IsOverwrite(), stored != 0);
  }
  CPropertyDlg dialog(nullptr, 0);
  wxRadioBox* box = dialog.m_pGeneralPanel->m_pOverwriteBox;
  box->SetSelection(0);
  wxCommandEvent event(wxEVT_RADIOBOX, ids::IDC_OVERWRITE);
  event.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(event);
  EXPECT_TRUE(settings::Overwrite());
  EXPECT_TRUE(dialog.IsOverwrite());
}

TEST_F(PropertyDlgTest, SnapshotBrowseAcceptsOnlyAFolderTheUserMayWriteTo) {
  const wxString first = wxString::FromUTF8(root.file("snaps"));
  settings::SetSnapPath(first);
  CPropertyDlg dialog(nullptr, 1);
  wxTextCtrl* field = dialog.m_pSnapPanel->m_pPathText;
  ASSERT_EQ(field->GetValue(), first);
  const wxString denied = wxString::FromUTF8(root.file("denied"));
  const wxString allowed = wxString::FromUTF8(root.file("allowed"));
  wxFileName::Mkdir(denied);
  wxFileName::Mkdir(allowed);
  // The seam refuses only `denied`, so no real permissions are needed. "/Network" passes the seam,
  // so the panel refuses it by another rule.
  CSnapPanel::SetWritableCheck([denied](const wxString& folder) { return folder != denied; });

  for (const wxString& refused : {denied, wxString("/Network")}) {
    SCOPED_TRACE(refused.utf8_string());
    boxes.clear();
    AnswerFolderDialog(refused);
    mctest::ClickButton(&dialog, ids::IDC_SNAP_BROWSE);
    // Each refused pick shows exactly one box, with text 715, over the dialog. The field and the
    // stored path keep the first folder.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "You may not write to this folder.");
    EXPECT_EQ(boxes[0].message, g_language.GetString(715));
    EXPECT_EQ(boxes[0].caption, "Morrowclip");
    EXPECT_EQ(boxes[0].style, wxOK);
    EXPECT_EQ(boxes[0].parent, &dialog);
    EXPECT_EQ(field->GetValue(), first);
    EXPECT_EQ(settings::SnapPath(), first);
  }
  AnswerFolderDialog("");  // cancelled
  mctest::ClickButton(&dialog, ids::IDC_SNAP_BROWSE);
  EXPECT_EQ(field->GetValue(), first);

  boxes.clear();
  AnswerFolderDialog(allowed);
  mctest::ClickButton(&dialog, ids::IDC_SNAP_BROWSE);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(field->GetValue(), allowed);
  // An accepted folder is stored in settings at once, not only shown in the field.
  EXPECT_EQ(settings::SnapPath(), allowed);
  // Every dialog so far started at the field's folder.
  for (const wxString& start : starts) EXPECT_EQ(start, first);

  // A field whose folder is gone: the dialog starts at home.
  starts.clear();
  // The field's folder is removed, so the next dialog must fall back to HOME, which the fixture
  // points at its temporary home.
  fs::remove_all(allowed.utf8_string());
  AnswerFolderDialog("");
  mctest::ClickButton(&dialog, ids::IDC_SNAP_BROWSE);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], wxString::FromUTF8(home));
  EXPECT_FALSE(wxDirExists(allowed));
}

TEST_F(PropertyDlgTest, SnapshotOpenStoresTheFieldAndShowsIt) {
  // An output folder is set first, so the test can show that Open stores only the snapshot path.
  settings::SetOutputDir("destination");
  CPropertyDlg dialog(nullptr, 1);
  const wxString folder = dialog.m_pSnapPanel->m_pPathText->GetValue();
  EXPECT_EQ(folder, wxString::FromUTF8(home) + "/Pictures/Morrowclip");
  RecordOpenedFolders();
  mctest::ClickButton(&dialog, ids::IDC_SNAP_OPEN);
  EXPECT_EQ(settings::SnapPath(), folder);
  EXPECT_EQ(settings::OutputDir(), "destination");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder);
}

TEST_F(PropertyDlgTest, SnapPathCreatesItsDefaultButLeavesAPlainFile) {
  const wxString folder = wxString::FromUTF8(home) + "/Pictures/Morrowclip";
  EXPECT_EQ(CSnapPanel::GetSnapPath(), folder);
  EXPECT_TRUE(wxDirExists(folder));
  // GetSnapPath creates the default folder below home, but stores nothing.
  EXPECT_EQ(settings::SnapPath(), "");  // the default is not stored

  const std::string plain = root.file("plain");
  mctest::WriteFile(plain, "keep");
  settings::SetSnapPath(wxString::FromUTF8(plain));
  // A stored path naming a plain file is returned as it is, and the file is neither replaced nor
  // changed.
  EXPECT_EQ(CSnapPanel::GetSnapPath(), wxString::FromUTF8(plain));
  EXPECT_EQ(mctest::ReadFile(plain), "keep");
}

TEST_F(PropertyDlgTest, WritableCheckAsksForTheUsersRight) {
  const std::string open = root.file("open"), locked = root.file("locked"), file = root.file("f");
  fs::create_directory(open);
  fs::create_directory(locked);
  mctest::WriteFile(file, "x");
  EXPECT_TRUE(CSnapPanel::IsWritableFolder(wxString::FromUTF8(open)));
  EXPECT_FALSE(CSnapPanel::IsWritableFolder(wxString::FromUTF8(root.file("missing"))));
  EXPECT_FALSE(CSnapPanel::IsWritableFolder(wxString::FromUTF8(file)));
  // The user's right counts, not the owner's write bit: without rights a folder is
  // refused (except to root, who may write anywhere).
  fs::permissions(locked, fs::perms(0555));
  // Mode 0555 removes write rights; root may still write, so the expected result depends on the
  // effective user id.
  EXPECT_EQ(CSnapPanel::IsWritableFolder(wxString::FromUTF8(locked)), geteuid() == 0);
  // Write rights are restored so the temporary folder can be removed afterwards.
  fs::permissions(locked, fs::perms(0755));
  if (geteuid() != 0) {
    EXPECT_FALSE(CSnapPanel::IsWritableFolder("/"));
  }
}

TEST_F(PropertyDlgTest, FocusPanelEventTypeExists) {
  // The custom event type must be registered, distinct from both the null type and a button click.
  EXPECT_NE(EVT_FOCUS_PANEL, wxEVT_NULL);
  EXPECT_NE(EVT_FOCUS_PANEL, wxEVT_COMMAND_BUTTON_CLICKED);
}

}  // namespace
