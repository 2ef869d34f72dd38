// The skin chooser, run modally for real under the test display: from the main
// window's command over the shipped skins, and on its own over made-up libraries.
// Also the start-up rule that never builds the window in a skin without a size.
//
// With MC_SHOTS set to a folder, the main-window test leaves a screenshot of each
// step there (by-hand check; needs ImageMagick's import).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinInfo.h"
#include "foundation/SkinItem.h"
#include "foundation/SkinMgr.h"
#include "foundation/StartSkin.h"
#include "shell/ChooseDlg.h"
#include "shell/MainApp.h"
#include "shell/MainFrame.h"
#include "support/LogRecorder.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

// The modal chooser on screen, or null.
CChooseDlg* OpenChooser() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<CChooseDlg*>(window);
    if (dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// `open` starts the modal run (it returns only when the dialog has ended); `drive`
// runs inside the modal loop once the dialog is up and must end it.
void RunChooser(const std::function<void()>& open, const std::function<void(CChooseDlg*)>& drive) {
  bool driven = false;
  std::function<void()> attempt;
  attempt = [&] {
    if (CChooseDlg* dialog = OpenChooser()) {
      driven = true;
      drive(dialog);
    } else {
      wxTheApp->CallAfter(attempt);
    }
  };
  wxTheApp->CallAfter(attempt);
  open();
  mctest::RunLoopUntil([&] { return driven && !OpenChooser(); }, 10000);
  EXPECT_TRUE(driven);
}

// Opens the chooser the way the menu command does: posted to the main window.
void RunFromFrame(CMainFrame* frame, const std::function<void(CChooseDlg*)>& drive) {
  RunChooser(
      [frame] {
        wxCommandEvent command(wxEVT_MENU, ids::MenuItemId(ids::ID_CHANGE_SKIN));
        frame->GetEventHandler()->AddPendingEvent(command);
      },
      drive);
}

void Serve(int ms = 50) { mctest::RunLoopUntil([] { return false; }, ms); }

// A user's selection of a row: the list selects it and reports it.
void Select(CChooseDlg* dialog, long row) {
  dialog->m_pSkinList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Serve();
}

void Press(wxButton* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

// Escape as the dialog receives it before any child does.
void PressEscape(wxDialog* dialog) {
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(dialog);
  dialog->ProcessWindowEvent(escape);
}

std::vector<std::string> RowNames(CChooseDlg* dialog) {
  std::vector<std::string> names;
  for (int i = 0; i < dialog->m_pSkinList->GetItemCount(); ++i)
    names.push_back(dialog->m_pSkinList->GetItemText(i).ToStdString());
  return names;
}

long SelectedRow(CChooseDlg* dialog) {
  return dialog->m_pSkinList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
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
  mctest::Run("import -window root " + mctest::ShellQuote(std::string(folder) + "/" + name + ".png"));
}

// A bundle with the shipped skins, made the working directory.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = mctest::EnterShellBundle(dir.path());
    ASSERT_FALSE(resources.empty());
    defaultSkin = resources + "/skin/default";
    graphite = resources + "/skin/graphite";
    SetMessageBoxHook([this](const wxString& message, const wxString&, long, wxWindow*) {
      messages.push_back(message.ToStdString());
      return wxOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    if (GetMainFrm()) GetMainFrm()->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
    delete parent;
    ASSERT_EQ(chdir("/"), 0);
  }
  CMainFrame* NewFrame() {
    auto* frame = new CMainFrame("Morrowclip");
    frame->Show();
    Serve(100);
    return frame;
  }
  // A plain parent for the chooser on its own, with the skin library at `library`.
  void UseLibrary(const std::string& library) {
    g_skinMgr.SetSkinLibPath(library);
    parent = new wxFrame(nullptr, wxID_ANY, "parent");
  }
  // A copy of the graphite skin as <library>/<folder> named `name` ("" leaves "Name"
  // out of "Main").
  void CopySkin(const std::string& library, const std::string& folder, const std::string& name) {
    const std::string to = library + "/" + folder;
    ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(library) + " && cp -r " +
                          mctest::ShellQuote(graphite) + " " + mctest::ShellQuote(to)),
              0);
    for (const char* ini : {"/skin_imac.ini", "/skin_imac_fra.ini"}) {
      std::string text = mctest::ReadFile(to + ini);
      const size_t at = text.find("Name=Graphite\n");
      ASSERT_NE(at, std::string::npos);
      text.replace(at, 14, name.empty() ? std::string() : "Name=" + name + "\n");
      ASSERT_TRUE(mctest::WriteFile(to + ini, text));
    }
  }
  std::string Config() const { return mctest::ReadFile(resources + "/config.ini"); }

  mctest::TempDir dir;
  std::string resources, defaultSkin, graphite;
  std::vector<std::string> messages;
  wxFrame* parent = nullptr;
};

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

TEST_F(ChooserTest, ListsEveryValidSkinSortedByFolder) {
  const std::string library = dir.path() + "/library";
  CopySkin(library, "b-second", "Alpha");
  CopySkin(library, "a-first", "Zulu");
  CopySkin(library, "c-unnamed", "");
  CopySkin(library, ".hidden", "Hidden");
  ASSERT_TRUE(mctest::WriteFile(library + "/readme.txt", "not a skin"));
  UseLibrary(library);
  for (const char* current : {"/b-second", "/gone"}) {
    SCOPED_TRACE(current);
    g_skinMgr.m_strSkinPath = library + current;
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
        Select(dialog, 1);
        EXPECT_EQ(g_skinMgr.m_strSkinPath, library + "/plain");
        EXPECT_EQ(settings::LastSkin(), library + "/plain");
        EXPECT_FALSE(dialog->m_pPreview->IsShown());
        Select(dialog, 0);
        EXPECT_TRUE(dialog->m_pPreview->IsShown());
        Press(dialog->m_pOKButton);
      });
  EXPECT_EQ(log.errors(), 0);
  EXPECT_EQ(settings::LastSkin(), library + "/default");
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
      ASSERT_TRUE(mctest::WriteFile(folder + "/skin_imac.ini", c.ini));
    }
    EXPECT_EQ(IsUsableSkin(folder), c.usable);
    EXPECT_EQ(UsableSkinFolder(folder, dir.file("complete")), dir.file("complete"));
  }
  EXPECT_FALSE(IsUsableSkin(""));
  EXPECT_FALSE(IsUsableSkin(dir.file("missing")));
  EXPECT_EQ(UsableSkinFolder("", dir.file("no name")), "");
}

}  // namespace
