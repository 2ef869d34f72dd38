// The main window's menu bar and command routing, built for real under the test
// display: the bar's menus and items, the enabling of every command in four list
// states, where each command lands, the live language change, the preferences run,
// the help and feedback addresses, and the about box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/uri.h>

#include "conversion/EncodingState.h"
#include "conversion/LogWnd.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "conversion/PropfileSet.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/StaticLink.h"
#include "platform/LaunchBrowser.h"
#include "shell/About.h"
#include "shell/ChooseDlg.h"
#include "shell/InfoDlg.h"
#include "shell/MainFrame.h"
#include "support/TestSupport.h"
#include "ShellTestBundle.h"

namespace {

using ids::MenuItemId;

// A main window whose trim dialog only counts its runs.
class TrimFrame : public CMainFrame {
 public:
  // Named "Morrowclip" like the frames of the other shell tests; only the trim dialog differs from
  // the real main window.
  TrimFrame() : CMainFrame("Morrowclip") {}
  // Counts the run and returns false without touching either long, so a test can see that the trim
  // command reached this dialog without any window opening.
  bool RunTrimDialog(wxWindow*, MediaItemData*, long&, long&) override {
    ++trimRuns;
    return false;
  }
  int trimRuns = 0;
};

// Counts warnings and errors sent to the toolkit's log while it is the active target.
class LogCounter : public wxLog {
 public:
  // Becomes the toolkit's log target as it is built and keeps the old target for the destructor.
  // Nested counters must therefore end in reverse order, or a dead counter stays installed.
  LogCounter() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCounter() override { wxLog::SetActiveTarget(previous_); }
  int problems = 0;

 protected:
  // The toolkit orders levels from fatal error upward, so `<= wxLOG_Warning` counts fatal errors,
  // errors and warnings, but not plain messages or debug output.
  void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) ++problems;
  }

 private:
  wxLog* previous_;
};

// The bar as text, one line per menu title and per item: "id label", "---" for a
// separator, "(radio)" and "(checked)" marks; submenu items indented further.
void Describe(wxMenu* menu, const std::string& indent, std::vector<std::string>& out) {
  // Walks the items in bar order, so the expected vectors must list lines in exactly the order the
  // frame builds them.
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) {
      out.push_back(indent + "---");
      continue;
    }
    // With indent "  " and the item "Remove", this gives "  <id> Remove"; the expected lines carry
    // no accelerator text, so any accelerator put on these items would break the comparisons.
    std::string line = indent + std::to_string(item->GetId()) + " " + item->GetItemLabel().utf8_string();
    if (item->IsRadio()) line += " (radio)";
    if (item->IsCheckable() && item->IsChecked()) line += " (checked)";
    // No help strings of ours; the toolkit gives its standard ids its own.
    if (item->GetHelp() != wxGetStockHelpString(item->GetId())) line += " help:" + item->GetHelp().utf8_string();
    out.push_back(line);
    // Submenu items get two more spaces, which is why the language radio items appear with four.
    if (item->GetSubMenu()) Describe(item->GetSubMenu(), indent + "  ", out);
  }
}

// Menu titles come out unindented and their items with two spaces, so title and item lines can't
// be confused.
std::vector<std::string> Describe(wxMenuBar* bar) {
  std::vector<std::string> out;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    out.push_back(bar->GetMenuLabel(i).utf8_string());
    Describe(bar->GetMenu(i), "  ", out);
  }
  return out;
}

// Runs a command number through MenuItemId and renders it as text, for building expected "id
// label" lines.
std::string Id(int command) { return std::to_string(MenuItemId(command)); }

// The bar in English with the display name "Clip Studio" and the languages given.
std::vector<std::string> EnglishBar(const std::vector<std::string>& languages) {
  // The language lines go in right after the "Language" submenu item, because Describe lists a
  // submenu's items before the next item of the parent menu.
  std::vector<std::string> bar = {
      "File", "  " + Id(32771) + " Add Files...", "  ---", "  " + Id(33045) + " File Information",
      "Edit", "  " + Id(32772) + " Remove", "  " + Id(32773) + " Clear List",
      "Convert", "  " + Id(32776) + " Start Converting", "  " + Id(32778) + " Stop Converting",
      "  ---", "  " + Id(32777) + " Trim...",
      "Options", "  " + Id(33006) + " Language"};
  bar.insert(bar.end(), languages.begin(), languages.end());
  // "Help" and "  ---" are wrapped in std::string because every element of this braced list must
  // have the same type for the range-for to deduce it.
  for (const std::string& line :
       {"  " + std::to_string(wxID_PREFERENCES) + " Preferences...", std::string("Help"),
        "  " + Id(32900) + " Morrowclip Help", std::string("  ---"),
        "  " + Id(32906) + " Send Feedback...", "  " + std::to_string(wxID_ABOUT) + " About Clip Studio"})
    bar.push_back(line);
  return bar;
}

class MenuTest : public ::testing::Test {
 protected:
  // The clip is made once for the suite; its success goes into clipsOk_ instead of an assertion,
  // so tests that need no clip still run and those that do check it first.
  static void SetUpTestSuite() {
    clips_ = new mctest::TempDir;
    clipsOk_ = mctest::MakeClip(clips_->file("clip.avi"), 1, "-c:v mpeg4 -c:a mp2");
  }
  static void TearDownTestSuite() { delete clips_; }

  void SetUp() override { Enter(dir.path()); }
  // Also used mid-test to move into a different folder. Each call repeats the display name, the
  // app info load and the message box hook that records every message and answers with `answer`.
  void Enter(const std::string& folder) {
    resources = mctest::EnterShellBundle(folder);
    ASSERT_FALSE(resources.empty());
    g_pref.m_strDisplayName = "Clip Studio";
    InitAppInfo();
    SetMessageBoxHook([this](const wxString& message, const wxString&, long, wxWindow*) {
      asked.push_back(message);
      return answer;
    });
  }
  // The hooks are cleared before the frame goes, since several of them capture this test's `this`
  // or locals. Destroy is deferred to the event loop, hence the wait for GetMainFrm to become
  // null.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetLaunchBrowserHook(nullptr);
    CMediaListWnd::SetAddDialogHook(nullptr);
    CMainFrame::SetPreferencesDialogHook(nullptr);
    if (GetMainFrm()) GetMainFrm()->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
    ASSERT_EQ(chdir("/"), 0);
  }

  // The toolkit owns the frame once it is created; it is only ever ended through Destroy, never
  // delete. Serve lets the first layout and idle events run before any check.
  TrimFrame* Build() {
    frame = new TrimFrame;
    frame->Show();
    Serve();
    return frame;
  }
  // The condition is never true, so this always runs the loop for the full `ms` milliseconds.
  void Serve(int ms = 50) { mctest::RunLoopUntil([] { return false; }, ms); }
  // ProcessEvent runs the handler synchronously, so Post returns only after any modal dialog it
  // opens has ended; that is why CallAfter callbacks are queued before the Post that opens a
  // dialog.
  void Post(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
  }
  // The log window is opened through its button, not through a menu command.
  void PressLog() {
    wxCommandEvent click(wxEVT_BUTTON, ids::IDC_LOG_BUTTON);
    frame->GetEventHandler()->ProcessEvent(click);
  }
  // Whether the command `id` is enabled: its item's state after the bar's update, or
  // for an id without an item the answer of the frame's update-UI row (a row that sets
  // nothing leaves it enabled).
  bool Enabled(int id) {
    // An item in the bar answers from its own state, which is only current after UpdateMenus has
    // run.
    if (wxMenuItem* item = frame->GetMenuBar()->FindItem(id)) return item->IsEnabled();
    wxUpdateUIEvent query(id);
    query.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(query);
    // A handler that doesn't call Enable leaves GetSetEnabled false, and the command then counts
    // as enabled.
    return query.GetSetEnabled() ? query.GetEnabled() : true;
  }
  wxString Label(int id) { return frame->GetMenuBar()->FindItem(id)->GetItemLabel(); }
  CMediaListWnd* List() { return frame->m_pMediaListWnd; }
  // GetRows().at throws if `row` is past the last row, which fails the test rather than reading a
  // wrong row.
  MediaItemData* Data(int row) { return List()->GetMediaItemData(List()->GetRows().at(row)); }
  void Select(int row) { List()->GetListCtrl()->SelectItem(List()->GetRows().at(row)); }
  // Every path is the same clip, so a count of 2 gives two rows of one file; the list keeps
  // duplicates as separate rows, which is how EachCommandReachesItsHandler reaches three rows.
  void AddClips(int count) {
    CMediaListWnd::SetAddDialogHook([count](wxWindow*, const wxString&, wxArrayString& paths) {
      for (int i = 0; i < count; ++i) paths.Add(wxString::FromUTF8(clips_->file("clip.avi").c_str()));
      return wxID_OK;
    });
    Post(MenuItemId(ids::ID_FILE_ADD));
    CMediaListWnd::SetAddDialogHook(nullptr);
  }
  // The open about boxes.
  static std::vector<CAbout*> AboutBoxes() {
    // Scans all top-level windows, so about boxes opened by any handler are found, not only ones
    // the test created.
    std::vector<CAbout*> boxes;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* about = dynamic_cast<CAbout*>(w)) boxes.push_back(about);
    return boxes;
  }
  // "(none)" comes back when the key isn't stored under "Preferences".
  std::string Config(const char* key) {
    return g_pref.GetString(key, "Preferences", "(none)").utf8_string();
  }

  static mctest::TempDir* clips_;
  static bool clipsOk_;
  mctest::TempDir dir;
  std::string resources;
  TrimFrame* frame = nullptr;
  std::vector<wxString> asked;
  // wxNO by default, so an unexpected question is refused rather than confirmed.
  int answer = wxNO;
};
mctest::TempDir* MenuTest::clips_ = nullptr;
bool MenuTest::clipsOk_ = false;

TEST_F(MenuTest, BarHoldsTheFiveMenusAndTheSortedLanguages) {
  // A third language, sorted before the others; the current one is the second.
  ASSERT_TRUE(mctest::WriteFile(resources + "/lang/Dutch.lang",
                                mctest::ReadFile(resources + "/lang/English.lang")));
  // Re-scans the language folder so the copied Dutch file is listed, and must come before Build
  // because the bar is built from this list.
  g_language.Init(resources, "English");
  Build();
  EXPECT_EQ(Describe(frame->GetMenuBar()),
            EnglishBar({"    " + Id(33007) + " Dutch (radio)", "    " + Id(33008) + " English (radio) (checked)",
                        "    " + Id(33009) + " French (radio)"}));
  // The about item has to stay a normal item, not a checkable or radio one.
  EXPECT_EQ(frame->GetMenuBar()->FindItem(wxID_ABOUT)->GetKind(), wxITEM_NORMAL);
}

TEST_F(MenuTest, EnablingAndTheEncodeLabelFollowTheList) {
  ASSERT_TRUE(clipsOk_);
  Build();
  enum { kEmpty, kRows, kOneSelected, kBusy };
  struct Case {
    int id;
    bool enabled[4];  // in the states above
  } cases[] = {
      {MenuItemId(ids::ID_FILE_ADD), {true, true, true, false}},
      {MenuItemId(ids::ID_FILE_REMOVE), {false, false, true, false}},
      {MenuItemId(ids::ID_FILE_CLEAR), {false, true, true, false}},
      {MenuItemId(ids::ID_FILE_ENCODE), {false, true, true, true}},
      {MenuItemId(ids::ID_FILE_TRIM), {false, false, true, false}},
      {MenuItemId(ids::ID_FILE_STOP), {false, false, false, true}},
      {MenuItemId(ids::ID_FILE_ENCODE_SELECTED), {false, false, true, false}},
      {MenuItemId(ids::ID_FILE_PAUSE_SELECTED), {false, false, false, true}},
      {MenuItemId(ids::ID_FILE_STOP_SELECTED), {false, false, false, true}},
      {MenuItemId(ids::ID_FILE_PROPERTIES), {false, false, true, true}},
      {MenuItemId(ids::ID_FILE_EXIT), {true, true, true, true}},
      {MenuItemId(ids::ID_CHANGE_SKIN), {true, true, true, true}},
      {MenuItemId(ids::ID_FILE_INFO), {true, true, true, true}},
      {MenuItemId(ids::ID_LANGUAGE_MENU), {true, true, true, true}},
      {MenuItemId(ids::ID_LANGUAGE_FIRST), {true, true, true, true}},
      {wxID_PREFERENCES, {true, true, true, true}},
      {MenuItemId(ids::ID_HELP_HELP), {true, true, true, true}},
      {MenuItemId(ids::ID_HELP_FEEDBACK), {true, true, true, true}},
      {wxID_ABOUT, {true, true, true, true}},
  };
  for (int state : {kEmpty, kRows, kOneSelected, kBusy}) {
    SCOPED_TRACE("state " + std::to_string(state));
    // The states build on each other: rows are added, then the first row is selected, then both
    // rows are made busy, so each case row describes the list after all earlier steps.
    if (state == kRows) AddClips(2);
    if (state == kOneSelected) Select(0);
    if (state == kBusy) {
      List()->m_pTimer->Stop();  // no tick may start or end these made-up jobs
      Data(0)->m_nState = ES_ENCODING;
      Data(1)->m_nState = ES_WAITING;
    }
    // Forces the update-UI pass that a menu opening would cause, so enabling and labels are read
    // after the state change.
    frame->GetMenuBar()->UpdateMenus();
    for (const Case& c : cases) EXPECT_EQ(Enabled(c.id), c.enabled[state]) << "id " << c.id;
    EXPECT_EQ(Label(MenuItemId(ids::ID_FILE_ENCODE)), state == kBusy ? "Pause Converting" : "Start Converting");
  }
  // Back to idle with no job running: the label returns to "Start Converting" after the next
  // update.
  Data(0)->m_nState = ES_IDLE;
  Data(1)->m_nState = ES_IDLE;
  frame->GetMenuBar()->UpdateMenus();
  EXPECT_EQ(Label(MenuItemId(ids::ID_FILE_ENCODE)), "Start Converting");
}

TEST_F(MenuTest, EachCommandReachesItsHandler) {
  ASSERT_TRUE(clipsOk_);
  Build();
  AddClips(1);
  EXPECT_EQ(List()->GetItemCount(), 1);
  AddClips(2);
  ASSERT_EQ(List()->GetItemCount(), 3);

  Post(MenuItemId(ids::ID_FILE_INFO));
  EXPECT_TRUE(frame->m_pInfoDlg->IsShown());
  frame->m_pInfoDlg->Hide();

  Select(0);
  Post(MenuItemId(ids::ID_FILE_TRIM));
  EXPECT_EQ(frame->trimRuns, 1);

  // Nothing sends these two: the properties command does nothing, the skin command runs
  // the chooser modally (ended here as soon as it is up; ChooseDlgTest drives it).
  const size_t windows = wxTopLevelWindows.size();
  Post(MenuItemId(ids::ID_FILE_PROPERTIES));
  bool chooserShown = false;
  int tries = 0;
  // Held in a std::function so it can queue itself again. Each try runs through CallAfter inside
  // the chooser's modal loop started by the Post below, with up to 1000 tries before it gives up.
  std::function<void()> endChooser = [&] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* chooser = dynamic_cast<CChooseDlg*>(window);
      if (chooser && chooser->IsModal()) {
        chooserShown = true;
        chooser->EndModal(wxID_CANCEL);
        return;
      }
    }
    if (++tries < 1000) wxTheApp->CallAfter(endChooser);
  };
  wxTheApp->CallAfter(endChooser);
  Post(MenuItemId(ids::ID_CHANGE_SKIN));
  EXPECT_TRUE(chooserShown);
  EXPECT_EQ(List()->GetItemCount(), 3);
  EXPECT_EQ(List()->GetSelectedCount(), 1);
  // The window count is unchanged: the properties command opened nothing and the ended chooser is
  // gone again.
  EXPECT_EQ(wxTopLevelWindows.size(), windows);
  EXPECT_TRUE(asked.empty());

  // Removes only the selected row, leaving two of three.
  Post(MenuItemId(ids::ID_FILE_REMOVE));
  ASSERT_EQ(List()->GetItemCount(), 2);

  // The selection commands, then all rows; with the job limit 0 no encoder starts (an
  // encode command runs the queue's first tick at once), and the timer is stopped
  // after every command.
  List()->Queue().m_nMaxProcess = 0;
  Select(0);
  Post(MenuItemId(ids::ID_FILE_ENCODE_SELECTED));
  // The encode command starts the list's timer; stopping it keeps later ticks from changing the
  // states being checked.
  List()->m_pTimer->Stop();
  EXPECT_EQ(Data(0)->m_nState, ES_WAITING);
  EXPECT_EQ(Data(1)->m_nState, ES_IDLE);
  Post(MenuItemId(ids::ID_FILE_PAUSE_SELECTED));
  EXPECT_EQ(Data(0)->m_nState, ES_IDLE);
  Post(MenuItemId(ids::ID_FILE_ENCODE_SELECTED));
  List()->m_pTimer->Stop();
  Post(MenuItemId(ids::ID_FILE_STOP_SELECTED));
  // After a stop the row may be in any state except waiting, so only that one is ruled out.
  EXPECT_NE(Data(0)->m_nState, ES_WAITING);

  Post(MenuItemId(ids::ID_FILE_ENCODE));
  List()->m_pTimer->Stop();
  EXPECT_EQ(Data(0)->m_nState, ES_WAITING);
  EXPECT_EQ(Data(1)->m_nState, ES_WAITING);
  // The encode item is relabelled as the state changes, before any menu opens, and
  // keeps its busy label through a language change.
  EXPECT_EQ(Label(MenuItemId(ids::ID_FILE_ENCODE)), "Pause Converting");
  // The second language, French; the busy label must be translated, not reset to the idle one.
  Post(MenuItemId(ids::ID_LANGUAGE_FIRST + 1));
  List()->m_pTimer->Stop();
  EXPECT_EQ(Label(MenuItemId(ids::ID_FILE_ENCODE)), "Mettre la conversion en pause");
  Post(MenuItemId(ids::ID_LANGUAGE_FIRST));
  List()->m_pTimer->Stop();
  answer = wxNO;  // stop asks first
  Post(MenuItemId(ids::ID_FILE_STOP));
  ASSERT_EQ(asked.size(), 1u);
  // The question shown is the language string 177 of the current language, English by this point.
  EXPECT_EQ(asked[0], g_language.GetString(177));
  EXPECT_EQ(Data(1)->m_nState, ES_WAITING);
  answer = wxYES;
  Post(MenuItemId(ids::ID_FILE_STOP));
  EXPECT_NE(Data(1)->m_nState, ES_WAITING);
  EXPECT_EQ(Label(MenuItemId(ids::ID_FILE_ENCODE)), "Start Converting");

  Post(MenuItemId(ids::ID_FILE_CLEAR));
  EXPECT_EQ(List()->GetItemCount(), 0);

  // Exit destroys the frame itself; TearDown then finds GetMainFrm already null.
  Post(MenuItemId(ids::ID_FILE_EXIT));
  EXPECT_TRUE(mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; }));
}

TEST_F(MenuTest, LanguageChangesAtOnceAndIsStored) {
  Build();
  PressLog();
  EXPECT_EQ(frame->m_pLogWnd->GetTitle(), "Log Window");
  frame->m_pLogWnd->Hide();
  // Enlarged first, so the wait for 880 by 660 below shows that the language change laid the
  // window out again.
  frame->SetClientSize(1100, 760);
  Serve();
  // Only English and French are in the bundle, so their items are the first and second language
  // commands.
  ASSERT_EQ(g_language.m_arrLanguages.GetCount(), 2u);

  Post(MenuItemId(ids::ID_LANGUAGE_FIRST + 1));  // French
  EXPECT_EQ(g_language.GetLanguage(), "French");
  const std::vector<std::string> french = {
      "Fichier", "  " + Id(32771) + " Ajouter des fichiers...", "  ---",
      "  " + Id(33045) + " Informations sur le fichier",
      "Édition", "  " + Id(32772) + " Retirer", "  " + Id(32773) + " Vider la liste",
      "Conversion", "  " + Id(32776) + " Lancer la conversion", "  " + Id(32778) + " Arrêter la conversion",
      "  ---", "  " + Id(32777) + " Couper...",
      "Options", "  " + Id(33006) + " Langue", "    " + Id(33007) + " English (radio)",
      "    " + Id(33008) + " French (radio) (checked)",
      "  " + std::to_string(wxID_PREFERENCES) + " Préférences...",
      "Aide", "  " + Id(32900) + " Aide de Morrowclip", "  ---", "  " + Id(32906) + " Envoyer un avis...",
      "  " + std::to_string(wxID_ABOUT) + " À propos de Clip Studio"};
  EXPECT_EQ(Describe(frame->GetMenuBar()), french);
  EXPECT_EQ(List()->GetListCtrl()->GetColumnText(0), "Nom");
  EXPECT_EQ(Config("language"), "French");
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return frame->GetClientSize() == wxSize(880, 660); }));
  PressLog();
  EXPECT_EQ(frame->m_pLogWnd->GetTitle(), "Journal");
  frame->m_pLogWnd->Hide();

  // The current language chosen again: read from its file again, relabelled, laid out
  // again and stored again.
  std::string file = mctest::ReadFile(resources + "/lang/French.lang");
  // 23 is the length of "Ajouter des fichiers...": 7 + 1 + 3 + 1 + 8 + 3.
  file.replace(file.find("Ajouter des fichiers..."), 23, "Ajouter...");
  ASSERT_TRUE(mctest::WriteFile(resources + "/lang/French.lang", file));
  // A different stored value, so the check below shows that choosing the current language stores
  // it again.
  g_pref.PutString("language", "other", "Preferences");
  frame->SetClientSize(1100, 760);
  Serve();
  Post(MenuItemId(ids::ID_LANGUAGE_FIRST + 1));
  EXPECT_EQ(Label(MenuItemId(ids::ID_FILE_ADD)), "Ajouter...");
  EXPECT_EQ(Config("language"), "French");
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return frame->GetClientSize() == wxSize(880, 660); }));

  Post(MenuItemId(ids::ID_LANGUAGE_FIRST));
  EXPECT_EQ(Describe(frame->GetMenuBar()),
            EnglishBar({"    " + Id(33007) + " English (radio) (checked)", "    " + Id(33008) + " French (radio)"}));
  EXPECT_EQ(Config("language"), "English");
}

// 13 copies plus English and French make 15 languages. Sorted as English, French, Lang01 to
// Lang13, they take 33007 to 33021: 33020 is Lang12, the fourteenth, and 33021 is Lang13, the
// fifteenth.
TEST_F(MenuTest, OnlyTheFirstFourteenLanguagesCanBeChosen) {
  for (int i = 1; i <= 13; ++i) {
    char name[32];
    // "%02d" gives Lang01 to Lang13, so the names sort in number order.
    std::snprintf(name, sizeof name, "/lang/Lang%02d.lang", i);
    ASSERT_TRUE(mctest::WriteFile(resources + name, mctest::ReadFile(resources + "/lang/English.lang")));
  }
  g_language.Init(resources, "English");
  ASSERT_EQ(g_language.m_arrLanguages.GetCount(), 15u);
  Build();
  wxMenuItem* last = frame->GetMenuBar()->FindItem(MenuItemId(33021));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetItemLabel(), "Lang13");
  g_pref.PutString("language", "unchanged", "Preferences");
  // The fifteenth item is in the menu, but choosing it neither changes the language nor stores
  // anything.
  Post(MenuItemId(33021));
  EXPECT_EQ(g_language.GetLanguage(), "English");
  EXPECT_EQ(Config("language"), "unchanged");
  Post(MenuItemId(33020));  // the fourteenth
  EXPECT_EQ(g_language.GetLanguage(), "Lang12");
  EXPECT_EQ(Config("language"), "Lang12");
}

TEST_F(MenuTest, PreferencesApplyWhetherConfirmedOrCancelled) {
  const std::string extra = resources + "/profile/zz_extra.pf";
  // Each result gets a fresh frame, and both must apply the dialog's values and reload the
  // profiles.
  for (int result : {wxID_OK, wxID_CANCEL}) {
    SCOPED_TRACE(result);
    // Removed first so the second round's baseline count doesn't already include the file the
    // first round wrote.
    std::remove(extra.c_str());
    Build();
    const unsigned entries = frame->m_pPropfileSet->m_pProfileCombo->GetCount();
    ASSERT_FALSE(List()->m_bOverwrite);
    // A new profile file, which only a reload of the side bar offers.
    ASSERT_TRUE(mctest::WriteFile(
        extra, "[Main]\nName=Extra\nFormat=mp4\nExtName=mp4\n[Parameter]\nb=,,500 {500,1000}\n"));
    int runs = 0;
    // Replaces the real dialog; overwrite, the progress limit of 4 and a changed profile are
    // reported as if the user had set them.
    CMainFrame::SetPreferencesDialogHook([&](wxWindow* parent) {
      EXPECT_EQ(parent, frame);
      ++runs;
      CMainFrame::PreferencesResults run;
      run.result = result;
      run.overwrite = true;
      run.maxProgressNum = 4;
      run.profileChanged = true;
      return run;
    });
    Post(wxID_PREFERENCES);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(List()->m_bOverwrite);
    EXPECT_EQ(List()->Queue().m_nPendingMax, 4);
    EXPECT_EQ(frame->m_pPropfileSet->m_pProfileCombo->GetCount(), entries + 1);
    // Destroyed here so the next round's Build makes a new frame; TearDown then finds none left.
    frame->Destroy();
    mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  }
}

TEST_F(MenuTest, HelpAndFeedbackAddresses) {
  // Two spaces, '#' and '%' in the folder name test that the help address escapes characters that
  // would break a file URL.
  const std::string odd = dir.file("my  clips #1 100%");
  Enter(odd);
  const std::string fake = dir.file("bin");
  const std::string record = dir.file("opened.txt");
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(fake)), 0);
  // The fake opener appends "<argument count>|<first argument>" to the record, one line per run.
  ASSERT_TRUE(mctest::WriteFile(fake + "/xdg-open",
                                "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> " + mctest::ShellQuote(record) + "\n"));
  ASSERT_EQ(mctest::Run("chmod +x " + mctest::ShellQuote(fake + "/xdg-open")), 0);
  // The feedback address is stored under "Brisklet" and picked up by the InitAppInfo call right
  // after.
  g_pref.PutString("FeedBack", "http://example.org/tell us?x=1#top", "Brisklet");
  InitAppInfo();
  Build();

  std::vector<wxString> opened;
  SetLaunchBrowserHook([&](const wxString& url) {
    opened.push_back(url);
    return true;
  });
  Post(MenuItemId(ids::ID_HELP_HELP));
  Post(MenuItemId(ids::ID_HELP_FEEDBACK));
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_TRUE(opened[0].StartsWith("file://"));
  EXPECT_EQ(opened[0].Find(' '), wxNOT_FOUND);
  EXPECT_EQ(opened[0].Find('#'), wxNOT_FOUND);
  const wxString page = wxURI::Unescape(opened[0].Mid(7));
  EXPECT_EQ(page.utf8_string(), resources + "/readme.htm");
  EXPECT_TRUE(wxFileExists(page));
  EXPECT_EQ(opened[1], "http://example.org/tell us?x=1#top");
  EXPECT_EQ(CMainFrame::HelpAddress("/a?b%20c"), "file:///a%3Fb%2520c/readme.htm");

  // The desktop's opener gets the address as its one argument; an empty address
  // starts none.
  SetLaunchBrowserHook(nullptr);
  // Kept so the search path can be restored at the end.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (fake + ":" + path).c_str(), 1);
  // Returns true for an empty address; the record below holds only the help run's line, so no
  // opener ran for it.
  EXPECT_TRUE(LaunchBrowser(""));
  Post(MenuItemId(ids::ID_HELP_HELP));
  // The opener runs as a separate process, so the test waits for its record to appear.
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return !mctest::ReadFile(record).empty(); }));
  EXPECT_EQ(mctest::ReadFile(record), "1|" + opened[0].utf8_string() + "\n");

  // No opener on the search path: false, and nothing in the log.
  setenv("PATH", dir.file("nothing-here").c_str(), 1);
  {
    // Scoped so the counter stops being the log target before PATH is restored.
    LogCounter log;
    EXPECT_FALSE(LaunchBrowser("http://example.org"));
    EXPECT_EQ(log.problems, 0);
  }
  setenv("PATH", path.c_str(), 1);
}

TEST_F(MenuTest, AboutBoxShowsTheApplicationInformation) {
  Build();
  std::vector<wxString> opened;
  SetLaunchBrowserHook([&](const wxString& url) {
    opened.push_back(url);
    return true;
  });
  // The box is opened twice with its picture, to check that a second opening also builds and ends
  // cleanly, and once after the picture is deleted.
  for (bool picture : {true, true, false}) {
    SCOPED_TRACE(picture ? "with picture" : "without picture");
    if (!picture) std::remove((resources + "/bg_about.png").c_str());
    LogCounter log;
    int seen = 0;
    // Runs inside the modal loop that Post(wxID_ABOUT) starts. It checks the box and must end it,
    // or Post never returns.
    wxTheApp->CallAfter([&] {
      const std::vector<CAbout*> boxes = AboutBoxes();
      // Any other count is a failure, and every open box is ended so the test can go on.
      if (boxes.size() != 1) {
        ADD_FAILURE() << boxes.size() << " about boxes";
        for (CAbout* box : boxes) box->EndModal(wxID_CANCEL);
        return;
      }
      CAbout* about = boxes[0];
      ++seen;
      EXPECT_TRUE(about->IsModal());
      EXPECT_EQ(about->GetSize(), wxSize(440, 285));
      EXPECT_EQ(about->GetPosition(), wxPoint((wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - 440) / 2,
                                              (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - 245) / 2));
      EXPECT_EQ(about->m_bmpBackground.IsOk(), picture);
      if (picture) {
        EXPECT_EQ(about->m_bmpBackground.GetSize(), wxSize(440, 285));
      }
      EXPECT_EQ(about->m_pVersionText->GetLabel(), "Clip Studio 0.1");
      EXPECT_EQ(about->m_pCopyrightText->GetLabel(), g_pref.GetAppInfo()->strCopyRight);
      EXPECT_FALSE(about->m_pCopyrightText->GetLabel().empty());
      EXPECT_EQ(about->m_pLink->GetLabel(), "www.morrowclip.example");
      EXPECT_TRUE(about->m_pLink->GetFont().GetUnderlined());
      // Texts under the 130-pixel banner, 20 pixels from the left, 5 pixels apart.
      const wxRect version = about->m_pVersionText->GetRect(), copyright = about->m_pCopyrightText->GetRect();
      // The version line sits at x 20, just under the 130-pixel banner; each following text starts
      // 5 pixels below the bottom of the one above.
      EXPECT_EQ(version.GetTopLeft(), wxPoint(20, 130));
      EXPECT_EQ(copyright.GetTopLeft(), wxPoint(20, version.GetBottom() + 1 + 5));
      EXPECT_EQ(about->m_pLink->GetPosition(), wxPoint(20, copyright.GetBottom() + 1 + 5));
      // A left press on the link opens its address through the browser hook, one entry per round.
      wxMouseEvent press(wxEVT_LEFT_DOWN);
      press.SetEventObject(about->m_pLink);
      about->m_pLink->GetEventHandler()->ProcessEvent(press);
      about->EndModal(wxID_CANCEL);
    });
    Post(wxID_ABOUT);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(AboutBoxes().empty());
    EXPECT_EQ(log.problems, 0);
  }
  EXPECT_EQ(opened, std::vector<wxString>(3, "http://www.morrowclip.example"));
}

}  // namespace
