// The media list panel under a real display: rows from generated media, the file
// commands and their guards, the selection road into the file-information text, per-row
// profiles and the trimmed marker.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "conversion/EncodingState.h"
#include "conversion/FileInfoText.h"
#include "conversion/FileInfoView.h"
#include "conversion/HyrRedir.h"
#include "conversion/LogBuffer.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListHost.h"
#include "conversion/MediaListWnd.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "support/TestSupport.h"

namespace {

// Appended text is kept apart from what was last shown, so a test can tell the panel's ShowText
// call from its appends. AppendInfoPiece is the same joiner the expected text is built with later.
class FakeInfoView : public CFileInfoView {
 public:
  void AppendText(const wxString& text) override { AppendInfoPiece(buffer, text); }
  void ShowText() override { shown = buffer; }
  void ClearText() override { buffer.clear(); shown.clear(); }
  wxString buffer;
  wxString shown;
};

// The main window as the media list sees it.
class TestHost : public wxFrame, public CMediaListHost {
 public:
  TestHost() : wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(800, 500)) {}
  CFileInfoView* GetInfoView() override { return &info; }
  CLogBuffer* GetLogBuffer() override { return &log; }
  // Counts calls instead of opening a log window.
  void ShowLog() override { ++logShows; }
  CStatusSink* GetStatusSink() override { return &sink; }
  void WriteStatusText(const wxString& text) override { status = text; ++statusWrites; }
  void StopPreview() override { ++previewStops; }
  wxTreeItemId GetPreviewRow() override { return previewRow; }
  void RefreshProfileList(ProfileList& list) override { profiles = list; }
  // Records the start and length the panel offers, then either refuses, leaving them untouched, or
  // hands back trimStart and trimLength as a confirmed dialog would.
  bool RunTrimDialog(wxWindow*, MediaItemData*, long& start, long& length) override {
    trimAsked = {start, length};
    if (!trimOk) return false;
    start = trimStart;
    length = trimLength;
    return true;
  }
  // Drops every status text; tests compare only its address with a runner's status pointer.
  struct Sink : CStatusSink {
    void PostStatusText(const wxString&) override {}
  } sink;
  FakeInfoView info;
  CLogBuffer log;
  int logShows = 0;
  // "unchanged" lets a test tell a status line the panel left alone from one it cleared to "".
  wxString status = "unchanged";
  int statusWrites = 0;
  int previewStops = 0;
  wxTreeItemId previewRow;
  ProfileList profiles;
  // {-1, -1} means the trim dialog was never asked.
  std::pair<long, long> trimAsked{-1, -1};
  bool trimOk = false;
  long trimStart = 0, trimLength = 0;
};

class MediaListWndTest : public ::testing::Test {
 protected:
  // Runs once per suite: a temp directory receives the resource bundle, language and skin point
  // into it, and four inputs are made (a 2 s clip, a 3 s wav tone, a 0.5 s clip and a text file
  // named .mpg). ok_ collects every step, so SetUp fails each test with ASSERT instead of running
  // on a half-built setup.
  static void SetUpTestSuite() {
    dir_ = new mctest::TempDir;
    resources_ = mctest::MakeBundle(dir_->path());
    ok_ = chdir(dir_->path().c_str()) == 0;
    g_pref.m_strAppName = "Morrowclip";
    ok_ = ok_ && g_language.Init(resources_, "English");
    g_skinMgr.m_strSkinPath = resources_ + "/skin/default";
    ok_ = ok_ && mctest::MakeClip(dir_->file("clip.avi"), 2, "-c:v mpeg4 -c:a mp2") &&
          mctest::MakeClip(dir_->file("tone.wav"), 3, "-c:a pcm_s16le", false, true) &&
          mctest::MakeClip(dir_->file("short.avi"), 0.5, "-c:v mpeg4 -c:a mp2");
    // 500 lines of plain text give a media extension with no media in it, which becomes an
    // "Unsupported" row.
    std::string garbage;
    for (int i = 0; i < 500; ++i) garbage += "not a media file\n";
    mctest::WriteFile(dir_->file("garbage.mpg"), garbage);
  }
  static void TearDownTestSuite() { delete dir_; }
  static wxString F(const std::string& name) { return wxString::FromUTF8(dir_->file(name).c_str()); }

  // Each test gets a fresh host and panel, plus two profiles loaded from the bundle. The host is
  // shown so the control lays its rows out.
  void SetUp() override {
    ASSERT_TRUE(ok_);
    host_ = new TestHost;
    list_ = new CMediaListWnd(host_);
    list_->SetSize(700, 400);
    mp4_ = new CProfileFromFile(wxString::FromUTF8((resources_ + "/profile/h264_mp4.pf").c_str()));
    avi_ = new CProfileFromFile(wxString::FromUTF8((resources_ + "/profile/avi_mpeg4.pf").c_str()));
    host_->Show();
  }
  // Hooks are reset first so the next test does not call a lambda holding this test's locals.
  // Destroy is deferred, so the loop spins until its limit of 50 while the windows go. The
  // profiles are deleted only afterwards, since the panel keeps a pointer to the current one.
  void TearDown() override {
    CMediaListWnd::SetAddDialogHook(nullptr);
    SetMessageBoxHook(nullptr);
    host_->Destroy();
    mctest::RunLoopUntil([] { return false; }, 50);
    delete mp4_;
    delete avi_;
  }

  CMediaListCtrl* Ctrl() { return list_->GetListCtrl(); }
  wxString Cell(const wxTreeItemId& row, int column) { return Ctrl()->GetItemText(row, column); }
  // Reads the tree item's marker directly; the trim tests expect 4 on a trimmed row and -1
  // otherwise.
  int Marker(const wxTreeItemId& row) {
    return static_cast<mctl::wxTreeListItem*>(row.GetID())->GetMarker();
  }
  // at() throws on an index past the rows, so a missing row fails loudly.
  wxTreeItemId Row(int i) { return list_->GetRows().at(i); }
  // With only true the press replaces the selection; with false it extends it.
  void Select(const wxTreeItemId& row, bool only = true) {
    Ctrl()->SelectItem(row, wxTreeItemId(), only);
  }
  // A left press and release on the row, as a user's click reaches the control.
  void ClickRow(const wxTreeItemId& row) {
    mctest::RunLoopUntil([] { return false; }, 50);  // the deferred layout places the rows
    wxRect r;
    ASSERT_TRUE(Ctrl()->GetBoundingRect(row, r));
    wxWindow* items = Ctrl()->GetMainWindow();
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent mouse(type);
      // x = 40 falls inside the first column, which the width test puts at 222 px, and y is the
      // row's vertical middle.
      mouse.SetPosition(wxPoint(40, r.y + r.height / 2));
      mouse.SetLeftDown(type == wxEVT_LEFT_DOWN);
      mouse.SetEventObject(items);
      // The events go straight to the items window, the one a real click reaches, so the control's
      // own selection handling runs.
      items->ProcessWindowEvent(mouse);
    }
  }
  // Sends the button event synchronously to the panel's handler, the same path a button press or
  // menu command takes.
  void Click(int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    list_->GetEventHandler()->ProcessEvent(click);
  }
  wxArrayString Paths(std::initializer_list<const char*> names) {
    wxArrayString paths;
    for (const char* n : names) paths.Add(F(n));
    return paths;
  }

  static mctest::TempDir* dir_;
  static std::string resources_;
  static bool ok_;
  TestHost* host_ = nullptr;
  CMediaListWnd* list_ = nullptr;
  CProfile* mp4_ = nullptr;
  CProfile* avi_ = nullptr;
};
mctest::TempDir* MediaListWndTest::dir_ = nullptr;
std::string MediaListWndTest::resources_;
bool MediaListWndTest::ok_ = false;

// A row needs a profile to copy, so AddFile fails and nothing is added until SetProfile.
TEST_F(MediaListWndTest, AddedFilesShowTheirColumns) {
  // Nothing is added before a profile is set.
  EXPECT_FALSE(list_->AddFile(Ctrl()->GetRootItem(), F("clip.avi")));
  EXPECT_EQ(list_->GetItemCount(), 0);

  list_->SetProfile(mp4_);
  // Garbage and the 0.5 s clip still become rows, marked "Unsupported" with a zero duration, so
  // AddFiles succeeds and the count is 4.
  ASSERT_TRUE(list_->AddFiles(Paths({"clip.avi", "tone.wav", "garbage.mpg", "short.avi"})));
  ASSERT_EQ(list_->GetItemCount(), 4);
  struct Expect {
    const char* name;
    const char* duration;
    const char* ext;
    const char* state;
    int seconds;
  } rows[] = {
      {"clip", " 00:00:02", " avi", "-", 2},
      {"tone", " 00:00:03", " wav", "-", 3},
      {"garbage", " 00:00:00", " mpg", "Unsupported", 0},
      {"short", " 00:00:00", " avi", "Unsupported", 0},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].name);
    const wxTreeItemId row = Row(i);
    EXPECT_EQ(Cell(row, 0), rows[i].name);
    EXPECT_EQ(Cell(row, 1), rows[i].duration);
    EXPECT_EQ(Cell(row, 2), rows[i].ext);
    EXPECT_EQ(Cell(row, 3), mp4_->GetProfileShortName());
    EXPECT_EQ(Cell(row, 4), rows[i].state);
    MediaItemData* data = list_->GetMediaItemData(row);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_nDuration, rows[i].seconds);
    // ext + 1 skips the cell's leading space, rebuilding "clip.avi" from the table.
    EXPECT_EQ(data->m_strSource, F(std::string(rows[i].name) + "." + (rows[i].ext + 1)));
    ASSERT_NE(data->m_pProfile, nullptr);
    EXPECT_NE(data->m_pProfile, mp4_);  // the row's own copy
    // Each row's copy is renamed to its file's base name.
    EXPECT_EQ(data->m_pProfile->m_strName, rows[i].name);
  }
  // Upper-case extensions are shown in lower case.
  const wxString upper = F("CLIP2.AVI");
  ASSERT_TRUE(wxCopyFile(F("clip.avi"), upper));
  EXPECT_TRUE(list_->AddFile(Ctrl()->GetRootItem(), upper));
  EXPECT_EQ(Cell(Row(4), 2), " avi");
}

TEST_F(MediaListWndTest, DropsFollowTheWildcardAndBundlesAreRefused) {
  list_->SetProfile(mp4_);
  const wxString bundleDir = F("Tool.app");
  ASSERT_TRUE(wxMkdir(bundleDir));
  ASSERT_TRUE(wxCopyFile(F("clip.avi"), bundleDir + "/inside.avi"));
  ASSERT_TRUE(wxCopyFile(F("clip.avi"), F("odd.Avi")));
  // odd.Avi fails the case-sensitive wildcard rule and inside.avi lies under an ".app" bundle, so
  // only clip.avi becomes a row.
  wxArrayString drop = Paths({"odd.Avi", "clip.avi"});
  drop.Add(bundleDir + "/inside.avi");
  CDndFile target(list_);
  EXPECT_TRUE(target.OnDropFiles(0, 0, drop));
  ASSERT_EQ(list_->GetItemCount(), 1);
  EXPECT_EQ(Cell(Row(0), 0), "clip");
  // A drop target with no panel refuses the whole drop.
  CDndFile orphan(nullptr);
  EXPECT_FALSE(orphan.OnDropFiles(0, 0, drop));
  // The add dialog takes any extension, but never a bundle's insides.
  EXPECT_TRUE(list_->AddFile(Ctrl()->GetRootItem(), F("odd.Avi")));
  EXPECT_FALSE(list_->AddFile(Ctrl()->GetRootItem(), bundleDir + "/inside.avi"));
  EXPECT_EQ(list_->GetItemCount(), 2);
}

// A dropped name in Latin-1 bytes, decoded as the toolkit decodes a drop (from the
// "text/uri-list" data): the encoder could not be given it, so it is refused with the
// add road's message instead of becoming a row that fails at conversion.
TEST_F(MediaListWndTest, DroppedNameInAnotherEncodingIsRefusedWithAMessage) {
  list_->SetProfile(mp4_);
  // The name holds a raw non-UTF-8 byte; cMB2WX converts it through the file-name conversion so
  // the copy lands under exactly those bytes.
  const std::string bytes = dir_->file("caf\xe9.avi");
  ASSERT_TRUE(wxCopyFile(F("clip.avi"), wxConvFileName->cMB2WX(bytes.c_str())));
  ASSERT_EQ(access(bytes.c_str(), R_OK), 0);
  // The URI carries the same byte percent-escaped, as a file manager would send it.
  const std::string uri = "file://" + dir_->path() + "/caf%E9.avi\r\n";
  wxFileDataObject data;
  // The size counts the terminating NUL, and the check below makes sure the toolkit decoded
  // exactly one name.
  ASSERT_TRUE(data.SetData(wxDF_FILENAME, uri.size() + 1, uri.c_str()));
  ASSERT_EQ(data.GetFilenames().size(), 1u);
  wxString message;
  // The hook captures the message and answers wxOK, so no modal box stops the test.
  SetMessageBoxHook([&](const wxString& text, const wxString&, long, wxWindow*) {
    message = text;
    return wxOK;
  });
  CDndFile target(list_);
  target.OnDropFiles(0, 0, data.GetFilenames());
  EXPECT_EQ(list_->GetItemCount(), 0);
  EXPECT_NE(message.Find("cannot be used"), wxNOT_FOUND) << message;
}

// A named pipe (GTK's chooser lists them), a folder named like a clip and a device:
// each becomes an "Unsupported" row at once instead of blocking the window.
TEST_F(MediaListWndTest, PipesFoldersAndDevicesAreUnsupportedAtOnce) {
  list_->SetProfile(mp4_);
  mctest::TempDir odd;
  // Opening a FIFO for reading waits for a writer, so probing it as media could hang; the
  // one-second check below catches that.
  ASSERT_EQ(mkfifo(odd.file("x.mp4").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(odd.file("folder.mp4").c_str(), 0755), 0);
  int rows = 0;
  for (const std::string& path : {odd.file("x.mp4"), odd.file("folder.mp4"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(list_->AddFile(Ctrl()->GetRootItem(), wxString::FromUTF8(path.c_str())));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    ASSERT_EQ(list_->GetItemCount(), ++rows);
    // String 125 is the unsupported state text, as the state-column table shows.
    EXPECT_EQ(Cell(Row(rows - 1), 4), g_language.GetString(125));
  }
}

TEST_F(MediaListWndTest, AddCommandThroughTheDialogSeam) {
  list_->SetProfile(mp4_);
  wxString seenWildcard;
  // The hook replaces the file dialog, fills the chosen paths and reports OK.
  CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString& wildcard, wxArrayString& paths) {
    seenWildcard = wildcard;
    paths = Paths({"clip.avi", "tone.wav"});
    return wxID_OK;
  });
  Click(ids::IDC_ADD);
  // The panel passes szFilter itself, not its case-insensitive form.
  EXPECT_EQ(seenWildcard, szFilter);
  EXPECT_EQ(list_->GetItemCount(), 2);
  // The folder of the chosen files is remembered as the last open path.
  EXPECT_EQ(settings::LastOpenPath(), wxString::FromUTF8(dir_->path().c_str()));

  CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& paths) {
    paths = Paths({"clip.avi"});
    // Cancel adds nothing, even with paths filled in.
    return wxID_CANCEL;
  });
  Click(ids::IDC_ADD);
  EXPECT_EQ(list_->GetItemCount(), 2);
}

TEST_F(MediaListWndTest, UnwritableFileNameIsRefusedWithAMessage) {
  list_->SetProfile(mp4_);
  wxString message;
  SetMessageBoxHook([&](const wxString& text, const wxString&, long, wxWindow*) {
    message = text;
    return wxOK;
  });
  // U+FFFD, the replacement character, marks a name that cannot be turned back into file bytes, so
  // it is refused with a message that names the path.
  const wxString lossy = F("caf") + wxUniChar(0xFFFD) + ".avi";
  EXPECT_FALSE(list_->AddFile(Ctrl()->GetRootItem(), lossy));
  EXPECT_EQ(list_->GetItemCount(), 0);
  EXPECT_NE(message.Find("cannot be used"), wxNOT_FOUND);
  EXPECT_NE(message.Find(lossy), wxNOT_FOUND);
}

TEST_F(MediaListWndTest, RemoveAndClearGuardedWhileEncoding) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"clip.avi", "tone.wav", "short.avi"}));
  ASSERT_EQ(list_->GetItemCount(), 3);

  // Removing some rows keeps the status line.
  Select(Row(0));
  host_->status = "unchanged";
  Click(ids::IDC_REMOVE);
  EXPECT_EQ(list_->GetItemCount(), 2);
  EXPECT_EQ(Cell(Row(0), 0), "tone");
  EXPECT_EQ(host_->status, "unchanged");

  // A row whose encoder runs blocks remove and clear, even if the click arrives.
  list_->GetMediaItemData(Row(1))->m_nState = ES_ENCODING;
  Select(Row(0));
  Click(ids::IDC_REMOVE);
  Click(ids::IDC_CLEAR);
  EXPECT_EQ(list_->GetItemCount(), 2);
  list_->GetMediaItemData(Row(1))->m_nState = ES_PAUSED;
  Click(ids::IDC_CLEAR);
  EXPECT_EQ(list_->GetItemCount(), 2);

  list_->GetMediaItemData(Row(1))->m_nState = ES_FINISHED;
  Select(Row(0));
  // Extends the selection to both rows.
  Ctrl()->SelectItem(Row(1), wxTreeItemId(), false);
  ASSERT_EQ(list_->GetSelectedCount(), 2);
  Click(ids::IDC_REMOVE);
  EXPECT_EQ(list_->GetItemCount(), 0);
  EXPECT_EQ(host_->status, "");  // the last row went: the status line is cleared

  list_->AddFiles(Paths({"clip.avi", "tone.wav"}));
  host_->status = "unchanged";
  const int stops = host_->previewStops;
  Click(ids::IDC_CLEAR);
  EXPECT_EQ(list_->GetItemCount(), 0);
  EXPECT_EQ(host_->status, "");
  // Clear also stops the host's preview.
  EXPECT_GT(host_->previewStops, stops);
}

TEST_F(MediaListWndTest, UpdateUiFollowsTheEnablingRules) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"clip.avi"}));
  // Dispatches an update-UI event and reads back what the handler decided, covering both button
  // ids and menu ids.
  const auto enabled = [&](int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(list_);
    list_->GetEventHandler()->ProcessEvent(e);
    return e.GetEnabled();
  };
  EXPECT_TRUE(enabled(ids::IDC_ADD));
  EXPECT_FALSE(enabled(ids::IDC_REMOVE));
  EXPECT_FALSE(enabled(ids::ID_FILE_TRIM));
  Select(Row(0));
  EXPECT_TRUE(enabled(ids::ID_FILE_REMOVE));
  EXPECT_TRUE(enabled(ids::IDC_TRIM));
  EXPECT_TRUE(enabled(ids::ID_FILE_PROPERTIES));
  EXPECT_FALSE(enabled(ids::IDC_STOP));
  // An encoding row, selected: add and clear turn off, stop and encode stay on.
  list_->GetMediaItemData(Row(0))->m_nState = ES_ENCODING;
  EXPECT_FALSE(enabled(ids::IDC_ADD));
  EXPECT_FALSE(enabled(ids::IDC_CLEAR));
  EXPECT_TRUE(enabled(ids::IDC_STOP));
  EXPECT_TRUE(enabled(ids::IDC_ENCODE));
}

TEST_F(MediaListWndTest, SelectionFillsTheFileInformation) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"clip.avi", "tone.wav"}));
  Select(Row(0));  // the control reports the change to the panel
  MediaItemData* data = list_->GetMediaItemData(Row(0));
  wxString expected;
  // The expected text is built from the same pieces and joiner the panel uses, so only the road
  // from selection to view is under test.
  for (const wxString& piece : GetFileInfoPieces(data->m_fileInfo, [](int id) { return g_language.GetString(id); }))
    AppendInfoPiece(expected, piece);
  EXPECT_EQ(host_->info.shown, expected);
  // The file name appears framed by four spaces on its own line.
  EXPECT_NE(expected.Find("    " + g_language.GetString(736) + "    clip.avi    \n"), wxNOT_FOUND);
  EXPECT_NE(expected.Find(wxString(8, ' ') + g_language.GetString(115) + wxString(9, ' ') + "mpeg4\n"),
            wxNOT_FOUND);
  EXPECT_EQ(host_->status, "");  // an idle row clears the status line
  ASSERT_EQ(host_->profiles.size(), 1u);
  // The host's profile list holds only the selected row's copy.
  EXPECT_EQ(host_->profiles.front(), data->m_pProfile);

  // Another row stops the preview of the first; the previewed row itself does not.
  // A click on a row reaches the road as SelectItem does.
  host_->previewRow = Row(1);
  int stops = host_->previewStops;
  ClickRow(Row(1));
  EXPECT_EQ(list_->GetSelectedRows(), std::vector<wxTreeItemId>{Row(1)});
  EXPECT_EQ(host_->previewStops, stops);
  ASSERT_EQ(host_->profiles.size(), 1u);
  EXPECT_EQ(host_->profiles.front(), list_->GetMediaItemData(Row(1))->m_pProfile);
  EXPECT_NE(host_->info.shown.Find("tone.wav"), wxNOT_FOUND);
  Select(Row(0));
  // Leaving the previewed row stops the preview exactly once.
  EXPECT_EQ(host_->previewStops, stops + 1);

  // A null item empties the information text.
  list_->MediaListItemChangedHandler(wxTreeItemId());
  EXPECT_EQ(host_->info.shown, "");
}

TEST_F(MediaListWndTest, OnlyTheSelectedStartedRowHoldsTheRunnerOutputs) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"clip.avi", "tone.wav", "clip.avi"}));
  MediaItemData* finished = list_->GetMediaItemData(Row(0));
  MediaItemData* waiting = list_->GetMediaItemData(Row(1));
  // Each row gets a runner redirect, with its state set by hand.
  finished->SetRedir(new HyrRedir);
  finished->m_nState = ES_FINISHED;
  waiting->SetRedir(new HyrRedir);
  waiting->m_nState = ES_WAITING;

  host_->status = "unchanged";
  Select(Row(0));
  // Selecting the finished row hands its runner the host's log buffer and status sink; the
  // pointers are atomics read through load().
  EXPECT_EQ(finished->m_pRedir->m_pLogWnd.load(), &host_->log);
  EXPECT_EQ(finished->m_pRedir->m_pStatusWnd.load(), &host_->sink);
  EXPECT_EQ(host_->status, "unchanged");  // a finished row leaves the status text
  EXPECT_GT(host_->logShows, 0);

  // A waiting row's runner gets nothing, and the finished one loses both outputs.
  host_->log.AddLog("old line");
  Select(Row(1));
  EXPECT_EQ(finished->m_pRedir->m_pLogWnd.load(), nullptr);
  EXPECT_EQ(finished->m_pRedir->m_pStatusWnd.load(), nullptr);
  EXPECT_EQ(waiting->m_pRedir->m_pLogWnd.load(), nullptr);
  EXPECT_EQ(waiting->m_pRedir->m_pStatusWnd.load(), nullptr);
  EXPECT_EQ(host_->status, "");
  wxString logText;
  host_->log.TakeChanged(logText);
  EXPECT_EQ(logText, "");

  // No row: nothing changes hands.
  Select(Row(0));
  list_->MediaListItemChangedHandler(wxTreeItemId());
  EXPECT_EQ(finished->m_pRedir->m_pLogWnd.load(), &host_->log);
}

TEST_F(MediaListWndTest, SetProfileKeepsOrReplacesRowCopies) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"clip.avi", "tone.wav"}));
  Select(Row(0));
  Ctrl()->SelectItem(Row(1), wxTreeItemId(), false);
  MediaItemData* first = list_->GetMediaItemData(Row(0));
  CProfile* copy = first->m_pProfile;
  // Edits made to the row's copy, not to mp4_.
  copy->SetVal("ss", "00:00:01");
  copy->m_strName = "renamed";
  // Sets the marker by hand, so the test can see whether SetProfile keeps or clears it.
  Ctrl()->SetImageFlag(Row(0), 4);

  // The same profile again: the copy with its changes stays.
  list_->SetProfile(mp4_);
  EXPECT_EQ(first->m_pProfile, copy);
  EXPECT_EQ(copy->GetVal("ss"), "00:00:01");
  EXPECT_EQ(Marker(Row(0)), 4);

  // Another profile: a fresh copy under the row's output name, marker cleared.
  list_->SetProfile(avi_);
  EXPECT_EQ(list_->GetProfile(), avi_);
  EXPECT_NE(first->m_pProfile, avi_);
  EXPECT_EQ(first->m_pProfile->GetProfileName(false), avi_->GetProfileName(false));
  EXPECT_EQ(first->m_pProfile->GetVal("ss"), avi_->GetVal("ss"));
  // The row's own name survives the swap.
  EXPECT_EQ(first->m_pProfile->m_strName, "renamed");
  EXPECT_EQ(Cell(Row(0), 3), avi_->GetProfileShortName());
  EXPECT_EQ(Marker(Row(0)), -1);
  EXPECT_EQ(list_->GetMediaItemData(Row(1))->m_pProfile->m_strName, "tone");
  // New rows take the current profile.
  Ctrl()->Unselect();
  list_->AddFiles(Paths({"clip.avi"}));
  EXPECT_EQ(list_->GetMediaItemData(Row(2))->m_pProfile->GetProfileName(false), avi_->GetProfileName(false));
}

TEST_F(MediaListWndTest, RowsShareOfferedListsButEditTheirOwnValues) {
  // A settled profile file: every row's copy binds the content parsed once.
  const std::string file = resources_ + "/profile/h264_mp4.pf";
  // Access and modification times set an hour back make the file count as settled.
  const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), hourAgo, 0), 0);
  CProfileFromFile profile(wxString::FromUTF8(file.c_str()));
  list_->SetProfile(&profile);
  list_->AddFiles(Paths({"clip.avi", "tone.wav", "clip.avi"}));
  ASSERT_EQ(list_->GetItemCount(), 3);
  CProfile* rows[3];
  for (int i = 0; i < 3; ++i) rows[i] = list_->GetMediaItemData(Row(i))->m_pProfile;
  ASSERT_TRUE(rows[0]->HasOption("b") && rows[0]->HasOption("ab"));
  // The offered value list of "b" is shared between two rows' copies.
  EXPECT_TRUE(rows[0]->GetArgOptionVal("b")->szList.SharesWith(rows[1]->GetArgOptionVal("b")->szList));

  // The option editor edits the selected row's copy through the profile list.
  Select(Row(1));
  ASSERT_EQ(host_->profiles.size(), 1u);
  // Edits go through the host's profile list, which the selection filled with row 1's copy alone.
  ASSERT_TRUE(CProfile::ListSetVal(host_->profiles, "b", "3000"));
  ASSERT_TRUE(CProfile::ListSetVal(host_->profiles, "ab", "256"));
  EXPECT_EQ(rows[1]->GetVal("b"), "3000");
  // The other rows and the source profile keep the file's values, 1500 and 160.
  for (CProfile* other : {rows[0], rows[2], static_cast<CProfile*>(&profile)}) {
    EXPECT_EQ(other->GetVal("b"), "1500");
    EXPECT_EQ(other->GetVal("ab"), "160");
  }
  // The list offered for the edited option is still the same for every row.
  wxStringLst edited, untouched;
  // Both lists have 6 entries and are equal, so the edit changed the value and not the offered
  // list.
  EXPECT_EQ(CProfile::ListGetListVal(host_->profiles, "b", edited), 6);
  EXPECT_EQ(rows[2]->GetListVal("b", untouched), 6);
  EXPECT_EQ(edited, untouched);
  Ctrl()->Unselect();
  list_->SetProfile(mp4_);  // the panel outlives the local profile
}

TEST_F(MediaListWndTest, TrimCommandAndTrimmedMarker) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"tone.wav", "clip.avi"}));
  Select(Row(0));
  MediaItemData* data = list_->GetMediaItemData(Row(0));

  host_->trimOk = false;
  Click(ids::IDC_TRIM);
  // A fresh row offers the dialog start 0 and length 0.
  EXPECT_EQ(host_->trimAsked, std::make_pair(0L, 0L));
  EXPECT_EQ(Marker(Row(0)), -1);

  host_->trimOk = true;
  host_->trimStart = 1;
  host_->trimLength = 2;  // shorter than the 3 s file
  Click(ids::IDC_TRIM);
  // The start is stored as ss in hh:mm:ss and the length as t in seconds; 2 of 3 s marks the row.
  EXPECT_EQ(data->m_pProfile->GetVal("ss"), "00:00:01");
  EXPECT_EQ(data->m_pProfile->GetVal("t"), "2");
  EXPECT_EQ(Marker(Row(0)), 4);

  // The whole length clears the marker although the start is not 0 ...
  host_->trimLength = 3;
  Click(ids::IDC_TRIM);
  // The dialog is offered the 1 and 2 stored by the previous trim.
  EXPECT_EQ(host_->trimAsked, std::make_pair(1L, 2L));
  EXPECT_EQ(Marker(Row(0)), -1);
  // ... and the next option change sets it again.
  wxCommandEvent changed(wxEVT_TRIM_STATE_CHANGED, 0);
  list_->GetEventHandler()->ProcessEvent(changed);
  EXPECT_EQ(Marker(Row(0)), 4);
  data->m_pProfile->SetVal("ss", "00:00:00");
  // With ss back at zero and t = 3 matching the 3 s duration, the marker clears.
  list_->GetEventHandler()->ProcessEvent(changed);
  EXPECT_EQ(Marker(Row(0)), -1);

  // Two selected rows: no trim.
  Ctrl()->SelectItem(Row(1), wxTreeItemId(), false);
  host_->trimAsked = {-1, -1};
  Click(ids::IDC_TRIM);
  EXPECT_EQ(host_->trimAsked, std::make_pair(-1L, -1L));
}

TEST_F(MediaListWndTest, LanguageChangeRelabelsColumnsButtonsAndStates) {
  list_->SetProfile(mp4_);
  list_->AddFiles(Paths({"clip.avi", "garbage.mpg"}));
  const wxString englishName = g_language.GetString(106);
  const wxString englishUnsupported = g_language.GetString(125);
  // Switching language alone relabels nothing; RefreshLanguage pushes the new strings into
  // columns, buttons and state cells.
  ASSERT_TRUE(g_language.SetLanguage("French"));
  list_->RefreshLanguage();
  const wxString frenchName = g_language.GetString(106);
  EXPECT_NE(frenchName, englishName);
  EXPECT_EQ(Ctrl()->GetColumnText(0), frenchName);
  EXPECT_EQ(Cell(Row(1), 4), g_language.GetString(125));
  EXPECT_NE(Cell(Row(1), 4), englishUnsupported);
  EXPECT_EQ(list_->m_pBtnAdd->m_label, g_language.GetDialogString(1002));
  EXPECT_EQ(list_->m_pBtnTrim->m_label, g_language.GetString(700));
  EXPECT_EQ(list_->m_pBtnEncode->m_alignFlags, 0xD00);
  // g_language is global, so English is restored for later tests.
  ASSERT_TRUE(g_language.SetLanguage("English"));
  list_->RefreshLanguage();
  EXPECT_EQ(Ctrl()->GetColumnText(0), englishName);
}

// Background mode 0 draws the grey frame over the whole panel, with or without a
// background image; the image then runs along the top edge.
TEST_F(MediaListWndTest, GreyFrameWithAndWithoutTheBackgroundImage) {
  const wxSize size = list_->GetClientSize();
  auto paint = [&] {
    // A 24-bit bitmap cleared to black makes every pixel the panel paints stand out.
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    list_->DrawBackGround(dc);
    dc.SelectObject(wxNullBitmap);
    return bmp.ConvertToImage();
  };
  auto rgb = [](const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  };
  const wxColour grey(190, 190, 190);
  wxBitmap* image = list_->m_pBitmap;
  ASSERT_TRUE(image && image->IsOk());
  // Detaches the skin image to paint the bare frame, then puts it back.
  list_->m_pBitmap = nullptr;
  const wxImage bare = paint();
  EXPECT_EQ(rgb(bare, 0, size.y / 2), grey);
  EXPECT_EQ(rgb(bare, size.x - 1, size.y / 2), grey);
  EXPECT_EQ(rgb(bare, size.x / 2, size.y - 1), grey);
  EXPECT_EQ(rgb(bare, size.x / 2, size.y / 2), *wxWHITE);
  list_->m_pBitmap = image;
  const wxImage skinned = paint();
  EXPECT_EQ(rgb(skinned, size.x / 2, size.y - 1), grey);
  int differing = 0;  // the strip's picture along the top
  // Compares the middle column over the image's height.
  for (int y = 0; y < image->GetHeight(); ++y)
    differing += rgb(skinned, size.x / 2, y) != rgb(bare, size.x / 2, y);
  EXPECT_GT(differing, 0);
}

TEST_F(MediaListWndTest, ColumnWidthsFollowThePanelWidth) {
  list_->SetSize(700, 400);
  list_->AdjustWidth();
  // 222 + 108 + 88 + 122 + 158 = 698, which fits a 700-wide panel with the control placed at x =
  // 1.
  const int expected[] = {222, 108, 88, 122, 158};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Ctrl()->GetColumnWidth(c), expected[c]) << c;
  EXPECT_EQ(Ctrl()->GetColumnText(0), g_language.GetString(106));
  EXPECT_EQ(Ctrl()->GetColumnText(4), g_language.GetString(110));
  EXPECT_EQ(Ctrl()->GetPosition(), wxPoint(1, 78));
}

}  // namespace
