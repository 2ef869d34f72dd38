/*
 * Formats all console output and routes the library's log callback through it. Globals guarded by
 * g_lock decide where a line goes: into a capture list, into a held list until StartRun or Error
 * releases it, or straight to standard error. A status line ended by "\r" is closed with a newline
 * before any other standard-error line, so that line does not overwrite it. Progress limits itself
 * to one line per 250 ms, except for the last call.
 */
#include "vexo/Console.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace vexo {

namespace {

std::mutex g_lock;
bool g_protocol = false;
// Mirrors the level given to av_log_set_level and is checked again in the callback itself.
int g_libraryLevel = AV_LOG_ERROR;
int g_libraryLines = 0;
// Counts library lines written or held, not captured ones; after 20, further library lines are
// dropped for the rest of the run.
constexpr int kMaxLibraryLines = 20;  // the log window keeps only the first lines anyway
// Set during static initialisation, so fps is measured from program start rather than from the
// start of encoding.
std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
std::chrono::steady_clock::time_point g_lastProgress;
bool g_anyProgress = false;
bool g_openStatusLine = false;  // a status line ended by "\r" stands on standard error

void EndStatusLine() {
  if (g_openStatusLine) std::fputc('\n', stderr);
  g_openStatusLine = false;
}
bool g_capturing = false;  // the library's lines go to g_captured
std::vector<std::string> g_captured;
bool g_holdLibrary = true;  // warnings wait until the run is set up or has failed
std::vector<std::string> g_held;

void ReleaseHeld() {
  for (const std::string& line : g_held) std::fprintf(stderr, "|Warning>>> %s\n", line.c_str());
  g_held.clear();
  g_holdLibrary = false;
}

// The level filter runs before locking. The text is cut to 1023 characters and trailing line
// breaks are stripped, so a line of only breaks is dropped.
void LibraryLog(void*, int level, const char* fmt, va_list vl) {
  if (level > g_libraryLevel) return;
  char line[1024];
  vsnprintf(line, sizeof line, fmt, vl);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return;
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_capturing) {
    // Inner breaks become blanks so that each captured entry fits into one error line.
    for (char& c : text) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    g_captured.push_back(text);
    return;
  }
  if (g_libraryLines >= kMaxLibraryLines) return;
  ++g_libraryLines;
  // The library's own errors are details under vexo's one error line, so they go out
  // as warnings; only vexo decides that the run has failed.
  if (g_holdLibrary) {
    g_held.push_back(text);
  } else {
    EndStatusLine();
    std::fprintf(stderr, "|Warning>>> %s\n", text.c_str());
  }
}

}  // namespace

void Console::Init() {
  // Line buffering delivers each protocol line to a reading process as soon as it is printed.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  av_log_set_callback(LibraryLog);
  av_log_set_level(AV_LOG_ERROR);
}

void Console::SetProtocol(bool on) { g_protocol = on; }

void Console::SetLibraryLogLevel(int level) {
  g_libraryLevel = level;
  av_log_set_level(level);
}

void Console::StartRun() {
  std::lock_guard<std::mutex> lock(g_lock);
  ReleaseHeld();
}

void Console::BeginCapture() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_captured.clear();
  g_capturing = true;
}

std::vector<std::string> Console::EndCapture() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_capturing = false;
  std::vector<std::string> lines;
  lines.swap(g_captured);
  return lines;
}

void Console::Error(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_lock);
  EndStatusLine();
  std::fprintf(stderr, "|Error>>> %s\n", text.c_str());
  // The error line is printed before the held warnings, so it comes first; ReleaseHeld also stops
  // any holding of later warnings.
  ReleaseHeld();
  std::fflush(stderr);
}

void Console::Warning(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_lock);
  // vexo's own warnings share the held list with library lines but do not count toward
  // kMaxLibraryLines.
  if (g_holdLibrary) {
    g_held.push_back(text);
    return;
  }
  EndStatusLine();
  std::fprintf(stderr, "|Warning>>> %s\n", text.c_str());
  std::fflush(stderr);
}

void Console::Message(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_lock);
  EndStatusLine();
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void Console::Progress(double seconds, int64_t frames, int64_t bytes, bool last) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  // The first call always prints; later calls within 250 ms of the last printed line are skipped
  // unless `last` is set.
  if (!last && g_anyProgress && now - g_lastProgress < milliseconds(250)) return;
  g_anyProgress = true;
  g_lastProgress = now;
  if (seconds < 0) seconds = 0;
  const double wall = duration<double>(now - g_start).count();
  // Example: 300 frames after 10 s of wall time gives fps 30; 1,000,000 bytes over 8 s of output
  // gives 1000 kbit/s and shows size=976kB.
  const double fps = wall > 0.01 ? frames / wall : 0;
  const double kbits = seconds > 0.001 ? bytes * 8.0 / seconds / 1000.0 : 0;
  char status[256];
  std::snprintf(status, sizeof status, "frame=%6lld fps=%4.0f size=%8lldkB time=%.2f bitrate=%7.1fkbits/s",
                static_cast<long long>(frames), fps, static_cast<long long>(bytes / 1024), seconds,
                kbits);
  if (g_protocol) {
    std::printf("|Time>>> %.2f\n%s\n", seconds, status);
    std::fflush(stdout);
  } else {
    std::lock_guard<std::mutex> lock(g_lock);
    std::fprintf(stderr, "%s%c", status, last ? '\n' : '\r');
    // Records whether an unfinished status line is still open, for EndStatusLine.
    g_openStatusLine = !last;
    std::fflush(stderr);
  }
}

}  // namespace vexo
