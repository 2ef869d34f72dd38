// Profiles read from profile files: the value grammar, the names, the encoder option
// string, Clone, and the list operations over several profiles.
#include "conversion/Profile.h"
#include "conversion/ProfileFromFile.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

#include "foundation/HyrLanguage.h"
#include "support/TestSupport.h"

namespace {

const char kMain[] =
    "[Main]\n"
    "Name=Test Profile\n"
    "SName=TP\n"
    "Format=mp4\n"
    "ExtName=mp4\n";

// Writes a profile file made of `main` and a "Parameter" section with `params`.
std::string WriteProfile(const mctest::TempDir& dir, const std::string& name,
                         const std::string& params, const std::string& main = kMain) {
  const std::string path = dir.file(name + ".pf");
  EXPECT_TRUE(mctest::WriteFile(path, main + "\n[Parameter]\n" + params));
  return path;
}

std::vector<std::string> List(const CProfile& p, const char* name) {
  wxStringLst out;
  p.GetListVal(name, out);
  std::vector<std::string> v;
  for (const wxString& s : out) v.push_back(s.ToStdString());
  return v;
}

// Counts every message the toolkit logs while it lives.
class LogCounter : public wxLog {
 public:
  LogCounter() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCounter() override { wxLog::SetActiveTarget(previous_); }
  int count = 0;

 protected:
  void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

 private:
  wxLog* previous_;
};

TEST(ProfileGrammar, FieldsFlagsDefaultsAndLists) {
  mctest::TempDir dir;
  std::string params =
      "s=readonly,Auto,320x240 {Auto,320x240,640x480}\n"
      "comment=,,a{b} {1,2}\n"           // cut at the last brace
      "vcodec=,,mpeg4 {}\n"              // empty braces: one empty list value
      "acodec=x|ReadOnly,,mp2\n"          // either word of the flag field
      "ar=x|y,,44100\n"
      "t=,,\n"                            // default and value from the table
      "ss=,,00:00:10\n"
      "b=,500,\n"                         // value from the file's default
      "title=,,\"Hello, World\"\n"        // quoted comma stays in the field
      "author=  ,  ,  Jane Doe  \n"       // blanks trimmed
      "ab={64,128}\n"                     // no field part: not part of the profile
      "aspect=\n"                         // empty: not part of the profile
      "ac=,,\"2 (Stereo)\",ignored,too\n"
      "r=,,25 {\"Auto\", 25 ,\"29.97\"}\n"
      "g=,,12 {a,b\n";                    // list without closing brace runs to the end
  std::string many = "bf=,,1 {";
  for (int i = 0; i < 250; ++i) many += (i ? "," : "") + std::to_string(i);
  params += many + "}\n";
  CProfileFromFile p(WriteProfile(dir, "grammar", params));

  struct Expect {
    const char* name;
    uint32_t flags;
    const char* def;
    const char* value;
  };
  const Expect rows[] = {
      {"s", AO_READONLY, "Auto", "320x240"},
      {"comment", 0, "", "a{b}"},
      {"vcodec", 0, "", "mpeg4"},
      {"acodec", AO_READONLY, "", "mp2"},
      {"ar", 0, "", "44100"},
      {"t", 0, "Full", "Full"},
      {"ss", 0, "00:00:00", "00:00:10"},
      {"b", 0, "500", "500"},
      {"title", 0, "", "Hello, World"},
      {"author", 0, "", "Jane Doe"},
      {"ac", 0, "", "2 (Stereo)"},
      {"r", 0, "Auto", "25"},
      {"g", 0, "", "12"},
      {"bf", 0, "", "1"},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(p.HasOption(e.name));
    EXPECT_EQ(p.GetFlags(e.name), e.flags);
    EXPECT_EQ(p.HasFlag(e.name, AO_READONLY), e.flags != 0);
    EXPECT_EQ(p.GetDefVal(e.name), e.def);
    EXPECT_EQ(p.GetVal(e.name), e.value);
  }
  EXPECT_FALSE(p.HasOption("ab"));
  EXPECT_FALSE(p.HasOption("aspect"));
  EXPECT_FALSE(p.HasOption("copyts"));

  EXPECT_EQ(List(p, "s"), (std::vector<std::string>{"Auto", "320x240", "640x480"}));
  EXPECT_EQ(List(p, "comment"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(List(p, "r"), (std::vector<std::string>{"Auto", "25", "29.97"}));
  EXPECT_EQ(List(p, "g"), (std::vector<std::string>{"a", "b"}));
  // Empty braces replace the table's list by one empty value, which ends the list.
  ASSERT_EQ(p.GetArgOptionVal("vcodec")->szList.GetCount(), 1u);
  EXPECT_EQ(p.GetArgOptionVal("vcodec")->szList[0], "");
  EXPECT_TRUE(List(p, "vcodec").empty());
  // Without braces the table's list is used.
  EXPECT_EQ(List(p, "acodec").size(), 11u);
  EXPECT_EQ(List(p, "acodec").front(), "ac3");
  EXPECT_EQ(List(p, "bf").size(), 200u);
  EXPECT_EQ(List(p, "bf").back(), "199");

  // Options appear in table order.
  std::vector<std::string> order;
  for (const _ArgOptionVal& v : p.m_arrVals) order.push_back(v.strName.ToStdString());
  EXPECT_EQ(order, (std::vector<std::string>{"t", "ss", "title", "author", "comment", "vcodec",
                                             "s", "b", "r", "acodec", "ar", "ac", "g", "bf"}));
  // The file's own records keep what the file left empty.
  ASSERT_FALSE(p.m_pFileVals.empty());
  EXPECT_EQ(p.m_pFileVals[0].strName, "t");
  EXPECT_EQ(p.m_pFileVals[0].strValue, "");
}

TEST(ProfileGrammar, MissingFieldsReadAsEmpty) {
  mctest::TempDir dir;
  CProfileFromFile p(WriteProfile(dir, "short", "t=,Full\nb=readonly\nab=,,96\n"));
  EXPECT_EQ(p.GetVal("t"), "Full");
  EXPECT_EQ(p.GetVal("b"), "Auto");
  EXPECT_TRUE(p.HasFlag("b", AO_READONLY));
  EXPECT_EQ(p.GetVal("ab"), "96");
}

TEST(ProfileFile, ValuesReadBackAsWrittenWithoutWarnings) {
  mctest::TempDir dir;
  LogCounter log;
  const std::string main = std::string(kMain) + "IsSysProfile=TRUE\nComment=\"quoted\" and \\n\n";
  CProfileFromFile p(WriteProfile(dir, "raw",
                                  "passlogfile=,,/tmp/a\\b\\tc\n"
                                  "comment=,,$HOME and $PATH\n"
                                  "title=\"readonly\",,\"Q\"\n",
                                  main));
  EXPECT_EQ(p.GetString("Main", "Comment"), "\"quoted\" and \\n");
  EXPECT_EQ(p.GetVal("passlogfile"), "/tmp/a\\b\\tc");
  EXPECT_EQ(p.GetVal("comment"), "$HOME and $PATH");
  EXPECT_EQ(p.GetVal("title"), "Q");
  EXPECT_TRUE(p.HasFlag("title", AO_READONLY));
  EXPECT_TRUE(p.IsSysProfile());
  EXPECT_EQ(log.count, 0);
}

TEST(ProfileFile, NamesAndMainKeys) {
  mctest::TempDir dir;
  const std::string main =
      "[Main]\nName=Phone Video\nname_fra=Vidéo téléphone\nname_deu=\nFormat=3gp\nExtName=3gp\n"
      "IsSysProfile=no\n";
  CProfileFromFile p(WriteProfile(dir, "names", "t=,,\n", main));
  const wxString savedCode = g_language.m_strLangCode;

  g_language.m_strLangCode = "fra";
  EXPECT_EQ(p.GetProfileName(false), wxString::FromUTF8("Vidéo téléphone"));
  EXPECT_EQ(p.GetProfileName(true), "Phone Video");
  g_language.m_strLangCode = "deu";  // empty localised name falls back to Name
  EXPECT_EQ(p.GetProfileName(false), "Phone Video");
  g_language.m_strLangCode = "";
  EXPECT_EQ(p.GetProfileName(false), "Phone Video");
  g_language.m_strLangCode = savedCode;

  EXPECT_EQ(p.GetProfileShortName(), "3GP");  // no SName: the format upper-cased
  EXPECT_EQ(p.GetFormatString(), "3gp");
  EXPECT_EQ(p.GetDefExt(), "3gp");
  EXPECT_FALSE(p.IsSysProfile());
  EXPECT_EQ(p.GetFilename(), dir.file("names.pf"));
  EXPECT_EQ(p.GetString("Main", "Missing", "dflt"), "dflt");
  EXPECT_EQ(p.GetString("Main", "name_deu", "dflt"), "dflt");  // empty reads as missing
}

TEST(ProfileFile, FilesThatAreNoProfile) {
  mctest::TempDir dir;
  LogCounter log;
  CProfileFromFile noName(WriteProfile(dir, "noname", "t=,,\n", "[Main]\nFormat=mp4\n"));
  EXPECT_TRUE(noName.m_arrVals.empty());
  EXPECT_FALSE(noName.SetProfileFile(dir.file("noname.pf")));
  EXPECT_FALSE(noName.SetProfileFile(dir.file("missing.pf")));
  EXPECT_TRUE(noName.m_arrVals.empty());
  EXPECT_EQ(noName.GetProfileName(true), "");

  CProfileFromFile unbound;
  EXPECT_EQ(unbound.GetProfileName(true), "");
  EXPECT_EQ(unbound.GetFilename(), "");
  EXPECT_EQ(unbound.GetOptionString(), "");

  // Rebinding a profile replaces what it had read.
  const std::string good = WriteProfile(dir, "good", "t=,,\nb=,,768\n");
  CProfileFromFile p(good);
  ASSERT_EQ(p.m_arrVals.size(), 2u);
  EXPECT_TRUE(p.SetProfileFile(good));
  EXPECT_EQ(p.m_arrVals.size(), 2u);
  p.SetVal("b", "1");
  EXPECT_TRUE(p.Reload());
  EXPECT_EQ(p.m_arrVals.size(), 2u);
  EXPECT_EQ(p.GetVal("b"), "768");
  EXPECT_EQ(log.count, 0);
}

TEST(ProfileOptionString, GoldenStrings) {
  mctest::TempDir dir;
  CProfileFromFile p(WriteProfile(dir, "golden",
                                  "t=,,\n"
                                  "ss=,,00:01:30.5\n"
                                  "copyts=,,Yes\n"
                                  "hq=,,false\n"
                                  "title=,,My Big Title\n"
                                  "vcodec=,,MPEG4\n"
                                  "standard=,,PAL\n"
                                  "s=,,320x240\n"
                                  "b=,,768\n"
                                  "r=,,29.97\n"
                                  "ab=,,AUTO\n"
                                  "ac=,,2 (Stereo)\n"));
  // One blank after every option once the text has begun; "ss", "t", "r" and the
  // command-line-less "standard" are never written.
  EXPECT_EQ(p.GetOptionString(),
            "-copyts  -title \"My Big Title\"  -vcodec \"mpeg4\"   -s \"320x240\"  "
            "-b \"768\"    -ac \"2 (stereo)\"  ");
  EXPECT_EQ(p.GetStartTime(), 90500000);
  EXPECT_EQ(p.GetDuration(), 0);
  EXPECT_DOUBLE_EQ(p.GetFrameRate(), 29.97);
  int w = 0, h = 0;
  p.GetSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);

  // A switch written "false" is left out, a double quote travels as 0x0B, trailing
  // blanks are dropped, "Auto" as frame size is not written and reads as 0 x 0.
  ASSERT_TRUE(p.SetVal("copyts", "false"));
  ASSERT_TRUE(p.SetVal("hq", "TRUE"));
  ASSERT_TRUE(p.SetVal("title", "Say \"Hi\"  "));
  ASSERT_TRUE(p.SetVal("s", "Auto"));
  ASSERT_TRUE(p.SetVal("t", "90"));
  ASSERT_TRUE(p.SetVal("r", "ntsc"));
  EXPECT_EQ(p.GetOptionString(),
            "-hq -title \"Say \x0BHi\x0B\"  -vcodec \"mpeg4\"    "
            "-b \"768\"    -ac \"2 (stereo)\"  ");
  EXPECT_EQ(p.GetVal("title"), "Say \"Hi\"");
  p.GetSizeDirect(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(p.GetDuration(), 90000000);
  EXPECT_DOUBLE_EQ(p.GetFrameRate(), 0);

  // Other values are lower-cased; an emptied value writes nothing.
  ASSERT_TRUE(p.SetVal("s", "352x288 (CIF)"));
  ASSERT_TRUE(p.SetVal("vcodec", ""));
  EXPECT_NE(p.GetOptionString().Find("-s \"352x288 (cif)\""), wxNOT_FOUND);
  EXPECT_EQ(p.GetOptionString().Find("-vcodec"), wxNOT_FOUND);

  // An emptied start time no longer counts.
  ASSERT_TRUE(p.SetVal("ss", ""));
  EXPECT_EQ(p.GetStartTime(), 0);
  EXPECT_FALSE(p.SetVal("vol", "200"));
  EXPECT_FALSE(p.HasOption("vol"));
}

TEST(ProfileOptionString, CaseOfDefaultComparison) {
  mctest::TempDir dir;
  CProfileFromFile p(WriteProfile(dir, "case",
                                  "title=,Draft,DRAFT\n"   // case-sensitive: differs, keeps capitals
                                  "vcodec=,Mpeg4,MPEG4\n"  // not case-sensitive: equal
                                  "genre=,,Rock\n"));
  EXPECT_EQ(p.GetOptionString(), "-title \"DRAFT\"  -genre \"Rock\"   ");
}

TEST(ProfileClone, ReadsTheFileAgain) {
  mctest::TempDir dir;
  CProfileFromFile p(WriteProfile(dir, "clone", "t=,,\nb=,,768 {512,768}\n"));
  p.m_strName = "holiday";
  ASSERT_TRUE(p.SetVal("b", "999"));
  std::unique_ptr<CProfile> copy(p.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetVal("b"), "768");
  EXPECT_EQ(copy->m_strName, "");
  EXPECT_EQ(copy->GetFilename(), p.GetFilename());
  EXPECT_EQ(copy->GetProfileName(true), "Test Profile");
  EXPECT_EQ(copy->GetProfileShortName(), "TP");
  EXPECT_FALSE(copy->IsEqual(&p));
  EXPECT_FALSE(p.IsEqual(&p));
  // The copy is independent of its source.
  ASSERT_TRUE(copy->SetVal("b", "512"));
  EXPECT_EQ(p.GetVal("b"), "999");
}

// A profile that refuses changes of one option.
class RefusingProfile : public CProfileFromFile {
 public:
  using CProfileFromFile::CProfileFromFile;
  bool OnOptionValChanged(const wxString& name, const wxString&) override { return name != "b"; }
};

TEST(ProfileList, Operations) {
  mctest::TempDir dir;
  CProfileFromFile a(WriteProfile(dir, "a", "t=,,\nb=readonly,,768 {512,768,,1024}\nab=,,128\n"));
  CProfileFromFile b(WriteProfile(dir, "b", "t=,,\nb=,,512 {1,2}\n"));
  RefusingProfile refusing(WriteProfile(dir, "c", "t=,,\nb=,,256\nab=,,64\n"));

  const ProfileList empty;
  EXPECT_TRUE(CProfile::ListHasOption(empty, "b"));
  EXPECT_TRUE(CProfile::ListHasFlag(empty, "b", AO_READONLY, true));
  EXPECT_FALSE(CProfile::ListHasFlag(empty, "b", AO_READONLY, false));
  EXPECT_TRUE(CProfile::ListSetVal(empty, "b", "1"));
  wxStringLst texts;
  EXPECT_EQ(CProfile::ListGetListVal(empty, "b", texts), 0);
  wxArrayString arr;
  EXPECT_TRUE(CProfile::ListGetArrayVal(empty, "b", arr));
  EXPECT_TRUE(arr.empty());
  EXPECT_EQ(CProfile::ListGetVal(empty, "b"), "");

  const ProfileList ab{&a, &b};
  EXPECT_TRUE(CProfile::ListHasOption(ab, "b"));
  EXPECT_FALSE(CProfile::ListHasOption(ab, "ab"));
  EXPECT_TRUE(CProfile::ListHasFlag(ab, "b", AO_READONLY, false));
  EXPECT_FALSE(CProfile::ListHasFlag(ab, "b", AO_READONLY, true));
  EXPECT_FALSE(CProfile::ListHasFlag(ab, "ab", AO_READONLY, false));

  // The first profile's list only; ListGetListVal stops at the empty value.
  EXPECT_EQ(CProfile::ListGetListVal(ab, "b", texts), 2);
  EXPECT_EQ(texts, (wxStringLst{"512", "768"}));
  EXPECT_EQ(CProfile::ListGetListVal(ab, "b", texts), 4);  // appends to what `out` holds
  arr.Add("kept");
  EXPECT_TRUE(CProfile::ListGetArrayVal(ab, "b", arr));
  EXPECT_EQ(arr.GetCount(), 3u);
  EXPECT_EQ(arr[2], "768");
  const ProfileList withNull{nullptr, &a};
  wxStringLst none;
  EXPECT_EQ(CProfile::ListGetListVal(withNull, "b", none), 0);
  EXPECT_TRUE(none.empty());

  // Setting stops at the first profile lacking the option; earlier ones keep the value.
  EXPECT_FALSE(CProfile::ListSetVal(ab, "ab", "96"));
  EXPECT_EQ(a.GetVal("ab"), "96");
  EXPECT_FALSE(CProfile::ListSetVal(ProfileList{&b, &a}, "ab", "160"));
  EXPECT_EQ(a.GetVal("ab"), "96");
  EXPECT_TRUE(CProfile::ListSetVal(ab, "b", "1500"));
  EXPECT_EQ(a.GetVal("b"), "1500");
  EXPECT_EQ(b.GetVal("b"), "1500");
  EXPECT_EQ(CProfile::ListGetVal(ab, "b"), "1500");
  // A profile may refuse a change; the others still take it.
  const ProfileList abc{&a, &refusing};
  EXPECT_TRUE(CProfile::ListSetVal(abc, "b", "2000"));
  EXPECT_EQ(a.GetVal("b"), "2000");
  EXPECT_EQ(refusing.GetVal("b"), "256");
  EXPECT_EQ(CProfile::ListGetVal(abc, "b"), "");
  EXPECT_TRUE(CProfile::ListSetVal(abc, "ab", "192"));
  EXPECT_EQ(refusing.GetVal("ab"), "192");
  // Empty values before the first value are skipped.
  a.SetVal("ab", "");
  EXPECT_EQ(CProfile::ListGetVal(abc, "ab"), "192");
  EXPECT_EQ(CProfile::ListGetVal(ab, "ab"), "");  // b lacks it
}

}  // namespace
