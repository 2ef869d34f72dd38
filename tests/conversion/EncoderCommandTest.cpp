// The encoder's command-line text and the choice of the target file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "conversion/EncoderCommand.h"
#include "conversion/HyrRedirect.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/UserFolders.h"
#include "support/TestSupport.h"

namespace {

// The source is a 5-second, 640x480 video; each case below changes only the fields it is about.
EncodeCommandInput Clip() {
  EncodeCommandInput in;
  in.bHasVideo = true;
  in.nVideoWidth = 640;
  in.nVideoHeight = 480;
  in.nFileDuration = 5;
  in.strSource = "/Users/u/clip.avi";
  in.strTarget = "/Users/u/Movies/Conv/clip.mp4";
  in.strFormat = "mp4";
  in.strExt = "mp4";
  return in;
}

TEST(EncoderCommandTest, ArgumentText) {
  const wxString tail = " -i \"/Users/u/clip.avi\"";
  const wxString target = " \"/Users/u/Movies/Conv/clip.mp4\"";
  struct Case {
    const char* what;
    std::function<void(EncodeCommandInput&)> change;
    wxString expected;
  } cases[] = {
      {"plain", [](EncodeCommandInput&) {}, " -@ -y  -s 640x480 -t 0.00" + tail + target},
      {"start beyond the file", [](EncodeCommandInput& in) { in.dProfileStart = 10; },
       " -@ -y  -s 640x480 -ss 0.00 -t 0.00" + tail + target},
      {"start, length, format, rate, size set",
       [](EncodeCommandInput& in) {
         in.strOptions = "-b \"300\"  ";
         in.dProfileStart = 1.5;
         in.dLength = 2;
         in.strFormat = "psp";
         in.dFrameRate = 29.97;
         in.nProfileWidth = 320;
         in.nProfileHeight = 240;
       },
       " -@ -y -b \"300\"   -ss 1.50 -t 2.00" + tail + " -f psp -r 29.97" + target},
      {"audio only", [](EncodeCommandInput& in) { in.bHasVideo = false; },
       " -@ -y  -t 0.00" + tail + target},
      {"unknown frame size", [](EncodeCommandInput& in) { in.nVideoWidth = in.nVideoHeight = 0; },
       " -@ -y  -t 0.00" + tail + target},
      {"unknown frame height", [](EncodeCommandInput& in) { in.nVideoHeight = 0; },
       " -@ -y  -t 0.00" + tail + target},
      {"unknown frame width", [](EncodeCommandInput& in) { in.nVideoWidth = 0; },
       " -@ -y  -t 0.00" + tail + target},
  };
  for (Case& c : cases) {
    EncodeCommandInput in = Clip();
    c.change(in);
    EXPECT_EQ(BuildEncodeArguments(in), c.expected) << c.what;
  }
  // The thumbnail goes next to the target, under the target's base name with ".THM"; an offset of
  // 0 seeks to 3.00.
  EXPECT_EQ(BuildThumbnailArguments("/a/clip.avi", "/b/clip.mp4", 0),
            " -@ -y -ifo  -ss 3.00 -i \"/a/clip.avi\" -f singlejpeg -vframes 1 -s 160x120 -an "
            "\"/b/clip.THM\"");
  // An offset of 10 seeks to 11.00.
  EXPECT_NE(BuildThumbnailArguments("/a/c.avi", "/b/c.mp4", 10).Find("-ss 11.00"), wxNOT_FOUND);
}

TEST(EncoderCommandTest, NamesSplitBackToTheExactPaths) {
  // The names hold quotes, a leading dash option, backslashes, a trailing backslash, a dollar
  // sign, single quotes and non-ASCII letters, all of which must survive quoting.
  const wxString names[] = {
      "/m/a \"quoted\" -f rawvideo \"/home/u/.profile\" \".avi", "/m/back\\slash\\", "/m/$HOME '1'",
      wxString::FromUTF8("/m/\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.avi")};
  for (const wxString& name : names) {
    EncodeCommandInput in = Clip();
    in.strSource = name;
    in.strTarget = name + ".mp4";
    const std::vector<wxString> args = SplitCommandArguments(BuildEncodeArguments(in));
    // The split gives -@, -y, -s, 640x480, -t, 0.00, -i, source and target: 9 arguments. The
    // double blank after -y yields no empty argument.
    ASSERT_EQ(args.size(), 9u) << name;
    EXPECT_EQ(args[6], "-i");
    EXPECT_EQ(args[7], name);
    EXPECT_EQ(args[8], name + ".mp4");
  }
}

TEST(EncoderCommandTest, ProfileValuesSplitBackToTheExactValues) {
  mctest::TempDir dir;
  const std::string path = dir.file("values.pf");
  ASSERT_TRUE(mctest::WriteFile(path, "[Main]\nName=V\nSName=V\nFormat=mp4\nExtName=mp4\n"
                                      "[Parameter]\ntitle=,,x\nb=,,768\n"));
  CProfileFromFile profile(wxString::FromUTF8(path));
  const wxString values[] = {"C:\\clips\\", "a\\b \\\"c\\\" -y", "end\\\\", "plain"};
  for (const wxString& value : values) {
    ASSERT_TRUE(profile.SetVal("title", value));
    wxString expected = value;
    // Backslashes come back unchanged, but each double quote in a value is returned as the U+000B
    // character.
    expected.Replace("\"", wxString(wxUniChar(0x0B)));
    const std::vector<wxString> args = SplitCommandArguments(profile.GetOptionString());
    // Only title and b are in the profile, so the option string splits into exactly two name/value
    // pairs.
    ASSERT_EQ(args.size(), 4u) << value;
    EXPECT_EQ(args[0], "-title");
    EXPECT_EQ(args[1], expected);
    EXPECT_EQ(args[2], "-b");
    EXPECT_EQ(args[3], "768");
  }
}

class TargetNameTest : public ::testing::Test {
 protected:
  // Creates a one-byte file in the test's own temporary folder, so that its name counts as taken.
  void Touch(const std::string& name) { mctest::WriteFile(m_dir.file(name), "x"); }
  wxString Dir() { return wxString::FromUTF8(m_dir.path()); }
  mctest::TempDir m_dir;
};

TEST_F(TargetNameTest, FreeNameAndOverwrite) {
  Touch("clip.mp4");
  Touch("clip-1.mp4");
  const wxString src = "/nowhere/clip.avi";
  // clip.mp4 and clip-1.mp4 both exist, so without overwrite the first free number is 2.
  EXPECT_EQ(ChooseTargetName(Dir(), "clip", "mp4", src, false, {}), Dir() + "/clip-2.mp4");
  // With overwrite, the existing plain name is returned.
  EXPECT_EQ(ChooseTargetName(Dir(), "clip", "mp4", src, true, {}), Dir() + "/clip.mp4");
  // A name another running job holds is taken even before its file exists.
  EXPECT_EQ(ChooseTargetName(Dir(), "new", "mp4", src, false, {Dir() + "/new.mp4"}),
            Dir() + "/new-1.mp4");
  // A name held by another job blocks even with overwrite, and even when spelled with a doubled
  // slash; since clip-1.mp4 exists, the result is -2.
  EXPECT_EQ(ChooseTargetName(Dir(), "clip", "mp4", src, true, {Dir() + "//clip.mp4"}),
            Dir() + "/clip-2.mp4");
}

// The output name is a file name, never a path: whatever the field holds, the target
// lies in the destination folder itself.
TEST_F(TargetNameTest, TheNameIsAFileNameInTheDestinationFolder) {
  const wxString src = "/clips/holiday.avi";
  struct Case {
    const char* what;
    wxString name;
    std::vector<wxString> taken;
    wxString expected;  // file name in the folder
  } cases[] = {
      {"empty", "", {}, "holiday.mp4"},
      {"parent folder", "../escaped", {}, "_escaped.mp4"},
      {"folder path", "a/b", {}, "a_b.mp4"},
      {"absolute path", "/etc/passwd", {}, "_etc_passwd.mp4"},
      {"hidden", ".hidden", {}, "hidden.mp4"},
      {"blanks only", "  ", {}, "holiday.mp4"},
      {"dots only", "...", {}, "holiday.mp4"},
      {"control characters", wxString("a\tb\nc") + wxUniChar(0x7F) + wxUniChar(0x85), {}, "a_b_c__.mp4"},
      {"normal", "My clip (2)", {}, "My clip (2).mp4"},
      {"taken by another job", "busy", {Dir() + "/busy.mp4"}, "busy-1.mp4"},
  };
  for (const Case& c : cases) {
    const wxString chosen = ChooseTargetName(Dir(), c.name, "mp4", src, false, c.taken);
    EXPECT_EQ(chosen, Dir() + "/" + c.expected) << c.what;
  }
  // A source named only of dots still gives a name.
  EXPECT_EQ(ChooseTargetName(Dir(), "", "mp4", "/clips/...", false, {}), Dir() + "/_.mp4");
  // The extension is used as given except that its slashes become "_"; its dots are kept.
  EXPECT_EQ(ChooseTargetName(Dir(), "", "../../x", src, false, {}), Dir() + "/holiday..._.._x");
}

// Long names are cut, at a character boundary, so that every numbered name still fits
// in 255 bytes; the numbering goes on from the plain name.
TEST_F(TargetNameTest, LongNamesAreCutToFitWithTheirNumbers) {
  const wxString letter2 = wxString::FromUTF8("\xC3\xA9");  // two bytes in UTF-8
  struct Case {
    const char* what;
    wxString base;
  } cases[] = {
      {"250 ASCII", wxString('a', 250)},
      {"251 ASCII", wxString('b', 251)},
      {"255 ASCII", wxString('c', 255)},
      {"125 two-byte", wxString(letter2[0], 125)},
      {"126 two-byte and one", wxString(letter2[0], 125) + "d"},
      {"127 two-byte and one", wxString(letter2[0], 127) + "e"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder, so files from earlier cases cannot shift the numbering.
    const wxString folder = Dir() + wxString::Format("/%d", ++index);  // one folder per case
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString src = Dir() + "/src/" + c.base + ".avi";
    std::vector<wxString> names;
    // Each run creates the chosen file, so the three runs give the plain name, then -1, then -2.
    for (int run = 0; run < 3; ++run) {
      const wxString chosen = ChooseTargetName(folder, c.base, "mp4", src, false, {});
      const wxString file = chosen.AfterLast('/');
      const wxScopedCharBuffer bytes = file.utf8_str();
      EXPECT_LE(bytes.length(), kMaxFileNameBytes) << file;
      // Decoding the bytes back to the same text shows that the cut never splits a multi-byte
      // character.
      EXPECT_EQ(wxString::FromUTF8(bytes.data(), bytes.length()), file);  // whole characters
      EXPECT_EQ(chosen.BeforeLast('/'), folder);
      ASSERT_TRUE(mctest::WriteFile(std::string(chosen.utf8_str()), "x")) << file;
      names.push_back(file);
    }
    EXPECT_TRUE(names[1].EndsWith("-1.mp4")) << names[1];
    EXPECT_TRUE(names[2].EndsWith("-2.mp4")) << names[2];
    // The numbered name's stem is a prefix of the base name, so the name was only shortened, never
    // changed.
    EXPECT_TRUE(c.base.StartsWith(names[1].BeforeLast('-')));
  }
}

TEST_F(TargetNameTest, TheSourceIsNeverTheTargetWhateverItsSpelling) {
  Touch("a.mp4");
  const wxString src = Dir() + "/a.mp4";
  // The link points at the test folder itself, giving a fourth spelling of the same directory.
  ASSERT_EQ(::symlink(m_dir.path().c_str(), m_dir.file("link").c_str()), 0);
  const wxString spellings[] = {Dir(), Dir() + "/", Dir() + "/./", Dir() + "/link"};
  for (const wxString& folder : spellings) {
    // Even with overwrite allowed, the existing a.mp4 is the source, so every spelling yields
    // a-1.mp4.
    const wxString chosen = ChooseTargetName(folder, "a", "mp4", src, true, {});
    EXPECT_FALSE(IsSameFile(chosen, src)) << folder;
    EXPECT_TRUE(chosen.EndsWith("a-1.mp4")) << chosen;
  }
}

// The default destination is the desktop's videos folder + "/Morrowclip": the one
// the XDG user-dirs file names, else home + "/Videos" (also when the file names only
// the home folder itself). A configured folder is used as it stands.
TEST_F(TargetNameTest, DefaultFolderIsTheDesktopsVideosFolder) {
  const wxString home = Dir() + "/home";
  wxFileName::Mkdir(home + "/.config", 0777, wxPATH_MKDIR_FULL);
  // The folder is created because the expected result for the user-dirs case is this existing
  // folder.
  wxFileName::Mkdir(home + "/Filme", 0777, wxPATH_MKDIR_FULL);  // user-dirs name existing folders
  wxString savedHome, savedConfig;
  const bool hadHome = wxGetEnv("HOME", &savedHome);
  const bool hadConfig = wxGetEnv("XDG_CONFIG_HOME", &savedConfig);
  wxSetEnv("HOME", home);
  // Unsetting XDG_CONFIG_HOME makes the user-dirs file be looked up under $HOME/.config.
  wxUnsetEnv("XDG_CONFIG_HOME");
  struct Case {
    const char* userDirs;  // nullptr: no user-dirs file
    wxString expected;
  };
  const Case cases[] = {
      {nullptr, home + "/Videos/Morrowclip"},
      {"XDG_VIDEOS_DIR=\"$HOME/Filme\"\n", home + "/Filme/Morrowclip"},
      {"XDG_VIDEOS_DIR=\"$HOME/\"\n", home + "/Videos/Morrowclip"},
  };
  for (const Case& c : cases) {
    const wxString file = home + "/.config/user-dirs.dirs";
    if (c.userDirs)
      ASSERT_TRUE(mctest::WriteFile(file.ToStdString(), c.userDirs));
    else if (wxFileExists(file))
      wxRemoveFile(file);
    const wxString folder = PrepareOutputFolder("", "Morrowclip");
    EXPECT_EQ(folder, c.expected) << (c.userDirs ? c.userDirs : "no file");
    // The chosen folder is also created.
    EXPECT_TRUE(wxDirExists(folder)) << folder;
  }
  // HOME and XDG_CONFIG_HOME are restored before the later assertions, so a failure above does not
  // change the environment for them.
  if (hadHome) wxSetEnv("HOME", savedHome);
  if (hadConfig) wxSetEnv("XDG_CONFIG_HOME", savedConfig);
  const wxString given = Dir() + "/x/y";
  // A configured folder is returned unchanged and created, including its missing parent.
  EXPECT_EQ(PrepareOutputFolder(given, "Morrowclip"), given);
  EXPECT_TRUE(wxDirExists(given));
}

// The snapshot folder: the pictures folder + "/Morrowclip" created when nothing is
// stored; a stored folder as it stands; a plain file of that name left alone.
TEST_F(TargetNameTest, SnapshotFolderIsThePicturesFolder) {
  const wxString home = Dir() + "/snaphome";
  wxString savedHome, savedConfig;
  const bool hadHome = wxGetEnv("HOME", &savedHome);
  const bool hadConfig = wxGetEnv("XDG_CONFIG_HOME", &savedConfig);
  wxSetEnv("HOME", home);
  wxUnsetEnv("XDG_CONFIG_HOME");
  const wxString folder = PrepareSnapshotFolder("", "Morrowclip");
  if (hadHome) wxSetEnv("HOME", savedHome);
  if (hadConfig) wxSetEnv("XDG_CONFIG_HOME", savedConfig);
  // With nothing stored, the pictures folder under the temporary home is chosen and created.
  EXPECT_EQ(folder, home + "/Pictures/Morrowclip");
  EXPECT_TRUE(wxDirExists(folder));
  const wxString file = Dir() + "/plain";
  ASSERT_TRUE(mctest::WriteFile(file.ToStdString(), "x"));
  // A stored path that is a plain file is returned as it is and left a file.
  EXPECT_EQ(PrepareSnapshotFolder(file, "Morrowclip"), file);
  EXPECT_TRUE(wxFileExists(file));
}

}  // namespace
