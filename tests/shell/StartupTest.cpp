// Starts the real program from a copy of the built bundle, under the test's display,
// and checks what its start-up does: it finds its Resources from inside
// Contents/MacOS and from "/", writes the language it loaded back to config.ini and
// titles its window with the display name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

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

struct StartCase {
  const char* name;
  bool fromRoot;             // working directory "/" instead of Contents/MacOS
  const char* storedLanguage;  // "Preferences"/"language" before the start; null: none
  const char* systemLocale;  // null: the test's own
  const char* writtenLanguage;
  const char* title;
};

TEST(Startup, FindsResourcesAndWritesTheLoadedLanguageBack) {
  mctest::TempDir scratch;
  const std::string locales = MakeLocales(scratch);
  const StartCase cases[] = {
      {"inside MacOS, first start", false, nullptr, nullptr, "English", "Morrowclip"},
      {"from the root folder", true, "French", nullptr, "French", "Morrowclip"},
      {"unknown stored language", false, "Chinese (Simplified)", nullptr, "English", "Morrowclip"},
      {"French system, first start", true, nullptr, "fr_FR.UTF-8", "French", "Morrowclip"},
      {"Japanese system", false, nullptr, "ja_JP.UTF-8", "English",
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
    RunningProgram program(bundle.program(), c.fromRoot ? "/" : bundle.macos(), env, log);
    // The window is shown after the language was written back.
    EXPECT_TRUE(WaitFor(program, [&] { return WindowTitled(c.title, program.pid()); }))
        << mctest::Capture("xwininfo -root -tree") << mctest::ReadFile(log);
    EXPECT_EQ(LanguageKey(bundle.config()), c.writtenLanguage) << mctest::ReadFile(log);
    EXPECT_TRUE(program.Running()) << mctest::ReadFile(log);
    // Nothing was written outside the bundle's Resources folder.
    EXPECT_FALSE(fs::exists(bundle.folder() + "/config.ini"));
    EXPECT_FALSE(fs::exists(bundle.macos() + "/config.ini"));
  }
}

}  // namespace
