// The destination panel on a real window: the folder it starts with (default,
// stored, uncreatable), Browse answered and cancelled, Open, the lock while rows are
// busy, storing on destruction, and the layout at two widths.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "conversion/OutputPanel.h"
#include "conversion/OutputPanelHost.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "tests/conversion/PreferencesFixture.h"

namespace fs = std::filesystem;

namespace {

// The main window as the panel sees it: a media list reduced to its busy state.
class HostFrame : public wxFrame, public COutputPanelHost {
 public:
  // The frame is 700 wide; Build then sizes the panel to the width under test.
  HostFrame() : wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(700, 120)) {}
  // Setting busy disables Browse in the tests, which shows that the panel asks with withWaiting
  // set to true.
  bool IsEncoding(bool withWaiting) override { return withWaiting && busy; }
  bool busy = false;
};

class OutputPanelTest : public mctest::UserHomeTest {
 protected:
  // Deleting the frame destroys its child panel, whose destructor writes the field to the
  // settings, so this must run before the base fixture tears down.
  void TearDown() override {
    delete frame;
    mctest::UserHomeTest::TearDown();
  }
  // The panel is a 44-pixel strip. The event loop runs for the full limit of 30 because the
  // predicate is never true, which lets layout and painting settle.
  void Build(int width = 600) {
    frame = new HostFrame;
    panel = new COutputPanel(frame);
    panel->SetSize(0, 0, width, 44);
    g_skinMgr.LoadSkin(g_skinMgr.m_strSkinPath);
    frame->Show();
    mctest::RunLoopUntil([] { return false; }, 30);
  }
  void Click(int id) { mctest::ClickButton(panel, id); }
  wxString Field() const { return panel->m_pDirCtrl->GetValue(); }

  HostFrame* frame = nullptr;
  COutputPanel* panel = nullptr;
};

TEST_F(OutputPanelTest, StartFolderIsCreatedOrReported) {
  // A plain file, so that the folder "plain/sub" can never be created below it.
  mctest::WriteFile(root.file("plain"), "x");
  struct Case {
    const char* name;
    wxString stored;    // "Preferences"/"OutputDir"
    wxString expected;  // the field
    bool created;       // the folder exists afterwards
  } cases[] = {
      {"nothing stored", "", wxString::FromUTF8(home) + "/Videos/Morrowclip", true},
      {"stored, missing", wxString::FromUTF8(root.file("a/b c")), wxString::FromUTF8(root.file("a/b c")), true},
      {"below a plain file", wxString::FromUTF8(root.file("plain/sub")),
       wxString::FromUTF8(root.file("plain/sub")), false},
  };
  // A zero umask makes the created folder's mode exactly what the panel requests, 0775; the old
  // mask is restored after the loop.
  const mode_t oldMask = umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    settings::SetOutputDir(c.stored);
    Build();
    EXPECT_EQ(Field(), c.expected);
    EXPECT_EQ(wxDirExists(c.expected), c.created);
    if (c.created) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(fs::status(c.expected.utf8_string()).permissions() & fs::perms::all, fs::perms(0775));
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      // The message is the path followed directly by "create failed.", with no separator.
      EXPECT_EQ(boxes[0].message, c.expected + "create failed.");
      EXPECT_EQ(boxes[0].caption, "Message");
      EXPECT_EQ(boxes[0].style, wxOK);
    }
    // The frame is deleted in every case and the pointer cleared, so TearDown does not delete it a
    // second time.
    delete frame;
    frame = nullptr;
    // The destructor stored the field, also when the start stored nothing.
    EXPECT_EQ(settings::OutputDir(), c.expected);
  }
  umask(oldMask);
}

TEST_F(OutputPanelTest, BrowseStoresAConfirmedFolderOnly) {
  const wxString start = wxString::FromUTF8(root.file("gone/start"));
  settings::SetOutputDir(start);
  Build();
  // The start folder was created by Build and is removed here, so Browse has to create it again.
  fs::remove_all(root.file("gone"));
  // An empty answer stands for a cancelled dialog: the field stays and nothing is stored.
  AnswerFolderDialog("");
  Click(ids::IDC_OUTPUT_BROWSE);
  // The missing folder is made again before the dialog opens on it.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], start);
  EXPECT_TRUE(wxDirExists(start));
  EXPECT_EQ(Field(), start);
  settings::SetOutputDir("untouched");
  EXPECT_EQ(settings::OutputDir(), "untouched");

  const wxString chosen = wxString::FromUTF8(root.file("chosen"));
  AnswerFolderDialog(chosen);
  Click(ids::IDC_OUTPUT_BROWSE);
  EXPECT_EQ(Field(), chosen);
  EXPECT_EQ(settings::OutputDir(), chosen);
}

TEST_F(OutputPanelTest, OpenStoresTheFieldAndOpensOnlyAnExistingFolder) {
  const wxString folder = wxString::FromUTF8(root.file("out"));
  settings::SetOutputDir(folder);
  Build();
  RecordOpenedFolders();
  // Open stores the field even when the folder is missing, but it opens only a folder that exists.
  fs::remove_all(folder.utf8_string());
  settings::SetOutputDir("other");
  Click(ids::IDC_OUTPUT_OPEN);
  EXPECT_EQ(settings::OutputDir(), folder);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(wxDirExists(folder));

  wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
  Click(ids::IDC_OUTPUT_OPEN);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder);
}

TEST_F(OutputPanelTest, BusyRowsLockBrowseButNotOpen) {
  Build();
  const wxString folder = Field();
  RecordOpenedFolders();
  AnswerFolderDialog(wxString::FromUTF8(root.file("elsewhere")));
  frame->busy = true;
  // Runs the update-UI handlers immediately instead of waiting for idle time.
  panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_FALSE(panel->m_pBrowse->IsEnabled());
  EXPECT_TRUE(panel->m_pOpen->IsEnabled());
  // A click that reaches the panel anyway (the update lags) does nothing.
  wxCommandEvent click(wxEVT_BUTTON, ids::IDC_OUTPUT_BROWSE);
  panel->GetEventHandler()->AddPendingEvent(click);
  mctest::RunLoopUntil([] { return false; }, 30);
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(Field(), folder);
  Click(ids::IDC_OUTPUT_OPEN);
  EXPECT_EQ(opened.size(), 1u);

  frame->busy = false;
  panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_TRUE(panel->m_pBrowse->IsEnabled());
}

TEST_F(OutputPanelTest, ChildrenFollowTheWidth) {
  Build();
  EXPECT_FALSE(panel->m_pLabel->IsShown());
  EXPECT_FALSE(panel->m_pStatus->IsShown());
  EXPECT_EQ(panel->m_pStatus->GetValue(), "Ready");
  const int L = panel->m_nLeftMargin, S = panel->m_nHSpacing, R = panel->m_nRightMargin;
  for (int width : {500, 760}) {
    SCOPED_TRACE(width);
    panel->SetSize(width, 44);
    panel->PlaceChildren();
    const wxRect field = panel->m_pDirCtrl->GetRect();
    const wxRect browse = panel->m_pBrowse->GetRect();
    const wxRect open = panel->m_pOpen->GetRect();
    // The field starts after the label's width plus both margins minus 2, even though the label is
    // hidden.
    EXPECT_EQ(field.x, L + panel->m_pLabel->GetSize().x + L - 2);
    // The field takes whatever width is left after Browse (120), Open (80), one spacing and the
    // right margin.
    EXPECT_EQ(field.width, width - field.x - 120 - 80 - S - R);
    EXPECT_EQ(browse.x, field.GetRight() + 1 + S);
    EXPECT_EQ(browse.width, 120);
    EXPECT_EQ(open.x, browse.GetRight() + 1 + S);
    EXPECT_EQ(open.width, 80);
    EXPECT_EQ(open.GetRight() + 1, width - R + S);  // Open reaches S into the right margin
    // Every control fits in the strip and shares one centre line.
    for (const wxRect& r : {field, browse, open}) {
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.GetBottom(), 43);
      EXPECT_NEAR(r.y + r.height / 2.0, browse.y + browse.height / 2.0, 1.0);
    }
    EXPECT_GE(field.height, panel->m_pDirCtrl->GetBestSize().y);
  }
}

TEST_F(OutputPanelTest, LanguageChangeRelabels) {
  Build();
  // Resource ids 1021 and 1023 and the 0x8504xx ids are the strings each control shows.
  g_language.Init(wxString::FromUTF8(resources), "French");
  panel->RefreshLanguage();
  EXPECT_EQ(panel->m_pBrowse->GetLabel(), g_language.GetDialogString(1021));
  EXPECT_EQ(panel->m_pOpen->GetLabel(), g_language.GetDialogString(1023));
  EXPECT_EQ(panel->m_pLabel->GetLabel(), g_language.GetDialogString(0x850409));
  EXPECT_EQ(panel->m_pStatus->GetValue(), g_language.GetDialogString(0x850407));
  EXPECT_NE(panel->m_pBrowse->GetLabel(), "Browse...");
  // English is restored so later tests see English labels.
  g_language.Init(wxString::FromUTF8(resources), "English");
}

}  // namespace
