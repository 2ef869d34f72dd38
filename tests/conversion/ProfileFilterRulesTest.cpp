// The profile filter page's rules without a window: marks from the filter file's
// lines, lines from the marks, and the file's exact bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/ProfileFilterRules.h"
#include "conversion/PropfileSetRules.h"
#include "support/TestSupport.h"

namespace {

// Turns UTF-8 literals into a wxArrayString, so expected values compare directly with what the
// rule functions return.
wxArrayString Strings(const std::vector<std::string>& items) {
  wxArrayString out;
  for (const std::string& item : items) out.Add(wxString::FromUTF8(item));
  return out;
}

// Five profile paths in one folder, in list order; the fourth has a non-ASCII UTF-8 name, so the
// cases check that names are compared after conversion from UTF-8.
const wxArrayString kPaths = Strings({"/r/profile/a.pf", "/r/profile/b.pf", "/r/profile/c.pf",
                                      "/r/profile/vid\xc3\xa9o.pf", "/r/profile/x.pf"});

TEST(ProfileFilterRules, MarksFollowTheLines) {
  const struct {
    const char* name;
    bool file;  // a filter file exists
    std::vector<std::string> lines;
    std::vector<bool> marks;
  } cases[] = {
      {"no file", false, {}, {true, true, true, true, true}},
      {"empty file", true, {}, {false, false, false, false, false}},
      {"two names", true, {"c.pf", "a.pf"}, {true, false, true, false, false}},
      {"exact case and whole line", true, {"A.pf", "b.pf ", "profile/c.pf", "x.pf"},
       {false, false, false, false, true}},
      {"only missing names", true, {"gone.pf", ""}, {false, false, false, false, false}},
      {"UTF-8 name", true, {"vid\xc3\xa9o.pf"}, {false, false, false, true, false}},
  };
  // Without a file every entry is marked; with one, only a line that equals a file name exactly
  // marks it. For example "b.pf " with a trailing blank and "profile/c.pf" mark nothing, while
  // "x.pf" marks the fifth entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const wxArrayString lines = Strings(c.lines);
    // A null pointer stands for a missing filter file, which differs from a present but empty one
    // that marks nothing.
    EXPECT_EQ(ProfileFilterMarks(kPaths, c.file ? &lines : nullptr), c.marks);
  }
}

TEST(ProfileFilterRules, LinesAreTheCheckedFileNamesInListOrder) {
  // Only the part after the last '/' is written, in kPaths order.
  EXPECT_EQ(ProfileFilterLines(kPaths, {true, false, true, true, false}),
            Strings({"a.pf", "c.pf", "vid\xc3\xa9o.pf"}));
  EXPECT_TRUE(ProfileFilterLines(kPaths, std::vector<bool>(5, false)).IsEmpty());
  EXPECT_EQ(FindProfileFile(kPaths, "x.pf"), 4);
  // The file-name search is case-sensitive, as the marks are.
  EXPECT_EQ(FindProfileFile(kPaths, "X.pf"), -1);
  EXPECT_EQ(ProfileFileName("/r/profile/a.pf"), "a.pf");
  EXPECT_EQ(UserProfilesPath("/r"), "/r/preferences.ini");
}

TEST(ProfileFilterRules, FileHoldsTheLinesByteForByte) {
  mctest::TempDir dir;
  const wxString path = wxString::FromUTF8(dir.file("preferences.ini"));
  // The old content is longer than the new, so the exact-bytes check below also proves the file is
  // truncated. The new lines end in "\n" only.
  ASSERT_TRUE(mctest::WriteFile(dir.file("preferences.ini"), "old\r\nlonger content\r\n"));
  ASSERT_TRUE(WriteUserProfiles(path, Strings({"a.pf", "vid\xc3\xa9o.pf"})));
  EXPECT_EQ(mctest::ReadFile(dir.file("preferences.ini")), "a.pf\nvid\xc3\xa9o.pf\n");
  wxArrayString read;
  EXPECT_EQ(ReadUserProfiles(path, read), 2);
  EXPECT_EQ(read, Strings({"a.pf", "vid\xc3\xa9o.pf"}));

  // An empty list still writes the file, leaving it empty rather than removing it.
  ASSERT_TRUE(WriteUserProfiles(path, wxArrayString()));
  EXPECT_EQ(mctest::ReadFile(dir.file("preferences.ini")), "");
  // A missing parent folder makes the write fail instead of creating folders.
  EXPECT_FALSE(WriteUserProfiles(wxString::FromUTF8(dir.file("no/such/folder/p.ini")),
                                 Strings({"a.pf"})));
}

}  // namespace
