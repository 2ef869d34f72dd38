// Job queue against running the encoder directly: N generated clips converted through
// the queue (its timer tick every 250 ms, a tick at each job's end, and whatever the
// encode command itself starts) at each job limit, and the same encoder commands run
// directly that many at a time. Every round is printed; the rounds alternate which side
// runs first, so a change of the machine's load meets both. Per round and as medians
// over the rounds (with min and max): the wall times and their ratio, the queue
// process's own CPU time per job (all its threads, and the GUI thread's alone, which
// runs the queue) and against the encoders' CPU time, the GUI thread's stat() calls
// per job, and the time from the encode click to the first encoder start.
// First, the GUI thread's CPU time of one tick over the rows, all waiting, with no free
// job slot: the part of every tick that the inactive rows cost.
//   queue [count] [seconds] [rounds] [size] [limits]   run from the build folder (uses
//   Morrowclip.app's vexo); limits as a list, e.g. "2,4" (the default) or "4".
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>

#include "conversion/EncoderCommand.h"
#include "conversion/EncodingState.h"
#include "conversion/HyrRedir.h"
#include "conversion/JobQueue.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaProbe.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/AppPref.h"

// The GUI thread's file-status calls (StatCount.c).
extern "C" {
void mc_stat_count_start(void);
long mc_stat_count_stop(void);
}

namespace {

using Clock = std::chrono::steady_clock;

class Host : public JobQueueHost {
 public:
  std::vector<JobQueueRow> GetQueueRows() override {
    std::vector<JobQueueRow> rows;
    rows.reserve(records.size());
    for (auto& r : records) rows.push_back({r.get(), r.get(), false});
    return rows;
  }
  // Column 4 is written right after a row's turn in a tick: the first one written for
  // an encoding row marks the first encoder start.
  void SetRowStateText(void* item, const wxString&) override {
    if (!firstStartSeen && static_cast<MediaItemData*>(item)->m_nState == ES_ENCODING) {
      firstStartSeen = true;
      firstStart = Clock::now();
    }
  }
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
  bool firstStartSeen = false;
  Clock::time_point firstStart;
};

// The first tick at the click, as the media list window runs it after the encode
// command; a queue without that step starts its first jobs at the first timer tick.
template <typename Q>
auto FirstTick(Q& queue, int) -> decltype(queue.StartQueuedJobs(), void()) {
  queue.StartQueuedJobs();
}
template <typename Q>
void FirstTick(Q&, long) {}

// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double CpuSeconds(int who) {
  rusage u;
  getrusage(who, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Spread {
  double median, min, max;
};
Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}
std::string Show(const Spread& s, const char* format) {
  char buf[128];
  const std::string f = std::string(format) + " (" + format + " to " + format + ")";
  std::snprintf(buf, sizeof buf, f.c_str(), s.median, s.min, s.max);
  return buf;
}

struct QueueRun {
  double wall = 0, selfCpu = 0, guiCpu = 0, childCpu = 0, firstStartMs = 0;
  long stats = 0;
  int finished = 0;
};

std::vector<std::unique_ptr<MediaItemData>> MakeRecords(const std::vector<std::string>& clips,
                                                        const wxString& profile) {
  std::vector<std::unique_ptr<MediaItemData>> records;
  for (const std::string& clip : clips) {
    auto r = std::make_unique<MediaItemData>();
    r->m_strSource = clip;
    GetAVFileInfo(r->m_strSource, r->m_fileInfo);
    r->m_nDuration = r->m_fileInfo.nSecond + 60 * r->m_fileInfo.nMinute;
    r->m_pProfile = new CProfileFromFile(profile);
    r->m_pProfile->m_strName = wxString(clip).AfterLast('/').BeforeLast('.');
    records.push_back(std::move(r));
  }
  return records;
}

// The clips through the queue with the job limit `limit`.
QueueRun RunQueue(const std::vector<std::string>& clips, const wxString& profile, int limit) {
  Host host;
  CJobQueue queue(&host, limit);
  host.records = MakeRecords(clips, profile);
  queue.m_bOverwrite = true;
  QueueRun run;
  const double selfBefore = CpuSeconds(RUSAGE_SELF), childBefore = CpuSeconds(RUSAGE_CHILDREN);
  const double guiBefore = ThreadCpuSeconds();
  mc_stat_count_start();
  const auto start = Clock::now();
  queue.OnBnClickedEncode();  // the click
  FirstTick(queue, 0);
  while (host.periodMs > 0) {
    if (host.WaitForTickOrEnd())
      queue.OnJobEnded();
    else
      queue.OnTimer();
  }
  run.wall = std::chrono::duration<double>(Clock::now() - start).count();
  run.stats = mc_stat_count_stop();
  run.guiCpu = ThreadCpuSeconds() - guiBefore;
  run.selfCpu = CpuSeconds(RUSAGE_SELF) - selfBefore;
  run.childCpu = CpuSeconds(RUSAGE_CHILDREN) - childBefore;
  run.firstStartMs =
      host.firstStartSeen ? std::chrono::duration<double, std::milli>(host.firstStart - start).count() : -1;
  for (auto& r : host.records) run.finished += r->m_nState == ES_FINISHED;
  queue.Shutdown();
  return run;
}

// The GUI thread's CPU time of one tick over the clips' rows, all waiting, with no job
// slot (the limit 0): what every tick spends on rows that are not active. Microseconds.
double IdleTickMicros(const std::vector<std::string>& clips, const wxString& profile) {
  Host host;
  CJobQueue queue(&host, 0);
  host.records = MakeRecords(clips, profile);
  queue.OnBnClickedEncode();
  const int ticks = 200;
  const double before = ThreadCpuSeconds();
  for (int i = 0; i < ticks; ++i) queue.OnTimer();
  const double micros = 1e6 * (ThreadCpuSeconds() - before) / ticks;
  queue.Shutdown();
  return micros;
}

// The queue's command lines for the clips, each to a second target.
std::vector<wxString> DirectArguments(const std::vector<std::string>& clips, const wxString& profile,
                                      const wxString& folder) {
  std::vector<wxString> args;
  for (auto& r : MakeRecords(clips, profile)) {
    r->m_strTarget = folder + "/" + r->m_pProfile->m_strName + ".direct.mp4";
    args.push_back(BuildEncodeArguments(JobCommandInput(*r)));
  }
  return args;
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
  std::vector<int> limits;
  {
    std::istringstream in(argc > 5 ? argv[5] : "2,4");
    std::string item;
    while (std::getline(in, item, ',')) limits.push_back(std::atoi(item.c_str()));
  }
  wxLog::SetLogLevel(wxLOG_Info);
  g_pref.m_strAppName = "Morrowclip";
  const std::string work = "/tmp/mc-queue-bench";
  std::system(("rm -rf " + work + " && mkdir -p " + work + "/out").c_str());
  g_pref.PutString("OutputDir", work + "/out", "Preferences");
  g_pref.PutString("RunArch", "i386", "ARCH");
  std::vector<std::string> clips;
  for (int i = 0; i < count; ++i) {
    const std::string clip = work + "/clip" + std::to_string(i) + ".avi";
    const std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=d=" + std::to_string(seconds) +
                            ":s=" + size + ":r=25 -f lavfi -i sine=d=" + std::to_string(seconds) +
                            " -c:v mpeg4 -c:a mp2 " + clip;
    if (std::system(cmd.c_str()) != 0) return 1;
    clips.push_back(clip);
  }
  const wxString profile = g_pref.GetAppBuddleDir() + "/profile/mpeg4_mp4.pf";
  if (!wxFileExists(profile)) {  // every job would fail at once and time nothing
    std::fprintf(stderr, "no profile %s\n", static_cast<const char*>(profile.utf8_str()));
    return 1;
  }
  const std::vector<wxString> direct = DirectArguments(clips, profile, work + "/out");
  double load = 0;
  getloadavg(&load, 1);
  std::printf("%d clips of %.1f s at %s, %d rounds; %u cores, load %.1f\n", count, seconds,
              size.c_str(), rounds, std::thread::hardware_concurrency(), load);
  const double idleTick = IdleTickMicros(clips, profile);
  std::printf("a tick over %d waiting rows without a free slot: %.1f us (%.0f ns per row)\n",
              count, idleTick, 1000 * idleTick / count);
  for (int limit : limits) {
    std::vector<double> queueWall, directWall, ratio, cpuShare, cpuPerJob, guiPerJob, statsPerJob,
        firstStart;
    int finished = count;
    for (int round = 0; round < rounds; ++round) {
      const bool queueFirst = round % 2 == 0;
      double d = 0;
      if (!queueFirst) d = RunDirect(direct, limit);
      const QueueRun run = RunQueue(clips, profile, limit);
      if (queueFirst) d = RunDirect(direct, limit);
      finished = std::min(finished, run.finished);
      queueWall.push_back(run.wall);
      directWall.push_back(d);
      ratio.push_back(run.wall / d);
      cpuShare.push_back(100 * run.selfCpu / run.childCpu);
      cpuPerJob.push_back(1000 * run.selfCpu / count);
      guiPerJob.push_back(1000 * run.guiCpu / count);
      statsPerJob.push_back(double(run.stats) / count);
      firstStart.push_back(run.firstStartMs);
      std::printf("limit %d round %d (%s first): queue %.2f s, direct %.2f s, ratio %.3f; "
                  "queue CPU %.2f ms per job (GUI thread %.3f ms), %.2f%% of the encoders'; "
                  "%.1f stat() per job "
                  "(%ld); first start %.1f ms after the click; %d/%d finished\n",
                  limit, round + 1, queueFirst ? "queue" : "direct", run.wall, d, run.wall / d,
                  cpuPerJob.back(), guiPerJob.back(), cpuShare.back(), statsPerJob.back(), run.stats,
                  run.firstStartMs, run.finished, count);
      std::fflush(stdout);
    }
    std::printf("limit %d, medians (min to max) over %d rounds, %d/%d finished in every round:\n"
                "  queue %s s, direct %s s, ratio %s\n"
                "  queue CPU per job %s ms, GUI thread %s ms, %s%% of the encoders'\n"
                "  stat() per job %s; first start %s ms after the click\n",
                limit, rounds, finished, count, Show(Of(queueWall), "%.2f").c_str(),
                Show(Of(directWall), "%.2f").c_str(), Show(Of(ratio), "%.3f").c_str(),
                Show(Of(cpuPerJob), "%.2f").c_str(), Show(Of(guiPerJob), "%.3f").c_str(),
                Show(Of(cpuShare), "%.2f").c_str(),
                Show(Of(statsPerJob), "%.1f").c_str(), Show(Of(firstStart), "%.1f").c_str());
  }
  return 0;
}
