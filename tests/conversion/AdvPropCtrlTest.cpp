// The advanced option pane on a real window: the comment pane's drawing with and
// without its skin images, mouse events handed to the pane, the divider drag and its
// limits, the list's categories; and the side bar handing the pane nothing once no
// profile is left (built with AddressSanitizer: no removed row's profile is read).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "conversion/AdvPropCtrl.h"
#include "conversion/CommentCtrl.h"
#include "conversion/DRMListCtrl.h"
#include "conversion/ProfileFromFile.h"
#include "conversion/PropfileSet.h"
#include "foundation/HyrLanguage.h"
#include "foundation/SkinMgr.h"
#include "shell/ShellTestBundle.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class OptionPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd = fs::current_path();
    resources = mctest::EnterShellBundle(bundle.path());
    ASSERT_FALSE(resources.empty());
    g_skinMgr.SetSkinPath(emptySkin.path());  // no images
    frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(340, 460));
    // The panes are placed by hand: a frame would stretch its only child.
    holder = new wxPanel(frame);
  }
  void TearDown() override {
    frame->Destroy();
    mctest::RunLoopUntil([] { return false; }, 20);
    g_language.SetLanguage("English");
    g_skinMgr.SetSkinPath("");
    fs::current_path(cwd);
  }

  CAdvPropCtrl* BuildPane(int width = 300, int height = 400) {
    CAdvPropCtrl* pane = new CAdvPropCtrl(holder);
    pane->SetSize(0, 0, width, height);
    frame->Show();
    mctest::RunLoopUntil([] { return false; }, 30);
    return pane;
  }

  // The comment pane drawn into a bitmap of its size.
  static wxImage Drawn(wxCommentCtrl* comment) {
    const wxSize size = comment->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxBLACK_BRUSH);
      dc.Clear();
      comment->DrawPane(dc);
    }
    return bitmap.ConvertToImage();
  }
  static wxColour Pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  }

  // A mouse event of `type` at `pos`, handed to `window` as the toolkit would.
  static void Mouse(wxWindow* window, wxEventType type, wxPoint pos, bool leftDown) {
    wxMouseEvent event(type);
    event.SetPosition(pos);
    event.m_leftDown = leftDown;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }

  std::unique_ptr<CProfileFromFile> Profile(const std::string& parameters) {
    const std::string path = bundle.file("p" + std::to_string(++profiles) + ".pf");
    EXPECT_TRUE(mctest::WriteFile(
        path, "[Main]\nName=P\nFormat=mp4\nExtName=mp4\n[Parameter]\n" + parameters));
    auto profile = std::make_unique<CProfileFromFile>();
    EXPECT_TRUE(profile->SetProfileFile(wxString::FromUTF8(path)));
    return profile;
  }

  mctest::TempDir bundle;
  mctest::TempDir emptySkin;
  std::string resources;
  fs::path cwd;
  wxFrame* frame = nullptr;
  wxPanel* holder = nullptr;
  int profiles = 0;
};

TEST_F(OptionPaneTest, CommentPaneWithoutImagesDrawsTheColouredFallbacks) {
  CAdvPropCtrl* pane = BuildPane();
  wxCommentCtrl* comment = pane->m_pCommentCtrl;
  EXPECT_EQ(comment->GetHeaderHeight(), 10);
  EXPECT_EQ(comment->GetSize(), wxSize(300, 120));
  EXPECT_EQ(comment->GetPosition(), wxPoint(0, 280));
  EXPECT_EQ(pane->m_pListCtrl->GetSize(), wxSize(300, 280));
  EXPECT_EQ(comment->GetHeaderRect(), wxRect(0, 280, 300, 10));

  const wxImage image = Drawn(comment);
  const wxColour red(255, 0, 0), green(0, 255, 0), yellow(255, 255, 0);
  EXPECT_EQ(Pixel(image, 150, 5), red);      // header
  EXPECT_EQ(Pixel(image, 150, 0), green);    // its outline
  EXPECT_EQ(Pixel(image, 0, 5), green);
  EXPECT_EQ(Pixel(image, 150, 60), yellow);  // body
  EXPECT_EQ(Pixel(image, 150, 10), green);   // its outline
  EXPECT_EQ(Pixel(image, 299, 60), green);
  EXPECT_EQ(Pixel(image, 150, 119), green);

  // The title and the explanation are drawn over the body; a language change empties them.
  comment->SetComment("Start time", "Where the conversion begins.");
  const wxImage texts = Drawn(comment);
  int dark = 0;
  for (int y = 10; y < 60; ++y)
    for (int x = 10; x < 200; ++x)
      if (Pixel(texts, x, y).Red() < 128) ++dark;
  EXPECT_GT(dark, 20);
  pane->RefreshLanguage();
  EXPECT_TRUE(comment->GetTitle().empty());
  EXPECT_TRUE(comment->GetText().empty());
}

TEST_F(OptionPaneTest, CommentPaneWithTheShippedImages) {
  g_skinMgr.SetSkinPath(wxString::FromUTF8(resources) + "/skin/default");
  CAdvPropCtrl* pane = BuildPane();
  wxCommentCtrl* comment = pane->m_pCommentCtrl;
  ASSERT_TRUE(comment->m_bmpHeader.IsOk());
  ASSERT_EQ(comment->m_bmpHeader.GetSize(), wxSize(60, 8));
  EXPECT_EQ(comment->GetHeaderHeight(), 8);
  EXPECT_EQ(comment->GetSize(), wxSize(300, 96));
  EXPECT_EQ(pane->m_pListCtrl->GetSize(), wxSize(300, 304));

  // The header's slice from x = 20 is tiled; the body image is tiled below it.
  const wxImage image = Drawn(comment);
  const wxImage header = comment->m_bmpHeader.ConvertToImage();
  const wxImage body = comment->m_bmpBody.ConvertToImage();
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Pixel(image, 3, y), Pixel(header, 23, y)) << y;
    EXPECT_EQ(Pixel(image, 47, y), Pixel(header, 27, y)) << y;
  }
  EXPECT_EQ(Pixel(image, 5, 8 + 3), Pixel(body, 5, 3));
  EXPECT_EQ(Pixel(image, 5, 8 + body.GetHeight() + 3), Pixel(body, 5, 3));
}

TEST_F(OptionPaneTest, DividerDragStopsShortOfEitherSideAndEndsEveryWay) {
  CAdvPropCtrl* pane = BuildPane();
  wxCommentCtrl* comment = pane->m_pCommentCtrl;
  auto listHeight = [&] { return pane->m_pListCtrl->GetSize().y; };
  auto commentHeight = [&] { return comment->GetSize().y; };

  // A press on the header strip reaches the pane in the pane's coordinates and starts
  // the drag there: the divider follows the pointer.
  Mouse(comment, wxEVT_LEFT_DOWN, wxPoint(40, 3), true);
  EXPECT_TRUE(pane->m_bDragging);
  EXPECT_TRUE(pane->HasCapture());
  EXPECT_EQ(pane->m_nDragPos, 283);
  EXPECT_EQ(listHeight(), 283);
  EXPECT_EQ(comment->GetPosition().y, 283);

  // While the pane holds the mouse its motions come to the pane itself.
  Mouse(pane, wxEVT_MOTION, wxPoint(40, 183), true);
  EXPECT_EQ(listHeight(), 183);
  EXPECT_EQ(commentHeight(), 217);
  EXPECT_EQ(comment->GetHeaderRect().y, 183);
  // The list keeps more than twice the header height (20)...
  Mouse(pane, wxEVT_MOTION, wxPoint(40, 20), true);
  EXPECT_EQ(listHeight(), 183);
  Mouse(pane, wxEVT_MOTION, wxPoint(40, 21), true);
  EXPECT_EQ(listHeight(), 21);
  // ... and so does the comment pane.
  Mouse(pane, wxEVT_MOTION, wxPoint(40, 380), true);
  EXPECT_EQ(listHeight(), 21);
  Mouse(pane, wxEVT_MOTION, wxPoint(40, 379), true);
  EXPECT_EQ(listHeight(), 379);
  EXPECT_EQ(commentHeight(), 21);

  // A release outside the pane ends the drag.
  Mouse(pane, wxEVT_LEFT_UP, wxPoint(-80, 900), false);
  EXPECT_FALSE(pane->m_bDragging);
  EXPECT_EQ(pane->m_nDragPos, 0);
  EXPECT_FALSE(pane->HasCapture());
  Mouse(pane, wxEVT_MOTION, wxPoint(40, 200), false);
  EXPECT_EQ(listHeight(), 379);
  // The toolkit's size events of an unchanged size (sent whenever the main window lays
  // itself out again) keep the divider where it was.
  wxSizeEvent same(pane->GetSize(), pane->GetId());
  same.SetEventObject(pane);
  pane->GetEventHandler()->ProcessEvent(same);
  EXPECT_EQ(listHeight(), 379);

  // So does the loss of the mouse capture.
  Mouse(pane, wxEVT_LEFT_DOWN, comment->GetHeaderRect().GetPosition() + wxPoint(5, 0), true);
  ASSERT_TRUE(pane->m_bDragging);
  wxMouseCaptureLostEvent lost(pane->GetId());
  pane->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(pane->m_bDragging);
  EXPECT_FALSE(pane->HasCapture());

  // A press outside the header starts nothing; the list's presses reach the pane too.
  Mouse(pane->m_pListCtrl->GetMainWindow(), wxEVT_LEFT_DOWN, wxPoint(40, 100), true);
  EXPECT_FALSE(pane->m_bDragging);

  // Any layout gives the comment pane twelve header heights again; a pane lower than
  // that leaves the list no room.
  pane->SetSize(300, 401);
  EXPECT_EQ(commentHeight(), 120);
  EXPECT_EQ(listHeight(), 281);
  pane->SetSize(300, 50);
  EXPECT_EQ(listHeight(), 0);
  EXPECT_EQ(commentHeight(), 120);
}

TEST_F(OptionPaneTest, CategoriesWithoutOptionsAreLeftOut) {
  CAdvPropCtrl* pane = BuildPane();
  CDRMListCtrl* list = pane->m_pListCtrl;
  const wxTreeItemId root = list->GetRootItem();

  auto audio = Profile("ab=,,128 {96,128}\nar=,,44100\n");
  pane->SetProfile(audio.get());
  ASSERT_EQ(list->GetChildrenCount(root, false), 1u);
  wxTreeItemIdValue cookie;
  const wxTreeItemId category = list->GetFirstChild(root, cookie);
  EXPECT_EQ(category, list->m_idAudio);
  EXPECT_EQ(list->GetItemText(category), "Audio");
  EXPECT_EQ(list->GetChildrenCount(category, false), 2u);
  EXPECT_FALSE(list->m_idGeneral.IsOk());
  EXPECT_FALSE(list->m_idVideo.IsOk());
  EXPECT_FALSE(list->m_idMetadata.IsOk());
  EXPECT_EQ(list->GetRowData(category)->m_nStyle, wxCTRL_STYLE_NONE);
  EXPECT_EQ(list->GetRowData(category)->m_strComment, g_language.GetString(733));

  auto nothing = Profile("");
  pane->SetProfile(nothing.get());
  EXPECT_EQ(list->GetChildrenCount(root), 0u);
  pane->SetProfile(audio.get());
  pane->SetProfile(nullptr);
  EXPECT_EQ(list->GetChildrenCount(root), 0u);
  EXPECT_TRUE(pane->GetProfiles().empty());
  pane->RefreshLanguage();  // no profile: nothing is read
  EXPECT_EQ(list->GetChildrenCount(root), 0u);
}

// --- The side bar: once nothing can be handed over, the pane holds no profile.

TEST_F(OptionPaneTest, StartWithoutProfilesThenALanguageChange) {
  ASSERT_TRUE(mctest::WriteFile(resources + "/preferences.ini", "nothing.pf\n"));
  CPropfileSet* bar = new CPropfileSet(holder);
  bar->SetSize(0, 0, 300, 400);
  frame->Show();
  ASSERT_TRUE(bar->m_arrProfiles.empty());
  EXPECT_TRUE(bar->m_pAdvPropCtrl->GetProfiles().empty());
  ASSERT_TRUE(g_language.SetLanguage("French"));
  bar->RefreshLanguage();
  CDRMListCtrl* list = bar->m_pAdvPropCtrl->m_pListCtrl;
  EXPECT_EQ(list->GetChildrenCount(list->GetRootItem()), 0u);
}

TEST_F(OptionPaneTest, RemovedRowsProfilesAreNeverReadAgain) {
  CPropfileSet* bar = new CPropfileSet(holder);
  bar->SetSize(0, 0, 300, 400);
  frame->Show();
  ASSERT_NE(bar->m_pCurProfile, nullptr);

  // Two rows' copies selected: the pane shows their options.
  std::unique_ptr<CProfile> first(bar->m_pCurProfile->Clone());
  std::unique_ptr<CProfile> second(bar->m_pCurProfile->Clone());
  ProfileList selected{first.get(), second.get()};
  bar->RefreshProfileList(&selected);
  CDRMListCtrl* list = bar->m_pAdvPropCtrl->m_pListCtrl;
  EXPECT_EQ(bar->m_pAdvPropCtrl->GetProfiles().size(), 2u);
  EXPECT_GT(list->GetChildrenCount(list->GetRootItem()), 4u);

  // The profiles are reloaded under a filter naming no file, then the rows go away
  // and the media list hands over an empty selection.
  ASSERT_TRUE(mctest::WriteFile(resources + "/preferences.ini", "nothing.pf\n"));
  bar->InitProfile();
  first.reset();
  second.reset();
  ProfileList none;
  bar->RefreshProfileList(&none);
  EXPECT_TRUE(bar->m_pAdvPropCtrl->GetProfiles().empty());

  ASSERT_TRUE(g_language.SetLanguage("French"));
  bar->RefreshLanguage();
  EXPECT_EQ(list->GetChildrenCount(list->GetRootItem()), 0u);
}

}  // namespace
