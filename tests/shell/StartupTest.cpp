// Starts the real program from a copy of the built bundle, under the test's display,
// and checks what its start-up does: it finds its Resources (config.ini, languages and
// skin: a window of the skin's size) from whatever folder it is started in, writes
// the language it loaded back to its own config.ini and titles its window with the
// display name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A temporary bundle: the built programs, the source resources and an Info.ini.
class TestBundle {
 public:
  explicit TestBundle(const std::string& displayName) {
    resources_ = mctest::MakeBundle(dir_.path());
    macos_ = dir_.path() + "/Morrowclip.app/Contents/MacOS";
    fs::copy(std::string(MC_BUNDLE_DIR) + "/Contents/MacOS", macos_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    mctest::WriteFile(dir_.path() + "/Morrowclip.app/Contents/Info.ini",
                      "[Bundle]\nBundleName=Morrowclip\nBundleDisplayName=" + displayName + "\n");
  }
  const std::string& folder() const { return dir_.path(); }
  const std::string& macos() const { return macos_; }
  std::string config() const { return resources_ + "/config.ini"; }
  std::string program() const { return macos_ + "/Morrowclip"; }

 private:
  mctest::TempDir dir_;
  std::string resources_;
  std::string macos_;
};

// Compiles the named locales into a private folder (no system locale needs to be
// installed); empty when the tool is missing.
std::string MakeLocales(const mctest::TempDir& dir) {
  const std::string path = dir.path() + "/locales";
  fs::create_directories(path);
  for (const char* name : {"fr_FR", "ja_JP"}) {
    const std::string cmd = std::string("localedef -i ") + name + " -f UTF-8 " +
                            mctest::ShellQuote(path + "/" + name + ".UTF-8") + " >/dev/null 2>&1";
    if (mctest::Run(cmd) != 0 && !fs::exists(path + "/" + name + ".UTF-8")) return std::string();
  }
  return path;
}

// The program, started with `cwd` as working directory and `env` added to the
// environment; killed and reaped when the object goes away.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::string& cwd,
                 const std::map<std::string, std::string>& env, const std::string& log) {
    pid_ = fork();
    if (pid_ == 0) {
      for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      if (chdir(cwd.c_str()) != 0) _exit(126);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RunningProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool Running() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Waits until `done` holds or the program ends or 20 s pass.
bool WaitFor(RunningProgram& program, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    if (!program.Running()) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// True when a window of at least 100 x 100 pixels has that title and belongs to the
// process `pid` (the toolkit's small leader window, named after the program, and
// windows of other tests on the same display are left out).
bool WindowTitled(const std::string& title, pid_t pid) {
  const std::string tree = mctest::Capture("xwininfo -root -tree 2>/dev/null");
  const std::string key = "\"" + title + "\": (";
  for (size_t at = tree.find(key); at != std::string::npos; at = tree.find(key, at + 1)) {
    const size_t close = tree.find(')', at + key.size());
    const size_t eol = tree.find('\n', at);
    const size_t bol = tree.rfind('\n', at) + 1;
    if (close == std::string::npos || close > eol) continue;
    int width = 0, height = 0;
    if (std::sscanf(tree.c_str() + close + 1, " %dx%d", &width, &height) != 2 || width < 100 ||
        height < 100)
      continue;
    unsigned long window = 0;
    if (std::sscanf(tree.c_str() + bol, " %lx", &window) != 1) continue;
    const std::string owner =
        mctest::Capture("xprop -id " + std::to_string(window) + " _NET_WM_PID 2>/dev/null");
    if (owner.find("= " + std::to_string(pid) + "\n") != std::string::npos) return true;
  }
  return false;
}

std::string LanguageKey(const std::string& config) {
  const std::string text = mctest::ReadFile(config);
  const size_t at = text.find("language=");
  if (at == std::string::npos) return std::string();
  const size_t end = text.find('\n', at);
  return text.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
}

// The working directory the program is started from.
enum class From {
  kMacOS,         // the bundle's Contents/MacOS
  kRoot,          // "/"
  kBundleFolder,  // the folder that holds the bundle
  kSourceTree,    // the repository root
  kTempFolder,    // an unrelated empty folder
  kOtherBundle,   // a folder holding another program's bundle
};

struct StartCase {
  const char* name;
  From from;
  const char* storedLanguage;  // "Preferences"/"language" before the start; null: none
  const char* systemLocale;  // null: the test's own
  const char* writtenLanguage;
  const char* title;
};

TEST(Startup, FindsResourcesAndWritesTheLoadedLanguageBack) {
  mctest::TempDir scratch;
  const std::string locales = MakeLocales(scratch);
  const StartCase cases[] = {
      {"inside MacOS, first start", From::kMacOS, nullptr, nullptr, "English", "Morrowclip"},
      {"from the root folder", From::kRoot, "French", nullptr, "French", "Morrowclip"},
      {"from the bundle's folder", From::kBundleFolder, "French", nullptr, "French", "Morrowclip"},
      {"from the repository root", From::kSourceTree, "French", nullptr, "French", "Morrowclip"},
      {"from an unrelated folder", From::kTempFolder, "French", nullptr, "French", "Morrowclip"},
      {"beside another program's bundle", From::kOtherBundle, "French", nullptr, "French", "Morrowclip"},
      {"unknown stored language", From::kMacOS, "Chinese (Simplified)", nullptr, "English", "Morrowclip"},
      {"French system, first start", From::kRoot, nullptr, "fr_FR.UTF-8", "French", "Morrowclip"},
      {"Japanese system", From::kMacOS, nullptr, "ja_JP.UTF-8", "English",
       "Morrowclip \xE6\x97\xA5\xE6\x9C\xAC"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.systemLocale && locales.empty()) {
      ADD_FAILURE() << "localedef (package locales) is needed for the system-language cases";
      continue;
    }
    TestBundle bundle("Morrowclip \xE6\x97\xA5\xE6\x9C\xAC");
    if (c.storedLanguage)
      mctest::WriteFile(bundle.config(), mctest::ReadFile(bundle.config()) +
                                             "\n[Preferences]\nlanguage=" + c.storedLanguage + "\n");
    std::map<std::string, std::string> env;
    if (c.systemLocale) {
      env["LOCPATH"] = locales;
      env["LC_ALL"] = c.systemLocale;
    } else {
      env["LC_ALL"] = "C.UTF-8";
    }
    const std::string log = scratch.path() + "/program.log";
    mctest::TempDir elsewhere;
    std::string cwd = bundle.macos();
    switch (c.from) {
      case From::kMacOS: break;
      case From::kRoot: cwd = "/"; break;
      case From::kBundleFolder: cwd = bundle.folder(); break;
      case From::kSourceTree: cwd = MC_SOURCE_DIR; break;
      case From::kTempFolder: cwd = elsewhere.path(); break;
      case From::kOtherBundle:
        // Another program's bundle, with a config.ini of its own, is not ours.
        fs::create_directories(elsewhere.path() + "/Other.app/Contents/Resources/lang");
        mctest::WriteFile(elsewhere.path() + "/Other.app/Contents/Resources/config.ini",
                          "[Preferences]\nlanguage=German\n");
        cwd = elsewhere.path();
        break;
    }
    RunningProgram program(bundle.program(), cwd, env, log);
    // The window is shown after the language was written back.
    EXPECT_TRUE(WaitFor(program, [&] { return WindowTitled(c.title, program.pid()); }))
        << mctest::Capture("xwininfo -root -tree") << mctest::ReadFile(log);
    EXPECT_EQ(LanguageKey(bundle.config()), c.writtenLanguage) << mctest::ReadFile(log);
    EXPECT_TRUE(program.Running()) << mctest::ReadFile(log);
    // Nothing was written outside the bundle's Resources folder.
    EXPECT_FALSE(fs::exists(bundle.folder() + "/config.ini"));
    EXPECT_FALSE(fs::exists(bundle.macos() + "/config.ini"));
    EXPECT_FALSE(fs::exists(cwd + "/config.ini")) << cwd;
    if (c.from != From::kBundleFolder) {
      EXPECT_FALSE(fs::exists(cwd + "/Morrowclip.app")) << cwd;
    }
  }
}

}  // namespace

namespace {

// A private X server with the openbox window manager, for the window-placement checks
// (a reparenting manager places new windows by its own rules, a bare server does not).
class ManagedDisplay {
 public:
  ManagedDisplay() {
    // The server picks a free display itself and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) return;
    xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    wm_ = Spawn({"openbox", "--sm-disable"});
    ready_ = Until([&] { return X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; });
  }
  ~ManagedDisplay() {
    for (pid_t pid : {wm_, xvfb_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }
  const std::string& display() const { return display_; }
  // Output of an X client command run on this display.
  std::string X(const std::string& command) const {
    return mctest::Capture("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
  }
  // Polls `done` every 50 ms for up to 30 s (the machine may be busy).
  static bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }

 private:
  // Starts `args` on this display; `displayFd`, when given, becomes its descriptor 3.
  pid_t Spawn(const std::vector<std::string>& args, int displayFd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
      setenv("HOME", home_.path().c_str(), 1);
      if (displayFd >= 0) dup2(displayFd, 3);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }
  mctest::TempDir home_;
  std::string display_;
  pid_t xvfb_ = -1, wm_ = -1;
  bool ready_ = false;
};

// The outer corner (the manager's frame included) of the program's main window, or
// (-1, -1) while it has none on screen.
std::pair<int, int> OuterCorner(const ManagedDisplay& x, pid_t pid) {
  const std::string id = x.X("xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Morrowclip$'");
  if (id.empty()) return {-1, -1};
  const std::string window = id.substr(0, id.find('\n'));
  const std::string info = x.X("xwininfo -id " + window);
  const std::string extents = x.X("xprop -id " + window + " _NET_FRAME_EXTENTS");
  int ax = 0, ay = 0, left = 0, right = 0, top = 0;
  const size_t at = info.find("Absolute upper-left X:");
  const size_t eq = extents.find("= ");
  if (at == std::string::npos || eq == std::string::npos ||
      std::sscanf(info.c_str() + at, "Absolute upper-left X: %d Absolute upper-left Y: %d", &ax, &ay) != 2 ||
      std::sscanf(extents.c_str() + eq, "= %d, %d, %d", &left, &right, &top) != 3)
    return {-1, -1};
  return {ax - left, ay - top};
}

int StoredInt(const std::string& config, const std::string& key) {
  const std::string text = mctest::ReadFile(config);
  const size_t at = text.find("\n" + key + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 2);
}

// Under openbox the stored place is where the window opens, a move and a close store
// the new place, the next start restores it, and a start with nothing stored centres.
TEST(Startup, WindowPlaceHoldsUnderAWindowManager) {
  if (mctest::Run("command -v openbox >/dev/null && command -v xdotool >/dev/null") != 0) {
    ADD_FAILURE() << "openbox and xdotool are needed (scripts/install-deps.sh installs them)";
    return;
  }
  ManagedDisplay x;
  ASSERT_TRUE(x.ready()) << "no X server with openbox on " << x.display();
  TestBundle bundle("Morrowclip");
  const std::string original = mctest::ReadFile(bundle.config());
  mctest::TempDir scratch;
  const std::string log = scratch.path() + "/program.log";
  const std::map<std::string, std::string> env{{"DISPLAY", x.display()}, {"LC_ALL", "C.UTF-8"}};
  using Corner = std::pair<int, int>;
  auto start = [&](const Corner& expected) {
    auto program = std::make_unique<RunningProgram>(bundle.program(), bundle.folder(), env, log);
    const pid_t pid = program->pid();
    EXPECT_TRUE(ManagedDisplay::Until([&] { return OuterCorner(x, pid) == expected; }))
        << "opened at " << OuterCorner(x, pid).first << "," << OuterCorner(x, pid).second << "\n"
        << mctest::ReadFile(log);
    return program;
  };
  auto close = [&](std::unique_ptr<RunningProgram>& program) {
    const std::string id = x.X("xdotool search --onlyvisible --pid " + std::to_string(program->pid()) +
                               " --name '^Morrowclip$'");
    const std::string window = id.substr(0, id.find('\n'));
    x.X("xdotool windowactivate --sync " + window);
    x.X("xdotool key --clearmodifiers alt+F4");  // the manager's close command
    EXPECT_TRUE(ManagedDisplay::Until([&] { return !program->Running(); })) << mctest::ReadFile(log);
    program.reset();
  };

  mctest::WriteFile(bundle.config(), original + "\n[Preferences]\nWinX=300\nWinY=200\n");
  auto program = start({300, 200});
  x.X("xdotool search --onlyvisible --pid " + std::to_string(program->pid()) +
      " --name '^Morrowclip$' windowmove 150 90");
  const pid_t pid = program->pid();
  EXPECT_TRUE(ManagedDisplay::Until([&] { return OuterCorner(x, pid) == Corner(150, 90); }));
  close(program);
  EXPECT_EQ(StoredInt(bundle.config(), "WinX"), 150);
  EXPECT_EQ(StoredInt(bundle.config(), "WinY"), 90);

  program = start({150, 90});
  close(program);

  mctest::WriteFile(bundle.config(), original);
  program = start({(1600 - 880) / 2, (1200 - 660) / 2});
}

}  // namespace
