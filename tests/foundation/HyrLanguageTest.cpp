// The language manager: the line grammar, decoding by code page, the choice of a
// language over a temporary lang folder, and the shipped language files.
#include <gtest/gtest.h>

#include <filesystem>
#include <ios>
#include <set>
#include <string>

#include "foundation/HyrLanguage.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Which table a parsed line should land in, with kNone meaning no table.
enum Kind { kNone, kMenu, kDialog, kGeneral };

struct LineCase {
  const char* line;
  Kind kind;
  uint32_t id;
  const char* text;
};

// Rules read from the cases: an id line needs its last "#" past position 2; an M or D right after
// the first "#" picks the menu or dialog table, and any other id is general; the id is hex, with
// an optional "0x" and leading blanks; the text runs from the first quote to the last, or to the
// line's end when there is one quote, with "/t", "/n" and "/r" turned into tab, newline and
// return.
TEST(HyrLanguageGrammar, LinesGoToTheirTables) {
  const LineCase cases[] = {
      {"#M7000# \"File\"", kMenu, 0x7000, "File"},
      {"#AD# \"Quit anyway?\"", kGeneral, 0xAD, "Quit anyway?"},
      {"#D12# \"Dialog text\"", kDialog, 0x12, "Dialog text"},
      {"#D3EA#\t\"Add\"", kDialog, 0x3EA, "Add"},
      {"#5# \"x\"", kNone, 0, ""},                 // last "#" at position 2: no id
      {" #5# \"x\"", kGeneral, 0x5, "x"},          // one blank before makes it an id
      {"#DA# \"General D\"", kDialog, 0xA, "General D"},  // a general id starting with D
      {"#0DA# \"General D\"", kGeneral, 0xDA, "General D"},
      {"#12 \"single hash\"", kNone, 0, ""},       // single "#" at position 0
      {"   #12 \"single hash\"", kGeneral, 0x12, "single hash"},
      {"#7F# \"only one quote", kGeneral, 0x7F, "only one quote"},
      {"#7F# no quote", kNone, 0, ""},
      {"#7F# \"inner \"quotes\" kept\"", kGeneral, 0x7F, "inner \"quotes\" kept"},
      {"#7F# \"tab/there\"", kGeneral, 0x7F, "tab\there"},
      {"#7F# \"lines/nand/rreturns\"", kGeneral, 0x7F, "lines\nand\rreturns"},
      {"#M8003# \"Add Files.../tCtrl+O\"", kMenu, 0x8003, "Add Files...\tCtrl+O"},
      {"#0x2BC# \"Trim\"", kGeneral, 0x2BC, "Trim"},
      {"#  2bc# \"Trim\"", kGeneral, 0x2BC, "Trim"},
      {"#zz# \"no number\"", kNone, 0, ""},
      {"#M# \"x\"", kNone, 0, ""},
      {"#AD# \"\"", kGeneral, 0xAD, ""},
      {"; comment line without hash", kNone, 0, ""},
      {"#Mx12# \"x\"", kNone, 0, ""},
      {"#12M# \"Menu later\"", kGeneral, 0x12, "Menu later"},
  };
  for (const LineCase& c : cases) {
    // A fresh object per case, so exactly one entry across the three tables means the line went to
    // one table only.
    HyrLanguage lang;
    lang.ParseLine(wxString::FromUTF8(c.line));
    const size_t total = lang.m_arrMenuStrings.GetCount() + lang.m_arrDialogStrings.GetCount() +
                         lang.m_arrStrings.GetCount();
    if (c.kind == kNone) {
      EXPECT_EQ(total, 0u) << c.line;
      continue;
    }
    ASSERT_EQ(total, 1u) << c.line;
    const ElementArray& table = c.kind == kMenu     ? lang.m_arrMenuStrings
                                : c.kind == kDialog ? lang.m_arrDialogStrings
                                                    : lang.m_arrStrings;
    ASSERT_EQ(table.GetCount(), 1u) << c.line;
    EXPECT_EQ(table[0].m_nID, c.id) << c.line;
    EXPECT_EQ(table[0].m_strText, wxString::FromUTF8(c.text)) << c.line;
  }
}

// Header lines set the code page, language, sublanguage and code; "SUBLANG=1x" gives 1 from its
// leading digits, while " CODEPAGE=5" with its leading blank and "LANGCODE=# not a header" change
// nothing.
TEST(HyrLanguageGrammar, HeaderLines) {
  HyrLanguage lang;
  for (const char* line : {"CODEPAGE=65001", "LANGUAGE=12", "SUBLANG=1x", "LANGCODE=fra",
                           "REVISION=1.0", " CODEPAGE=5", "LANGCODE=# not a header"})
    lang.ParseLine(line);
  EXPECT_EQ(lang.m_nCodePage, 65001);
  EXPECT_EQ(lang.m_nLanguage, 12);
  EXPECT_EQ(lang.m_nSubLang, 1);
  EXPECT_EQ(lang.GetLangCode(), "fra");
  // MakeLangString appends "_" and the code; GetLangFilename puts it before the last extension, or
  // at the end when there is none, and leaves the name unchanged when no code is set.
  EXPECT_EQ(HyrLanguage::MakeLangString(lang, "Name"), "Name_fra");
  EXPECT_EQ(HyrLanguage::GetLangFilename(lang, "skin.ini"), "skin_fra.ini");
  EXPECT_EQ(HyrLanguage::GetLangFilename(lang, "a.b.ini"), "a.b_fra.ini");
  EXPECT_EQ(HyrLanguage::GetLangFilename(lang, "readme"), "readme_fra");
  EXPECT_EQ(HyrLanguage::GetLangFilename(HyrLanguage(), "skin.ini"), "skin.ini");
}

TEST(HyrLanguageGrammar, TabEscapesBothWays) {
  // "//t" turns into "/" followed by a tab, and EncodeTab reverses every step, giving back the
  // original text.
  wxString text = "a/tb/nc/rd//t";
  HyrLanguage::TranslateTab(text);
  EXPECT_EQ(text, "a\tb\nc\rd/\t");
  HyrLanguage::EncodeTab(text);
  EXPECT_EQ(text, "a/tb/nc/rd//t");
}

// A temporary Resources folder with a lang folder of the given files.
class LanguageFolder {
 public:
  // The ASSERT inside returns only from Add, so a failed write still lets the calling test
  // continue.
  void Add(const std::string& name, const std::string& content) {
    fs::create_directories(dir_.path() + "/lang");
    ASSERT_TRUE(mctest::WriteFile(dir_.path() + "/lang/" + name, content));
  }
  wxString base() const { return dir_.path(); }

 private:
  mctest::TempDir dir_;
};

// The word is both menu text 0x7000 and general text 0x6A, so GetString(0x6A) tells which file was
// loaded.
std::string LangFile(const std::string& code, const std::string& word) {
  return "CODEPAGE=65001\nLANGCODE=" + code + "\n#M7000# \"" + word + "\"\n#6A# \"" + word +
         "\"\n";
}

TEST(HyrLanguageFiles, DuplicatesAndLookups) {
  LanguageFolder folder;
  // CRLF line ends, a duplicate id and a last line without a break.
  folder.Add("English.lang",
             "CODEPAGE=65001\r\nLANGCODE=enu\r\n"
             "#6A# \"first\"\r\n#6A# \"second\"\r\n#D3EA# \"Add\"\r\n#M7000# \"File\"\r\n"
             "#2D1# \"Trim\"");  // last line without a line break
  HyrLanguage lang;
  EXPECT_TRUE(lang.Init(folder.base(), "English"));
  // Of the two lines with id 0x6A, the first one wins the lookup.
  EXPECT_EQ(lang.GetString(0x6A), "first");
  EXPECT_EQ(lang.GetString(0x2D1), "Trim");
  EXPECT_EQ(lang.GetDialogString(0x3EA), "Add");
  EXPECT_EQ(lang.GetSubMenuItem(0x7000), "File");
  EXPECT_EQ(lang.GetString(0x3EA), "");       // each kind is its own table
  EXPECT_EQ(lang.GetSubMenuItem(0x6A), "");
  EXPECT_EQ(lang.GetLangCode(), "enu");
  EXPECT_EQ(lang.m_arrStrings.GetCount(), 3u);  // duplicates stay
}

TEST(HyrLanguageFiles, ChoiceOfLanguage) {
  LanguageFolder folder;
  // Six language files plus one other file, which is not counted as a language.
  for (const char* name : {"English", "French", "Japanese", "Chinese (Simplified)",
                           "Chinese (Traditional)", "Deutsch"})
    folder.Add(std::string(name) + ".lang", LangFile("x", name));
  folder.Add("notes.txt", "not a language");
  struct Case {
    const char* wanted;
    const char* chosen;
  } cases[] = {
      {"", "English"},
      {"English", "English"},
      {"English (U.S.)", "English"},
      {"French", "French"},
      {"Chinese (Simplified)", "Chinese (Simplified)"},
      {"Chinese (Traditional)", "Chinese (Simplified)"},  // first name containing "Chinese"
      {"Japanese xyz", "Japanese"},
      {"Klingon", "English"},
      {"french", "English"},  // names compare case-sensitively
  };
  // Init's choice as the cases pin it: names compare case-sensitively, "English (U.S.)" and
  // "Japanese xyz" pick the file whose name starts them, an exact "Chinese (Traditional)" still
  // yields the earlier "Chinese (Simplified)", and an empty or unknown wish gives English.
  for (const Case& c : cases) {
    HyrLanguage lang;
    EXPECT_TRUE(lang.Init(folder.base(), c.wanted));
    EXPECT_EQ(lang.GetLanguage(), c.chosen) << "wanted: " << c.wanted;
    EXPECT_EQ(lang.GetString(0x6A), c.chosen) << "wanted: " << c.wanted;
  }
  HyrLanguage lang;
  lang.Init(folder.base(), "English");
  // The language list holds the six .lang names sorted; an index past the end gives an empty
  // string.
  ASSERT_EQ(lang.m_arrLanguages.GetCount(), 6u);
  const char* sorted[] = {"Chinese (Simplified)", "Chinese (Traditional)", "Deutsch",
                          "English", "French", "Japanese"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lang.GetLanguageString(i), sorted[i]);
  EXPECT_EQ(lang.GetLanguageString(6), "");

  // SetLanguage: equal, containing or contained names; otherwise English.
  struct SetCase {
    const char* wanted;
    const char* chosen;
  } sets[] = {
      {"Japanese (Kansai)", "Japanese"},  // the wanted name contains Japanese
      {"Deut", "Deutsch"},                // Deutsch contains the wanted name
      {"Klingon", "English"},             // the English file, found regardless of case
  };
  for (const SetCase& c : sets) {
    // Each call reloads the tables, so text 0x6A names the chosen file.
    EXPECT_TRUE(lang.SetLanguage(c.wanted));
    EXPECT_EQ(lang.GetLanguage(), c.chosen) << c.wanted;
    EXPECT_EQ(lang.GetString(0x6A), c.chosen) << c.wanted;
  }
}

// With no English file, an unknown wish still succeeds, but it reports the lowercase name
// "english" and leaves every table empty.
TEST(HyrLanguageFiles, FallbackWithoutAnEnglishFile) {
  LanguageFolder folder;
  folder.Add("French.lang", LangFile("fra", "Fichier"));
  HyrLanguage lang;
  EXPECT_TRUE(lang.Init(folder.base(), "Klingon"));
  EXPECT_EQ(lang.GetLanguage(), "english");
  EXPECT_EQ(lang.GetString(0x6A), "");
  EXPECT_EQ(lang.GetSubMenuItem(0x7000), "");
}

TEST(HyrLanguageFiles, MissingFolderGivesEmptyTables) {
  mctest::TempDir dir;
  HyrLanguage lang;
  // A missing folder is not a failure: Init returns true with no languages and empty tables.
  EXPECT_TRUE(lang.Init(dir.path() + "/nowhere", "French"));
  EXPECT_EQ(lang.m_arrLanguages.GetCount(), 0u);
  EXPECT_EQ(lang.GetLanguage(), "english");
  EXPECT_EQ(lang.GetString(0x6A), "");
  EXPECT_EQ(lang.GetDialogString(0x3EA), "");
  EXPECT_EQ(lang.GetSubMenuItem(0x7000), "");
}

TEST(HyrLanguageFiles, SwitchingReplacesTheTables) {
  LanguageFolder folder;
  folder.Add("English.lang", LangFile("enu", "File") + "#7A# \"Finished\"\n");
  folder.Add("French.lang", LangFile("fra", "Fichier"));
  HyrLanguage lang;
  lang.Init(folder.base(), "English");
  EXPECT_EQ(lang.GetString(0x7A), "Finished");
  lang.SetLanguage("French");
  EXPECT_EQ(lang.GetSubMenuItem(0x7000), "Fichier");
  // Switching drops the English-only text 0x7A instead of keeping it beside the French tables.
  EXPECT_EQ(lang.GetString(0x7A), "");
  EXPECT_EQ(lang.GetLangCode(), "fra");
}

// Files in other code pages are decoded by their header; bytes that are not text of
// the header's code page still give a readable file, never an empty one.
TEST(HyrLanguageFiles, DecodedByTheirCodePage) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;  // UTF-8
  } cases[] = {
      {"Western", "CODEPAGE=1252\n#6A# \"Vid\xE9o \x80\"\n", "Vid\xC3\xA9o \xE2\x82\xAC"},
      {"Japanese", "CODEPAGE=932\n#6A# \"\x83\x74\x83\x40\x83\x43\x83\x8B\"\n",
       "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"},
      {"Chinese", "CODEPAGE=936\n#6A# \"\xCE\xC4\xBC\xFE\"\n", "\xE6\x96\x87\xE4\xBB\xB6"},
      {"Russian", "CODEPAGE=1251\n#6A# \"\xD4\xE0\xE9\xEB\"\n",
       "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB"},
      {"Greek", "CODEPAGE=1253\n#6A# \"\xC1\xF1\xF7\xE5\xDF\xEF\"\n",
       "\xCE\x91\xCF\x81\xCF\x87\xCE\xB5\xCE\xAF\xCE\xBF"},
      {"Korean", "CODEPAGE=949\n#6A# \"\xC6\xC4\xC0\xCF\"\n", "\xED\x8C\x8C\xEC\x9D\xBC"},
      {"Big5", "CODEPAGE=950\n#6A# \"\xC0\xC9\xAE\xD7\"\n", "\xE6\xAA\x94\xE6\xA1\x88"},
      {"Utf8", "\xEF\xBB\xBF" "CODEPAGE=65001\n#6A# \"Vid\xC3\xA9o\"\n", "Vid\xC3\xA9o"},
      {"BrokenUtf8", "CODEPAGE=65001\n#6A# \"Vid\xE9o\"\n", "Vid\xC3\xA9o"},
      {"NoHeader", "#6A# \"Vid\xE9o\"\n", "Vid\xC3\xA9o"},
  };
  // Each case gets its own folder holding only that file; "Utf8" begins with a byte-order mark,
  // "BrokenUtf8" holds a byte that is not valid UTF-8, and "NoHeader" has no code page line, yet
  // each must give the expected text.
  for (const Case& c : cases) {
    LanguageFolder folder;
    folder.Add(std::string(c.name) + ".lang", c.bytes);
    HyrLanguage lang;
    lang.Init(folder.base(), c.name);
    EXPECT_EQ(lang.GetLanguage(), c.name);
    EXPECT_EQ(lang.GetString(0x6A), wxString::FromUTF8(c.expected)) << c.name;
  }
}

TEST(HyrLanguageTable, RowsAndLookup) {
  // The table ends at the first row whose name is empty; 14 rows come before it, and that end
  // row's LCID is 0.
  int rows = 0;
  while (s_langTable[rows].szName[0]) ++rows;
  EXPECT_EQ(rows, 14);
  EXPECT_EQ(s_langTable[14].dwLCID, 0u);
  HyrLanguage lang;
  tag_LangTable row;
  // A known code fills the row from its table entry.
  EXPECT_TRUE(lang.GetLangTable("jpn", row));
  EXPECT_STREQ(row.szName, "japan");
  EXPECT_EQ(row.dwLCID, 1041u);
  EXPECT_STREQ(row.szCharset, "shift_jis");
  // An unknown code returns false yet still fills the row, with a default row whose name is "us".
  EXPECT_FALSE(lang.GetLangTable("xyz", row));
  EXPECT_STREQ(row.szName, "us");
}

TEST(HyrLanguageTable, MenuItemPiecesAndRevision) {
  LanguageFolder folder;
  folder.Add("English.lang", "#M8087# \"About#More#Last\"\n");
  HyrLanguage lang;
  lang.Init(folder.base(), "English");
  // The text runs between the quotes; its own "#" cut it into pieces.
  EXPECT_EQ(lang.GetSubMenuItem(0x8087), "About#More#Last");
  // GetMainMenuItem splits the text at "#" and takes a zero-based piece; index 3 is past the last
  // piece and gives an empty string.
  EXPECT_EQ(lang.GetMainMenuItem(0x8087, 0), "About");
  EXPECT_EQ(lang.GetMainMenuItem(0x8087, 2), "Last");
  EXPECT_EQ(lang.GetMainMenuItem(0x8087, 3), "");
  // A file without a REVISION line reports "0.0".
  EXPECT_EQ(lang.GetRevisionLevel("English"), "0.0");
}

}  // namespace

namespace {

// The language files the bundle ships: every text of one exists in the other, none
// is empty, and the texts that the start-up and menus rely on are there.
TEST(ShippedLanguages, EnglishAndFrenchHoldTheSameTexts) {
  HyrLanguage english;
  // MC_RESOURCES_DIR is the shipped resources folder, so these are the real language files.
  english.Init(MC_RESOURCES_DIR, "English");
  HyrLanguage french;
  french.Init(MC_RESOURCES_DIR, "French");
  ASSERT_EQ(english.GetLanguage(), "English");
  ASSERT_EQ(french.GetLanguage(), "French");
  EXPECT_EQ(english.GetLangCode(), "enu");
  EXPECT_EQ(french.GetLangCode(), "fra");
  EXPECT_EQ(english.m_nCodePage, 65001);
  EXPECT_EQ(french.m_nCodePage, 65001);

  // Collects the ids of one table, failing on any empty text or repeated id, with the ids shown in
  // hex.
  auto ids = [](const ElementArray& table) {
    std::set<uint32_t> set;
    for (size_t i = 0; i < table.GetCount(); ++i) {
      EXPECT_FALSE(table[i].m_strText.empty()) << std::hex << table[i].m_nID;
      EXPECT_TRUE(set.insert(table[i].m_nID).second) << "duplicate " << std::hex << table[i].m_nID;
    }
    return set;
  };
  EXPECT_EQ(ids(english.m_arrMenuStrings), ids(french.m_arrMenuStrings));
  EXPECT_EQ(ids(english.m_arrDialogStrings), ids(french.m_arrDialogStrings));
  EXPECT_EQ(ids(english.m_arrStrings), ids(french.m_arrStrings));
  // Fixed sizes, so a text dropped from both files, or added to both, is noticed even though the
  // id sets still match.
  EXPECT_EQ(english.m_arrMenuStrings.GetCount(), 20u);
  EXPECT_EQ(english.m_arrDialogStrings.GetCount(), 11u);
  EXPECT_EQ(english.m_arrStrings.GetCount(), 354u);

  // The title ids, the first four in the positional order the menu relabelling test uses, must all
  // have text.
  for (uint32_t title : {0x7000u, 0x6FFFu, 0x7004u, 0x7001u, 0x7002u})
    EXPECT_FALSE(english.GetSubMenuItem(title).empty()) << std::hex << title;
  EXPECT_EQ(english.GetString(104), "Waiting");
  EXPECT_EQ(english.GetString(715), "You may not write to this folder.");  // not 104 again
  EXPECT_EQ(english.GetString(173), "Files are still being converted. Quit anyway?");
  EXPECT_EQ(english.GetSubMenuItem(32903), "About ");  // the display name follows directly
  EXPECT_EQ(french.GetSubMenuItem(0x7000), wxString::FromUTF8("Fichier"));
  EXPECT_EQ(french.GetString(104), "En attente");
  // Decoded as UTF-8, not byte by byte.
  EXPECT_EQ(french.GetString(0x6E), wxString::FromUTF8("\xC3\x89tat"));
}

}  // namespace
