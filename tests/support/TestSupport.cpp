/*
 * Runs shell tools for tests and manages their files: temporary folders that remove themselves,
 * ffmpeg and dvdauthor commands built as shell strings with quoted paths, and small file helpers.
 * Run reports an exit status and Capture collects standard output. The media makers check both the
 * status and that the output file exists, and SharedDvd builds its title set once per program.
 */
#include "support/TestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace mctest {

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "mctest-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder; on failure path_ stays
  // empty, which the destructor takes as nothing to remove.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : "";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

int Run(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1) return -1;
  // A command ended by a signal also gives -1, so only a normal exit yields its own status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Capture(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // A quote inside closes the quoted text, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

bool MakeClip(const std::string& path, double seconds, const std::string& args, bool video,
              bool audio) {
  std::ostringstream cmd;
  cmd << "ffmpeg -nostdin -v error -y";
  if (video) cmd << " -f lavfi -i testsrc=size=320x240:rate=25:duration=" << seconds;
  if (audio) cmd << " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" << seconds
                 << " -ac 2";
  cmd << " " << args << " " << ShellQuote(path) << " </dev/null";
  return Run(cmd.str()) == 0 && fs::exists(path);
}

std::string MakeDvd(const std::string& dir, const std::string& args) {
  const std::string mpg = dir + "/dvd-clip.mpg", out = dir + "/dvd";
  std::ostringstream cmd;
  cmd << "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x480:rate=30000/1001"
      << " -f lavfi -i sine=frequency=440:sample_rate=48000 -t 12 -target ntsc-dvd -aspect 4:3"
      << " -ac 2 -b:v 2M -threads 1 " << args << " " << ShellQuote(mpg) << " </dev/null 2>/dev/null"
      << " && VIDEO_FORMAT=NTSC dvdauthor -o " << ShellQuote(out) << " -t -c 0,4,8 " << ShellQuote(mpg)
      << " >/dev/null 2>&1 && VIDEO_FORMAT=NTSC dvdauthor -o " << ShellQuote(out) << " -T >/dev/null 2>&1";
  // The commands are joined with &&, so dvdauthor runs only after ffmpeg succeeded; the
  // intermediate .mpg is removed either way.
  const bool made = Run(cmd.str()) == 0;
  std::error_code ec;
  fs::remove(mpg, ec);
  const std::string ifo = out + "/VIDEO_TS/VTS_01_0.IFO";
  return made && fs::exists(ifo) ? ifo : std::string();
}

const std::string& SharedDvd() {
  static TempDir dir;
  // Built on the first call; the folder and the title set in it are removed when the program ends.
  static const std::string ifo = MakeDvd(dir.path());
  return ifo;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  return static_cast<bool>(f);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string MakeBundle(const std::string& dir) {
  const fs::path res = fs::path(dir) / "Morrowclip.app/Contents/Resources";
  fs::create_directories(res);
  fs::create_directories(fs::path(dir) / "Morrowclip.app/Contents/MacOS");
  fs::copy(MC_RESOURCES_DIR, res, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(res / "CMakeLists.txt");
  return res.string();
}

}  // namespace mctest
