// Job queue against running the encoder directly: N generated 5 s clips converted
// through the queue (its timer tick every 250 ms, and a tick at each job's end) with the
// job limit 2 and then 4, and the same encoder commands run directly 2 or 4 at a
// time. Prints the wall times, their ratio, and the queue process's own CPU time
// against the encoders' CPU time.
//   queue [count] [seconds] [rounds] [size]   run from the build folder (uses
//   Morrowclip.app's vexo); medians over the rounds, queue and direct alternating.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>

#include "conversion/EncodingState.h"
#include "conversion/HyrRedir.h"
#include "conversion/JobQueue.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaProbe.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/AppPref.h"

namespace {

using Clock = std::chrono::steady_clock;

class Host : public JobQueueHost {
 public:
  std::vector<JobQueueRow> GetQueueRows() override {
    std::vector<JobQueueRow> rows;
    for (auto& r : records) rows.push_back({r.get(), r.get(), false});
    return rows;
  }
  void SetRowStateText(void*, const wxString&) override {}
  int AskUser(const wxString&, const wxString&, long, bool) override { return wxYES; }
  void StopPreview() override {}
  void SetButtonStateImage(bool) override {}
  void StartQueueTimer(int ms) override { periodMs = ms; }
  void StopQueueTimer() override { periodMs = 0; }
  void ShowGauge(int) override {}
  void HideGauge() override {}
  void WriteStatusText(const wxString&) override {}
  // Like the window: a job's end wakes the loop, which calls the queue at once.
  void PostJobEnded() override {
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    wake.notify_all();
  }
  // Sleeps one timer period or until a job's end; true for an end.
  bool WaitForTickOrEnd() {
    std::unique_lock<std::mutex> lock(mutex);
    const bool byEnd =
        wake.wait_for(lock, std::chrono::milliseconds(periodMs), [this] { return ended; });
    ended = false;
    return byEnd;
  }
  std::vector<std::unique_ptr<MediaItemData>> records;
  int periodMs = 0;
  std::mutex mutex;
  std::condition_variable wake;
  bool ended = false;
};

double CpuSeconds(int who) {
  rusage u;
  getrusage(who, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Keeps the command lines the runners launch (logged at the debug level).
class LaunchLog : public wxLog {
 public:
  std::vector<wxString> commands;

 protected:
  void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override {
    if (msg.StartsWith("Launching: ")) commands.push_back(msg.Mid(11));
  }
};

struct QueueRun {
  double wall = 0, selfCpu = 0, childCpu = 0;
  int finished = 0;
  std::vector<wxString> directArgs;  // the same command lines, to a second target
};

// The clips through the queue with the job limit `limit`.
QueueRun RunQueue(const std::vector<std::string>& clips, const wxString& profile, int limit) {
  Host host;
  CJobQueue queue(&host, limit);
  for (const std::string& clip : clips) {
    auto r = std::make_unique<MediaItemData>();
    r->m_strSource = clip;
    GetAVFileInfo(r->m_strSource, r->m_fileInfo);
    r->m_nDuration = r->m_fileInfo.nSecond + 60 * r->m_fileInfo.nMinute;
    r->m_pProfile = new CProfileFromFile(profile);
    r->m_pProfile->m_strName = wxString(clip).AfterLast('/').BeforeLast('.');
    host.records.push_back(std::move(r));
  }
  queue.m_bOverwrite = true;
  QueueRun run;
  LaunchLog log;
  wxLog* previous = wxLog::SetActiveTarget(&log);
  const wxLogLevel level = wxLog::GetLogLevel();
  wxLog::SetLogLevel(wxLOG_Debug);
  const double selfBefore = CpuSeconds(RUSAGE_SELF), childBefore = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = Clock::now();
  queue.OnBnClickedEncode();
  while (host.periodMs > 0) {
    if (host.WaitForTickOrEnd())
      queue.OnJobEnded();
    else
      queue.OnTimer();
  }
  run.wall = std::chrono::duration<double>(Clock::now() - start).count();
  run.selfCpu = CpuSeconds(RUSAGE_SELF) - selfBefore;
  run.childCpu = CpuSeconds(RUSAGE_CHILDREN) - childBefore;
  wxLog::SetActiveTarget(previous);
  wxLog::SetLogLevel(level);
  for (auto& r : host.records) run.finished += r->m_nState == ES_FINISHED;
  // Exactly the command lines the queue ran, each to a second target.
  const wxString program = g_pref.GetAppRunDir() + "/vexo";
  for (wxString command : log.commands) {
    command = command.Mid(program.length());
    command.RemoveLast();  // the closing quote of the target
    run.directArgs.push_back(command + ".direct.mp4\"");
  }
  queue.Shutdown();
  return run;
}

// The same commands run directly, `limit` at a time; the wall time.
double RunDirect(const std::vector<wxString>& args, int limit) {
  const wxString program = g_pref.GetAppRunDir() + "/vexo";
  const auto start = Clock::now();
  size_t next = 0;
  std::vector<std::unique_ptr<HyrRedir>> running;
  while (next < args.size() || !running.empty()) {
    for (size_t i = 0; i < running.size();)
      if (!running[i]->IsChildRunning()) running.erase(running.begin() + i);
      else ++i;
    while (running.size() < static_cast<size_t>(limit) && next < args.size()) {
      running.push_back(std::make_unique<HyrRedir>());
      running.back()->StartChildProcess(program, args[next++], "i386");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  const std::string size = argc > 4 ? argv[4] : "320x240";
  wxLog::SetLogLevel(wxLOG_Info);  // the direct runs' command lines stay quiet
  g_pref.m_strAppName = "Morrowclip";
  const std::string work = "/tmp/mc-queue-bench";
  std::system(("rm -rf " + work + " && mkdir -p " + work + "/out").c_str());
  g_pref.PutString("OutputDir", work + "/out", "Preferences");
  g_pref.PutString("RunArch", "i386", "ARCH");
  std::vector<std::string> clips;
  for (int i = 0; i < count; ++i) {
    const std::string clip = work + "/clip" + std::to_string(i) + ".avi";
    const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=d=" + std::to_string(seconds) +
                            ":s=" + size + ":r=25 -f lavfi -i sine=d=" + std::to_string(seconds) +
                            " -c:v mpeg4 -c:a mp2 " + clip;
    if (std::system(cmd.c_str()) != 0) return 1;
    clips.push_back(clip);
  }
  const wxString profile = g_pref.GetAppBuddleDir() + "/profile/mpeg4_mp4.pf";
  for (int limit : {2, 4}) {
    // Queue and direct runs alternate, so a change of the machine's load meets both.
    std::vector<double> queueWall, directWall, cpuShare;
    int finished = count;
    for (int round = 0; round < rounds; ++round) {
      const QueueRun run = RunQueue(clips, profile, limit);
      finished = std::min(finished, run.finished);
      queueWall.push_back(run.wall);
      cpuShare.push_back(100 * run.selfCpu / run.childCpu);
      directWall.push_back(RunDirect(run.directArgs, limit));
    }
    const double q = Median(queueWall), d = Median(directWall);
    std::printf("limit %d: %d/%d finished in every round; median of %d rounds: queue %.2f s, "
                "direct %.2f s, ratio %.3f; queue process CPU %.2f%% of the encoders'\n",
                limit, finished, count, rounds, q, d, q / d, Median(cpuShare));
  }
  return 0;
}
