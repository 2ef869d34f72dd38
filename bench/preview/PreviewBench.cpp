// Preview player benchmark, run by hand (never in CI):
//   cmake --build build --target preview && build/bench/preview [rounds]
// Starts one private Xvfb server, builds the real main window in a temporary bundle
// and plays two generated 20 s clips (720p H.264 + AAC at 25 fps, 480p MPEG-4 + MP3 at
// 29.97 fps) in its preview player, alternating with ffplay at the video panel's size
// (-x 280 -y 175, one decoding thread, software rendering) on the same server; SDL's
// audio is the dummy driver for both. Reports, as medians with their range:
//   - CPU (user + sys) per second of media of each side, and each plus the X server's;
//   - paint end minus due time of every picture (from avp::display_trace and the video
//     panel's paint trace), and the pictures never painted;
//   - CPU and paints per second while paused;
//   - seek latency: slider release to the first painted picture of the new position;
//   - Stop latency: the Stop button's handler, which joins the playback.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/timer.h>

extern "C" {
#include <libavutil/time.h>
}

#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/SkinMgr.h"
#include "media/PlayerEngine.h"
#include "media/PlayerWnd.h"
#include "media/SDLPanel.h"
#include "media/avp.h"
#include "shell/MainFrame.h"
#include "support/WindowEvents.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
// Length of the generated clips; every CPU figure is divided by it to give seconds of CPU per
// second of media.
constexpr double kMediaSeconds = 20;

// Seconds from av_gettime_relative; the seek latency subtracts this from the paint times recorded
// in the traces.
double Now() { return av_gettime_relative() / 1e6; }

double SelfCpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

pid_t g_xvfb = 0;
double XCpu() {
  // Reads the X server's stat line. The command name in parentheses can hold spaces, so fields are
  // counted from after the last ')', where field 3 starts; fields 14 and 15 are user and system
  // time in clock ticks. An unreadable file has no ')' and gives NAN.
  std::ifstream f("/proc/" + std::to_string(g_xvfb) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return NAN;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / sysconf(_SC_CLK_TCK);
}

struct Stats {
  double median = NAN, lo = NAN, hi = NAN;
};
// Empty input leaves all three NAN; for even counts the median is the upper middle value.
Stats Of(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.lo = v.front();
  s.hi = v.back();
  return s;
}
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}
void Print(const char* what, const Stats& s, const char* unit) {
  std::printf("  %-44s %8.3f %s  (%.3f .. %.3f)\n", what, s.median, unit, s.lo, s.hi);
}

// ---- Traces of the pictures drawn into the surface and of the panel's paints

struct Shown {
  double pts, due, shown;
};
struct Paint {
  double copied, painted;
};
// Guards both traces; pictures are appended from the playback thread and paints from the GUI
// thread.
std::mutex g_mutex;
std::vector<Shown> g_shown;  // playback thread
std::vector<Paint> g_paints; // GUI thread
void OnShown(double pts, double due, double shown) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_shown.push_back({pts, due, shown});
}
void OnPaint(double copied, double painted) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_paints.push_back({copied, painted});
}
void ClearTraces() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_shown.clear();
  g_paints.clear();
}

// For every picture, the end of the first paint that copied the surface after the
// picture was drawn and before the next one was (-1: never painted).
std::vector<double> PaintEnds(const std::vector<Shown>& shown, const std::vector<Paint>& paints) {
  // Both traces are in time order, so p only moves forward. Example: pictures shown at 1.00 and
  // 1.04, paints copied at 0.99 and 1.01 (ending 1.02): picture 0 skips the 0.99 paint and gets
  // 1.02, and picture 1 gets -1 unless a paint copied at or after 1.04 follows. The last picture
  // has no upper bound.
  std::vector<double> ends(shown.size(), -1);
  size_t p = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    while (p < paints.size() && paints[p].copied < shown[i].shown) ++p;
    const double next = i + 1 < shown.size() ? shown[i + 1].shown : 1e300;
    if (p < paints.size() && paints[p].copied < next) ends[i] = paints[p].painted;
  }
  return ends;
}

// Runs the toolkit's own event loop (blocking waits, as in the program) until `done`.
bool RunUntil(const std::function<bool()>& done, double seconds) {
  // A nested loop runs so the program's handlers and timers behave as in normal use; the 20 ms
  // timer checks done and the deadline. Returns whether done became true. Latencies are taken from
  // trace times, not from this polling.
  if (done()) return true;
  const double end = Now() + seconds;
  wxGUIEventLoop loop;
  wxEventLoopActivator activate(&loop);
  bool result = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (done()) result = true;
    if (result || Now() > end) loop.Exit();
  });
  timer.Start(20);
  loop.Run();
  return result;
}
void RunFor(double seconds) { RunUntil([] { return false; }, seconds); }

// ---- The program's side

struct Preview {
  CMainFrame* frame = nullptr;
  CPlayerWnd* player = nullptr;
  std::vector<wxTreeItemId> rows;

  void Click(int id) { mctest::ClickButton(player, id); }
  void Slide(wxEventType type, int value) { mctest::SlideTo(player->GetSlider(), type, value); }
  // Selects the row, lets the side bar settle, clicks Play and waits up to 5 s for the player to
  // hold playing data; returns false if it never does.
  bool Play(size_t row) {
    frame->m_pMediaListWnd->GetListCtrl()->SelectItem(rows.at(row));
    // The side bar shows the row's settings first, as before a user's click on Play:
    // its repaints are no part of the player's start.
    RunFor(0.5);
    Click(ids::IDC_PLAY);
    return RunUntil([this] { return player->GetPlayingData() != nullptr; }, 5);
  }
};

struct RunResult {
  // Stay NAN when a run could not start or measure.
  double cpu = NAN, x = NAN;  // per second of media
  std::vector<double> lateness;
  int shown = 0, unpainted = 0, paints = 0;
  std::string unpaintedAt;  // pts of the pictures never painted
};

RunResult PlayOurs(Preview& p, size_t row) {
  RunResult r;
  ClearTraces();
  const double cpu0 = SelfCpu(), x0 = XCpu();
  // CPU totals include the 0.5 s wait in Play and the wait for the player to stop, both divided by
  // the clip length.
  if (!p.Play(row)) return r;
  // Waits up to 35 s for the player to stop at the end of the clip.
  RunUntil([&] { return !p.player->IsPlaying(); }, kMediaSeconds + 15);
  r.cpu = (SelfCpu() - cpu0) / kMediaSeconds;
  r.x = (XCpu() - x0) / kMediaSeconds;
  std::lock_guard<std::mutex> lock(g_mutex);
  const std::vector<double> ends = PaintEnds(g_shown, g_paints);
  r.shown = static_cast<int>(g_shown.size());
  r.paints = static_cast<int>(g_paints.size());
  // Pictures with no matching paint count as never painted and keep their pts for the report; the
  // rest give paint end minus due in ms.
  for (size_t i = 0; i < ends.size(); ++i) {
    if (ends[i] < 0) {
      ++r.unpainted;
      char pts[32];
      std::snprintf(pts, sizeof pts, " %.2f", g_shown[i].pts);
      r.unpaintedAt += pts;
    }
    else r.lateness.push_back((ends[i] - g_shown[i].due) * 1000);
  }
  return r;
}

// Only CPU is measured on this side; the X server's CPU covers the child's whole lifetime and
// lateness stays empty. Any failure returns the NAN defaults.
RunResult PlayFfplay(const std::string& path) {
  RunResult r;
  const double x0 = XCpu();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    execlp("ffplay", "ffplay", "-autoexit", "-threads", "1", "-x", "280", "-y", "175", "-loglevel", "quiet",
           "-nostats", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
  r.cpu = (ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6) /
          kMediaSeconds;
  r.x = (XCpu() - x0) / kMediaSeconds;
  return r;
}

void CompareClip(Preview& p, size_t row, const std::string& path, const char* label, int rounds) {
  std::printf("\n== %s: %d rounds, ours and ffplay alternating\n", label, rounds);
  std::vector<double> ours, oursX, ff, ffX, lateness;
  int shown = 0, unpainted = 0, over40 = 0;
  // Each round plays ours and then ffplay, so the two never run at the same time on the shared X
  // server.
  for (int i = 0; i < rounds; ++i) {
    const RunResult o = PlayOurs(p, row);
    const RunResult f = PlayFfplay(path);
    ours.push_back(o.cpu);
    oursX.push_back(o.cpu + o.x);
    ff.push_back(f.cpu);
    ffX.push_back(f.cpu + f.x);
    shown += o.shown;
    unpainted += o.unpainted;
    // Counts pictures whose paint ended more than 40 ms after their due time.
    for (double l : o.lateness) over40 += l > 40;
    lateness.insert(lateness.end(), o.lateness.begin(), o.lateness.end());
    std::printf("  round %d: ours %.3f (+X %.3f), ffplay %.3f (+X %.3f) s/s; %d pictures, %d paints, %d never painted\n",
                i + 1, o.cpu, o.cpu + o.x, f.cpu, f.cpu + f.x, o.shown, o.paints, o.unpainted);
    if (o.unpainted) std::printf("    never painted, at pts:%s\n", o.unpaintedAt.c_str());
    std::fflush(stdout);
  }
  Print("CPU per media second, preview", Of(ours), "s");
  Print("CPU per media second, preview + X server", Of(oursX), "s");
  Print("CPU per media second, ffplay", Of(ff), "s");
  Print("CPU per media second, ffplay + X server", Of(ffX), "s");
  const Stats a = Of(oursX), b = Of(ffX);
  // Compares the medians with the X server included, since the two sides may do their drawing work
  // in different processes.
  std::printf("  ratio (with the X server, medians): %.2f (target at most 1.25)\n", a.median / b.median);
  std::printf("  paint end - due: median %.1f ms, p95 %.1f ms, max %.1f ms, %d over 40 ms; "
              "%d of %d pictures never painted\n",
              Percentile(lateness, 0.5), Percentile(lateness, 0.95), Percentile(lateness, 1.0), over40, unpainted,
              shown);
}

void Paused(Preview& p, size_t row) {
  std::printf("\n== paused (720p), 3 rounds of 3 s\n");
  std::vector<double> cpu, paints;
  for (int i = 0; i < 3; ++i) {
    p.Play(row);
    RunFor(1.5);
    p.Click(ids::IDC_PAUSE);
    // Waits 0.3 s after Pause so the paints that follow it are not counted as idle ones.
    RunFor(0.3);
    size_t n0;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      n0 = g_paints.size();
    }
    // X server CPU is added in, since paints while paused would cost work there too.
    const double c0 = SelfCpu() + XCpu();
    RunFor(3);
    cpu.push_back((SelfCpu() + XCpu() - c0) / 3);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      // Both figures are per second over the 3 s window.
      paints.push_back((g_paints.size() - n0) / 3.0);
    }
    // Stop ends each round so the next Play starts from the beginning.
    p.Click(ids::IDC_STOP);
  }
  Print("CPU per second while paused (with X)", Of(cpu), "s");
  Print("paints per second while paused", Of(paints), "");
}

void SeekAndStop(Preview& p, size_t row) {
  std::printf("\n== seek (720p, key pictures every 2 s) and Stop\n");
  std::vector<double> seeks, stops;
  const int targets[] = {50, 20, 70, 35, 85, 10, 60};
  for (int value : targets) {
    p.Play(row);
    RunFor(1.0);
    // The slider value is a percent of the clip: 50 gives 10 s.
    const double target = kMediaSeconds * value / 100;
    p.Slide(wxEVT_SCROLL_THUMBTRACK, value);
    // Clearing between the drag and the release keeps pictures from before the seek out of the
    // search.
    ClearTraces();
    const double released = Now();
    p.Slide(wxEVT_SCROLL_THUMBRELEASE, value);
    double painted = -1;
    RunUntil([&] {
      std::lock_guard<std::mutex> lock(g_mutex);
      const std::vector<double> ends = PaintEnds(g_shown, g_paints);
      for (size_t i = 0; i < g_shown.size(); ++i)
        if (g_shown[i].pts >= target - 2.1 && g_shown[i].pts <= target + 0.5 && ends[i] > 0) {
          painted = ends[i];
          return true;
        }
      return false;
    }, 3);
    if (painted > 0) seeks.push_back((painted - released) * 1000);
    RunFor(0.3);
    const double s0 = Now();
    p.Click(ids::IDC_STOP);
    // Times the button's handler alone; it returns after the playback has been joined.
    stops.push_back((Now() - s0) * 1000);
  }
  Print("seek: release to first new picture painted", Of(seeks), "ms");
  Print("Stop: the button's handler (joins the playback)", Of(stops), "ms");
}

bool Sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

}  // namespace

int main(int argc, char** argv) {
  // A round count below 1 is raised to 1.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  avp::show_status = 0;
  char tmpl[] = "/tmp/preview-bench-XXXXXX";
  const char* dirc = mkdtemp(tmpl);
  if (!dirc) return 1;
  const std::string dir = dirc;

  // Starts at display 71 and skips every number that already has a socket or lock file, so a
  // running server is never reused.
  int display = 71;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) || fs::exists("/tmp/.X" + std::to_string(display) + "-lock"))
    ++display;
  const std::string name = ":" + std::to_string(display);
  g_xvfb = fork();
  if (g_xvfb == 0) {
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Waits up to 100 * 50 ms = 5 s for Xvfb's socket, then continues whether or not it appeared.
  for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i) usleep(50000);
  setenv("DISPLAY", name.c_str(), 1);

  const std::string h264 = dir + "/h264-720p.mp4", mpeg4 = dir + "/mpeg4-480p.avi";
  std::printf("generating clips in %s (display %s)\n", dir.c_str(), name.c_str());
  const bool ok =
      Sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=20 -f lavfi -i "
         "sine=frequency=440:sample_rate=48000:duration=20 -ac 2 -c:v libx264 -preset veryfast -g 50 -bf 2 "
         "-pix_fmt yuv420p -c:a aac -b:a 128k " + h264) &&
      Sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=854x480:rate=30000/1001:duration=20 -f lavfi -i "
         "sine=frequency=440:sample_rate=44100:duration=20 -ac 2 -c:v mpeg4 -q:v 4 -g 30 -c:a libmp3lame "
         "-b:a 128k " + mpeg4);
  int result = 1;
  if (ok) {
    // A bundle of the source resources, entered as the program enters its own.
    const fs::path res = fs::path(dir) / "Morrowclip.app/Contents/Resources";
    fs::create_directories(res);
    // Copies the resources into a temporary bundle, and HOME points into the temporary directory,
    // so the run leaves nothing outside it.
    fs::copy(MC_RESOURCES_DIR, res, fs::copy_options::recursive);
    fs::create_directories(dir + "/home");
    setenv("HOME", (dir + "/home").c_str(), 1);
    if (chdir(dir.c_str()) != 0) return 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 2;
    wxTheApp->SetAppName("Morrowclip");
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    g_pref.m_strAppName = "Morrowclip";
    g_language.Init(wxString::FromUTF8(res.c_str()), "English");
    g_skinMgr.SetSkinLibPath(wxString::FromUTF8((res / "skin").c_str()));

    Preview p;
    p.frame = new CMainFrame("Morrowclip");
    p.frame->Show();
    p.player = p.frame->m_pPlayerWnd;
    // Replaces the add dialog; both clips are returned in this order, so row 0 is the H.264 clip
    // and row 1 the MPEG-4 clip, as the calls below assume.
    CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& chosen) {
      chosen.Add(wxString::FromUTF8(h264.c_str()));
      chosen.Add(wxString::FromUTF8(mpeg4.c_str()));
      return wxID_OK;
    });
    wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
    p.frame->m_pMediaListWnd->GetEventHandler()->ProcessEvent(add);
    p.rows = p.frame->m_pMediaListWnd->GetRows();
    RunFor(1);
    // Traces start only after the rows are added and the window has settled for 1 s.
    avp::display_trace = OnShown;
    SDLPanel::paint_trace = OnPaint;
    CompareClip(p, 0, h264, "720p H.264 + AAC, 25 fps", rounds);
    CompareClip(p, 1, mpeg4, "480p MPEG-4 + MP3, 29.97 fps", rounds);
    Paused(p, 0);
    SeekAndStop(p, 0);
    avp::display_trace = nullptr;
    SDLPanel::paint_trace = nullptr;
    p.frame->Destroy();
    RunFor(0.5);
    wxEntryCleanup();
    result = 0;
  }
  // Xvfb is stopped and reaped on every path that reaches here, including failed clip generation.
  kill(g_xvfb, SIGTERM);
  waitpid(g_xvfb, nullptr, 0);
  fs::remove_all(dir);
  return result;
}
