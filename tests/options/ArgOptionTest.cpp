// The encoder option table: order and uniqueness of the names, the end record, the
// lookups at their edges, and a sample of rows whose numbers callers rely on.
#include "conversion/ArgOption.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/HyrLanguage.h"
#include "support/TestSupport.h"

namespace {

// Counts entries until a null, an empty text or AO_LIST_SLOTS entries, whichever comes first. The
// slot bound keeps a full list from being read past its array.
int CountList(const char* const* list) {
  int n = 0;
  while (n < AO_LIST_SLOTS && list[n] && list[n][0]) ++n;
  return n;
}

TEST(ArgOptionTable, NamesInOrderUniqueAndEndRecord) {
  const std::string expected =
      "t ss copyts v target hq bitexact title author copyright comment timestamp album "
      "genre composer origaritist url encodedby year id3v1 id3v2 itsoffset vismv benchmark "
      "dump hex re loop threads vsync async vcodec standard s b maxrate minrate bufsize r "
      "aspect pix_fmt croptop cropbottom cropleft cropright padtop padbottom padleft "
      "padright padcolor bt sameq pass passlogfile deinterlace acodec ab ar ac an g intra "
      "vn qscale qmin qmax lmin lmax mbqmin mbqmax qdiff qblur qcomp rc_init_cplx "
      "b_qfactor i_qfactor b_qoffset i_qoffset ibias pbias rc_eq rc_override me dct_algo "
      "idct_algo me_threshold mb_threshold er ec bf mbd mbcmp ildctcmp subcmp cmp precmp "
      "preme lumi_mask dark_mask scplx_mask tcplx_mask p_mask 4mv obmc lf part bug ps "
      "error strict ildct ilme psnr vstats vhook aic aiv umv ssm alt qprd cbp trell cgop "
      "scan_offset qpel intra_matrix inter_matrix top nr qns sc_threshold me_range dc "
      "coder context pred";

  // Walk the table the way callers do: until GetOptionName returns an empty text.
  std::string walked;
  std::set<std::string> unique;
  int i = 0;
  // The walk ends at the first empty name, which the end record supplies.
  for (wxString name; !(name = CArgOption::GetOptionName(i)).empty(); ++i) {
    if (!walked.empty()) walked += ' ';
    walked += name.ToStdString();
    unique.insert(name.ToStdString());
    // Each name's id equals its position in the table, and GetArgOption points into _arg_opt
    // itself.
    EXPECT_EQ(CArgOption::GetOptionID(name), i) << name;
    EXPECT_EQ(CArgOption::GetArgOption(name), &_arg_opt[i]) << name;
  }
  EXPECT_EQ(i, AO_OPTION_COUNT);
  // A set as large as the count means that no name repeats.
  EXPECT_EQ(unique.size(), 137u);
  EXPECT_EQ(walked, expected);

  // The record just past the last option has every field empty.
  const _ArgOptionDef& end = _arg_opt[AO_OPTION_COUNT];
  EXPECT_STREQ(end.szName, "");
  EXPECT_EQ(end.nFlags, 0u);
  EXPECT_EQ(end.szDefault, nullptr);
  EXPECT_EQ(end.szList[0], nullptr);
}

TEST(ArgOptionTable, LookupEdges) {
  // Any index outside 0 to 136 gives an empty name, and 136 is the last option, "pred".
  EXPECT_EQ(CArgOption::GetOptionName(137), "");
  EXPECT_EQ(CArgOption::GetOptionName(500), "");
  EXPECT_EQ(CArgOption::GetOptionName(-1), "");
  EXPECT_EQ(CArgOption::GetOptionName(136), "pred");
  EXPECT_EQ(CArgOption::GetArgOption(137), nullptr);
  EXPECT_EQ(CArgOption::GetArgOption(-1), nullptr);
  EXPECT_EQ(CArgOption::GetArgOption(0), &_arg_opt[0]);

  // Names are case-sensitive: "S" is not "s".
  EXPECT_EQ(CArgOption::GetArgOption(wxString("S")), nullptr);
  EXPECT_NE(CArgOption::GetArgOption(wxString("s")), nullptr);
  EXPECT_EQ(CArgOption::GetArgOption(wxString("")), nullptr);  // the end record is no option
  EXPECT_EQ(CArgOption::GetArgOption(wxString("vol")), nullptr);
  EXPECT_EQ(CArgOption::GetOptionID("S"), -1);
  EXPECT_EQ(CArgOption::GetOptionID(""), -1);

  // An empty text is returned both for a row with no default and for an unknown name.
  EXPECT_EQ(CArgOption::GetOptionDefVal("copyts"), "");  // no default
  EXPECT_EQ(CArgOption::GetOptionDefVal("t"), "Full");
  EXPECT_EQ(CArgOption::GetOptionDefVal("ss"), "00:00:00");
  EXPECT_EQ(CArgOption::GetOptionDefVal("padcolor"), "000000");
  EXPECT_EQ(CArgOption::GetOptionDefVal("unknown"), "");

  EXPECT_TRUE(CArgOption::HasFlag("copyts", AO_SWITCH));
  // HasFlag is true when any of the given bits is set: "title" has AO_CASE_SENSITIVE but not
  // AO_SWITCH.
  EXPECT_TRUE(CArgOption::HasFlag("title", AO_SWITCH | AO_CASE_SENSITIVE));
  EXPECT_FALSE(CArgOption::HasFlag("title", AO_SWITCH));
  EXPECT_FALSE(CArgOption::HasFlag("unknown", 0xFFFFFFFFu));
  // Even an all-ones mask fails here, so this row's flags are 0.
  EXPECT_FALSE(CArgOption::HasFlag("v", 0xFFFFFFFFu));  // a row with no flag at all

  // An unknown name gives a null pointer; a known row gives its list, possibly empty, so callers
  // can tell the two apart.
  EXPECT_EQ(CArgOption::GetListVal("unknown"), nullptr);
  ASSERT_NE(CArgOption::GetListVal("t"), nullptr);
  EXPECT_EQ(CArgOption::GetListVal("t")[0], nullptr);  // known, empty list
}

TEST(ArgOptionTable, GenreList) {
  const char* const* genres = CArgOption::GetListVal("genre");
  ASSERT_NE(genres, nullptr);
  // 126 genres, ending with a null at index 126.
  EXPECT_EQ(CountList(genres), 126);
  EXPECT_STREQ(genres[0], "Blues");
  EXPECT_STREQ(genres[17], "Rock");
  EXPECT_STREQ(genres[80], "Folk");
  EXPECT_STREQ(genres[125], "Dance Hall");
  EXPECT_EQ(genres[126], nullptr);
}

// Rows whose numbers, flags, defaults or lists other parts depend on.
TEST(ArgOptionTable, SampleRows) {
  // title and comment are text numbers in the language file; a comment number of 0 means no
  // comment. listCount is taken with CountList.
  struct Row {
    const char* name;
    int id;
    uint32_t flags;
    int title, comment;
    const char* def;  // null: no default
    int listCount;
    const char* firstListValue;
  };
  const Row rows[] = {
      {"t", 0, AO_GENERAL, 300, 500, "Full", 0, nullptr},
      {"target", 4, AO_LIST_CUSTOM, 304, 504, nullptr, 0, nullptr},
      {"title", 7, AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 310, 510, nullptr, 0, nullptr},
      {"album", 12, AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 185, 186, nullptr, 0, nullptr},
      {"genre", 13, AO_METADATA | AO_LIST | AO_CASE_SENSITIVE, 187, 188, nullptr, 126, "Blues"},
      {"year", 18, AO_UNTESTED_2 | AO_METADATA, 197, 198, nullptr, 0, nullptr},
      {"id3v2", 20, AO_SWITCH | AO_METADATA, 201, 202, nullptr, 0, nullptr},
      {"threads", 28, AO_EXPERT, 322, 522, "1", 0, nullptr},
      {"vcodec", 31, AO_VIDEO | AO_LIST, 325, 525, nullptr, 18, "mpeg4"},
      {"standard", 32, AO_VIDEO | AO_LIST | AO_NO_CMDLINE, 326, 526, "Auto", 3, "Auto"},
      {"s", 33, AO_VIDEO | AO_LIST_CUSTOM, 327, 527, "Auto", 9, "Auto"},
      {"b", 34, AO_VIDEO | AO_LIST_CUSTOM, 328, 528, "Auto", 1, "Auto"},
      {"aspect", 39, AO_VIDEO, 333, 533, "Auto", 1, "Auto"},
      {"pix_fmt", 40, AO_EXPERT | AO_VIDEO | AO_LIST, 334, 534, "Auto", 0, nullptr},
      {"passlogfile", 53, AO_UNTESTED_80 | AO_VIDEO, 347, 547, nullptr, 0, nullptr},
      {"acodec", 55, AO_AUDIO | AO_LIST, 349, 549, nullptr, 11, "ac3"},
      {"ab", 56, AO_AUDIO | AO_LIST_CUSTOM, 350, 550, "Auto", 16, "Auto"},
      {"ar", 57, AO_AUDIO | AO_LIST_CUSTOM, 351, 551, nullptr, 5, "8000"},
      {"ac", 58, AO_AUDIO | AO_LIST, 352, 552, nullptr, 2, "1 (Mono)"},
      {"an", 59, AO_SWITCH | AO_AUDIO, 353, 553, nullptr, 0, nullptr},
      {"vn", 62, AO_SWITCH | AO_VIDEO, 356, 556, nullptr, 0, nullptr},
      {"qprd", 120, AO_SWITCH | AO_EXPERT | AO_VIDEO, 614, 0, nullptr, 0, nullptr},
      {"cbp", 121, AO_SWITCH | AO_EXPERT | AO_VIDEO, 615, 0, nullptr, 0, nullptr},
      {"trell", 122, AO_SWITCH | AO_EXPERT | AO_VIDEO, 416, 616, nullptr, 0, nullptr},
      {"pred", 136, AO_UNTESTED_2 | AO_EXPERT | AO_VIDEO, 430, 630, nullptr, 0, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const _ArgOptionDef* def = CArgOption::GetArgOption(wxString(r.name));
    ASSERT_NE(def, nullptr);
    // The pointer difference is the row's position, which must equal its id.
    EXPECT_EQ(def - _arg_opt, r.id);
    EXPECT_EQ(def->nFlags, r.flags);
    EXPECT_EQ(def->nTitleID, r.title);
    EXPECT_EQ(def->nCommentID, r.comment);
    if (r.def) {
      EXPECT_STREQ(def->szDefault, r.def);
    } else {
      EXPECT_EQ(def->szDefault, nullptr);
    }
    EXPECT_EQ(CountList(def->szList), r.listCount);
    if (r.firstListValue) {
      EXPECT_STREQ(def->szList[0], r.firstListValue);
    }
  }
  // Each of these is the last entry of its list: ab has 16 entries, s has 9 and acodec has 11.
  EXPECT_STREQ(CArgOption::GetListVal("ab")[15], "448");
  EXPECT_STREQ(CArgOption::GetListVal("s")[8], "320x240");
  EXPECT_STREQ(CArgOption::GetListVal("acodec")[10], "pcm_u8");
}

// Properties that hold over every row: no row carries the profile-only bit, every
// switch is without default or list, and the title texts are distinct.
TEST(ArgOptionTable, WholeTableInvariants) {
  std::set<int> titles;
  for (int i = 0; i < AO_OPTION_COUNT; ++i) {
    const _ArgOptionDef& d = _arg_opt[i];
    SCOPED_TRACE(d.szName);
    EXPECT_EQ(d.nFlags & AO_READONLY, 0u);
    if (d.nFlags & AO_SWITCH) {
      EXPECT_EQ(d.szDefault, nullptr);
      EXPECT_EQ(d.szList[0], nullptr);
    }
    // insert() reports false for a title number already seen.
    EXPECT_TRUE(titles.insert(d.nTitleID).second) << d.nTitleID;
  }
}

TEST(ArgOptionTable, TitlesAndCommentsFromTheLanguage) {
  mctest::TempDir dir;
  // The language file goes under lang/ in the temporary directory. CODEPAGE 65001 is UTF-8, and
  // each text number is written in hex between # marks: 0x12C = 300 and 0x1F4 = 500.
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(dir.file("lang"))), 0);
  // 300/500 are the title and comment of "t", 0x266 (614) the title of "qprd".
  ASSERT_TRUE(mctest::WriteFile(dir.file("lang/English.lang"),
                                "CODEPAGE=65001\nLANGCODE=enu\n"
                                " #12C# \"Duration\"\n #1F4# \"How long to convert\"\n"
                                " #266# \"QP rate distortion\"\n"));
  ASSERT_TRUE(g_language.Init(dir.path(), "English"));
  EXPECT_EQ(CArgOption::GetOptionTitle("t"), "Duration");
  EXPECT_EQ(CArgOption::GetOptionComments("t"), "How long to convert");
  EXPECT_EQ(CArgOption::GetOptionTitle("qprd"), "QP rate distortion");
  // A comment number of 0 gives an empty text even though the title exists.
  EXPECT_EQ(CArgOption::GetOptionComments("qprd"), "");  // comment number 0
  // A number with no entry in the file gives an empty text.
  EXPECT_EQ(CArgOption::GetOptionTitle("ss"), "");       // no text in the file
  // Names are case-sensitive, so "T" matches no option.
  EXPECT_EQ(CArgOption::GetOptionTitle("T"), "");
  EXPECT_EQ(CArgOption::GetOptionComments("unknown"), "");
}

}  // namespace
