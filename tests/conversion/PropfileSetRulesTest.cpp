// The side bar's rules without a window: which profile files are offered, the chooser
// entry texts, the name search behind "last_profile", the quality-chooser entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "conversion/Profile.h"
#include "conversion/ProfileFromFile.h"
#include "conversion/PropfileSetRules.h"
#include "support/TestSupport.h"

namespace {

// A profile with a plain name, a localised name and an extension only.
class NamedProfile : public CProfile {
 public:
  NamedProfile(const wxString& plain, const wxString& local = "", const wxString& ext = "mp4")
      : plain_(plain), local_(local.empty() ? plain : local), ext_(ext) {}
  wxString GetProfileName(bool bDefault) const override { return bDefault ? plain_ : local_; }
  wxString GetFormatString() const override { return ext_; }
  wxString GetDefExt() const override { return ext_; }
  CProfile* Clone() const override { return new NamedProfile(plain_, local_, ext_); }

 private:
  wxString plain_, local_, ext_;
};

wxArrayString Names(const wxArrayString& paths) {
  wxArrayString names;
  for (const wxString& path : paths) names.Add(path.AfterLast('/'));
  return names;
}

TEST(SideBarProfileFiles, SortedListingOfTheFolderFilteredCaseSensitively) {
  mctest::TempDir dir;
  for (const char* name : {"c.pf", "a.pf", "b.pf", "notes.txt", "d.pf.bak"}) {
    ASSERT_TRUE(mctest::WriteFile(dir.file(name), "[Main]\nName=x\n"));
  }
  const wxArrayString paths = ListProfileFiles(dir.path(), "*.pf");
  ASSERT_EQ(paths.GetCount(), 3u);
  EXPECT_EQ(paths[0], wxString(dir.file("a.pf")));
  EXPECT_EQ(Names(paths)[1], "b.pf");
  EXPECT_EQ(Names(paths)[2], "c.pf");

  // No filter file: the filter stays as it was (empty offers everything).
  wxArrayString lines;
  EXPECT_EQ(ReadUserProfiles(dir.file("preferences.ini"), lines), 0);
  EXPECT_TRUE(lines.IsEmpty());
  for (const wxString& path : paths) EXPECT_TRUE(IsUserProfile(path, lines)) << path;

  ASSERT_TRUE(mctest::WriteFile(dir.file("preferences.ini"), "a.pf\nB.pf\n"));
  EXPECT_EQ(ReadUserProfiles(dir.file("preferences.ini"), lines), 2);
  wxArrayString offered;
  for (const wxString& path : paths) {
    if (IsUserProfile(path, lines)) offered.Add(path.AfterLast('/'));
  }
  ASSERT_EQ(offered.GetCount(), 1u);
  EXPECT_EQ(offered[0], "a.pf");

  // A missing file later keeps the filter read before.
  ASSERT_EQ(std::remove(dir.file("preferences.ini").c_str()), 0);
  EXPECT_EQ(ReadUserProfiles(dir.file("preferences.ini"), lines), 0);
  EXPECT_EQ(lines.GetCount(), 2u);

  EXPECT_TRUE(ListProfileFiles(dir.file("missing"), "*.pf").IsEmpty());
}

TEST(SideBarProfileFiles, FilterLinesAreTakenAsTheyStand) {
  mctest::TempDir dir;
  // CRLF ends are removed; blanks stay (so " b.pf" names no file); empty lines kept.
  ASSERT_TRUE(mctest::WriteFile(dir.file("preferences.ini"), "a.pf\r\n\n b.pf\nc.pf"));
  wxArrayString lines;
  lines.Add("old.pf");
  ASSERT_EQ(ReadUserProfiles(dir.file("preferences.ini"), lines), 4);
  EXPECT_EQ(lines[0], "a.pf");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " b.pf");
  EXPECT_TRUE(IsUserProfile("/x/profile/a.pf", lines));
  EXPECT_FALSE(IsUserProfile("/x/profile/b.pf", lines));
  EXPECT_TRUE(IsUserProfile("/x/profile/c.pf", lines));
  EXPECT_FALSE(IsUserProfile("/x/profile/old.pf", lines));

  // An empty file has no lines: the filter is empty and offers everything.
  ASSERT_TRUE(mctest::WriteFile(dir.file("preferences.ini"), ""));
  EXPECT_EQ(ReadUserProfiles(dir.file("preferences.ini"), lines), 0);
  EXPECT_TRUE(lines.IsEmpty());
}

// The chooser lists the shipped profiles by file name; the names are chosen so that this
// is the alphabetical order of the English names (the format words lead them).
TEST(SideBarProfileFiles, ShippedFilesListInTheOrderOfTheirEnglishNames) {
  const wxArrayString paths = ListProfileFiles(wxString(MC_RESOURCES_DIR) + "/profile", "*.pf");
  ASSERT_GE(paths.GetCount(), 17u);
  std::vector<wxString> names;
  for (const wxString& path : paths) {
    CProfileFromFile profile;
    ASSERT_TRUE(profile.SetProfileFile(path)) << path;
    names.push_back(profile.GetProfileName(true));
  }
  std::vector<wxString> sorted = names;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], sorted[i]) << "entry " << i << ", " << Names(paths)[i];
  }
}

TEST(SideBarChooser, EntryTextAndCustomEntry) {
  NamedProfile ipod("iPod Video", wxString::FromUTF8("Vidéo iPod"), "mp4");
  EXPECT_EQ(ProfileEntryText(ipod), wxString::FromUTF8("Vidéo iPod  (*.mp4)"));
  EXPECT_TRUE(IsCustomProfileEntry(kCustomProfileEntry));
  EXPECT_TRUE(IsCustomProfileEntry("My Custom set"));
  EXPECT_FALSE(IsCustomProfileEntry("custom"));  // the test is case-sensitive
  EXPECT_FALSE(IsCustomProfileEntry(ProfileEntryText(ipod)));
}

TEST(SideBarChooser, FindProfilePrefersTheExactNameThenTheFirstContainingOne) {
  std::vector<std::unique_ptr<CProfile>> owned;
  std::vector<CProfile*> entries;
  for (const char* name : {"iPod MP4", "MP4", "iPod Video", "PSP Video"}) {
    owned.emplace_back(new NamedProfile(name));
    entries.push_back(owned.back().get());
  }
  entries.insert(entries.begin() + 1, nullptr);  // an entry without a profile
  entries.push_back(nullptr);                     // "Custom..."
  struct Case {
    const char* name;
    bool partial;
    int index;
  };
  const Case cases[] = {
      {"MP4", true, 2},         // exact, although "iPod MP4" comes first
      {"mp4", true, 2},         // exact ignoring case
      {"iPod", true, 0},        // the default: first name that contains it
      {"IPOD video", true, 3},  // exact ignoring case
      {"video", true, 3},       // first containing one
      {"DVD", true, -1},
      {"MP4", false, 2},
      {"mp4", false, -1},  // plain equality is case-sensitive
      {"iPod", false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindProfileEntry(entries, c.name, c.partial), c.index)
        << c.name << (c.partial ? " partial" : " exact");
  }
  EXPECT_EQ(FindProfileEntry({}, "iPod", true), -1);
}

TEST(SideBarChooser, QualityEntries) {
  struct Case {
    std::vector<const char*> values;
    const char* shown;
    std::vector<const char*> entries;
    int index;
  };
  const Case cases[] = {
      {{"256", "384", "", "512"}, "384", {"256", "384", "512", "Custom (...)"}, 1},
      {{"256", "384"}, "999", {"999", "256", "384", "Custom (...)"}, 0},  // not a list value
      {{"96", "128"}, "128K", {"128K", "96", "128", "Custom (...)"}, 0},  // exact comparison
      {{}, "Auto", {"Auto", "Custom (...)"}, 0},
      {{}, "", {"", "Custom (...)"}, 0},
  };
  for (const Case& c : cases) {
    wxArrayString values;
    for (const char* v : c.values) values.Add(v);
    int index = -2;
    const wxArrayString entries = QualityEntries(values, c.shown, index);
    ASSERT_EQ(entries.GetCount(), c.entries.size()) << c.shown;
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(entries[i], c.entries[i]) << c.shown;
    EXPECT_EQ(index, c.index) << c.shown;
  }
}

}  // namespace
