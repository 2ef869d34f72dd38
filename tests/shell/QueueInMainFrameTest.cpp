// The job queue inside the real main window, over the real encoder: three files,
// the job limit 2, the encode button; rows encode two at a time with rising
// percentages, the gauge shows while they run, the selected row's status line and
// log window follow its encoder, and every row ends finished with a playable file.
// Then the same rows again, stopped from the stop button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <wx/gauge.h>
#include <wx/textctrl.h>

#include "conversion/EncodingState.h"
#include "conversion/HyrRedir.h"
#include "conversion/LogWnd.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "conversion/PropfileSet.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/SkinMgr.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarWnd.h"
#include "support/TestSupport.h"
#include "tests/conversion/ProcessState.h"
#include "ShellTestBundle.h"

namespace {

// Enters a shell bundle in `folder` whose run folder holds the built encoder.
void EnterBundleWithEncoder(const std::string& folder) {
  const std::string resources = mctest::EnterShellBundle(folder);
  ASSERT_FALSE(resources.empty());
  const std::string runDir = folder + "/Morrowclip.app/Contents/MacOS";
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(runDir) + " && cp " MC_BUNDLE_DIR
                        "/Contents/MacOS/vexo " + mctest::ShellQuote(runDir)),
            0);
}

TEST(QueueInMainFrame, ThreeFilesUnderLimitTwoEncodeToPlayableFiles) {
  mctest::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(EnterBundleWithEncoder(dir.path()));
  const wxString out = wxString::FromUTF8(dir.file("out"));
  g_pref.PutString("OutputDir", out, "Preferences");
  g_pref.PutString("ProgressNum", "2", "Preferences");
  g_pref.PutString("RunArch", "i386", "ARCH");
  const char* names[] = {"one.avi", "two avi \"x\".avi", "three.avi"};
  for (const char* name : names) ASSERT_TRUE(mctest::MakeClip(dir.file(name), 12, "-c:v mpeg4 -c:a mp2"));

  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  CMediaListWnd* list = frame->m_pMediaListWnd;
  CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& paths) {
    for (const char* name : names) paths.Add(wxString::FromUTF8(dir.file(name).c_str()));
    return wxID_OK;
  });
  wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
  list->GetEventHandler()->ProcessEvent(add);
  CMediaListWnd::SetAddDialogHook(nullptr);
  ASSERT_EQ(list->GetItemCount(), 3);

  EXPECT_EQ(list->Queue().m_nMaxProcess, 2);
  const std::vector<wxTreeItemId> rows = list->GetRows();
  auto record = [&](size_t i) { return list->GetMediaItemData(rows[i]); };
  auto state = [&](size_t i) { return record(i)->m_nState; };
  // The runner's outputs: both set (true) or both unset (false); anything else fails.
  auto routed = [&](size_t i) {
    HyrRedir* redir = record(i)->m_pRedir;
    const bool log = redir && redir->m_pLogWnd.load() != nullptr;
    const bool status = redir && redir->m_pStatusWnd.load() != nullptr;
    EXPECT_EQ(log, status) << i;
    return log && status;
  };
  // Selected before its job starts, the way a click selects it: the control's event
  // runs the selection road (the side bar shows the row's output name).
  list->GetListCtrl()->SelectItem(rows[0]);
  EXPECT_EQ(frame->m_pPropfileSet->m_pNameText->GetValue(), "one");

  wxCommandEvent encode(wxEVT_BUTTON, ids::IDC_ENCODE);
  list->GetEventHandler()->ProcessEvent(encode);
  int maxEncoding = 0, maxPercent = 0;
  bool gaugeSeen = false, routedAtStart = false, switched = false, shot = false;
  wxString status;
  const bool done = mctest::RunLoopUntil(
      [&] {
        int encoding = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
          encoding += state(i) == ES_ENCODING;
          maxPercent = std::max(maxPercent, record(i)->m_nProgress);
        }
        maxEncoding = std::max(maxEncoding, encoding);
        gaugeSeen = gaugeSeen || frame->m_pGauge->IsShown();
        if (!switched && state(0) == ES_ENCODING) {
          routedAtStart = routedAtStart || routed(0);  // the new runner got the outputs
          if (!frame->m_pStatusBarWnd->GetText().empty()) status = frame->m_pStatusBarWnd->GetText();
        }
        // Another running row selected: the outputs change hands.
        if (!switched && state(1) == ES_ENCODING && (!status.empty() || state(0) != ES_ENCODING)) {
          list->GetListCtrl()->SelectItem(rows[1]);
          EXPECT_TRUE(routed(1));
          EXPECT_FALSE(routed(0));
          EXPECT_FALSE(routed(2));
          switched = true;
        }
        if (const char* path = std::getenv("MC_SCREENSHOT"))
          if (!shot && encoding > 0 && !status.empty()) {
            mctest::Run(std::string("import -window root ") + mctest::ShellQuote(path));
            shot = true;
          }
        for (size_t i = 0; i < rows.size(); ++i)
          if (state(i) != ES_FINISHED && state(i) != ES_FAILED) return false;
        return !list->IsEncoding(true) && !frame->m_pGauge->IsShown();
      },
      90000);
  ASSERT_TRUE(done);
  // Seen between ticks, so a busy machine may show fewer; never more than the limit.
  EXPECT_GE(maxEncoding, 1);
  EXPECT_LE(maxEncoding, 2);
  EXPECT_GT(maxPercent, 0);
  EXPECT_TRUE(gaugeSeen);
  EXPECT_TRUE(routedAtStart);
  EXPECT_NE(status.Find("time="), wxNOT_FOUND) << status;  // the encoder's own status line
  EXPECT_TRUE(switched);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(record(i)->m_nState, ES_FINISHED) << record(i)->m_strTarget;
    EXPECT_EQ(list->GetListCtrl()->GetItemText(rows[i], 4), g_language.GetString(122));
    const std::string probe = mctest::Capture(
        "ffprobe -v error -show_entries format=duration -of csv=p=0 " +
        mctest::ShellQuote(record(i)->m_strTarget.utf8_string()));
    EXPECT_NEAR(std::atof(probe.c_str()), 12, 0.3) << record(i)->m_strTarget;
  }
  EXPECT_EQ(frame->m_pStatusBarWnd->GetText(), "");

  // The log button shows the log window with the selected row's encoder messages.
  wxCommandEvent log(wxEVT_BUTTON, ids::IDC_LOG_BUTTON);
  frame->GetEventHandler()->ProcessEvent(log);
  EXPECT_TRUE(frame->m_pLogWnd->IsShown());
  EXPECT_NE(frame->m_pLogWnd->m_pTextCtrl->GetValue().Find("vexo success."), wxNOT_FOUND);

  // Again (the re-encode question answered Yes): the selected row's new run takes
  // the outputs from its finished one and the log window drops the old messages;
  // then the stop button (its question answered Yes) stops it and keeps its file.
  std::vector<wxString> captions;
  SetMessageBoxHook([&](const wxString&, const wxString& caption, long, wxWindow*) {
    captions.push_back(caption);
    return wxYES;
  });
  const HyrRedir* finishedRun = record(1)->m_pRedir;
  list->GetEventHandler()->ProcessEvent(encode);
  ASSERT_TRUE(mctest::RunLoopUntil([&] { return state(1) == ES_ENCODING; }, 30000));
  EXPECT_NE(record(1)->m_pRedir, finishedRun);
  EXPECT_TRUE(routed(1));
  EXPECT_EQ(frame->m_pLogWnd->m_pTextCtrl->GetValue().Find("vexo success."), wxNOT_FOUND);
  const long pid = record(1)->m_pRedir->m_nPid;
  // Stopped once its encoder has opened the target (states change only at ticks).
  mctest::RunLoopUntil([&] { return wxFileExists(record(1)->m_strTarget) || state(1) != ES_ENCODING; },
                       30000);
  ASSERT_EQ(state(1), ES_ENCODING);
  wxCommandEvent stop(wxEVT_BUTTON, ids::IDC_STOP);
  list->GetEventHandler()->ProcessEvent(stop);
  SetMessageBoxHook(nullptr);
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0], g_language.GetString(33034));  // convert again?
  EXPECT_EQ(captions[1], g_language.GetString(178));    // stop?
  EXPECT_EQ(state(1), ES_STOPPED);
  EXPECT_EQ(list->GetListCtrl()->GetItemText(rows[1], 4), g_language.GetString(124));
  // The kill is sent at once; the kernel ends the process a moment later.
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return !queuetest::Alive(pid); }, 5000));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(state(i) == ES_STOPPED || state(i) == ES_IDLE) << i;
    EXPECT_FALSE(record(i)->m_pRedir && record(i)->m_pRedir->IsChildRunning()) << i;
  }
  EXPECT_TRUE(wxFileExists(record(1)->m_strTarget));  // the partial file stays
  EXPECT_FALSE(list->IsEncoding(false));

  frame->Destroy();
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  ASSERT_EQ(chdir("/"), 0);
}

// The encode button starts the first jobs within its own click, without waiting for
// a timer period: both rows run when the click has been handled (the time it took is
// printed; speed itself is the queue benchmark's business).
TEST(QueueInMainFrame, TheClickStartsTheFirstJobsAtOnce) {
  mctest::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(EnterBundleWithEncoder(dir.path()));
  g_pref.PutString("OutputDir", wxString::FromUTF8(dir.file("out")), "Preferences");
  g_pref.PutString("ProgressNum", "2", "Preferences");
  g_pref.PutString("RunArch", "i386", "ARCH");
  const char* names[] = {"a.avi", "b.avi", "c.avi"};
  for (const char* name : names) ASSERT_TRUE(mctest::MakeClip(dir.file(name), 1, "-c:v mpeg4 -c:a mp2"));

  CMainFrame* frame = new CMainFrame("Morrowclip");
  frame->Show();
  CMediaListWnd* list = frame->m_pMediaListWnd;
  wxArrayString paths;
  for (const char* name : names) paths.Add(wxString::FromUTF8(dir.file(name).c_str()));
  list->AddFiles(paths);
  ASSERT_EQ(list->GetItemCount(), 3);
  const std::vector<wxTreeItemId> rows = list->GetRows();
  auto state = [&](size_t i) { return list->GetMediaItemData(rows[i])->m_nState; };

  wxCommandEvent encode(wxEVT_BUTTON, ids::IDC_ENCODE);
  const auto t0 = std::chrono::steady_clock::now();
  list->GetEventHandler()->ProcessEvent(encode);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("click to the first two encoder starts: %.1f ms\n", ms);
  EXPECT_EQ(state(0), ES_ENCODING);
  EXPECT_EQ(state(1), ES_ENCODING);
  EXPECT_EQ(state(2), ES_WAITING);
  EXPECT_GT(list->GetMediaItemData(rows[0])->m_pRedir->m_nPid, 0);
  EXPECT_TRUE(mctest::RunLoopUntil(
      [&] { return state(0) == ES_FINISHED && state(1) == ES_FINISHED && state(2) == ES_FINISHED; },
      60000));

  frame->Destroy();
  mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
