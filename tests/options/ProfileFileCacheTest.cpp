// The parsed profile files kept between bindings: a file is parsed once while it stays
// as it was, every edit is seen at the next read, and the copies of a profile share
// only what nothing edits (the offered lists), never their values.
#include "conversion/ProfileFileCache.h"
#include "conversion/ProfileFromFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/LogRecorder.h"
#include "support/TestSupport.h"

namespace {

std::string ProfileText(const std::string& shortName, const std::string& params) {
  return "[Main]\nName=Cache Test\nSName=" + shortName + "\nFormat=mp4\n\n[Parameter]\n" + params;
}

// Sets the modification time of `path` to `seconds` after the epoch plus `nanoseconds`.
bool SetModified(const std::string& path, time_t seconds, long nanoseconds = 0) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

unsigned long ParsesDuring(const std::function<void()>& work) {
  const unsigned long before = ProfileFileCache::ParseCount();
  work();
  return ProfileFileCache::ParseCount() - before;
}

TEST(ProfileFileCache, EveryEditOfTheFileIsSeen) {
  mctest::TempDir dir;
  const std::string path = dir.file("edited.pf");
  const time_t hourAgo = time(nullptr) - 3600;
  ASSERT_TRUE(mctest::WriteFile(path, ProfileText("AA", "t=,,\nb=,,768 {512,768}\n")));
  ASSERT_TRUE(SetModified(path, hourAgo));
  CProfileFromFile source(W(path));
  ASSERT_EQ(source.GetVal("b"), "768");

  // Unchanged and long settled: bindings and key reads reuse the parsed file.
  EXPECT_EQ(ParsesDuring([&] {
              for (int i = 0; i < 3; ++i) {
                std::unique_ptr<CProfile> copy(source.Clone());
                EXPECT_EQ(copy->GetVal("b"), "768");
                EXPECT_EQ(copy->GetProfileShortName(), "AA");
              }
            }),
            0u);

  constexpr bool kSettled = true, kJustWritten = false;
  struct Edit {
    const char* what;
    const char* shortName;
    const char* b;      // the value written, and expected back
    bool settled;       // the modification time is set back to an hour ago plus:
    int seconds;        //   these seconds
    long nanoseconds;   //   and nanoseconds
    bool replace;       // written beside and renamed over the file
    unsigned parses;    // parses for two bindings after the edit
  } edits[] = {
      // Same size as before; only the modification time tells.
      {"same size, another second", "AA", "512", kSettled, 1, 0, false, 1},
      {"same size, same second, other nanoseconds", "AA", "256", kSettled, 1, 500, false, 1},
      // Same modification time as before; the size tells.
      {"other size, same time", "AAA", "1024", kSettled, 1, 500, false, 1},
      // Same size and time; another file took its place.
      {"replaced, same size and time", "AAA", "2048", kSettled, 1, 500, true, 1},
      // Just written: a write in the same instant would keep the time stamp, so the
      // content is not kept and every binding reads the file again.
      {"fresh write", "BBB", "111", kJustWritten, 0, 0, false, 2},
      {"fresh write again, same size", "BBB", "222", kJustWritten, 0, 0, false, 2},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    const std::string text = ProfileText(e.shortName, std::string("t=,,\nb=,,") + e.b + " {512,768}\n");
    const std::string target = e.replace ? dir.file("beside.pf") : path;
    ASSERT_TRUE(mctest::WriteFile(target, text));
    if (e.settled) {
      ASSERT_TRUE(SetModified(target, hourAgo + e.seconds, e.nanoseconds));
    }
    if (e.replace) {
      ASSERT_EQ(std::rename(target.c_str(), path.c_str()), 0);
    }

    EXPECT_EQ(ParsesDuring([&] {
                for (int i = 0; i < 2; ++i) {
                  std::unique_ptr<CProfile> copy(source.Clone());
                  EXPECT_EQ(copy->GetVal("b"), e.b);
                }
              }),
              e.parses);
    // The profile bound before the edit reads its keys from the file as it is now.
    EXPECT_EQ(source.GetProfileShortName(), e.shortName);
    EXPECT_EQ(source.GetVal("b"), "768");  // its values stay those it bound
  }

  // A removed file reads as empty: a copy bound to it is no profile.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  std::unique_ptr<CProfile> gone(source.Clone());
  EXPECT_TRUE(gone->m_arrVals.empty());
  EXPECT_EQ(gone->GetProfileName(true), "");
  EXPECT_EQ(source.GetProfileShortName(), "");
}

// A profile with a section or key written twice reads without a box or an assertion,
// the first value winning; values still read exactly as written (no escapes).
TEST(ProfileFileCache, DuplicatedSectionsAndKeysReadSilently) {
  mctest::TempDir dir;
  const std::string path = dir.file("twice.pf");
  ASSERT_TRUE(mctest::WriteFile(path, ProfileText("AA", "b=,,768 {512,768}\nb=,,512\n"
                                                        "title=,,C:\\new\\t\n") +
                                          "[Main]\nSName=BB\nComment=\"quoted\" and \\n\n[Parameter]\nab=,,128\n"));
  mctest::LogRecorder log;
  CProfileFromFile profile(W(path));
  EXPECT_EQ(profile.GetVal("b"), "768");
  EXPECT_EQ(profile.GetVal("ab"), "128");
  EXPECT_EQ(profile.GetVal("title"), "C:\\new\\t");
  EXPECT_EQ(profile.GetString("Main", "Comment"), "\"quoted\" and \\n");
  EXPECT_EQ(profile.GetProfileShortName(), "AA");
  EXPECT_EQ(log.errors(), 0) << (log.errors() ? log.boxes().front() : wxString());
}

TEST(ProfileFileCache, RelativePathsFollowTheWorkingFolder) {
  mctest::TempDir one, two;
  const time_t hourAgo = time(nullptr) - 3600;
  for (const auto& [dir, b] : {std::pair{&one, "100"}, std::pair{&two, "200"}}) {
    ASSERT_TRUE(mctest::WriteFile(dir->file("p.pf"), ProfileText("R", std::string("b=,,") + b + "\n")));
    ASSERT_TRUE(SetModified(dir->file("p.pf"), hourAgo));
  }
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(one.path().c_str()), 0);
  CProfileFromFile p("p.pf");
  EXPECT_EQ(p.GetVal("b"), "100");
  ASSERT_EQ(chdir(two.path().c_str()), 0);
  std::unique_ptr<CProfile> copy(p.Clone());
  EXPECT_EQ(copy->GetVal("b"), "200");
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
}

TEST(ProfileCopies, ShareTheOfferedListsButNotTheValues) {
  mctest::TempDir dir;
  const std::string path = dir.file("shared.pf");
  ASSERT_TRUE(mctest::WriteFile(path, ProfileText("S", "t=,,\nb=,,768 {512,768}\ngenre=,,Rock\ns=,,Auto\n")));
  ASSERT_TRUE(SetModified(path, time(nullptr) - 3600));
  CProfileFromFile source(W(path));
  std::unique_ptr<CProfile> a(source.Clone()), b(source.Clone());
  _ArgOptionVal* va = a->GetArgOptionVal("b");
  _ArgOptionVal* vb = b->GetArgOptionVal("b");
  ASSERT_TRUE(va && vb);
  EXPECT_NE(va, vb);
  // The lists of the file and of the option table are one object for all copies.
  EXPECT_TRUE(va->szList.SharesWith(vb->szList));
  EXPECT_TRUE(a->GetArgOptionVal("genre")->szList.SharesWith(b->GetArgOptionVal("genre")->szList));
  EXPECT_GT(a->GetArgOptionVal("genre")->szList.GetCount(), 100u);
  EXPECT_TRUE(static_cast<CProfileFromFile*>(a.get())->m_pFileVals.SharesWith(source.m_pFileVals));

  // Values, defaults and names are each copy's own.
  ASSERT_TRUE(a->SetVal("b", "512"));
  va->strDefault = "1";
  EXPECT_EQ(b->GetVal("b"), "768");
  EXPECT_EQ(b->GetDefVal("b"), "Auto");
  EXPECT_EQ(source.GetVal("b"), "768");
  ASSERT_EQ(source.m_pFileVals.size(), 4u);
  EXPECT_EQ(source.m_pFileVals[3].strName, "b");
  EXPECT_EQ(source.m_pFileVals[3].strValue, "768");
  // A list changed on one copy is changed on that copy alone.
  va->szList.Add("4000");
  EXPECT_FALSE(va->szList.SharesWith(vb->szList));
  ASSERT_EQ(va->szList.GetCount(), 3u);
  EXPECT_EQ(va->szList[2], "4000");
  EXPECT_EQ(vb->szList.GetCount(), 2u);
  wxStringLst offered;
  EXPECT_EQ(b->GetListVal("b", offered), 2);
  std::unique_ptr<CProfile> later(source.Clone());
  EXPECT_EQ(later->GetArgOptionVal("b")->szList.GetCount(), 2u);
}

}  // namespace
