// The profile set shipped in Resources/profile: every file is a profile with the keys
// the side bar, the trim command and the option editor need, names that the start-up
// choice and the name matching can tell apart, and an option string the encoder reads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "conversion/ArgOption.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/HyrLanguage.h"

namespace {

// Holds the profile through a unique_ptr so that each entry can be moved into the vector without
// copying a CProfileFromFile; the bare file name labels failures through SCOPED_TRACE.
struct Shipped {
  std::string file;
  std::unique_ptr<CProfileFromFile> profile;
};

// Loads every *.pf file in the order wxDir returns them, which the tests do not rely on. A file
// that fails to load records a non-fatal failure against the calling test and is still returned,
// so the later checks report on it too.
std::vector<Shipped> LoadShipped() {
  std::vector<Shipped> out;
  const wxString folder = wxString(MC_RESOURCES_DIR) + "/profile";
  wxDir dir(folder);
  wxString name;
  for (bool more = dir.GetFirst(&name, "*.pf", wxDIR_FILES); more; more = dir.GetNext(&name)) {
    Shipped s;
    s.file = name.ToStdString();
    s.profile = std::make_unique<CProfileFromFile>();
    EXPECT_TRUE(s.profile->SetProfileFile(folder + "/" + name)) << s.file;
    out.push_back(std::move(s));
  }
  return out;
}

// Splits an option string at blanks; a double-quoted value is one token.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string cur;
  bool quoted = false, any = false;
  // Quote characters stay in the token, so callers can check that a value is quoted. A run of
  // blanks adds no empty token. For example, -ac "2 (stereo)" splits into -ac and "2 (stereo)".
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      cur += c;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) tokens.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  // An unmatched quote would merge the rest of the string into one token, so it fails here; the
  // partial token is still returned.
  EXPECT_FALSE(quoted) << text;
  if (any) tokens.push_back(cur);
  return tokens;
}

wxString Lower(const wxString& s) { return s.Lower(); }

TEST(ShippedProfiles, EveryFileIsAProfileWithTheNeededKeys) {
  const std::vector<Shipped> all = LoadShipped();
  // Both bounds catch a wrong or half-empty resource folder, as well as stray *.pf files added to
  // it.
  ASSERT_GE(all.size(), 12u);
  ASSERT_LE(all.size(), 17u);
  for (const Shipped& s : all) {
    SCOPED_TRACE(s.file);
    CProfileFromFile& p = *s.profile;
    for (const char* key : {"t", "ss", "b", "ab", "acodec", "ar", "ac"}) {
      EXPECT_TRUE(p.HasOption(key)) << key;
    }
    // The quality choosers offer the profile's own lists for "b" and "ab".
    for (const char* key : {"b", "ab"}) {
      // ASSERT_NE leaves the whole test, so a missing entry stops the checks for every later
      // profile as well.
      const _ArgOptionVal* v = p.GetArgOptionVal(key);
      ASSERT_NE(v, nullptr);
      wxStringLst list;
      EXPECT_GE(p.GetListVal(key, list), 1) << key;
      EXPECT_NE(v->szList.GetCount(), 0u) << key << " has no list of its own";
    }
    // These exact stored strings are required; the option-string test below also requires that
    // "ss" and "t" never reach the command line and that start time and duration read as 0.
    EXPECT_EQ(p.GetVal("t"), "Full");
    EXPECT_EQ(p.GetVal("ss"), "00:00:00");

    // The "vn" switch is compared case-insensitively; only profiles with video must carry the
    // video keys.
    const bool audioOnly = p.GetVal("vn").IsSameAs("True", false);
    if (!audioOnly) {
      for (const char* key : {"vcodec", "s", "r"}) EXPECT_TRUE(p.HasOption(key)) << key;
    }
    EXPECT_FALSE(p.HasOption("an"));

    EXPECT_FALSE(p.GetFormatString().empty());
    EXPECT_FALSE(p.GetDefExt().empty());
    // The extension is stored without a dot because callers append it after one, as in "in put." +
    // GetDefExt().
    EXPECT_EQ(p.GetDefExt().Find('.'), wxNOT_FOUND);
    EXPECT_FALSE(p.GetString("Main", "SName").empty());
    EXPECT_TRUE(p.IsSysProfile());

    // Each setting is matched by name against the entries read from the file; a non-empty default
    // read from the file would mean the setting landed in the wrong field.
    for (const _ArgOptionVal& v : p.m_arrVals) {
      SCOPED_TRACE(v.strName.ToStdString());
      // Defaults come from the table, so every real setting sits in the value field.
      for (const _ArgOptionVal& read : p.m_pFileVals) {
        if (read.strName == v.strName) {
          EXPECT_EQ(read.strDefault, "");
        }
      }
      // Switches hold exactly True or False; other read-only values have a list to show.
      if (CArgOption::HasFlag(v.strName, AO_SWITCH)) {
        EXPECT_TRUE(v.strValue == "True" || v.strValue == "False") << v.strValue;
      } else if (v.nFlags & AO_READONLY) {
        EXPECT_FALSE(v.szList.IsEmpty());
      }
      // A listed value is offered by its list (the editor matches by containment).
      if (!v.szList.IsEmpty() && !v.strValue.empty() && !CArgOption::HasFlag(v.strName, AO_METADATA)) {
        bool offered = false;
        for (const wxString& item : v.szList) offered = offered || item.Contains(v.strValue);
        EXPECT_TRUE(offered) << v.strValue;
      }
      // A quote inside a value would toggle quoting when the option string is split, and the
      // following options would merge into one token.
      EXPECT_EQ(v.strValue.Find('"'), wxNOT_FOUND);
    }
  }
}

TEST(ShippedProfiles, NamesAreDistinctAndFindTheDefault) {
  const std::vector<Shipped> all = LoadShipped();
  // The global language code is swapped, then restored before any name checks run. This way a
  // failing check does not leave the global language changed.
  for (const char* code : {"enu", "fra"}) {
    SCOPED_TRACE(code);
    const wxString savedCode = g_language.m_strLangCode;
    g_language.m_strLangCode = code;
    std::vector<wxString> names;
    for (const Shipped& s : all) {
      const wxString key = HyrLanguage::MakeLangString(g_language, "name");
      EXPECT_FALSE(s.profile->GetString("Main", key).empty()) << s.file << " lacks " << key;
      names.push_back(s.profile->GetProfileName(false));
    }
    g_language.m_strLangCode = savedCode;

    int ipod = 0;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_FALSE(names[i].empty());
      // Names are compared in lower case both ways round, and none may contain another. For
      // example, "iPod" and "iPod Video" would fail, because matching by containment could not
      // tell them apart.
      EXPECT_FALSE(Lower(names[i]).Contains("custom")) << names[i];
      if (Lower(names[i]).Contains("ipod")) ++ipod;
      for (size_t j = 0; j < names.size(); ++j) {
        if (i != j) {
          EXPECT_FALSE(Lower(names[j]).Contains(Lower(names[i]))) << names[i] << " / " << names[j];
        }
      }
    }
    // Exactly one profile per language may mention iPod.
    EXPECT_EQ(ipod, 1);
  }
  int ipodDefault = 0;
  for (const Shipped& s : all) {
    // With true, after the language is restored, exactly one name mentions iPod, and that profile
    // writes mp4.
    if (Lower(s.profile->GetProfileName(true)).Contains("ipod")) {
      ++ipodDefault;
      EXPECT_EQ(s.profile->GetDefExt(), "mp4");
    }
  }
  EXPECT_EQ(ipodDefault, 1);
}

TEST(ShippedProfiles, OptionStringsHoldOnlyTableOptionsWithValues) {
  const std::vector<Shipped> all = LoadShipped();
  for (const Shipped& s : all) {
    SCOPED_TRACE(s.file);
    CProfileFromFile& p = *s.profile;
    const std::string text = p.GetOptionString().ToStdString();
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    const std::vector<std::string> tokens = Tokens(text);
    ASSERT_FALSE(tokens.empty());
    std::map<std::string, int> seen;
    // The tokens alternate between an option name and its quoted value, except for switches, which
    // stand alone.
    for (size_t i = 0; i < tokens.size(); ++i) {
      const std::string& opt = tokens[i];
      ASSERT_EQ(opt[0], '-') << text;
      const std::string name = opt.substr(1);
      // The name must exist in the option table and must not be flagged as kept off the command
      // line.
      const _ArgOptionDef* def = CArgOption::GetArgOption(wxString(name));
      ASSERT_NE(def, nullptr) << name;
      EXPECT_EQ(def->nFlags & AO_NO_CMDLINE, 0u) << name;
      // ss, t and r are required keys in profiles, yet must never appear in the option string.
      EXPECT_NE(name, "ss");
      EXPECT_NE(name, "t");
      EXPECT_NE(name, "r");
      // Counting by name rejects an option written twice.
      EXPECT_EQ(++seen[name], 1) << name;
      if (def->nFlags & AO_SWITCH) continue;
      ASSERT_LT(i + 1, tokens.size()) << name;
      const std::string& value = tokens[++i];
      // At least three characters means two quotes around at least one character, so an empty
      // value "" fails. "768" has size 5.
      ASSERT_GE(value.size(), 3u) << name << " " << value;
      EXPECT_EQ(value.front(), '"');
      EXPECT_EQ(value.back(), '"');
    }
    // Every profile names its codecs and bit rates (a video bit rate only with video).
    const bool audioOnly = seen.count("vn") != 0;
    EXPECT_EQ(seen.count("acodec"), 1u);
    EXPECT_EQ(seen.count("vcodec"), audioOnly ? 0u : 1u);
    EXPECT_EQ(seen.count("b"), audioOnly ? 0u : 1u);
    EXPECT_EQ(p.GetStartTime(), 0);
    EXPECT_EQ(p.GetDuration(), 0);
    EXPECT_GE(p.GetFrameRate(), 0);
  }
}

TEST(ShippedProfiles, IpodOptionString) {
  CProfileFromFile p(wxString(MC_RESOURCES_DIR) + "/profile/ipod_video.pf");
  EXPECT_EQ(p.GetFormatString(), "ipod");
  // The exact text, runs of blanks included; Tokens ignores those runs.
  EXPECT_EQ(p.GetOptionString(),
            "-vcodec \"h264\"  -s \"320x240\"  -b \"768\"    -acodec \"aac\"  -ab \"128\"  "
            "-ar \"44100\"  -ac \"2 (stereo)\"  ");
  int w = 0, h = 0;
  p.GetSizeDirect(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
}

}  // namespace
