// The main window built for real under the test display: child placement for two
// skins, the size rules, the saved position and the close confirmation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "conversion/MediaListWnd.h"
#include "conversion/OutputPanel.h"
#include "conversion/PropfileSet.h"
#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/MessageBox.h"
#include "foundation/SkinMgr.h"
#include "media/PlayerWnd.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarWnd.h"
#include "shell/TitleBar.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

// A bundle in a temporary folder, made the working directory, with the default skin
// and a second skin "wide" with other layout values.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = mctest::EnterShellBundle(dir.path());
    ASSERT_FALSE(resources.empty());
    wide = resources + "/skin/wide";
    ASSERT_EQ(mctest::Run("cp -r " + mctest::ShellQuote(resources + "/skin/default") + " " +
                          mctest::ShellQuote(wide)),
              0);
    // Overwrites the first six characters, so the copy relies on the default ini starting with
    // "[Main]". The wide layout values go into a new [Main] section. The original keys follow
    // under "[Old]", so they no longer apply.
    ASSERT_TRUE(mctest::WriteFile(
        wide + "/skin_imac.ini",
        mctest::ReadFile(resources + "/skin/default/skin_imac.ini")
            .replace(0, std::string("[Main]").size(),
                     "[Main]\nName=Wide\nWidth=1000\nHeight=700\nTopSpace=10\nMiddleSpaceX=6\n"
                     "MiddleSpaceY=3\nBorderSpace=30\nBottomSpace=5\nStatusHeight=20\n"
                     "OutputPanelHeight=50\nProgressHeight=16\nPlayerWndHeight=250\n"
                     "PlayerWndWidth=320\n[Old]")));
    // Every confirmation is recorded as "message|caption", with its style, and gets the current
    // `answer` back without showing a dialog.
    SetMessageBoxHook([this](const wxString& message, const wxString& caption, long style,
                             wxWindow*) {
      asked.push_back(message + "|" + caption);
      askedStyle = style;
      return answer;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    if (GetMainFrm()) GetMainFrm()->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
    ASSERT_EQ(chdir("/"), 0);
  }
  // The empty string selects the default skin; any other value is a skin folder path.
  void UseSkin(const std::string& folder) {
    ASSERT_TRUE(g_pref.PutString("last_skin", folder, "Preferences"));
  }
  // The condition is never true, so the loop always runs for the full `ms`.
  void Serve(int ms = 50) { mctest::RunLoopUntil([] { return false; }, ms); }

  mctest::TempDir dir;
  std::string resources, wide;
  std::vector<wxString> asked;
  long askedStyle = 0;
  // wxNO by default, so an unexpected confirmation keeps the window open.
  int answer = wxNO;
};

// Position is relative to the parent, so the rectangles compare with skin coordinates.
wxRect RectOf(wxWindow* w) { return wxRect(w->GetPosition(), w->GetSize()); }

// Worked example for the wide skin. The media width is 1000 - 2*30 - 320 - 6 = 614, and the side
// bar starts at 30 + 614 + 6 = 650. The side bar height is 700 - 10 - 5 - 250 - 3 = 432. The
// default skin gives 880 - 16 - 300 - 8 = 556. Showing the gauge shortens the media list and lifts
// the output panel by the same amount: 18 in the default skin and 16 in wide.
TEST_F(MainFrameTest, PlacesTheChildrenFromTheSkin) {
  struct Case {
    const char* skin;  // "" is the default skin
    bool gauge;
    wxSize client;
    wxRect title, media, output, gaugeRect, status;
    wxPoint log;
    wxRect side, player;
  } cases[] = {
      {"", false, {880, 660}, {0, 0, 880, 8}, {8, 8, 556, 580}, {8, 588, 556, 44},
       {8, 618, 556, 14}, {8, 636, 504, 22}, {527, 636}, {572, 8, 300, 372},
       {572, 384, 300, 270}},
      {"", true, {880, 660}, {0, 0, 880, 8}, {8, 8, 556, 562}, {8, 570, 556, 44},
       {8, 618, 556, 14}, {8, 636, 504, 22}, {527, 636}, {572, 8, 300, 372},
       {572, 384, 300, 270}},
      // BorderSpace above 23: the status line runs under the log button.
      {"wide", false, {1000, 700}, {0, 0, 1000, 10}, {30, 10, 614, 615}, {30, 625, 614, 50},
       {30, 662, 614, 13}, {30, 678, 584, 20}, {607, 678}, {650, 10, 320, 432},
       {650, 445, 320, 250}},
      {"wide", true, {1000, 700}, {0, 0, 1000, 10}, {30, 10, 614, 599}, {30, 609, 614, 50},
       {30, 662, 614, 13}, {30, 678, 584, 20}, {607, 678}, {650, 10, 320, 432},
       {650, 445, 320, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skin) + (c.gauge ? " gauge shown" : " gauge hidden"));
    // A case with an empty skin name writes "", which selects the default skin.
    UseSkin(*c.skin ? wide : std::string());
    CMainFrame* frame = new CMainFrame("Morrowclip");
    frame->Show();
    Serve();
    EXPECT_EQ(frame->GetClientSize(), c.client);
    // Toggles the gauge and then reruns the layout directly, so the result does not depend on a
    // resize event.
    frame->m_pGauge->Show(c.gauge);
    frame->PlaceChildren();
    EXPECT_EQ(RectOf(frame->m_pTitleBar), c.title);
    // The title bar is given its TopSpace-high strip across the full width, but it stays hidden.
    EXPECT_FALSE(frame->m_pTitleBar->IsShown());
    EXPECT_EQ(RectOf(frame->m_pMediaListWnd), c.media);
    EXPECT_EQ(RectOf(frame->m_pOutputPanel), c.output);
    EXPECT_EQ(RectOf(frame->m_pGauge), c.gaugeRect);
    EXPECT_EQ(RectOf(frame->m_pStatusBarWnd), c.status);
    // The log button is right-aligned to the media column, 37 pixels wide: 564 - 37 = 527 in the
    // default skin and 644 - 37 = 607 in wide.
    EXPECT_EQ(frame->m_pLogButton->GetPosition(), c.log);
    EXPECT_EQ(frame->m_pLogButton->GetSize(), wxSize(37, 20));
    EXPECT_EQ(RectOf(frame->m_pPropfileSet), c.side);
    EXPECT_EQ(RectOf(frame->m_pPlayerWnd), c.player);
    frame->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  }
}

// A resize below the skin size is refused. When the window grows, all extra width goes to the
// media column: 1100 - 16 - 300 - 8 = 776. The extra 100 of height goes to both the media list
// (580 to 680) and the side bar (372 to 472). The player keeps its 270 rows and moves down to 760
// - 6 - 270 = 484.
TEST_F(MainFrameTest, SkinSizeIsTheMinimumAndExtraSpaceGoesToTheLeftColumn) {
  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  Serve();
  EXPECT_EQ(frame->GetClientSize(), wxSize(880, 660));
  // The minimum is the whole frame size, menu bar and borders included, so it cannot be shrunk
  // below the skin's client size.
  EXPECT_EQ(frame->GetMinSize(), frame->GetSize());
  frame->SetSize(500, 400);
  Serve();
  EXPECT_EQ(frame->GetClientSize(), wxSize(880, 660));
  frame->SetClientSize(1100, 760);
  Serve();
  EXPECT_EQ(RectOf(frame->m_pMediaListWnd), wxRect(8, 8, 776, 680));
  EXPECT_EQ(RectOf(frame->m_pPlayerWnd), wxRect(792, 484, 300, 270));
  EXPECT_EQ(frame->m_pPropfileSet->GetSize(), wxSize(300, 472));
}

TEST_F(MainFrameTest, EveryPanelIsRegisteredAndSkinned) {
  CMainFrame* frame = new CMainFrame("Morrowclip");
  EXPECT_EQ(GetMainFrm(), frame);
  EXPECT_EQ(frame->GetStatusWnd(), frame->m_pStatusBarWnd);
  EXPECT_EQ(g_skinMgr.m_strSkinPath, resources + "/skin/default");
  std::vector<CSkinPanel*> panels = {frame->m_pTitleBar,   frame->m_pMediaListWnd,
                                     frame->m_pPropfileSet, frame->m_pPlayerWnd,
                                     frame->m_pOutputPanel, frame->m_pStatusBarWnd};
  // Exactly these six panels are registered with the skin manager by the constructor; any extra
  // registration changes the count.
  EXPECT_EQ(g_skinMgr.GetItemCount(), panels.size());
  for (CSkinPanel* panel : panels) {
    EXPECT_GE(g_skinMgr.FindItem(panel), 0) << panel->GetIniSection();
    ASSERT_NE(panel->m_pBitmap, nullptr);
    // The default skin has a real background for every panel, never the substitute.
    EXPECT_NE(panel->m_pBitmap->GetSize(), wxSize(100, 100)) << panel->GetIniSection();
  }
  // The test expects reloading the skin that is already loaded to return false.
  EXPECT_FALSE(frame->LoadSkin(resources + "/skin/default"));
}

TEST_F(MainFrameTest, PositionIsCentredThenRestored) {
  CMainFrame* frame = new CMainFrame("Morrowclip");
  // With no saved position, the frame is centred. Worked example: a 1920 by 1080 screen gives
  // (520, 210).
  EXPECT_EQ(frame->GetPosition(),
            wxPoint((wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - 880) / 2,
                    (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - 660) / 2));
  frame->Show();
  frame->Move(123, 77);
  Serve();
  // An idle Close saves the moved position as WinX/WinY, and the next frame starts there.
  frame->Close();
  EXPECT_TRUE(mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; }));
  EXPECT_EQ(g_pref.GetInt("WinX", "Preferences", -1), 123);
  EXPECT_EQ(g_pref.GetInt("WinY", "Preferences", -1), 77);
  frame = new CMainFrame("Morrowclip");
  EXPECT_EQ(frame->GetPosition(), wxPoint(123, 77));
  frame->Destroy();
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });

  g_pref.PutInt("WinX", 0, "Preferences");
  g_pref.PutInt("WinY", 5, "Preferences");  // only (0, 0) means "none saved"
  frame = new CMainFrame("Morrowclip");
  EXPECT_EQ(frame->GetPosition(), wxPoint(0, 5));
}

// Every number of a skin at an end of the int range (margins and spaces at the lowest,
// the rest at the highest; a skin is outside input): they
// read as missing keys, so nothing overflows and every child gets a sane place.
TEST_F(MainFrameTest, ExtremeSkinNumbersReadAsMissingAndTheWindowIsLaidOut) {
  // Builds a copy of the default skin whose numeric keys hold int extremes. Width, Height and
  // BgMode are exempt.
  const std::string extreme = resources + "/skin/extreme";
  ASSERT_EQ(mctest::Run("cp -r " + mctest::ShellQuote(resources + "/skin/default") + " " +
                        mctest::ShellQuote(extreme)),
            0);
  std::string text = mctest::ReadFile(extreme + "/skin_imac.ini"), out;
  size_t at = 0;
  // Splits on newlines, taking a last line without one too; every rewritten line ends in "\n".
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t eq = line.find('=');
    const std::string key = line.substr(0, eq);
    // Only values starting with a digit are rewritten, so negative or empty values and lines
    // without "=" pass through unchanged.
    if (eq != std::string::npos && eq + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[eq + 1])) &&
        key != "Width" && key != "Height" && key != "BgMode") {
      const bool low = key.find("Margin") != std::string::npos || key.find("Space") != std::string::npos;
      line = key + "=" + (low ? "-2147483648" : "2147483647");
    }
    out += line + "\n";
  }
  // Both kinds of rewrite must have happened; otherwise the test would pass on an unchanged skin.
  ASSERT_NE(out.find("BtnExtraWidth=2147483647"), std::string::npos) << out;
  ASSERT_NE(out.find("LeftMargin=-2147483648"), std::string::npos) << out;
  ASSERT_TRUE(mctest::WriteFile(extreme + "/skin_imac.ini", out));
  UseSkin(extreme);
  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  Serve();
  // The test expects these three fields, whose keys hold extremes, to add up to 0, so none of the
  // extreme values was kept.
  EXPECT_EQ(frame->m_nBorderSpace + frame->m_nPlayerWndWidth + frame->m_nTopSpace, 0);
  std::vector<wxWindow*> windows{frame->m_pMediaListWnd, frame->m_pPropfileSet, frame->m_pPlayerWnd,
                                 frame->m_pOutputPanel, frame->m_pStatusBarWnd, frame->m_pLogButton};
  for (wxWindow* child : frame->m_pMediaListWnd->GetChildren()) windows.push_back(child);
  for (wxWindow* child : frame->m_pOutputPanel->GetChildren()) windows.push_back(child);
  for (wxWindow* w : windows) {
    const wxRect r = RectOf(w);
    // The 20000 bound catches any position or size that came from arithmetic on INT_MIN or
    // INT_MAX. The children of the media list and the output panel are checked too.
    EXPECT_TRUE(std::abs(r.x) < 20000 && std::abs(r.y) < 20000 && r.width >= 0 && r.width < 20000 &&
                r.height >= 0 && r.height < 20000)
        << w->GetName() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

// A main window whose media list reports rows at work.
class BusyFrame : public CMainFrame {
 public:
  // IsBusy is overridden so that the close confirmation can be tested without a conversion
  // running.
  BusyFrame() : CMainFrame("Morrowclip") {}
  bool busy = true;

 protected:
  bool IsBusy() override { return busy; }
};

TEST_F(MainFrameTest, ClosingWhileConvertingAsksAndNoKeepsTheWindow) {
  BusyFrame* frame = new BusyFrame;
  frame->Show();
  answer = wxNO;
  // Answering No vetoes the close: the frame stays registered and is not being deleted.
  frame->Close();
  Serve();
  ASSERT_EQ(GetMainFrm(), frame);
  EXPECT_FALSE(frame->IsBeingDeleted());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], g_language.GetString(173) + "|" + g_language.GetString(174));
  EXPECT_FALSE(g_language.GetString(173).empty());
  // Only the Yes/No and No-default bits are checked, so other style bits may vary.
  EXPECT_EQ(askedStyle & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);

  answer = wxYES;
  // Answering Yes asks again and then closes, so a busy frame asks on every Close.
  frame->Close();
  EXPECT_TRUE(mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; }));
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(MainFrameTest, ClosingWhileIdleAsksNothing) {
  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  frame->Close();
  EXPECT_TRUE(mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; }));
  EXPECT_TRUE(asked.empty());
}

// A language code selects skin_imac_<code>.ini. Here that is a copy of the default file with Width
// raised to 940.
TEST_F(MainFrameTest, LanguageChangeTakesTheLanguageSkinFile) {
  std::string ini = mctest::ReadFile(resources + "/skin/default/skin_imac.ini");
  // Relies on the default ini containing "Width=880"; otherwise find returns npos and replace
  // throws.
  ini.replace(ini.find("Width=880"), 9, "Width=940");
  ASSERT_TRUE(mctest::WriteFile(resources + "/skin/default/skin_imac_tst.ini", ini));
  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  Serve();
  frame->SetSize(1200, 800);
  Serve();
  const wxString saved = g_language.m_strLangCode;
  // The code is restored right after RefreshLanguage, so only that call sees "tst".
  g_language.m_strLangCode = "tst";
  frame->RefreshLanguage();
  g_language.m_strLangCode = saved;
  Serve();
  // The earlier resize to 1200 by 800 is dropped: the client area is reset to the new skin size.
  // The media width becomes 940 - 300 - 8 - 16 = 616.
  EXPECT_EQ(frame->GetClientSize(), wxSize(940, 660));
  EXPECT_EQ(frame->GetMinSize(), frame->GetSize());
  EXPECT_EQ(frame->m_pMediaListWnd->GetSize().x, 940 - 300 - 8 - 16);
}

TEST_F(MainFrameTest, MenuBarInsideTheFrameLeavesTheSkinsClientArea) {
  CMainFrame* frame = new CMainFrame("Morrowclip");
  ASSERT_NE(frame->GetMenuBar(), nullptr);
  frame->Show();
  // The size settles only after showing, so the loop waits for the skin's client area.
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return frame->GetClientSize() == wxSize(880, 660); }));
  EXPECT_EQ(frame->GetClientSize(), wxSize(880, 660));
  // The menu bar lies outside the client area, so the frame is taller than 660.
  EXPECT_GT(frame->GetSize().y, 660);
  EXPECT_EQ(frame->GetMinSize(), frame->GetSize());
}

// A status bar built on a plain frame registers itself with the skin manager, and keeps the last
// written line for painting.
TEST(StatusBar, WriteTextKeepsTheLineForThePaintHandler) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "status");
  auto* status = new CStatusBarWnd(frame);
  EXPECT_EQ(status->GetText(), "");
  status->WriteText("frame=  120 fps= 30");
  EXPECT_EQ(status->GetText(), "frame=  120 fps= 30");
  EXPECT_EQ(status->GetIniSection(), "StatusBar");
  EXPECT_GE(g_skinMgr.FindItem(status), 0);
  frame->Destroy();
  // Serving the loop for 30 ms lets the deferred destroy run.
  mctest::RunLoopUntil([] { return false; }, 30);
}

}  // namespace
