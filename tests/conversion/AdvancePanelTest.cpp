// The profiles page of the preferences dialog on a fixture profile folder (a.pf, b.pf,
// c.pf, "vidéo.pf" and x.pf, which is no valid profile): its marks from
// preferences.ini, the bytes it writes, its guard against leaving with nothing
// checked, and the side bar that runs it from "Custom...".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/frame.h>

#include "conversion/AdvancePanel.h"
#include "conversion/PropertyDlg.h"
#include "conversion/PropfileSet.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "tests/conversion/PreferencesFixture.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from a rebuilt profile folder holding four valid profiles and the unreadable
// x.pf. filter points at preferences.ini, which is not created here, so tests can check whether
// the page wrote anything at all.
class AdvancePanelTest : public mctest::UserHomeTest {
 protected:
  void SetUp() override {
    mctest::UserHomeTest::SetUp();
    const std::string folder = resources + "/profile";
    // Removing and recreating the folder keeps profiles left by an earlier test out of the list,
    // whose exact order and length every test asserts.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"a", "b", "c", "vidéo"}) {
      std::string title = name;
      // Only the first byte is uppercased, giving the names "A", "B", "C" and "Vidéo"; the leading
      // 'v' is plain ASCII, so the two-byte character later in the name is left whole.
      title[0] = static_cast<char>(std::toupper(title[0]));
      ASSERT_TRUE(mctest::WriteFile(folder + "/" + name + ".pf",
                                    "[Main]\nName=" + title + "\nFormat=mp4\nExtName=mp4\n"
                                    "[Parameter]\nb=,,500 {500,1000}\n"));
    }
    // x.pf has no [Main] section, yet the page still lists it, with empty text, as the fifth and
    // last row.
    ASSERT_TRUE(mctest::WriteFile(folder + "/x.pf", "not a profile\n"));
    filter = resources + "/preferences.ini";
  }

  CAdvancePanel* Page(CPropertyDlg& dialog) { return dialog.m_pAdvancePanel; }
  // Reads one check state per list row, in list order, so x.pf is included as index 4.
  std::vector<bool> Marks(CAdvancePanel* page) {
    std::vector<bool> marks;
    for (unsigned i = 0; i < page->m_pProfileList->GetCount(); ++i)
      marks.push_back(page->m_pProfileList->IsChecked(i));
    return marks;
  }
  static void Toggle(CAdvancePanel* page, int index) { mctest::ToggleProfileMark(page, index); }
  static void Click(wxWindow* to, int id) { mctest::ClickButton(to, id); }
  // Every box recorded by the fixture must be the nothing-checked warning, shown without a parent;
  // the count tells how many attempts to leave the page were refused.
  size_t NoneCheckedBoxes() const {
    size_t n = 0;
    for (const mctest::ShownBox& box : boxes) {
      EXPECT_EQ(box.message, "Please check at least one profile.");
      EXPECT_EQ(box.caption, "Message");
      EXPECT_EQ(box.style, wxOK | wxCENTRE);
      EXPECT_EQ(box.parent, nullptr);
      ++n;
    }
    return n;
  }

  std::string filter;
};

TEST_F(AdvancePanelTest, WithoutTheFileEveryEntryIsCheckedAndNothingWritten) {
  CPropertyDlg dialog(nullptr, 2);
  CAdvancePanel* page = Page(dialog);
  std::vector<std::string> texts;
  for (unsigned i = 0; i < page->m_pProfileList->GetCount(); ++i)
    texts.push_back(page->m_pProfileList->GetString(i).utf8_string());
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "Vidéo", ""}));
  EXPECT_EQ(Marks(page), std::vector<bool>(5, true));
  // m_nChecked counts the names read from preferences.ini, not the checked rows: 0 with no file, 2
  // for "a.pf\nc.pf\n", and 3 for "gone.pf\nA.pf\n\n", whose blank line also counts.
  EXPECT_EQ(page->m_nChecked, 0);
  EXPECT_FALSE(dialog.IsProfileChanged());
  EXPECT_EQ(page->FindProfile("x.pf"), 4);
  EXPECT_EQ(page->FindProfile(wxString::FromUTF8("vidéo.pf")), 3);
  // File names are matched exactly, so "A.pf" finds nothing although profile A is listed.
  EXPECT_EQ(page->FindProfile("A.pf"), -1);
  // Closing with no mark changed shows no warning and never creates preferences.ini.
  dialog.Close();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(fs::exists(filter));
}

TEST_F(AdvancePanelTest, UncheckingOneWritesTheOthersInListOrder) {
  CPropertyDlg dialog(nullptr, 2);
  Toggle(Page(dialog), 1);
  // The checked names are written one per line in list order, UTF-8 encoded, with x.pf included
  // although it is no valid profile.
  EXPECT_EQ(mctest::ReadFile(filter), "a.pf\nc.pf\nvid\xc3\xa9o.pf\nx.pf\n");
  EXPECT_EQ(Page(dialog)->m_nChecked, 4);
  EXPECT_TRUE(dialog.IsProfileChanged());
}

TEST_F(AdvancePanelTest, NothingCheckedKeepsTheDialogOnThePage) {
  CPropertyDlg dialog(nullptr, 2);
  dialog.Show();
  Click(Page(dialog), ids::IDC_PROFILES_UNCHECK_ALL);
  EXPECT_EQ(Marks(Page(dialog)), std::vector<bool>(5, false));
  // Unchecking everything writes an empty file rather than removing it.
  ASSERT_TRUE(fs::exists(filter));
  EXPECT_EQ(fs::file_size(filter), 0u);

  dialog.Close();
  Click(&dialog, ids::IDC_PREF_TAB_GENERAL);
  Click(&dialog, ids::IDC_PREF_TAB_SNAP);
  // The close and the two tab clicks are each refused once, giving 3 warnings, and the dialog
  // stays on the profiles page.
  EXPECT_EQ(NoneCheckedBoxes(), 3u);
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_TRUE(Page(dialog)->IsShown());
  EXPECT_EQ(dialog.GetTitle(), "Profiles");

  boxes.clear();
  Toggle(Page(dialog), 2);
  // Checking c alone (index 2) is enough to leave the page: the tab click succeeds and the later
  // close shows no box.
  EXPECT_EQ(mctest::ReadFile(filter), "c.pf\n");
  Click(&dialog, ids::IDC_PREF_TAB_GENERAL);
  EXPECT_EQ(dialog.GetTitle(), "General");
  dialog.Close();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(dialog.IsShown());

  // A second dialog reads the empty file and shows every row unchecked; "check all" then writes
  // all five names again.
  CPropertyDlg again(nullptr, 2);
  Click(Page(again), ids::IDC_PROFILES_CHECK_ALL);
  EXPECT_EQ(mctest::ReadFile(filter), "a.pf\nb.pf\nc.pf\nvid\xc3\xa9o.pf\nx.pf\n");
}

TEST_F(AdvancePanelTest, MarkSetBackGivesTheSameBytesButCountsAsChanged) {
  ASSERT_TRUE(mctest::WriteFile(filter, "a.pf\nc.pf\n"));
  CPropertyDlg dialog(nullptr, 2);
  EXPECT_EQ(Marks(Page(dialog)), (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(Page(dialog)->m_nChecked, 2);
  Toggle(Page(dialog), 0);
  EXPECT_EQ(mctest::ReadFile(filter), "c.pf\n");
  Toggle(Page(dialog), 0);
  // Unchecking and rechecking a restores the original bytes, but the dialog still reports the
  // profiles as changed.
  EXPECT_EQ(mctest::ReadFile(filter), "a.pf\nc.pf\n");
  EXPECT_TRUE(dialog.IsProfileChanged());
}

TEST_F(AdvancePanelTest, FileNamingOnlyMissingProfilesChecksNothingAndLetsClose) {
  ASSERT_TRUE(mctest::WriteFile(filter, "gone.pf\nA.pf\n\n"));
  CPropertyDlg dialog(nullptr, 2);
  dialog.Show();
  EXPECT_EQ(Marks(Page(dialog)), std::vector<bool>(5, false));
  // The file holds three lines but matches no row, so nothing is checked; because m_nChecked is 3,
  // closing raises no warning and the file is left byte for byte.
  EXPECT_EQ(Page(dialog)->m_nChecked, 3);
  dialog.Close();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(mctest::ReadFile(filter), "gone.pf\nA.pf\n\n");
}

// "Custom..." runs the real dialog on its profiles page; the side bar then offers
// exactly the checked valid profiles, also when built anew (a restart).
TEST_F(AdvancePanelTest, SideBarOffersTheCheckedProfilesAfterTheDialog) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(340, 400));
  auto* bar = new CPropfileSet(frame);
  frame->Show();
  auto entries = [](CPropfileSet* b) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < b->m_pProfileCombo->GetCount(); ++i)
      out.push_back(b->m_pProfileCombo->GetString(i).utf8_string());
    return out;
  };
  // The bar skips x.pf, so it offers four profiles plus the trailing "Custom..." entry.
  ASSERT_EQ(entries(bar).size(), 5u);  // four valid profiles and "Custom..."

  bool ran = false;
  // The hook runs inside the dialog that "Custom..." opens. It unchecks b and c, closes the
  // dialog, and sets ran.
  mctest::WhenPreferencesDialogRuns(
      [](CPropertyDlg* dialog) {
        EXPECT_TRUE(dialog->m_pAdvancePanel->IsShown());
        Toggle(dialog->m_pAdvancePanel, 1);  // b
        Toggle(dialog->m_pAdvancePanel, 2);  // c
        dialog->Close();
      },
      &ran);
  wxComboBox* combo = bar->m_pProfileCombo;
  const int custom = static_cast<int>(combo->GetCount()) - 1;
  combo->SetSelection(custom);
  wxCommandEvent choose(wxEVT_COMBOBOX, ids::IDC_PROFILE_COMBO);
  choose.SetInt(custom);
  choose.SetEventObject(combo);
  // Selecting the last entry and sending the combo box event with that index stands in for the
  // user choosing "Custom...".
  combo->GetEventHandler()->ProcessEvent(choose);
  EXPECT_TRUE(ran);
  // Entries read as the profile name, two blanks, then the extension pattern; only the valid
  // checked profiles remain.
  const std::vector<std::string> expected = {"A  (*.mp4)", "Vidéo  (*.mp4)", "Custom..."};
  EXPECT_EQ(entries(bar), expected);
  // A bar built afresh reads the same preferences.ini, so the choice persists.
  auto* restarted = new CPropfileSet(frame);
  EXPECT_EQ(entries(restarted), expected);
  // Deleting the frame also destroys both bars, which are its children.
  delete frame;
}

}  // namespace
