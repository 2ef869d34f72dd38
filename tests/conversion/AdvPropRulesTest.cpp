// The option editor's rules without a window: placement of options under the category
// rows, the editor and shown value of each kind of option, and the trim decision;
// and the comment pane's two line breakers over a fixed-width measure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversion/AdvPropRules.h"
#include "conversion/ArgOption.h"
#include "conversion/CommentBreakers.h"
#include "conversion/ProfileFromFile.h"
#include "support/TestSupport.h"

namespace {

// "#<id>" for every text but the title of "v" (303), which the language lacks.
wxString FixtureText(uint32_t id) { return id == 303 ? wxString() : wxString::Format("#%u", id); }

class OptionRowsTest : public ::testing::Test {
 protected:
  // A profile file named `name` with the [Parameter] lines `parameters`.
  std::unique_ptr<CProfileFromFile> Load(const std::string& name, const std::string& parameters) {
    const std::string path = dir.file(name + ".pf");
    EXPECT_TRUE(mctest::WriteFile(path, "[Main]\nName=" + name +
                                            "\nFormat=mp4\nExtName=mp4\n[Parameter]\n" +
                                            parameters));
    auto profile = std::make_unique<CProfileFromFile>();
    EXPECT_TRUE(profile->SetProfileFile(wxString::FromUTF8(path)));
    return profile;
  }
  static const OptionRow* Find(const std::vector<OptionRow>& rows, const char* option) {
    for (const OptionRow& row : rows) {
      if (row.option == option) return &row;
    }
    return nullptr;
  }
  static std::vector<std::string> Names(const OptionRow& row) {
    std::vector<std::string> names;
    if (row.choices) {
      for (const wxString& name : row.choices->GetNameArray()) names.push_back(name.utf8_string());
    }
    return names;
  }

  mctest::TempDir dir;
};

const char* const kFullProfile =
    "t=,,\nss=,,00:00:05\nitsoffset=,,\nv=,,\nthreads=,,1\ng=,,12\nbitexact=,,True\n"
    "deinterlace=,,True\nvcodec=,,h264 {h264,mpeg4}\n"
    "s=,,320x240 {320x240 (QVGA),640x480 (VGA)}\nb=,,768 {256,768,1024}\naspect=,,\n"
    "ab=,,128 {64,128,224,320}\nar=,,44100 {44100,48000}\nac=,,2 (Stereo)\n"
    "title=,,\ngenre=,,\n";

TEST_F(OptionRowsTest, OptionsAreListedUnderTheirCategoryInTableOrder) {
  auto a = Load("a", kFullProfile);
  const std::vector<OptionRow> rows = BuildOptionRows({a.get()}, FixtureText);
  struct Placement {
    const char* option;
    OptionCategory category;
  };
  const Placement placements[] = {
      {"t", OptionCategory::General},      {"ss", OptionCategory::General},
      {"itsoffset", OptionCategory::General}, {"v", OptionCategory::General},
      {"vcodec", OptionCategory::Video},   {"s", OptionCategory::Video},
      {"b", OptionCategory::Video},        {"aspect", OptionCategory::Video},
      {"ab", OptionCategory::Audio},       {"ar", OptionCategory::Audio},
      {"ac", OptionCategory::Audio},       {"title", OptionCategory::Metadata},
      {"genre", OptionCategory::Metadata},
  };
  for (const Placement& p : placements) {
    const OptionRow* row = Find(rows, p.option);
    ASSERT_NE(row, nullptr) << p.option;
    EXPECT_EQ(row->category, p.category) << p.option;
  }
  // Expert options are not listed, whatever their other bits.
  for (const char* absent : {"threads", "g", "bitexact", "deinterlace"}) {
    EXPECT_EQ(Find(rows, absent), nullptr) << absent;
  }
  ASSERT_EQ(rows.size(), std::size(placements));
  EXPECT_EQ(rows.front().option, "t");  // table order
  EXPECT_EQ(rows.back().option, "ac");

  // Titles and comments by their text numbers; a missing one is the option's name.
  const OptionRow* t = Find(rows, "t");
  EXPECT_EQ(t->title, "#300");
  EXPECT_EQ(t->comment, "#500");
  EXPECT_EQ(Find(rows, "v")->title, "v");
  EXPECT_EQ(Find(rows, "v")->comment, "#503");

  // Category texts.
  EXPECT_EQ(CategoryTitleId(OptionCategory::General), 707u);
  EXPECT_EQ(CategoryTitleId(OptionCategory::Metadata), 710u);
  EXPECT_EQ(CategoryCommentId(OptionCategory::Video), 732u);
  EXPECT_EQ(CategoryCommentId(OptionCategory::Audio), 733u);
  // The bit rule on its own, including bits no shipped option combines.
  EXPECT_EQ(CategoryOfOption(AO_VIDEO | AO_AUDIO), OptionCategory::Video);
  EXPECT_EQ(CategoryOfOption(AO_VIDEO | AO_EXPERT | AO_AUDIO), OptionCategory::Audio);
  EXPECT_EQ(CategoryOfOption(AO_VIDEO | AO_EXPERT | AO_METADATA), OptionCategory::Metadata);
  EXPECT_EQ(CategoryOfOption(0), OptionCategory::General);
  EXPECT_EQ(CategoryOfOption(AO_SWITCH), OptionCategory::General);
}

TEST_F(OptionRowsTest, OnlyOptionsEveryProfileHasAndNothingWithoutProfiles) {
  auto a = Load("a", "b=,,768 {256,768}\naspect=,,4:3\nab=,,128\n");
  auto b = Load("b", "b=,,1024 {1024}\nab=,,96\n");
  const std::vector<OptionRow> both = BuildOptionRows({a.get(), b.get()}, FixtureText);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].option, "b");
  EXPECT_EQ(both[1].option, "ab");
  // Values and choices come from the first profile.
  EXPECT_EQ(both[0].value, "768");
  EXPECT_EQ(Names(both[0]), (std::vector<std::string>{"256", "768", "Custom (...)"}));
  EXPECT_NE(Find(BuildOptionRows({a.get()}, FixtureText), "aspect"), nullptr);

  auto none = Load("none", "");
  EXPECT_TRUE(BuildOptionRows({none.get()}, FixtureText).empty());
  EXPECT_TRUE(BuildOptionRows({}, FixtureText).empty());
  EXPECT_TRUE(BuildOptionRows({nullptr}, FixtureText).empty());
  EXPECT_TRUE(BuildOptionRows({nullptr, a.get()}, FixtureText).empty());
}

TEST_F(OptionRowsTest, EditorAndShownValueByKind) {
  struct Case {
    const char* line;     // the profile's line
    const char* option;
    wxCtrlStyle style;
    const char* value;    // shown in the value column
    const char* display;  // the entry the opened editor shows
  };
  const Case cases[] = {
      // Switches: shown True by the command line's rule; the profile keeps its word.
      {"hq=,,True", "hq", wxCTRL_STYLE_CHOICE, "True", "True"},
      {"hq=,,False", "hq", wxCTRL_STYLE_CHOICE, "False", "False"},
      {"hq=,,yes", "hq", wxCTRL_STYLE_CHOICE, "True", "True"},
      {"hq=,,TRUE", "hq", wxCTRL_STYLE_CHOICE, "True", "True"},
      {"hq=,,", "hq", wxCTRL_STYLE_CHOICE, "False", "False"},
      {"hq=,,no", "hq", wxCTRL_STYLE_CHOICE, "False", "False"},
      // A value of its own: exact entry, else the labelled entry, else the value.
      {"ab=,,224 {64,128,224,320}", "ab", wxCTRL_STYLE_CUSTOM, "224", "224"},
      {"ab=,,24 {64,128,224,320}", "ab", wxCTRL_STYLE_CUSTOM, "24", "Custom (24)"},
      {"ab=,,20 {64,128,224,320}", "ab", wxCTRL_STYLE_CUSTOM, "20", "Custom (20)"},
      {"s=,,320x240 {320x240 (QVGA),640x480 (VGA)}", "s", wxCTRL_STYLE_CUSTOM,
       "320x240 (QVGA)", "320x240 (QVGA)"},
      {"s=,,640x480 (VGA) {320x240 (QVGA),640x480 (VGA)}", "s", wxCTRL_STYLE_CUSTOM,
       "640x480 (VGA)", "640x480 (VGA)"},
      {"s=,,320 {320x240 (QVGA)}", "s", wxCTRL_STYLE_CUSTOM, "320", "Custom (320)"},
      // An empty value shows the table's default.
      {"b=,, {256,768}", "b", wxCTRL_STYLE_CUSTOM, "Auto", "Custom (Auto)"},
      // A plain list shows its value as it is.
      {"ac=,,2 (Stereo)", "ac", wxCTRL_STYLE_CHOICE, "2 (Stereo)", "2 (Stereo)"},
      // Text options show the profile's own value, never the default.
      {"ss=,,00:00:20", "ss", wxCTRL_STYLE_TEXT, "00:00:20", "00:00:20"},
      {"t=,,", "t", wxCTRL_STYLE_TEXT, "Full", "Full"},  // the file's value, completed
      // Read-only: shown, no editor.
      {"b=readonly,,768 {256,768}", "b", wxCTRL_STYLE_NONE, "768", "768"},
      {"vn=readonly,,True", "vn", wxCTRL_STYLE_NONE, "True", "True"},
  };
  for (const Case& c : cases) {
    auto profile = Load("kind", std::string(c.line) + "\n");
    const wxString stored = profile->GetVal(c.option);
    const std::vector<OptionRow> rows = BuildOptionRows({profile.get()}, FixtureText);
    const OptionRow* row = Find(rows, c.option);
    ASSERT_NE(row, nullptr) << c.line;
    EXPECT_EQ(row->style, c.style) << c.line;
    EXPECT_EQ(row->value, c.value) << c.line;
    EXPECT_EQ(row->display, c.display) << c.line;
    EXPECT_EQ(profile->GetVal(c.option), stored) << c.line;  // showing changes nothing
  }

  // The choice lists: switches, list values, the custom entry last with its value.
  auto p = Load("lists", "hq=,,yes\nab=,,24 {64,128}\nac=,,2 (Stereo)\n");
  const std::vector<OptionRow> rows = BuildOptionRows({p.get()}, FixtureText);
  EXPECT_EQ(Names(*Find(rows, "hq")), (std::vector<std::string>{"True", "False"}));
  const OptionRow* ab = Find(rows, "ab");
  EXPECT_EQ(Names(*ab), (std::vector<std::string>{"64", "128", "Custom (24)"}));
  EXPECT_EQ(ab->choices->m_arrItems[0]->m_lFlags, kChoiceFixed);
  EXPECT_EQ(ab->choices->m_arrItems[2]->m_lFlags, kChoiceCustom);
  EXPECT_EQ(ab->choices->m_arrItems[2]->GetValue(), "24");
  EXPECT_EQ(Names(*Find(rows, "ac")), (std::vector<std::string>{"1 (Mono)", "2 (Stereo)"}));

  // Read-only in one of two profiles is enough.
  auto free = Load("free", "b=,,768 {768}\n");
  auto locked = Load("locked", "b=readonly,,768 {768}\n");
  EXPECT_EQ(BuildOptionRows({free.get(), locked.get()}, FixtureText)[0].style, wxCTRL_STYLE_NONE);
  EXPECT_EQ(BuildOptionRows({free.get()}, FixtureText)[0].style, wxCTRL_STYLE_CUSTOM);
}

TEST(OptionTrimRule, StartAlwaysDurationUnlessFull) {
  EXPECT_TRUE(ChangesTrim("ss", "00:00:10"));
  EXPECT_TRUE(ChangesTrim("ss", ""));
  EXPECT_TRUE(ChangesTrim("t", "60"));
  EXPECT_TRUE(ChangesTrim("t", "Ful"));
  EXPECT_FALSE(ChangesTrim("t", "Full"));
  EXPECT_FALSE(ChangesTrim("b", "768"));
}

// --- Line breakers: every character 10 pixels wide.
int FixedWidth(const wxString& text) { return static_cast<int>(text.length()) * 10; }

TEST(CommentBreakers, RulesOverAFixedWidthMeasure) {
  struct Case {
    bool english;
    const char* text;
    unsigned width;  // the limit is width - 10
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Limit 50: lines end with the character that reaches 50 pixels (5 characters).
      {true, "abcdefghij", 60, {"abcd-", "efgh-", "ij"}},        // cut word: "-", letter carried
      {true, "abc defgh", 60, {"abc  ", "defgh"}},               // one letter left: a blank
      {true, "abcd, efgh", 60, {"abcd,", " efgh"}},              // a break at a non-letter
      {true, "ab", 60, {"ab"}},                                  // fits
      {true, "", 60, {}},                                        // empty text
      {true, "abcdefgh", 5, {"abcdefgh"}},                       // width under 10: one line
      {true, "abcd1efgh", 60, {"abcd1", "efgh"}},                // a digit is no letter
      {false, "abcdefghij", 60, {"abcde", "fghij"}},             // any character
      {false, "abc defghijk", 60, {"abc d", "efghi", "jk"}},
      {false, "abcdefgh", 5, {"abcdefgh"}},
      {false, "", 60, {}},
      // Limit 45: the line ends one character past it.
      {false, "abcdefghij", 55, {"abcde", "fghij"}},
  };
  for (const Case& c : cases) {
    wxArrayString lines;
    const wxString text = wxString::FromUTF8(c.text);
    const int result = c.english ? BreakCommentEnglish(text, lines, c.width, FixedWidth)
                                 : BreakCommentAtAnyCharacter(text, lines, c.width, FixedWidth);
    EXPECT_EQ(result, 0);
    std::vector<std::string> got;
    for (const wxString& line : lines) got.push_back(line.utf8_string());
    EXPECT_EQ(got, c.lines) << (c.english ? "english " : "any ") << c.text << " / " << c.width;
  }
}

}  // namespace
