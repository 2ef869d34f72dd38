// Player engine benchmark, run by hand (never in CI):
//   cmake --build build --target player && build/bench/player
// Generates a 720p H.264 + AAC clip (25 fps) and a 480p MPEG-4 + MP3 clip (29.97 fps),
// plays each for 20 s into a 400x300 surface and reports CPU time per second of media
// next to ffplay on the same files (both single-threaded decoding, dummy SDL drivers),
// picture timing against the due time, audio-minus-video clock, seek and stop latency.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/time.h>
}

#include "media/PlayerEngine.h"
#include "media/avp.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Length of the generated clips in seconds; ffplay plays a whole clip, so its CPU time is divided
// by this.
constexpr double kPlaySeconds = 20;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// User plus system time, the CPU time the comparisons use.
double CpuSeconds(const rusage& r) {
  return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}
double SelfCpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return CpuSeconds(r);
}

// Nearest rank with rounding: p 0.95 over 20 values picks index round(0.95 * 19) = round(18.05) =
// 18, p 1.0 picks the largest, and an empty set gives NAN.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

struct Shown {
  double pts, due, shown;
};
// Guards g_trace, which display_trace appends to from the playback side while the main thread
// polls and copies it.
std::mutex g_trace_mutex;
std::vector<Shown> g_trace;
void Trace(double pts, double due, double shown) {
  std::lock_guard<std::mutex> lock(g_trace_mutex);
  g_trace.push_back({pts, due, shown});
}

struct AvSample {
  double t, diff;
};
std::vector<AvSample> g_av;  // playback thread only
double g_t0 = 0;
// Samples the audio clock minus the video clock at each refresh, with seconds since g_t0; samples
// are taken only when both streams exist and a video picture time has been recorded.
void OnRefresh(void*) {
  avp::VideoState* is = avp::cur_stream;
  if (is && is->audio_stream >= 0 && is->video_stream >= 0 && is->video_current_pts_time.load())
    g_av.push_back({av_gettime_relative() / 1e6 - g_t0, avp::get_audio_clock(is) - avp::get_video_clock(is)});
}

// One playback on its own thread; Stop returns avp_stop + join + avp_deinit in ms.
struct Playback {
  // The avp_ calls take no handle, and every Playback here is stopped before the next one starts.
  std::thread thread;
  bool Start(const std::string& path) {
    if (!avp_init(400, 300) || !avp_open(path.c_str())) return false;
    thread = std::thread([] { avp_run(OnRefresh, nullptr); });
    return true;
  }
  // avp_stop comes first so avp_run returns and the join can finish; avp_deinit runs only after
  // the thread has ended.
  double Stop() {
    const auto t0 = Clock::now();
    avp_stop();
    if (thread.joinable()) thread.join();
    avp_deinit();
    return Ms(t0, Clock::now());
  }
};

bool Sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// The child sets the dummy SDL drivers and execs ffplay, exiting with 127 if exec fails; wait4
// returns the child's own rusage. -autoexit ends ffplay at the clip's end. Any failure or nonzero
// exit gives NAN.
double FfplayCpu(const std::string& path) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execlp("ffplay", "ffplay", "-autoexit", "-x", "400", "-y", "300", "-threads", "1", "-loglevel", "quiet",
           "-nostats", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage r{};
  if (pid < 0 || wait4(pid, &status, 0, &r) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return NAN;
  return CpuSeconds(r);
}

void PlayClip(const char* label, const std::string& path, double fps) {
  std::printf("\n== %s (%.3f fps)\n", label, fps);
  {
    std::lock_guard<std::mutex> lock(g_trace_mutex);
    g_trace.clear();
  }
  g_av.clear();
  avp::display_trace = Trace;
  // cpu0 is taken before Start, so initialisation, opening, polling and every engine thread count
  // in the CPU total.
  const double cpu0 = SelfCpu();
  Playback p;
  g_t0 = av_gettime_relative() / 1e6;
  if (!p.Start(path)) {
    std::printf("cannot play %s\n", path.c_str());
    return;
  }
  // Played to its end: the last picture shown.
  const auto t0 = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> lock(g_trace_mutex);
    // Ends when the last picture's pts is within 1.5 periods of the end: at 25 fps the bound is 20
    // - 0.06 = 19.94, so the last picture at 19.96 qualifies. The next check gives up after 30 s.
    if (!g_trace.empty() && g_trace.back().pts >= kPlaySeconds - 1.5 / fps) break;
    if (Ms(t0, Clock::now()) > (kPlaySeconds + 10) * 1000) break;
  }
  const double stop_ms = p.Stop();
  const double cpu = SelfCpu() - cpu0;
  avp::display_trace = nullptr;

  std::vector<Shown> tr;
  {
    std::lock_guard<std::mutex> lock(g_trace_mutex);
    tr = g_trace;
  }
  std::vector<double> err;
  int skipped = 0, doubled = 0;
  const double period = 1.0 / fps;
  for (size_t i = 1; i < tr.size(); ++i) {
    const double step = tr[i].pts - tr[i - 1].pts;
    // At 25 fps the period is 0.04 s: a step over 0.06 s counts as skipped pictures and one under
    // 0.02 s as a repeat. Timing errors of the first 10 pictures are left out.
    if (step > 1.5 * period || step < 0.5 * period)
      std::printf("pts step %.3f -> %.3f at picture %zu\n", tr[i - 1].pts, tr[i].pts, i);
    if (step > 1.5 * period) ++skipped;
    if (step < 0.5 * period) ++doubled;
    if (i >= 10) err.push_back(std::fabs(tr[i].shown - tr[i].due) * 1000);
  }
  double mean = 0;
  for (double e : err) mean += e;
  if (!err.empty()) mean /= err.size();
  // Media length is the last pts plus one period: 19.96 + 0.04 = 20.0 s at 25 fps.
  const double media = tr.empty() ? 0 : tr.back().pts + period;
  std::printf("pictures shown %zu (expected %d), skipped %d, doubled %d\n", tr.size(),
              static_cast<int>(std::lround(kPlaySeconds * fps)), skipped, doubled);
  std::printf("timing error vs due (after the first 10): mean %.2f ms, p50 %.2f, p95 %.2f, max %.2f ms\n", mean,
              Percentile(err, 0.5), Percentile(err, 0.95), Percentile(err, 1.0));
  if (!g_av.empty()) {
    // Least-squares fit of diff against time; the slope is the drift between the clocks. Samples
    // from the first second are left out.
    double lo = 1e9, hi = -1e9, sx = 0, sy = 0, sxx = 0, sxy = 0;
    std::vector<double> absd;
    int n = 0;
    for (const AvSample& s : g_av) {
      if (s.t < 1.0) continue;  // start-up
      lo = std::min(lo, s.diff);
      hi = std::max(hi, s.diff);
      sx += s.t;
      sy += s.diff;
      sxx += s.t * s.t;
      sxy += s.t * s.diff;
      absd.push_back(std::fabs(s.diff) * 1000);
      ++n;
    }
    const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
    std::printf("audio - video clock: min %.1f ms, max %.1f ms, mean %.1f ms, p95 |diff| %.1f ms, drift %.2f ms/s\n",
                lo * 1000, hi * 1000, n ? sy / n * 1000 : 0, Percentile(absd, 0.95), slope * 1000);
  }
  const double ff = FfplayCpu(path);
  // The engine's CPU is divided by the media it played, ffplay's by the whole clip length.
  std::printf("CPU per second of media: engine %.3f s (%.1f s over %.1f s), ffplay %.3f s, ratio %.2f\n",
              cpu / media, cpu, media, ff / kPlaySeconds, (cpu / media) / (ff / kPlaySeconds));
  std::printf("stop latency at the end: %.1f ms\n", stop_ms);
}

void SeekAndStop(const std::string& path, double gop) {
  std::printf("\n== seek and stop latency (%s, key pictures every %.1f s)\n", fs::path(path).filename().c_str(), gop);
  std::vector<double> seek_ms;
  Playback p;
  avp::display_trace = Trace;
  if (!p.Start(path)) return;
  // Lets playback run 800 ms before the first seek.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // Targets jump forward and back so both directions of seek are measured.
  const double targets[] = {15.3, 3.1, 11.7, 6.2, 17.5, 1.4, 9.8, 13.2, 5.5, 18.1};
  for (double t : targets) {
    size_t from;
    {
      std::lock_guard<std::mutex> lock(g_trace_mutex);
      from = g_trace.size();
    }
    const auto t0 = Clock::now();
    avp_set_cur_pos(t);
    bool landed = false;
    while (!landed && Ms(t0, Clock::now()) < 3000) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      std::lock_guard<std::mutex> lock(g_trace_mutex);
      // A seek has landed when a picture shown after the request has pts in [t - gop - 0.01, t +
      // 0.05]: for 15.3 with a 2 s GOP that is 13.29 to 15.35, allowing a landing on the key
      // picture before the target. A seek that misses within 3 s records NAN.
      for (size_t i = from; i < g_trace.size() && !landed; ++i)
        landed = g_trace[i].pts >= t - gop - 0.01 && g_trace[i].pts <= t + 0.05;
    }
    seek_ms.push_back(landed ? Ms(t0, Clock::now()) : NAN);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  p.Stop();
  avp::display_trace = nullptr;
  std::printf("seek to the first picture within one GOP:");
  for (double v : seek_ms) std::printf(" %.0f", v);
  std::printf(" ms; median %.1f, max %.1f ms\n", Percentile(seek_ms, 0.5), Percentile(seek_ms, 1.0));

  std::vector<double> stop_ms;
  for (int i = 0; i < 10; ++i) {
    Playback q;
    if (!q.Start(path)) break;
    // Stops at 300, 370, ... 930 ms into playback, so the stop request meets the engine in
    // different states.
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + 70 * i));
    stop_ms.push_back(q.Stop());
  }
  std::printf("stop (avp_stop + join + avp_deinit) during playback:");
  for (double v : stop_ms) std::printf(" %.0f", v);
  std::printf(" ms; median %.1f, max %.1f ms\n", Percentile(stop_ms, 0.5), Percentile(stop_ms, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--mpeg4-only";
  // The last argument 0 keeps an SDL_AUDIODRIVER the caller already set.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  avp::show_status = 0;
  // mkdtemp replaces the X's in tmpl in place, and dir points into tmpl.
  char tmpl[] = "/tmp/player-bench-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return 1;
  const std::string h264 = std::string(dir) + "/h264-720p.mp4";
  const std::string mpeg4 = std::string(dir) + "/mpeg4-480p.avi";
  std::printf("generating clips in %s\n", dir);
  const bool ok =
      Sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=20 -f lavfi -i "
         "sine=frequency=440:sample_rate=48000:duration=20 -ac 2 -c:v libx264 -preset veryfast -g 50 -bf 2 "
         "-pix_fmt yuv420p -c:a aac -b:a 128k " + h264) &&
      Sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=854x480:rate=30000/1001:duration=20 -f lavfi -i "
         "sine=frequency=440:sample_rate=44100:duration=20 -ac 2 -c:v mpeg4 -q:v 4 -g 30 -c:a libmp3lame "
         "-b:a 128k " + mpeg4);
  if (!ok) {
    std::printf("cannot generate the clips\n");
    return 1;
  }
  if (!quick) PlayClip("720p H.264 + AAC", h264, 25);
  PlayClip("480p MPEG-4 + MP3", mpeg4, 30000.0 / 1001);
  if (!quick) SeekAndStop(h264, 2.0);
  fs::remove_all(dir);
  return 0;
}
