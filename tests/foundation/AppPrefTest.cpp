// The configuration store over a temporary bundle: read semantics, writes that keep
// everything else, bundle paths that follow the working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/filefn.h>

#include "foundation/AppPref.h"
#include "support/LogRecorder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder holding Morrowclip.app/Contents/Resources, made the working
// directory for the test's duration.
class AppPrefTest : public ::testing::Test {
 protected:
  // The current directory is saved before it is changed, and the app name is set, because g_pref
  // finds config.ini under the working directory's app bundle.
  void SetUp() override {
    saved_ = fs::current_path();
    resources_ = dir_.path() + "/Morrowclip.app/Contents/Resources";
    fs::create_directories(resources_);
    fs::current_path(dir_.path());
    g_pref.m_strAppName = "Morrowclip";
  }
  // Restores the working directory so later tests, and the removal of the temporary folder, do not
  // run from inside it.
  void TearDown() override { fs::current_path(saved_); }

  // Every read and write made through g_pref in these tests goes to this one file.
  std::string ConfigPath() const { return resources_ + "/config.ini"; }
  void WriteConfig(const std::string& text) { ASSERT_TRUE(mctest::WriteFile(ConfigPath(), text)); }

  mctest::TempDir dir_;
  fs::path saved_;
  std::string resources_;
};

// Each number reader must parse the whole value, so "12abc" and "12.5" read as the default just as
// an empty or missing key does.
TEST_F(AppPrefTest, ReadsGiveTheDefaultForEmptyMissingAndNonNumericValues) {
  WriteConfig(
      "[Preferences]\n"
      "Empty=\n"
      "Name=value\n"
      "Number=42\n"
      "Negative=-7\n"
      "Trailing=12abc\n"
      "Word=abc\n"
      "Real=12.5\n"
      "[Other]\n"
      "Name=other\n");
  struct StringCase {
    const char* key;
    const char* group;
    const char* expected;
  } strings[] = {
      {"Empty", "Preferences", "dflt"},    // stored empty reads as the default
      {"Missing", "Preferences", "dflt"},
      {"Name", "Preferences", "value"},
      {"Name", "Other", "other"},
      {"Name", "NoSuchGroup", "dflt"},
  };
  for (const StringCase& c : strings)
    EXPECT_EQ(g_pref.GetString(c.key, c.group, "dflt"), c.expected) << c.group << "/" << c.key;

  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {
      {"Number", 42}, {"Negative", -7}, {"Missing", 99}, {"Empty", 99},
      {"Trailing", 99}, {"Word", 99}, {"Real", 99},
  };
  // GetInt and GetDWord are held to the same results for every key.
  for (const IntCase& c : ints) {
    EXPECT_EQ(g_pref.GetInt(c.key, "Preferences", 99), c.expected) << c.key;
    EXPECT_EQ(g_pref.GetDWord(c.key, "Preferences", 99), c.expected) << c.key;
  }
  EXPECT_DOUBLE_EQ(g_pref.GetDouble("Real", "Preferences", 1.0), 12.5);
  EXPECT_DOUBLE_EQ(g_pref.GetDouble("Word", "Preferences", 1.0), 1.0);
}

TEST_F(AppPrefTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  ASSERT_FALSE(fs::exists(ConfigPath()));
  EXPECT_EQ(g_pref.GetString("language", "Preferences", "English"), "English");
  EXPECT_EQ(g_pref.GetInt("WinX", "Preferences", 5), 5);
  // Reading a missing file returns the defaults and leaves the disk untouched.
  EXPECT_FALSE(fs::exists(ConfigPath())) << "a read must not create the file";

  // The first write creates config.ini in the existing Resources folder.
  EXPECT_TRUE(g_pref.PutString("language", "French", "Preferences"));
  ASSERT_TRUE(fs::exists(ConfigPath()));
  EXPECT_EQ(g_pref.GetString("language", "Preferences", "English"), "French");
}

TEST_F(AppPrefTest, WriteKeepsEveryOtherGroupAndKey) {
  WriteConfig(
      "[Application]\n"
      "Package=Morrowclip\n"
      "[Preferences]\n"
      "language=English\n"
      "OutputDir=/home/user/Movies/Morrowclip\n"
      "WinX=10\n"
      "[ARCH]\n"
      "RunArch=i386\n"
      "[Brisklet]\n"
      "CopyRight=Copyright (C) 2026 Morrowclip developers\n");
  EXPECT_TRUE(g_pref.PutInt("WinX", 250, "Preferences"));
  EXPECT_TRUE(g_pref.PutString("language", "French", "Preferences"));
  // Writing to a group that does not exist adds that group next to the ones already in the file.
  EXPECT_TRUE(g_pref.PutString("last_skin", "/skins/dark", "SETTINGS"));  // a new group

  EXPECT_EQ(g_pref.GetInt("WinX", "Preferences", 0), 250);
  EXPECT_EQ(g_pref.GetString("language", "Preferences", ""), "French");
  EXPECT_EQ(g_pref.GetString("last_skin", "SETTINGS", ""), "/skins/dark");
  EXPECT_EQ(g_pref.GetString("Package", "Application", ""), "Morrowclip");
  EXPECT_EQ(g_pref.GetString("OutputDir", "Preferences", ""), "/home/user/Movies/Morrowclip");
  EXPECT_EQ(g_pref.GetString("RunArch", "ARCH", ""), "i386");
  EXPECT_EQ(g_pref.GetString("CopyRight", "Brisklet", ""),
            "Copyright (C) 2026 Morrowclip developers");
  // Each write is on disk when it returns.
  const std::string text = mctest::ReadFile(ConfigPath());
  EXPECT_NE(text.find("WinX=250"), std::string::npos) << text;
  EXPECT_NE(text.find("RunArch=i386"), std::string::npos) << text;
}

// A section or key written twice (by hand) reads without a box or an assertion (the
// tests' assert handler fails on one): the sections read as one, the first value of
// a key wins, and the next write leaves each section and key once.
TEST_F(AppPrefTest, DuplicatedSectionsAndKeysReadSilently) {
  WriteConfig(
      "[Preferences]\nWinX=10\nWinX=20\nlanguage=French\n"
      "[Application]\nPackage=Morrowclip\n"
      "[Preferences]\nWinY=30\nlanguage=German\n");
  // Records error messages, so a dialog or assertion raised while parsing the duplicated entries
  // shows up as a failure.
  mctest::LogRecorder log;
  // Of the two WinX lines the first, 10, wins; WinY, found only in the second Preferences section,
  // still reads as 30.
  EXPECT_EQ(g_pref.GetInt("WinX", "Preferences", 0), 10);
  EXPECT_EQ(g_pref.GetInt("WinY", "Preferences", 0), 30);
  EXPECT_EQ(g_pref.GetString("language", "Preferences", ""), "French");
  EXPECT_EQ(g_pref.GetString("Package", "Application", ""), "Morrowclip");
  EXPECT_TRUE(g_pref.PutInt("WinX", 250, "Preferences"));
  EXPECT_EQ(g_pref.GetInt("WinX", "Preferences", 0), 250);
  EXPECT_EQ(g_pref.GetInt("WinY", "Preferences", 0), 30);
  const std::string text = mctest::ReadFile(ConfigPath());
  // The first and last match are at the same offset only when the text occurs once, so after the
  // write each section and each key appears a single time.
  EXPECT_EQ(text.find("[Preferences]"), text.rfind("[Preferences]")) << text;
  EXPECT_EQ(text.find("WinX="), text.rfind("WinX=")) << text;
  EXPECT_EQ(log.errors(), 0) << (log.errors() ? log.boxes().front() : wxString());
}

TEST_F(AppPrefTest, ValuesReadBackExactlyAsWritten) {
  // The variable is set so that any environment expansion of $MC_TEST_VAR or ${MC_TEST_VAR} would
  // show up as a changed value.
  setenv("MC_TEST_VAR", "expanded", 1);
  const char* values[] = {
      "/home/user/$MC_TEST_VAR/out",   // no environment expansion
      "${MC_TEST_VAR}",
      "a b  c ",
      "key=value; # not a comment",
      "Vid\xC3\xA9os/\xE6\x98\xA0\xE7\x94\xBB",  // UTF-8 text
      "back\\slash and \"quotes\"",
      "%HOME%",
  };
  for (const char* v : values) {
    const wxString value = wxString::FromUTF8(v);
    EXPECT_TRUE(g_pref.PutString("OutputDir", value, "Preferences"));
    // Each value is written and then read back through the same key, covering spaces, "=", ";",
    // "#", backslashes, quotes, percent signs and non-ASCII text.
    EXPECT_EQ(g_pref.GetString("OutputDir", "Preferences", "dflt"), value) << v;
  }
  // A value written by hand with "$" is not expanded either.
  WriteConfig("[Preferences]\nSnapPath=$MC_TEST_VAR/shots\n");
  EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences", ""), "$MC_TEST_VAR/shots");
}

TEST_F(AppPrefTest, NumbersAreWrittenInTheCLocale) {
  // The file is read as text afterwards, so a locale decimal comma or digit grouping would break
  // the expected "12.5" and "1234567890".
  EXPECT_TRUE(g_pref.PutDouble("Ratio", 12.5, "Preferences"));
  EXPECT_TRUE(g_pref.PutDWord("Big", 1234567890L, "Preferences"));
  EXPECT_TRUE(g_pref.PutInt("Small", -3, "Preferences"));
  const std::string text = mctest::ReadFile(ConfigPath());
  EXPECT_NE(text.find("Ratio=12.5"), std::string::npos) << text;
  EXPECT_NE(text.find("Big=1234567890"), std::string::npos) << text;
  EXPECT_EQ(g_pref.GetDouble("Ratio", "Preferences", 0), 12.5);
  EXPECT_EQ(g_pref.GetDWord("Big", "Preferences", 0), 1234567890L);
  EXPECT_EQ(g_pref.GetInt("Small", "Preferences", 0), -3);
}

TEST_F(AppPrefTest, BundlePathsFollowTheWorkingDirectory) {
  const std::string first = fs::current_path().string();
  // The bundle is found by appending the app name's .app folder to the current working directory.
  EXPECT_EQ(g_pref.GetAppBuddleDir(), first + "/Morrowclip.app/Contents/Resources");
  EXPECT_EQ(g_pref.GetAppRunDir(), first + "/Morrowclip.app/Contents/MacOS");
  EXPECT_EQ(g_pref.GetAppDir(), first);

  fs::create_directories(dir_.path() + "/other");
  // Changing directory between calls shows the paths are computed on each call from the working
  // directory, not stored once.
  fs::current_path(dir_.path() + "/other");
  const std::string second = fs::current_path().string();
  EXPECT_EQ(g_pref.GetAppBuddleDir(), second + "/Morrowclip.app/Contents/Resources");
  EXPECT_EQ(g_pref.GetAppLangDir(), second + "/Morrowclip.app/Contents/Resources/lang");
  EXPECT_EQ(g_pref.GetAppSkinDir(), second + "/Morrowclip.app/Contents/Resources/skin");
  EXPECT_EQ(g_pref.GetAppProfileDir(), second + "/Morrowclip.app/Contents/Resources/profile");
  EXPECT_EQ(g_pref.GetAppHelpDir(), second + "/Morrowclip.app/Contents/Resources/help");
}

// A working directory longer than any fixed buffer still leads to its own bundle,
// never to one under "/".
TEST_F(AppPrefTest, DeepWorkingDirectoryKeepsItsBundle) {
  std::string deep = dir_.path();
  for (int i = 0; i < 12; ++i) deep += "/a-rather-long-folder-name-number-" + std::to_string(i);
  // This assertion makes sure the path really is over 400 characters before the test relies on it.
  ASSERT_GT(deep.size(), 400u);
  fs::create_directories(deep + "/Morrowclip.app/Contents/Resources");
  fs::current_path(deep);
  EXPECT_EQ(g_pref.GetAppBuddleDir(), wxString(deep + "/Morrowclip.app/Contents/Resources"));
  EXPECT_TRUE(g_pref.PutString("language", "French", "Preferences"));
  // The write must land in the deep bundle's own Resources folder.
  EXPECT_TRUE(fs::exists(deep + "/Morrowclip.app/Contents/Resources/config.ini"));
}

TEST_F(AppPrefTest, InitAppInfoFillsFromBriskletAndTheDisplayName) {
  WriteConfig(
      "[Brisklet]\n"
      "SupportEMail=help@morrowclip.test\n"
      "FeedBack=http://morrowclip.test/feedback\n"
      "CopyRight=(C) Morrowclip\n"
      "CompanyLongName=Morrowclip Makers\n"
      "CompanyUrl=morrowclip.test\n"
      "ProductVersion=0.1\n"
      "HtmlHelp=readme.htm\n");
  g_pref.m_strDisplayName = "Shown Name";
  // InitAppInfo copies the [Brisklet] values and the display name into the structure returned by
  // GetAppInfo and into the global appinfo.
  InitAppInfo();
  const _AppInfo* info = g_pref.GetAppInfo();
  EXPECT_EQ(info->strSupportEMail, "help@morrowclip.test");
  EXPECT_EQ(info->strFeedBack, "http://morrowclip.test/feedback");
  EXPECT_EQ(info->strCopyRight, "(C) Morrowclip");
  EXPECT_EQ(info->strCompanyLongName, "Morrowclip Makers");
  EXPECT_EQ(info->strCompanyUrl, "morrowclip.test");
  EXPECT_EQ(info->strProductVersion, "0.1");
  EXPECT_EQ(info->strHtmlHelp, "readme.htm");
  EXPECT_EQ(info->strDisplayName, "Shown Name");
  EXPECT_EQ(appinfo.strCopyRight, "(C) Morrowclip");

  // A [Brisklet] section with no keys leaves every copied field empty, while the display name
  // comes from g_pref and stays as it was.
  WriteConfig("[Brisklet]\n");
  InitAppInfo();
  info = g_pref.GetAppInfo();
  for (const wxString* field : {&info->strSupportEMail, &info->strFeedBack, &info->strCopyRight,
                                &info->strCompanyLongName, &info->strCompanyUrl,
                                &info->strProductVersion, &info->strHtmlHelp})
    EXPECT_TRUE(field->empty()) << *field;
  EXPECT_EQ(info->strDisplayName, "Shown Name");
}

TEST_F(AppPrefTest, DisplayNameIsTheAppNameOutsideJapanese) {
  // Outside a Japanese locale the display name is the app name.
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(GetDisplayName(), "Morrowclip");
  // Japanese without a bundle value (the test program lies in no bundle): the app name.
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(GetDisplayName(), "Morrowclip");
  // Removes LC_ALL so the locale set here does not carry into later tests.
  unsetenv("LC_ALL");
}

TEST_F(AppPrefTest, BinaryOperations) {
  WriteConfig("[Preferences]\nBlob=abc\n");
  char out[4] = {'x', 'y', 'z', 0};
  // GetBinary returns 0 here and leaves the caller's buffer as it was.
  EXPECT_EQ(g_pref.GetBinary("Blob", "Preferences", out), 0);
  EXPECT_STREQ(out, "xyz");
  // The stored value reads back only up to the embedded zero byte, whatever length is passed.
  EXPECT_TRUE(g_pref.PutBinary("Blob", "bytes\0ignored", 99, "Preferences"));
  EXPECT_EQ(g_pref.GetString("Blob", "Preferences", ""), "bytes");
  char* buffer = CAppPref::AllocBinary(16);
  ASSERT_NE(buffer, nullptr);
  CAppPref::ReleaseBinay(buffer);
  // Releasing a null pointer is expected to be accepted without a failure.
  CAppPref::ReleaseBinay(nullptr);
}

}  // namespace
