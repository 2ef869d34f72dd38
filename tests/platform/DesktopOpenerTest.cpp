// The desktop opener for real, with a stand-in `xdg-open` first on $PATH that writes
// its argument count and arguments to a file: folders and addresses arrive as one
// argument each, folders absolute; a missing folder starts nothing; hooks take over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/LaunchBrowser.h"
#include "platform/ShowFolder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class DesktopOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = dir.file("bin");
    fs::create_directory(bin);
    record = dir.file("opened.txt");
    ASSERT_TRUE(mctest::WriteFile(bin + "/xdg-open",
                                  "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " +
                                      mctest::ShellQuote(record + ".part") + "\nmv " +
                                      mctest::ShellQuote(record + ".part") + " " +
                                      mctest::ShellQuote(record) + "\n"));
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    const char* old = std::getenv("PATH");
    oldPath = old ? old : "";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    oldCwd = fs::current_path();
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::current_path(oldCwd);
  }

  // What the stand-in opener recorded ("count|first argument"), waiting for the
  // detached process; "" when it did not run within a few seconds.
  std::string Opened() {
    for (int i = 0; i < 300 && !fs::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(record) ? mctest::ReadFile(record) : std::string();
  }

  mctest::TempDir dir;
  std::string record;
  std::string oldPath;
  fs::path oldCwd;
};

TEST_F(DesktopOpenerTest, FolderArrivesAsOneAbsoluteArgument) {
  struct Case {
    const char* made;   // folder created below the temporary folder
    const char* given;  // what ShowFolder receives (relative to the temporary folder)
  } cases[] = {
      {"with blanks \"and\" quotes", "with blanks \"and\" quotes"},
      {"-x", "-x"},  // would read as an option when passed relative
      {"plain", "plain/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    fs::remove(record);
    fs::create_directory(dir.file(c.made));
    fs::current_path(dir.path());
    ASSERT_TRUE(ShowFolder(wxString::FromUTF8(c.given)));
    EXPECT_EQ(Opened(), "1|" + dir.file(c.made));
  }
}

TEST_F(DesktopOpenerTest, MissingFolderOrPlainFileStartsNothing) {
  mctest::WriteFile(dir.file("file"), "x");
  int hooked = 0;
  for (const std::string& path : {dir.file("missing"), dir.file("file"), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ShowFolder(wxString::FromUTF8(path)));
    SetShowFolderHook([&hooked](const wxString&) { return ++hooked > 0; });
    EXPECT_FALSE(ShowFolder(wxString::FromUTF8(path)));
    SetShowFolderHook(nullptr);
  }
  EXPECT_EQ(hooked, 0);
  EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST_F(DesktopOpenerTest, HooksReplaceTheOpener) {
  wxString folder, url;
  SetShowFolderHook([&folder](const wxString& f) {
    folder = f;
    return true;
  });
  SetLaunchBrowserHook([&url](const wxString& u) {
    url = u;
    return false;
  });
  EXPECT_TRUE(ShowFolder(wxString::FromUTF8(dir.path())));
  EXPECT_FALSE(LaunchBrowser("https://example.org/a b"));
  SetShowFolderHook(nullptr);
  SetLaunchBrowserHook(nullptr);
  EXPECT_EQ(folder.utf8_string(), dir.path());
  EXPECT_EQ(url, "https://example.org/a b");
}

TEST_F(DesktopOpenerTest, AddressArrivesAsOneArgument) {
  ASSERT_TRUE(LaunchBrowser("file:///tmp/a b.htm"));
  EXPECT_EQ(Opened(), "1|file:///tmp/a b.htm");
}

TEST_F(DesktopOpenerTest, NoOpenerOnThePath) {
  setenv("PATH", dir.file("nowhere").c_str(), 1);
  EXPECT_FALSE(ShowFolder(wxString::FromUTF8(dir.path())));
  EXPECT_FALSE(LaunchBrowser("https://example.org/"));
}

}  // namespace
