// The skins the bundle ships: each is a complete skin, each image of the second is at
// the default's size (a button's hit area is fixed when it is built), and the INI
// files of both hold the same sections, keys and layout values but for the name (the
// main window reads "Main" only at construction and after a language change).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/image.h>

#include "support/TestSupport.h"

namespace {

const std::string kSkins = std::string(MC_RESOURCES_DIR) + "/skin";
const char* const kSecond = "graphite";

// Every entry of every section: "Section/Key" -> value.
std::map<std::string, std::string> IniEntries(const std::string& path) {
  std::map<std::string, std::string> out;
  wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE, wxConvUTF8);
  config.SetExpandEnvVars(false);
  wxString group;
  long groupIndex = 0;
  for (bool g = config.GetFirstGroup(group, groupIndex); g;
       g = config.GetNextGroup(group, groupIndex)) {
    config.SetPath("/" + group);
    wxString key;
    long keyIndex = 0;
    for (bool k = config.GetFirstEntry(key, keyIndex); k; k = config.GetNextEntry(key, keyIndex)) {
      out[(group + "/" + key).ToStdString()] = config.Read(key, wxString()).ToStdString();
    }
    config.SetPath("/");
  }
  return out;
}

wxArrayString FilesOf(const std::string& folder) {
  wxArrayString names;
  wxDir dir(folder);
  wxString name;
  for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); found; found = dir.GetNext(&name))
    names.Add(name);
  names.Sort();
  return names;
}

class ShippedSkins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wxInitAllImageHandlers(); }
};

TEST_F(ShippedSkins, SecondSkinHasEveryFileOfTheDefaultAtItsSize) {
  const std::string first = kSkins + "/default", second = kSkins + "/" + kSecond;
  const wxArrayString files = FilesOf(first);
  ASSERT_GT(files.size(), 80u);
  EXPECT_EQ(FilesOf(second), files);
  for (const wxString& name : files) {
    if (name.EndsWith(".ini")) continue;
    SCOPED_TRACE(name.ToStdString());
    wxImage a(first + "/" + name.ToStdString()), b(second + "/" + name.ToStdString());
    ASSERT_TRUE(a.IsOk());
    ASSERT_TRUE(b.IsOk());
    EXPECT_EQ(b.GetSize(), a.GetSize());
    EXPECT_EQ(b.HasAlpha(), a.HasAlpha());
  }
}

TEST_F(ShippedSkins, IniFilesDifferOnlyInTheName) {
  for (const char* file : {"skin_imac.ini", "skin_imac_fra.ini"}) {
    SCOPED_TRACE(file);
    std::map<std::string, std::string> a = IniEntries(kSkins + "/default/" + file);
    std::map<std::string, std::string> b = IniEntries(kSkins + "/" + kSecond + "/" + file);
    EXPECT_EQ(a["Main/Name"], "Default");
    EXPECT_EQ(b["Main/Name"], "Graphite");
    EXPECT_GT(std::stoi(a["Main/Width"]), 0);
    EXPECT_GT(std::stoi(a["Main/Height"]), 0);
    a.erase("Main/Name");
    b.erase("Main/Name");
    EXPECT_EQ(b, a);
    for (const char* section : {"MediaList", "SideBar", "OutputPanel", "PreviewPanel", "TitleBar",
                                "StatusBar"}) {
      EXPECT_EQ(a.count(std::string(section) + "/Background"), 1u) << section;
    }
  }
}

TEST_F(ShippedSkins, EachHasAPreviewTheChooserCanFrame) {
  for (const char* skin : {"default", kSecond}) {
    SCOPED_TRACE(skin);
    wxImage preview;
    ASSERT_TRUE(preview.LoadFile(kSkins + "/" + skin + "/preview.gif", wxBITMAP_TYPE_GIF));
    EXPECT_LE(preview.GetWidth(), 240);
    EXPECT_LE(preview.GetHeight(), 180);
    EXPECT_EQ(preview.GetSize(), wxSize(200, 150));
  }
}

}  // namespace
