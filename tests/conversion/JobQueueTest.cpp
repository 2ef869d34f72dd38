// The job queue driven tick by tick over real encoder processes (the stand-in
// encoder placed as the bundle's "vexo"): job limit, end states and target files,
// stop, pause and resume, vanished sources, an encoder that cannot start, the
// thumbnail run, and the tear-down that leaves no encoder alive.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <thread>

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/filefn.h>

#include "conversion/EncodingState.h"
#include "conversion/HyrRedir.h"
#include "conversion/JobQueue.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaProbe.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "support/TestSupport.h"
#include "tests/conversion/ProcessState.h"

namespace {

using namespace std::chrono_literals;
using queuetest::Alive;
using queuetest::ProcessState;

// The media list as the queue sees it: rows of records, the texts it shows, the
// questions it asks (answered from a list) and its timer and gauge.
class FakeHost : public JobQueueHost {
 public:
  std::vector<JobQueueRow> GetQueueRows() override {
    std::vector<JobQueueRow> rows;
    for (size_t i = 0; i < m_records.size(); ++i)
      rows.push_back({m_records[i].get(), m_records[i].get(), m_selected[i]});
    return rows;
  }
  void SetRowStateText(void* item, const wxString& text) override { m_texts[item] = text; }
  int AskUser(const wxString& text, const wxString&, long, bool) override {
    m_questions.Add(text);
    if (m_answers.empty()) return wxNO;
    const int answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    return answer;
  }
  void StopPreview() override {}
  void SetButtonStateImage(bool busy) override { m_busyPosts.push_back(busy); }
  void StartQueueTimer(int periodMs) override { m_timerMs = periodMs; }
  void StopQueueTimer() override { m_timerMs = 0; }
  void ShowGauge(int percent) override { m_gauge = percent; }
  void HideGauge() override { m_gauge = -1; }
  void WriteStatusText(const wxString& text) override { m_status = text; }
  void PostJobEnded() override {  // the runner's waiter thread
    std::lock_guard<std::mutex> lock(m_endsMutex);
    ++m_ends;
    m_endsChanged.notify_all();
  }
  // Waits until `n` job ends have been posted in all.
  bool WaitForEnds(int n) {
    std::unique_lock<std::mutex> lock(m_endsMutex);
    return m_endsChanged.wait_for(lock, std::chrono::seconds(20), [&] { return m_ends >= n; });
  }

  std::vector<std::unique_ptr<MediaItemData>> m_records;
  std::vector<bool> m_selected;
  std::map<void*, wxString> m_texts;
  wxArrayString m_questions;
  std::vector<int> m_answers;
  std::vector<bool> m_busyPosts;
  int m_timerMs = 0;
  int m_gauge = -1;
  wxString m_status;
  std::mutex m_endsMutex;
  std::condition_variable m_endsChanged;
  int m_ends = 0;
};

class JobQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldCwd = wxGetCwd();
    m_resources = mctest::MakeBundle(m_dir.path());
    const std::string runDir = m_dir.path() + "/Morrowclip.app/Contents/MacOS";
    ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(runDir) + " && cp " + Encoder() + " " +
                          mctest::ShellQuote(runDir + "/vexo")),
              0);
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(m_dir.path())));
    g_pref.m_strAppName = "Morrowclip";
    m_out = wxString::FromUTF8(m_dir.file("out"));
    g_pref.PutString("OutputDir", m_out, "Preferences");
    g_pref.PutString("RunArch", "i386", "ARCH");
    g_language.Init(wxString::FromUTF8(m_resources), "English");
    m_queue = std::make_unique<CJobQueue>(&m_host, 2);
    m_queue->m_nThumbPollMs = 20;
  }
  // The program placed as the bundle's encoder.
  virtual std::string Encoder() { return FAKE_VEXO; }
  void TearDown() override {
    m_queue->Shutdown();
    m_host.m_records.clear();
    wxSetWorkingDirectory(m_oldCwd);
  }

  // A row whose source is a script for the stand-in encoder.
  MediaItemData* AddRow(const std::string& name, const std::string& steps, int seconds = 10,
                        const char* profile = "mpeg4_mp4.pf") {
    const std::string src = m_dir.file(name);
    mctest::WriteFile(src, "#fake\n" + steps);
    auto record = std::make_unique<MediaItemData>();
    record->m_strSource = wxString::FromUTF8(src);
    record->m_fileInfo.nSecond = seconds;
    record->m_nDuration = seconds;
    record->m_pProfile =
        new CProfileFromFile(wxString::FromUTF8(m_resources) + "/profile/" + profile);
    record->m_pProfile->m_strName = wxString::FromUTF8(name).BeforeLast('.');
    MediaItemData* raw = record.get();
    m_host.m_records.push_back(std::move(record));
    m_host.m_selected.push_back(false);
    return raw;
  }
  int CountState(int state) {
    int n = 0;
    for (auto& r : m_host.m_records) n += r->m_nState == state;
    return n;
  }
  int ActiveJobs() { return CountState(ES_ENCODING) + CountState(ES_PAUSED) + CountState(ES_RESUMING); }
  // Ticks like the timer until `done` or the timeout; checks the job limit at every tick.
  bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s,
                 int limit = 2) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (m_host.m_timerMs > 0) m_queue->OnTimer();
      EXPECT_LE(ActiveJobs(), limit);
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  wxString Text(MediaItemData* r) { return m_host.m_texts[r]; }

  mctest::TempDir m_dir;
  std::string m_resources;
  wxString m_oldCwd, m_out;
  FakeHost m_host;
  std::unique_ptr<CJobQueue> m_queue;
};

TEST_F(JobQueueTest, FiveRowsUnderLimitTwoAllFinishAndTheQueueGoesIdleOnce) {
  for (int i = 0; i < 5; ++i) AddRow("clip" + std::to_string(i) + ".txt", "run=5,30\n");
  m_queue->OnBnClickedEncode();
  EXPECT_EQ(m_host.m_timerMs, CJobQueue::kBusyPeriodMs);
  ASSERT_EQ(m_host.m_busyPosts, std::vector<bool>{true});
  EXPECT_EQ(CountState(ES_WAITING), 5);
  m_queue->OnTimer();
  EXPECT_EQ(CountState(ES_ENCODING), 2);
  EXPECT_EQ(CountState(ES_WAITING), 3);
  int maxGauge = 0;
  ASSERT_TRUE(TickUntil([&] {
    maxGauge = std::max(maxGauge, m_host.m_gauge);
    return m_host.m_timerMs == 0;
  }));
  EXPECT_EQ(CountState(ES_FINISHED), 5);
  EXPECT_EQ(m_queue->m_nRunning, 0);
  EXPECT_FALSE(m_queue->IsEncoding(true));
  EXPECT_EQ(m_host.m_busyPosts, (std::vector<bool>{true, false}));
  EXPECT_GT(maxGauge, 0);
  EXPECT_EQ(m_host.m_gauge, -1);
  for (auto& r : m_host.m_records) {
    EXPECT_TRUE(wxFileExists(r->m_strTarget)) << r->m_strTarget;
    EXPECT_EQ(Text(r.get()), g_language.GetString(122));
  }
  EXPECT_TRUE(m_host.m_records[0]->m_strTarget.EndsWith("/out/clip0.mp4"));
}

TEST_F(JobQueueTest, AnEndedJobIsReplacedAtOnceNotAtTheNextTick) {
  m_queue->SetMaxProgressNum(1);
  m_queue->m_nMaxProcess = 1;
  MediaItemData* a = AddRow("a.txt", "sleep=100\n");
  MediaItemData* b = AddRow("b.txt", "sleep=100\n");
  MediaItemData* c = AddRow("c.txt", "run=5,30\n");
  m_queue->OnBnClickedEncode();
  m_queue->OnTimer();
  ASSERT_EQ(a->m_nState, ES_ENCODING);
  // Only the runner's end notice drives the queue from here: no timer ticks.
  ASSERT_TRUE(m_host.WaitForEnds(1));
  m_queue->OnJobEnded();
  EXPECT_EQ(a->m_nState, ES_FINISHED);
  EXPECT_EQ(b->m_nState, ES_ENCODING);
  ASSERT_TRUE(m_host.WaitForEnds(2));
  m_queue->OnJobEnded();
  EXPECT_EQ(b->m_nState, ES_FINISHED);
  ASSERT_EQ(c->m_nState, ES_ENCODING);
  // A kill is the queue's own doing: it posts no end, and once the queue is idle a
  // late end notice changes nothing.
  m_host.m_selected[2] = true;
  m_queue->OnFileStopSelected();
  EXPECT_EQ(c->m_nState, ES_STOPPED);
  m_queue->OnTimer();
  EXPECT_EQ(m_host.m_timerMs, 0);
  m_host.m_status = "kept";
  m_queue->OnJobEnded();
  EXPECT_EQ(m_host.m_status, "kept");
  std::this_thread::sleep_for(200ms);
  std::lock_guard<std::mutex> lock(m_host.m_endsMutex);
  EXPECT_EQ(m_host.m_ends, 2);
}

TEST_F(JobQueueTest, ExitCodeDecidesTheStateAndTheFailedTargetGoes) {
  MediaItemData* good = AddRow("good.txt", "out=fine\n");
  MediaItemData* bad = AddRow("bad.txt", "err=|Error>>> broken input\nexit=1\n");
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return m_host.m_timerMs == 0; }));
  EXPECT_EQ(good->m_nState, ES_FINISHED);
  EXPECT_TRUE(wxFileExists(good->m_strTarget));
  EXPECT_EQ(bad->m_nState, ES_FAILED);
  EXPECT_FALSE(wxFileExists(bad->m_strTarget));
  EXPECT_EQ(Text(bad), g_language.GetString(123));
  // Its messages stay in its runner for the log window.
  EXPECT_EQ(bad->m_pRedir->GetStdErrLines()[0], "|Error>>> broken input");
}

TEST_F(JobQueueTest, StopAllAsksThenKillsAndKeepsThePartialFile) {
  MediaItemData* a = AddRow("a.txt", "run=1,10\nhang\n");
  MediaItemData* w = AddRow("w.txt", "hang\n");
  m_queue->m_nMaxProcess = m_queue->m_nPendingMax = 1;
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return a->m_nState == ES_ENCODING && a->m_pRedir->m_dTime > 0; }));
  const long pid = a->m_pRedir->m_nPid;
  // Declined: nothing changes.
  EXPECT_FALSE(m_queue->StopEncoding());
  EXPECT_EQ(a->m_nState, ES_ENCODING);
  EXPECT_EQ(w->m_nState, ES_WAITING);
  m_host.m_answers = {wxYES};
  EXPECT_TRUE(m_queue->StopEncoding());
  EXPECT_EQ(m_host.m_questions.GetCount(), 2u);
  EXPECT_EQ(a->m_nState, ES_STOPPED);
  EXPECT_EQ(w->m_nState, ES_IDLE);
  EXPECT_EQ(Text(a), g_language.GetString(124));
  EXPECT_FALSE(a->m_pRedir->IsChildRunning());
  EXPECT_TRUE(TickUntil([&] { return !Alive(pid); }, 5s));
  EXPECT_TRUE(wxFileExists(a->m_strTarget));
  EXPECT_EQ(m_queue->m_nRunning, 0);
  EXPECT_EQ(m_host.m_busyPosts.back(), false);
}

TEST_F(JobQueueTest, VanishedSourceStopsItsJob) {
  MediaItemData* a = AddRow("a.txt", "hang\n");
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return a->m_nState == ES_ENCODING; }));
  const long pid = a->m_pRedir->m_nPid;
  wxRemoveFile(a->m_strSource);
  ASSERT_TRUE(TickUntil([&] { return m_host.m_timerMs == 0; }));
  EXPECT_EQ(a->m_nState, ES_STOPPED);
  EXPECT_TRUE(TickUntil([&] { return !Alive(pid); }, 5s));
}

TEST_F(JobQueueTest, PauseHaltsTheEncoderAndEncodeResumesIt) {
  MediaItemData* a = AddRow("a.txt", "run=60,20\n", 60);
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return a->m_pRedir && a->m_pRedir->m_dTime >= 3; }));
  m_queue->OnBnClickedEncode();  // busy: pause all
  EXPECT_EQ(a->m_nState, ES_PAUSED);
  EXPECT_EQ(Text(a), g_language.GetString(105));
  EXPECT_TRUE(TickUntil([&] { return ProcessState(a->m_pRedir->m_nPid) == 'T'; }, 5s));
  std::this_thread::sleep_for(150ms);  // what was already in the pipe is read
  const double at = a->m_pRedir->m_dTime;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(a->m_pRedir->m_dTime, at);
  m_queue->OnBnClickedEncode();  // only a paused row: resume, no question
  EXPECT_TRUE(m_host.m_questions.IsEmpty());
  EXPECT_EQ(a->m_nState, ES_RESUMING);
  m_queue->OnTimer();
  EXPECT_EQ(a->m_nState, ES_ENCODING);
  ASSERT_TRUE(TickUntil([&] { return m_host.m_timerMs == 0; }));
  EXPECT_EQ(a->m_nState, ES_FINISHED);
}

// A paused job whose encoder ended meanwhile (killed from outside) cannot resume:
// the resume request ends the job instead of retrying for ever.
TEST_F(JobQueueTest, ResumingRowWhoseEncoderEndedIsEnded) {
  MediaItemData* a = AddRow("a.txt", "run=60,20\n", 60);
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return a->m_pRedir && a->m_pRedir->m_dTime >= 1; }));
  m_queue->OnBnClickedEncode();  // busy: pause all
  ASSERT_EQ(a->m_nState, ES_PAUSED);
  ::kill(a->m_pRedir->m_nPid, SIGKILL);
  ASSERT_TRUE(m_host.WaitForEnds(1));
  ASSERT_FALSE(a->m_pRedir->IsChildRunning());
  m_queue->OnBnClickedEncode();  // only a paused row: resume
  ASSERT_EQ(a->m_nState, ES_RESUMING);
  m_queue->OnTimer();
  EXPECT_EQ(a->m_nState, ES_FAILED);  // ended by a signal: exit code -1
  EXPECT_EQ(m_queue->m_nRunning, 0);
  m_queue->OnTimer();
  EXPECT_EQ(m_host.m_timerMs, 0);
  EXPECT_EQ(m_host.m_busyPosts.back(), false);
}

TEST_F(JobQueueTest, EncoderThatCannotStartFailsAtTheNextTick) {
  wxRemoveFile(wxString::FromUTF8(m_dir.path()) + "/Morrowclip.app/Contents/MacOS/vexo");
  MediaItemData* a = AddRow("a.txt", "out=x\n");
  m_queue->OnBnClickedEncode();
  m_queue->OnTimer();  // starts it; no process
  m_queue->OnTimer();  // ends it
  EXPECT_EQ(a->m_nState, ES_FAILED);
  EXPECT_EQ(m_queue->m_nRunning, 0);
  EXPECT_TRUE(a->m_pRedir->GetStdErrLines()[0].StartsWith(g_sError));
  m_queue->OnTimer();
  EXPECT_EQ(m_host.m_timerMs, 0);
}

TEST_F(JobQueueTest, PspProfileWritesTheThumbnailFirst) {
  MediaItemData* a = AddRow("clip.txt", "out=x\n", 10, "psp_video.pf");
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return m_host.m_timerMs == 0; }));
  EXPECT_EQ(a->m_nState, ES_FINISHED);
  const std::string thumb = mctest::ReadFile(m_out.ToStdString() + "/clip.THM");
  EXPECT_NE(thumb.find("singlejpeg\n-vframes\n1\n-s\n160x120\n-an\n"), std::string::npos) << thumb;
  EXPECT_NE(thumb.find("-ss\n3.00\n"), std::string::npos);
  EXPECT_NE(mctest::ReadFile(a->m_strTarget.ToStdString()).find("-f\npsp\n"), std::string::npos);
}

TEST_F(JobQueueTest, TwoRowsWithOneNameGetTwoTargets) {
  MediaItemData* a = AddRow("same.txt", "sleep=300\n");
  mctest::Run("mkdir -p " + mctest::ShellQuote(m_dir.file("sub")));
  MediaItemData* b = AddRow("sub/same.txt", "sleep=300\n");
  b->m_pProfile->m_strName = "same";
  m_queue->m_bOverwrite = true;
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return m_host.m_timerMs == 0; }));
  EXPECT_NE(a->m_strTarget, b->m_strTarget);
  EXPECT_TRUE(b->m_strTarget.EndsWith("/same-1.mp4")) << b->m_strTarget;
}

TEST_F(JobQueueTest, ShutdownLeavesNoEncoderAlive) {
  MediaItemData* a = AddRow("a.txt", "hang\n");
  MediaItemData* b = AddRow("b.txt", "hang\n");
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return ActiveJobs() == 2; }));
  m_host.m_selected = {false, true};
  m_queue->OnFilePauseSelected();
  EXPECT_EQ(b->m_nState, ES_PAUSED);
  const long pa = a->m_pRedir->m_nPid, pb = b->m_pRedir->m_nPid;
  m_queue->Shutdown();
  m_host.m_records.clear();
  EXPECT_TRUE(TickUntil([&] { return !Alive(pa) && !Alive(pb); }, 5s));
}

// A long list: 500 rows of which 2 run at the limit 2. The first tick starts the
// first two rows; the others wait. When one job finishes, exactly the next waiting
// row starts, skipping a waiting row whose source has vanished, which stays waiting.
TEST_F(JobQueueTest, FiveHundredRowsTheEndOfOneJobStartsExactlyTheNextWaitingOne) {
  MediaItemData* first = AddRow("row0.txt", "echo\n");  // ends once told on its input
  for (int i = 1; i < 500; ++i) AddRow("row" + std::to_string(i) + ".txt", "hang\n");
  auto rec = [&](int i) { return m_host.m_records[i].get(); };
  m_queue->OnBnClickedEncode();
  m_queue->StartQueuedJobs();  // the first tick, at the click
  EXPECT_EQ(rec(0)->m_nState, ES_ENCODING);
  EXPECT_EQ(rec(1)->m_nState, ES_ENCODING);
  EXPECT_EQ(CountState(ES_ENCODING), 2);
  EXPECT_EQ(CountState(ES_WAITING), 498);
  EXPECT_EQ(Text(rec(499)), g_language.GetString(104));
  m_queue->OnTimer();  // no slot free: nothing changes
  EXPECT_EQ(CountState(ES_ENCODING), 2);

  wxRemoveFile(rec(2)->m_strSource);
  ASSERT_TRUE(first->m_pRedir->WriteChildStdIn("done\n"));
  ASSERT_TRUE(m_host.WaitForEnds(1));
  m_queue->OnJobEnded();
  EXPECT_EQ(rec(0)->m_nState, ES_FINISHED);
  EXPECT_EQ(rec(1)->m_nState, ES_ENCODING);
  EXPECT_EQ(rec(2)->m_nState, ES_WAITING);  // its source is gone: it waits
  EXPECT_EQ(Text(rec(2)), g_language.GetString(104));
  EXPECT_EQ(rec(3)->m_nState, ES_ENCODING);
  EXPECT_EQ(CountState(ES_ENCODING), 2);
  EXPECT_EQ(CountState(ES_WAITING), 497);
  EXPECT_EQ(m_queue->m_nRunning, 2);
  m_queue->OnTimer();
  EXPECT_EQ(rec(4)->m_nState, ES_WAITING);
  EXPECT_EQ(CountState(ES_ENCODING), 2);
  EXPECT_EQ(m_host.m_timerMs, CJobQueue::kBusyPeriodMs);
}

// Column 4 and the gauge from given positions, without processes.
TEST_F(JobQueueTest, PercentagesAndGauge) {
  MediaItemData* a = AddRow("a.txt", "", 100);
  MediaItemData* b = AddRow("b.txt", "", 100);
  a->SetRedir(new HyrRedir);
  b->SetRedir(new HyrRedir);
  a->m_pProfile->SetVal("t", "00:01:00");
  a->m_nState = ES_ENCODING;
  a->m_pRedir->m_dTime = 30;
  b->m_nState = ES_FINISHED;
  b->m_pRedir->m_dTime = 100;
  m_queue->RefreshItemStatus({a, a, false});
  EXPECT_EQ(Text(a), "50%");
  EXPECT_DOUBLE_EQ(m_queue->GetSessionEncodingTime() * 100 / m_queue->GetSessionLeftTime(), 65);
  a->m_pRedir->m_dTime = 0;
  m_host.m_timerMs = 250;
  m_queue->OnTimer();  // a's runner never ran: it ends; nothing else is busy
  EXPECT_EQ(m_host.m_timerMs, 0);
  a->m_nState = ES_RESUMING;
  a->m_pRedir->m_dTime = 250;  // beyond the file: shown as 0
  m_queue->RefreshItemStatus({a, a, false});
  EXPECT_EQ(Text(a), "0%");
}

TEST_F(JobQueueTest, LimitChangesAndTheReencodeQuestion) {
  m_queue->SetMaxProgressNum(3);
  EXPECT_EQ(m_queue->m_nMaxProcess, 3);
  m_queue->m_nRunning = 1;
  m_queue->SetMaxProgressNum(1);
  EXPECT_EQ(m_queue->m_nMaxProcess, 3);  // applies when no job runs
  m_queue->TerminateProcessHandler(nullptr);
  EXPECT_EQ(m_queue->m_nMaxProcess, 3);
  m_queue->m_nRunning = 0;
  m_queue->TerminateProcessHandler(nullptr);
  EXPECT_EQ(m_queue->m_nMaxProcess, 1);

  MediaItemData* a = AddRow("a.txt", "");
  a->m_nState = ES_FINISHED;
  m_queue->OnBnClickedEncode();  // answered No: nothing queued
  EXPECT_EQ(m_host.m_questions.GetCount(), 1u);
  EXPECT_EQ(a->m_nState, ES_FINISHED);
  m_queue->OnTimer();
  EXPECT_EQ(m_host.m_timerMs, 0);
  EXPECT_EQ(m_host.m_busyPosts.back(), false);

  m_queue->SetMaxProgressNum(0);
  m_queue->m_nMaxProcess = 0;
  m_host.m_answers = {wxYES};
  m_queue->OnBnClickedEncode();
  EXPECT_EQ(a->m_nState, ES_WAITING);
  m_queue->OnTimer();
  EXPECT_EQ(a->m_nState, ES_WAITING);  // a limit of 0 starts nothing
  EXPECT_EQ(m_host.m_timerMs, CJobQueue::kBusyPeriodMs);
}

// The same queue over the real encoder and generated clips.
class JobQueueVexoTest : public JobQueueTest {
 protected:
  std::string Encoder() override { return MC_BUNDLE_DIR "/Contents/MacOS/vexo"; }
  MediaItemData* AddClip(const std::string& name, const char* profile, double seconds = 1.5) {
    MediaItemData* record = AddRow(name, "", 0, profile);
    EXPECT_TRUE(mctest::MakeClip(m_dir.file(name), seconds, "-c:v mpeg4 -c:a mp2 -s 160x120"));
    EXPECT_TRUE(GetAVFileInfo(record->m_strSource, record->m_fileInfo));
    const _HyrFileInfo& info = record->m_fileInfo;
    record->m_nDuration = info.nHour * 3600 + info.nMinute * 60 + info.nSecond;
    return record;
  }
};

TEST_F(JobQueueVexoTest, ClipsWithAnyNamesConvertToPlayableTargets) {
  const std::string odd = "a \"b\" c\\d $HOME 'e' \xc3\xa9t\xc3\xa9.avi";
  std::vector<MediaItemData*> rows = {AddClip("plain.avi", "mpeg4_mp4.pf"),
                                      AddClip(odd, "mpeg4_mp4.pf"),
                                      AddClip("portable.avi", "psp_video.pf", 4)};
  m_queue->m_nThumbPollMs = 500;  // the real encoder needs its time for the thumbnail
  m_queue->OnBnClickedEncode();
  ASSERT_TRUE(TickUntil([&] { return m_host.m_timerMs == 0; }, 60s));
  const double lengths[] = {1.5, 1.5, 4};
  for (size_t i = 0; i < rows.size(); ++i) {
    MediaItemData* r = rows[i];
    EXPECT_EQ(r->m_nState, ES_FINISHED) << r->m_strTarget;
    const std::string probe = mctest::Capture(
        "ffprobe -v error -show_entries format=duration -of csv=p=0 " +
        mctest::ShellQuote(r->m_strTarget.utf8_string()));
    EXPECT_NEAR(std::atof(probe.c_str()), lengths[i], 0.3) << r->m_strTarget << ": " << probe;
  }
  EXPECT_EQ(rows[1]->m_strTarget, m_out + "/" + wxString::FromUTF8(odd).BeforeLast('.') + ".mp4");
  const std::string thumb = mctest::Capture(
      "ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 " +
      mctest::ShellQuote(m_out.utf8_string() + "/portable.THM"));
  EXPECT_EQ(thumb, "mjpeg,160,120\n");
}

}  // namespace
