// What the skin-chooser tests share: driving the modal dialog from inside its loop,
// user-like selections and presses, and a bundle with the shipped skins made the
// working directory (plain copies of the graphite skin on request).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include "foundation/MessageBox.h"
#include "foundation/SkinMgr.h"
#include "shell/ChooseDlg.h"
#include "shell/MainFrame.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace chooser_test {

// The modal chooser on screen, or null.
inline CChooseDlg* OpenChooser() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<CChooseDlg*>(window);
    if (dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// `open` starts the modal run (it returns only when the dialog has ended); `drive`
// runs inside the modal loop once the dialog is up and must end it.
inline void RunChooser(const std::function<void()>& open,
                       const std::function<void(CChooseDlg*)>& drive) {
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

inline void Serve(int ms = 50) { mctest::RunLoopUntil([] { return false; }, ms); }

// A user's selection of a row: the list selects it and reports it.
inline void Select(CChooseDlg* dialog, long row) {
  dialog->m_pSkinList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Serve();
}

inline void Press(wxButton* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

inline std::vector<std::string> RowNames(CChooseDlg* dialog) {
  std::vector<std::string> names;
  for (int i = 0; i < dialog->m_pSkinList->GetItemCount(); ++i)
    names.push_back(dialog->m_pSkinList->GetItemText(i).ToStdString());
  return names;
}

inline long SelectedRow(CChooseDlg* dialog) {
  return dialog->m_pSkinList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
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

}  // namespace chooser_test
