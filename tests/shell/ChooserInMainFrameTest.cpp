// The skin chooser from the main window's command, over the shipped skins: the live
// reskin behind it, Cancel, OK and the next start; and the start-up rule that never
// builds the window in a skin without a size.
//
// With MC_SHOTS set to a folder, the first test leaves a screenshot of each step
// there (by-hand check; needs ImageMagick's import).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/statbmp.h>
#include <wx/statbox.h>

#include "foundation/AButton.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "foundation/SkinItem.h"
#include "shell/MainApp.h"
#include "ChooserTestSupport.h"

namespace {

using namespace chooser_test;

// Opens the chooser the way the menu command does: posted to the main window.
void RunFromFrame(CMainFrame* frame, const std::function<void(CChooseDlg*)>& drive) {
  RunChooser(
      [frame] {
        wxCommandEvent command(wxEVT_MENU, ids::MenuItemId(ids::ID_CHANGE_SKIN));
        frame->GetEventHandler()->AddPendingEvent(command);
      },
      drive);
}

// Escape as the dialog receives it before any child does.
void PressEscape(wxDialog* dialog) {
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(dialog);
  dialog->ProcessWindowEvent(escape);
}

std::string Digest(const wxBitmap* bitmap) {
  if (!bitmap || !bitmap->IsOk()) return "none";
  const wxImage image = bitmap->ConvertToImage();
  const std::string pixels(reinterpret_cast<const char*>(image.GetData()),
                           image.GetWidth() * image.GetHeight() * 3);
  return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + "#" +
         std::to_string(std::hash<std::string>()(pixels));
}

void CollectButtons(wxWindow* window, const wxWindow* skip, std::vector<std::string>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || child == skip) continue;
    if (auto* button = dynamic_cast<AButton*>(child)) {
      for (int state = 0; state < 4; ++state) out.push_back(Digest(button->GetImage(state)));
    }
    CollectButtons(child, skip, out);
  }
}

// What the skin shows: every registered item's background image and every image
// button's images in the main window, but for the log button's, which the window
// loads once, at its construction.
std::vector<std::string> SkinImages(CMainFrame* frame) {
  std::vector<std::string> out;
  for (CSkinItem* item : g_skinMgr.m_arrItems)
    out.push_back(item->m_strImageName.ToStdString() + "=" + Digest(item->m_pBitmap));
  CollectButtons(frame, frame->m_pLogButton, out);
  return out;
}

// One screenshot of the whole display when MC_SHOTS names a folder.
void Shot(const std::string& name) {
  const char* folder = std::getenv("MC_SHOTS");
  if (!folder || !*folder) return;
  Serve(400);
  const std::string file = std::string(folder) + "/" + name + ".png";
  mctest::Run("import -window root " + mctest::ShellQuote(file));
}

TEST_F(ChooserTest, ReskinsTheMainWindowLiveAndKeepsTheChoiceOnlyOnOK) {
  CMainFrame* frame = NewFrame();
  ASSERT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
  const std::vector<std::string> opening = SkinImages(frame);
  std::vector<std::string> inGraphite;
  Shot("1-main-default");

  // Cancel after trying the other skin.
  RunFromFrame(frame, [&](CChooseDlg* dialog) {
    EXPECT_EQ(RowNames(dialog), (std::vector<std::string>{"Default", "Graphite"}));
    EXPECT_EQ(SelectedRow(dialog), 0);
    ASSERT_NE(dialog->m_pPreview, nullptr);
    EXPECT_TRUE(dialog->m_pPreview->IsShown());
    EXPECT_EQ(dialog->m_pPreview->GetBitmap().GetSize(), wxSize(200, 150));
    // Every control shows whole inside the dialog, the buttons under the list.
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    for (wxWindow* child : {static_cast<wxWindow*>(dialog->m_pSkinList),
                            static_cast<wxWindow*>(dialog->m_pPreviewBox),
                            static_cast<wxWindow*>(dialog->m_pPreview),
                            static_cast<wxWindow*>(dialog->m_pOKButton),
                            static_cast<wxWindow*>(dialog->m_pCancelButton)}) {
      EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel();
    }
    EXPECT_GE(dialog->m_pOKButton->GetPosition().y, dialog->m_pSkinList->GetRect().GetBottom());
    EXPECT_EQ(settings::LastSkin(), "");  // the opening selection wrote nothing
    Shot("2-chooser-opened");

    Select(dialog, 1);
    EXPECT_EQ(g_skinMgr.m_strSkinPath, graphite);
    EXPECT_EQ(settings::LastSkin(), graphite);
    inGraphite = SkinImages(frame);
    ASSERT_EQ(inGraphite.size(), opening.size());
    for (size_t i = 0; i < opening.size(); ++i) {
      // Both skins draw every image with their own palette.
      if (opening[i].find("=") != std::string::npos) {
        EXPECT_NE(inGraphite[i], opening[i]) << i;
      }
    }
    Shot("3-chooser-graphite-selected");
    Press(dialog->m_pCancelButton);
  });
  EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
  EXPECT_EQ(SkinImages(frame), opening);
  EXPECT_EQ(settings::LastSkin(), "");
  Shot("4-main-after-cancel");

  // OK keeps it, and the next main window comes up in it.
  RunFromFrame(frame, [&](CChooseDlg* dialog) {
    Select(dialog, 1);
    Press(dialog->m_pOKButton);
  });
  EXPECT_EQ(g_skinMgr.m_strSkinPath, graphite);
  EXPECT_EQ(settings::LastSkin(), graphite);
  frame->Destroy();
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  frame = NewFrame();
  EXPECT_EQ(g_skinMgr.m_strSkinPath, graphite);
  EXPECT_EQ(SkinImages(frame), inGraphite);
  EXPECT_EQ(frame->GetSkinSize(), wxSize(880, 660));  // the same layout values
  Shot("5-new-main-graphite");

  // Opened again, the chooser shows the current skin selected.
  RunFromFrame(frame, [&](CChooseDlg* dialog) {
    EXPECT_EQ(SelectedRow(dialog), 1);
    Shot("6-chooser-reopened");
    Press(dialog->m_pCancelButton);
  });
  EXPECT_TRUE(messages.empty());
}

TEST_F(ChooserTest, CancelAfterSeveralSelectionsRestoresAndOKKeepsTheLast) {
  const std::string stored = defaultSkin;  // a key with a value, written before opening
  ASSERT_TRUE(settings::SetLastSkin(stored));
  CMainFrame* frame = NewFrame();
  const std::vector<std::string> opening = SkinImages(frame);
  RunFromFrame(frame, [&](CChooseDlg* dialog) {
    dialog->m_pSkinList->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    for (long row : {0L, 1L, 0L, 1L}) Select(dialog, row);
    EXPECT_EQ(g_skinMgr.m_strSkinPath, graphite);
    EXPECT_NE(SkinImages(frame), opening);
    Press(dialog->m_pCancelButton);
  });
  EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
  EXPECT_EQ(SkinImages(frame), opening);
  EXPECT_EQ(settings::LastSkin(), stored);

  ASSERT_TRUE(settings::SetLastSkin(""));
  RunFromFrame(frame, [&](CChooseDlg* dialog) {
    for (long row : {1L, 0L}) Select(dialog, row);
    Press(dialog->m_pOKButton);
  });
  EXPECT_EQ(settings::LastSkin(), defaultSkin);
  EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
}

TEST_F(ChooserTest, ClosedUnselectedChangesNothingAndEveryWayButOKCancels) {
  CMainFrame* frame = NewFrame();
  const std::string config = Config();
  const std::vector<std::string> opening = SkinImages(frame);
  const std::function<void(CChooseDlg*)> closers[] = {
      [](CChooseDlg* dialog) { Press(dialog->m_pOKButton); },
      [](CChooseDlg* dialog) { Press(dialog->m_pCancelButton); },
      [](CChooseDlg* dialog) { dialog->Close(); },  // the close box
      [](CChooseDlg* dialog) { PressEscape(dialog); },
  };
  for (const auto& close : closers) {
    RunFromFrame(frame, [&](CChooseDlg* dialog) {
      Serve(100);  // whatever the list reports about the opening selection
      close(dialog);
    });
    EXPECT_EQ(Config(), config);
    EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
    EXPECT_EQ(SkinImages(frame), opening);
  }
  // The close box and Escape cancel a selection as Cancel does.
  for (size_t way : {2u, 3u}) {
    SCOPED_TRACE(way == 2 ? "close box" : "Escape");
    RunFromFrame(frame, [&](CChooseDlg* dialog) {
      Select(dialog, 1);
      closers[way](dialog);
    });
    EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
    EXPECT_EQ(settings::LastSkin(), "");
  }
}

// --- Start-up never builds the window in a skin without a size.

TEST_F(ChooserTest, AStoredSkinThatGivesNoSizeStartsInTheDefault) {
  const std::string broken = dir.path() + "/broken";
  CopySkin(dir.path(), "broken", "Broken");
  std::string ini = mctest::ReadFile(broken + "/skin_imac.ini");
  ini.replace(ini.find("Width="), 6, "Breite=");
  ASSERT_TRUE(mctest::WriteFile(broken + "/skin_imac.ini", ini));
  CopySkin(dir.path(), "unnamed", "");
  ASSERT_TRUE(mctest::WriteFile(dir.path() + "/file", "not a skin"));
  const std::string stored[] = {dir.path() + "/moved-away", dir.path() + "/unnamed",
                                broken, dir.path() + "/file", ""};
  for (const std::string& folder : stored) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(settings::SetLastSkin(folder));
    EXPECT_EQ(CMainFrame::SkinFolder(), defaultSkin);
  }
  // A bundle moved away from the stored skin: the window comes up whole in the default.
  ASSERT_TRUE(settings::SetLastSkin(stored[0]));
  CMainFrame* frame = NewFrame();
  EXPECT_EQ(g_skinMgr.m_strSkinPath, defaultSkin);
  EXPECT_EQ(frame->GetClientSize(), wxSize(880, 660));
  ASSERT_TRUE(settings::SetLastSkin(graphite));
  EXPECT_EQ(CMainFrame::SkinFolder(), graphite);
  EXPECT_TRUE(CMainApp::CheckSkin());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ChooserTest, NoUsableSkinAtAllGivesOneMessageAndNoWindow) {
  ASSERT_TRUE(settings::SetLastSkin(dir.path() + "/moved-away"));
  ASSERT_EQ(mctest::Run("rm " + mctest::ShellQuote(defaultSkin + "/skin_imac.ini") + " " +
                        mctest::ShellQuote(defaultSkin + "/skin_imac_fra.ini")),
            0);
  EXPECT_EQ(CMainFrame::SkinFolder(), "");
  EXPECT_FALSE(CMainApp::CheckSkin());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(defaultSkin), std::string::npos) << messages[0];
  EXPECT_EQ(GetMainFrm(), nullptr);
}

}  // namespace
