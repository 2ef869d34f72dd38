// The skin chooser on its own, run modally for real under the test display over
// made-up skin libraries (its own code built with AddressSanitizer), and the rule
// for which skin folders can build the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/statbmp.h>

#include "foundation/Settings.h"
#include "foundation/SkinInfo.h"
#include "foundation/StartSkin.h"
#include "support/LogRecorder.h"
#include "ChooserTestSupport.h"

namespace {

using namespace chooser_test;

// Only the two named, non-hidden skin folders are listed. They are sorted by folder, so a-first
// (Zulu) comes before b-second (Alpha), whatever their display names.
TEST_F(ChooserTest, ListsEveryValidSkinSortedByFolder) {
  const std::string library = dir.path() + "/library";
  CopySkin(library, "b-second", "Alpha");
  CopySkin(library, "a-first", "Zulu");
  CopySkin(library, "c-unnamed", "");
  CopySkin(library, ".hidden", "Hidden");
  ASSERT_TRUE(mctest::WriteFile(library + "/readme.txt", "not a skin"));
  UseLibrary(library);
  // One current path names a listed skin; the other names a folder that no longer exists.
  for (const char* current : {"/b-second", "/gone"}) {
    SCOPED_TRACE(current);
    // This is set before the dialog is built, because the dialog picks its opening row from the
    // current path.
    g_skinMgr.m_strSkinPath = library + current;
    // The first function shows the dialog modally; the second receives the open dialog and must
    // close it.
    RunChooser(
        [this] {
          CChooseDlg dialog(parent);
          dialog.ShowModal();
        },
        [&](CChooseDlg* dialog) {
          EXPECT_EQ(RowNames(dialog), (std::vector<std::string>{"Zulu", "Alpha"}));
          ASSERT_EQ(dialog->GetSkins().size(), 2u);
          EXPECT_EQ(dialog->GetSkins()[1]->m_strFolder, library + "/b-second");
          // The current skin's row, else row 0.
          EXPECT_EQ(SelectedRow(dialog), std::string(current) == "/gone" ? 0 : 1);
          Press(dialog->m_pCancelButton);
        });
  }
  EXPECT_EQ(g_skinMgr.GetSkinCount(), 0);  // the dialog empties the library list
}

TEST_F(ChooserTest, EmptyLibraryOpensAndCancelsCleanly) {
  const std::string library = dir.path() + "/empty";
  ASSERT_EQ(mctest::Run("mkdir " + mctest::ShellQuote(library)), 0);
  UseLibrary(library);
  g_skinMgr.m_strSkinPath = defaultSkin;
  const std::string config = Config();
  // Both ways of closing must leave the path and the configuration as they were.
  for (bool ok : {false, true}) {
    RunChooser(
        [this] {
          CChooseDlg dialog(parent);
          dialog.ShowModal();
        },
        [&](CChooseDlg* dialog) {
          EXPECT_EQ(dialog->m_pSkinList->GetItemCount(), 0);
          EXPECT_EQ(dialog->m_pPreview, nullptr);
          EXPECT_TRUE(dialog->ApplySkin());  // no row selected: nothing to apply
          Press(ok ? dialog->m_pOKButton : dialog->m_pCancelButton);
        });
  }
  EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
  EXPECT_EQ(Config(), config);
}

TEST_F(ChooserTest, SkinWithoutPreviewStillAppliesSilently) {
  const std::string library = dir.path() + "/library";
  CopySkin(library, "plain", "Plain");
  // Removes the plain skin's preview image and adds a copy of the default skin, so both kinds of
  // row exist.
  ASSERT_EQ(mctest::Run("rm " + mctest::ShellQuote(library + "/plain/preview.gif") + " && cp -r " +
                        mctest::ShellQuote(defaultSkin) + " " +
                        mctest::ShellQuote(library + "/default")),
            0);
  UseLibrary(library);
  g_skinMgr.m_strSkinPath = library + "/default";
  mctest::LogRecorder log;
  RunChooser(
      [this] {
        CChooseDlg dialog(parent);
        dialog.ShowModal();
      },
      [&](CChooseDlg* dialog) {
        ASSERT_EQ(RowNames(dialog), (std::vector<std::string>{"Default", "Plain"}));
        // Selecting a row applies the skin at once: the path and the stored last skin change
        // before OK is pressed.
        Select(dialog, 1);
        EXPECT_EQ(g_skinMgr.m_strSkinPath, library + "/plain");
        EXPECT_EQ(settings::LastSkin(), library + "/plain");
        // The preview is hidden for a skin without an image and shown again for one that has an
        // image.
        EXPECT_FALSE(dialog->m_pPreview->IsShown());
        Select(dialog, 0);
        EXPECT_TRUE(dialog->m_pPreview->IsShown());
        Press(dialog->m_pOKButton);
      });
  EXPECT_EQ(log.errors(), 0);
  // OK keeps whichever row was selected last, here the default.
  EXPECT_EQ(settings::LastSkin(), library + "/default");
}

TEST(StartSkin, UsableOnlyWithANameAndASize) {
  mctest::TempDir dir;
  struct Case {
    const char* name;
    const char* ini;  // null: no INI file
    bool usable;
  } cases[] = {
      {"complete", "[Main]\nName=A\nWidth=880\nHeight=660\n", true},
      {"no name", "[Main]\nWidth=880\nHeight=660\n", false},
      {"no width", "[Main]\nName=A\nHeight=660\n", false},
      {"zero height", "[Main]\nName=A\nWidth=880\nHeight=0\n", false},
      {"negative width", "[Main]\nName=A\nWidth=-5\nHeight=660\n", false},
      {"size in another section", "[Main]\nName=A\n[Other]\nWidth=880\nHeight=660\n", false},
      {"no INI file", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.file(c.name);
    ASSERT_EQ(mctest::Run("mkdir " + mctest::ShellQuote(folder)), 0);
    if (c.ini) {
      // Only skin_imac.ini is read; the "size in another section" case shows that Width and Height
      // count only under [Main].
      ASSERT_TRUE(mctest::WriteFile(folder + "/skin_imac.ini", c.ini));
    }
    EXPECT_EQ(IsUsableSkin(folder), c.usable);
    // The fallback "complete" comes back for every case; for "complete" itself, the folder and the
    // fallback are the same.
    EXPECT_EQ(UsableSkinFolder(folder, dir.file("complete")), dir.file("complete"));
  }
  EXPECT_FALSE(IsUsableSkin(""));
  EXPECT_FALSE(IsUsableSkin(dir.file("missing")));
  // An unusable fallback is not returned either: an empty folder with "no name" as the fallback
  // gives "".
  EXPECT_EQ(UsableSkinFolder("", dir.file("no name")), "");
}

}  // namespace
