/*
 * Holds the option table, one row per command-line option with its name, flags, title and comment
 * text numbers, default value and fixed list values, and answers lookups on it. A row's position
 * is its id, and the all-empty end record after the last option is where the name search stops.
 * Lookups by name go through GetOptionID and then the bounds check of GetArgOption, so an unknown
 * name gives null and every helper turns that into an empty string, null or false. Titles and
 * comments come from g_language by the row's text numbers.
 */
#include "conversion/ArgOption.h"

#include <cstring>

#include "foundation/HyrLanguage.h"

// Rows in table order; the position is the option's id. Units of the rate options are
// those of the encoder: kbit/s for b, ab, maxrate, minrate and bt, kbit for bufsize.
const _ArgOptionDef _arg_opt[AO_OPTION_COUNT + 1] = {
    /*   0 */ {"t", AO_GENERAL, 300, 500, "Full", {}},
    /*   1 */ {"ss", AO_GENERAL, 301, 501, "00:00:00", {}},
    /*   2 */ {"copyts", AO_SWITCH, 302, 502, nullptr, {}},
    /*   3 */ {"v", 0, 303, 503, nullptr, {}},
    /*   4 */ {"target", AO_LIST_CUSTOM, 304, 504, nullptr, {}},
    /*   5 */ {"hq", AO_SWITCH, 305, 505, nullptr, {}},
    /*   6 */ {"bitexact", AO_SWITCH | AO_EXPERT, 306, 506, nullptr, {}},
    /*   7 */ {"title", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 310, 510, nullptr, {}},
    /*   8 */ {"author", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 311, 511, nullptr, {}},
    /*   9 */ {"copyright", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 312, 512, nullptr, {}},
    /*  10 */ {"comment", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 313, 513, nullptr, {}},
    /*  11 */ {"timestamp", AO_UNTESTED_80 | AO_GENERAL, 314, 514, nullptr, {}},
    /*  12 */ {"album", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 185, 186, nullptr, {}},
    /*  13 */ {"genre", AO_METADATA | AO_LIST | AO_CASE_SENSITIVE, 187, 188, nullptr, {
                 "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge",
                 "Hip-Hop", "Jazz", "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap",
                 "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska", "Death Metal",
                 "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
                 "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House",
                 "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
                 "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic",
                 "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance",
                 "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap",
                 "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic",
                 "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
                 "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock",
                 "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
                 "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
                 "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening",
                 "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata",
                 "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
                 "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul",
                 "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A capella", "Euro-House",
                 "Dance Hall"}},
    /*  14 */ {"composer", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 189, 190, nullptr, {}},
    /*  15 */ {"origaritist", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 191, 192, nullptr, {}},
    /*  16 */ {"url", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 193, 194, nullptr, {}},
    /*  17 */ {"encodedby", AO_UNTESTED_80 | AO_METADATA | AO_CASE_SENSITIVE, 195, 196, nullptr, {}},
    /*  18 */ {"year", AO_UNTESTED_2 | AO_METADATA, 197, 198, nullptr, {}},
    /*  19 */ {"id3v1", AO_SWITCH | AO_METADATA, 199, 200, nullptr, {}},
    /*  20 */ {"id3v2", AO_SWITCH | AO_METADATA, 201, 202, nullptr, {}},
    /*  21 */ {"itsoffset", AO_GENERAL, 315, 515, nullptr, {}},
    /*  22 */ {"vismv", AO_EXPERT, 316, 516, nullptr, {}},
    /*  23 */ {"benchmark", AO_SWITCH | AO_EXPERT, 317, 517, nullptr, {}},
    /*  24 */ {"dump", AO_SWITCH | AO_EXPERT, 318, 518, nullptr, {}},
    /*  25 */ {"hex", AO_SWITCH | AO_EXPERT, 319, 519, nullptr, {}},
    /*  26 */ {"re", AO_SWITCH | AO_EXPERT, 320, 520, nullptr, {}},
    /*  27 */ {"loop", AO_SWITCH | AO_EXPERT, 321, 521, nullptr, {}},
    /*  28 */ {"threads", AO_EXPERT, 322, 522, "1", {}},
    /*  29 */ {"vsync", AO_UNTESTED_2 | AO_EXPERT, 323, 523, nullptr, {}},
    /*  30 */ {"async", AO_UNTESTED_2 | AO_EXPERT, 324, 524, nullptr, {}},
    /*  31 */ {"vcodec", AO_VIDEO | AO_LIST, 325, 525, nullptr, {
                 "mpeg4", "msmpeg4", "msmpeg4v1", "msmpeg4v2", "mpeg1video", "mpeg2video", "wmv1",
                 "wmv2", "h263", "h263p", "rawvideo", "rv10", "dvvideo", "huffyuv", "ljpeg",
                 "mjpeg", "svq1", "zlib"}},
    /*  32 */ {"standard", AO_VIDEO | AO_LIST | AO_NO_CMDLINE, 326, 526, "Auto", {"Auto", "NTSC", "PAL"}},
    /*  33 */ {"s", AO_VIDEO | AO_LIST_CUSTOM, 327, 527, "Auto", {
                 "Auto", "128x96 (sqcif)", "176x144 (qcif)", "352x288 (cif)", "704x576 (4cif)",
                 "352x240", "640x480", "480x272", "320x240"}},
    /*  34 */ {"b", AO_VIDEO | AO_LIST_CUSTOM, 328, 528, "Auto", {"Auto"}},
    /*  35 */ {"maxrate", AO_VIDEO, 329, 529, "Auto", {}},
    /*  36 */ {"minrate", AO_VIDEO, 330, 530, "Auto", {}},
    /*  37 */ {"bufsize", AO_VIDEO, 331, 531, "Auto", {}},
    /*  38 */ {"r", AO_VIDEO | AO_LIST_CUSTOM, 332, 532, "Auto", {"Auto"}},
    /*  39 */ {"aspect", AO_VIDEO, 333, 533, "Auto", {"Auto"}},
    /*  40 */ {"pix_fmt", AO_EXPERT | AO_VIDEO | AO_LIST, 334, 534, "Auto", {}},
    /*  41 */ {"croptop", AO_VIDEO, 335, 535, "0", {}},
    /*  42 */ {"cropbottom", AO_VIDEO, 336, 536, "0", {}},
    /*  43 */ {"cropleft", AO_VIDEO, 337, 537, "0", {}},
    /*  44 */ {"cropright", AO_VIDEO, 338, 538, "0", {}},
    /*  45 */ {"padtop", AO_VIDEO, 339, 539, "0", {}},
    /*  46 */ {"padbottom", AO_VIDEO, 340, 540, "0", {}},
    /*  47 */ {"padleft", AO_VIDEO, 341, 541, "0", {}},
    /*  48 */ {"padright", AO_VIDEO, 342, 542, "0", {}},
    /*  49 */ {"padcolor", AO_VIDEO, 343, 543, "000000", {}},
    /*  50 */ {"bt", AO_VIDEO, 344, 544, "Auto", {}},
    /*  51 */ {"sameq", AO_SWITCH | AO_VIDEO, 345, 545, nullptr, {}},
    /*  52 */ {"pass", AO_VIDEO, 346, 546, "1", {}},
    /*  53 */ {"passlogfile", AO_UNTESTED_80 | AO_VIDEO, 347, 547, nullptr, {}},
    /*  54 */ {"deinterlace", AO_SWITCH | AO_EXPERT | AO_VIDEO, 348, 548, nullptr, {}},
    /*  55 */ {"acodec", AO_AUDIO | AO_LIST, 349, 549, nullptr, {
                 "ac3", "mp2", "g726", "pcm_alaw", "pcm_mulaw", "pcm_s16be", "pcm_s16le",
                 "pcm_s8", "pcm_u16be", "pcm_u16le", "pcm_u8"}},
    /*  56 */ {"ab", AO_AUDIO | AO_LIST_CUSTOM, 350, 550, "Auto", {
                 "Auto", "32", "40", "48", "56", "64", "80", "96", "112", "128", "160", "192",
                 "224", "256", "320", "448"}},
    /*  57 */ {"ar", AO_AUDIO | AO_LIST_CUSTOM, 351, 551, nullptr, {
                 "8000", "48000", "44100", "32000", "22050"}},
    /*  58 */ {"ac", AO_AUDIO | AO_LIST, 352, 552, nullptr, {"1 (Mono)", "2 (Stereo)"}},
    /*  59 */ {"an", AO_SWITCH | AO_AUDIO, 353, 553, nullptr, {}},
    /*  60 */ {"g", AO_EXPERT | AO_VIDEO, 354, 554, nullptr, {}},
    /*  61 */ {"intra", AO_SWITCH | AO_EXPERT | AO_VIDEO, 355, 555, nullptr, {}},
    /*  62 */ {"vn", AO_SWITCH | AO_VIDEO, 356, 556, nullptr, {}},
    /*  63 */ {"qscale", AO_EXPERT | AO_VIDEO, 357, 557, nullptr, {}},
    /*  64 */ {"qmin", AO_EXPERT | AO_VIDEO, 358, 558, nullptr, {}},
    /*  65 */ {"qmax", AO_EXPERT | AO_VIDEO, 359, 559, nullptr, {}},
    /*  66 */ {"lmin", AO_EXPERT | AO_VIDEO, 360, 560, nullptr, {}},
    /*  67 */ {"lmax", AO_EXPERT | AO_VIDEO, 361, 561, nullptr, {}},
    /*  68 */ {"mbqmin", AO_EXPERT | AO_VIDEO, 362, 562, nullptr, {}},
    /*  69 */ {"mbqmax", AO_EXPERT | AO_VIDEO, 363, 563, nullptr, {}},
    /*  70 */ {"qdiff", AO_EXPERT | AO_VIDEO, 364, 564, nullptr, {}},
    /*  71 */ {"qblur", AO_EXPERT | AO_VIDEO, 365, 565, nullptr, {}},
    /*  72 */ {"qcomp", AO_EXPERT | AO_VIDEO, 366, 566, nullptr, {}},
    /*  73 */ {"rc_init_cplx", AO_EXPERT | AO_VIDEO, 367, 567, nullptr, {}},
    /*  74 */ {"b_qfactor", AO_EXPERT | AO_VIDEO, 368, 568, nullptr, {}},
    /*  75 */ {"i_qfactor", AO_EXPERT | AO_VIDEO, 369, 569, nullptr, {}},
    /*  76 */ {"b_qoffset", AO_EXPERT | AO_VIDEO, 370, 570, nullptr, {}},
    /*  77 */ {"i_qoffset", AO_EXPERT | AO_VIDEO, 371, 571, nullptr, {}},
    /*  78 */ {"ibias", AO_EXPERT | AO_VIDEO, 372, 572, nullptr, {}},
    /*  79 */ {"pbias", AO_EXPERT | AO_VIDEO, 373, 573, nullptr, {}},
    /*  80 */ {"rc_eq", AO_EXPERT | AO_VIDEO, 374, 574, nullptr, {}},
    /*  81 */ {"rc_override", AO_EXPERT | AO_VIDEO, 375, 575, nullptr, {}},
    /*  82 */ {"me", AO_EXPERT | AO_VIDEO, 376, 576, nullptr, {}},
    /*  83 */ {"dct_algo", AO_EXPERT | AO_VIDEO, 377, 577, nullptr, {}},
    /*  84 */ {"idct_algo", AO_EXPERT | AO_VIDEO, 378, 578, nullptr, {}},
    /*  85 */ {"me_threshold", AO_EXPERT | AO_VIDEO, 379, 579, nullptr, {}},
    /*  86 */ {"mb_threshold", AO_EXPERT | AO_VIDEO, 380, 580, nullptr, {}},
    /*  87 */ {"er", AO_EXPERT | AO_VIDEO, 381, 581, nullptr, {}},
    /*  88 */ {"ec", AO_EXPERT | AO_VIDEO, 382, 582, nullptr, {}},
    /*  89 */ {"bf", AO_EXPERT | AO_VIDEO, 383, 583, nullptr, {}},
    /*  90 */ {"mbd", AO_EXPERT | AO_VIDEO, 384, 584, nullptr, {}},
    /*  91 */ {"mbcmp", AO_EXPERT | AO_VIDEO, 385, 585, nullptr, {}},
    /*  92 */ {"ildctcmp", AO_EXPERT | AO_VIDEO, 386, 586, nullptr, {}},
    /*  93 */ {"subcmp", AO_EXPERT | AO_VIDEO, 387, 587, nullptr, {}},
    /*  94 */ {"cmp", AO_EXPERT | AO_VIDEO, 388, 588, nullptr, {}},
    /*  95 */ {"precmp", AO_EXPERT | AO_VIDEO, 389, 589, nullptr, {}},
    /*  96 */ {"preme", AO_EXPERT | AO_VIDEO, 390, 590, nullptr, {}},
    /*  97 */ {"lumi_mask", AO_EXPERT | AO_VIDEO, 391, 591, nullptr, {}},
    /*  98 */ {"dark_mask", AO_EXPERT | AO_VIDEO, 392, 592, nullptr, {}},
    /*  99 */ {"scplx_mask", AO_EXPERT | AO_VIDEO, 393, 593, nullptr, {}},
    /* 100 */ {"tcplx_mask", AO_EXPERT | AO_VIDEO, 394, 594, nullptr, {}},
    /* 101 */ {"p_mask", AO_EXPERT | AO_VIDEO, 395, 595, nullptr, {}},
    /* 102 */ {"4mv", AO_SWITCH | AO_EXPERT | AO_VIDEO, 396, 596, nullptr, {}},
    /* 103 */ {"obmc", AO_SWITCH | AO_EXPERT | AO_VIDEO, 397, 597, nullptr, {}},
    /* 104 */ {"lf", AO_SWITCH | AO_EXPERT | AO_VIDEO, 398, 598, nullptr, {}},
    /* 105 */ {"part", AO_SWITCH | AO_EXPERT | AO_VIDEO, 399, 599, nullptr, {}},
    /* 106 */ {"bug", AO_EXPERT | AO_VIDEO, 400, 600, nullptr, {}},
    /* 107 */ {"ps", AO_EXPERT, 401, 601, nullptr, {}},
    /* 108 */ {"error", AO_EXPERT, 402, 602, nullptr, {}},
    /* 109 */ {"strict", AO_EXPERT | AO_VIDEO, 403, 603, nullptr, {}},
    /* 110 */ {"ildct", AO_SWITCH | AO_EXPERT | AO_VIDEO, 404, 604, nullptr, {}},
    /* 111 */ {"ilme", AO_SWITCH | AO_EXPERT | AO_VIDEO, 405, 605, nullptr, {}},
    /* 112 */ {"psnr", AO_SWITCH | AO_EXPERT | AO_VIDEO, 406, 606, nullptr, {}},
    /* 113 */ {"vstats", AO_SWITCH | AO_EXPERT | AO_VIDEO, 407, 607, nullptr, {}},
    /* 114 */ {"vhook", AO_EXPERT | AO_VIDEO, 408, 608, nullptr, {}},
    /* 115 */ {"aic", AO_SWITCH | AO_EXPERT | AO_VIDEO, 409, 609, nullptr, {}},
    /* 116 */ {"aiv", AO_SWITCH | AO_EXPERT | AO_VIDEO, 410, 610, nullptr, {}},
    /* 117 */ {"umv", AO_SWITCH | AO_EXPERT | AO_VIDEO, 411, 611, nullptr, {}},
    /* 118 */ {"ssm", AO_SWITCH | AO_EXPERT | AO_VIDEO, 412, 612, nullptr, {}},
    /* 119 */ {"alt", AO_SWITCH | AO_EXPERT | AO_VIDEO, 413, 613, nullptr, {}},
    /* 120 */ {"qprd", AO_SWITCH | AO_EXPERT | AO_VIDEO, 614, 0, nullptr, {}},
    /* 121 */ {"cbp", AO_SWITCH | AO_EXPERT | AO_VIDEO, 615, 0, nullptr, {}},
    /* 122 */ {"trell", AO_SWITCH | AO_EXPERT | AO_VIDEO, 416, 616, nullptr, {}},
    /* 123 */ {"cgop", AO_SWITCH | AO_EXPERT | AO_VIDEO, 417, 617, nullptr, {}},
    /* 124 */ {"scan_offset", AO_SWITCH | AO_EXPERT | AO_VIDEO, 418, 618, nullptr, {}},
    /* 125 */ {"qpel", AO_SWITCH | AO_EXPERT | AO_VIDEO, 419, 619, nullptr, {}},
    /* 126 */ {"intra_matrix", AO_EXPERT | AO_VIDEO, 420, 620, nullptr, {}},
    /* 127 */ {"inter_matrix", AO_EXPERT | AO_VIDEO, 421, 621, nullptr, {}},
    /* 128 */ {"top", AO_EXPERT | AO_VIDEO, 422, 622, nullptr, {}},
    /* 129 */ {"nr", AO_EXPERT | AO_VIDEO, 423, 623, nullptr, {}},
    /* 130 */ {"qns", AO_EXPERT | AO_VIDEO, 424, 624, nullptr, {}},
    /* 131 */ {"sc_threshold", AO_EXPERT | AO_VIDEO, 425, 625, nullptr, {}},
    /* 132 */ {"me_range", AO_EXPERT | AO_VIDEO, 426, 626, nullptr, {}},
    /* 133 */ {"dc", AO_UNTESTED_2 | AO_EXPERT | AO_VIDEO, 427, 627, nullptr, {}},
    /* 134 */ {"coder", AO_UNTESTED_2 | AO_EXPERT | AO_VIDEO, 428, 628, nullptr, {}},
    /* 135 */ {"context", AO_UNTESTED_2 | AO_EXPERT | AO_VIDEO, 429, 629, nullptr, {}},
    /* 136 */ {"pred", AO_UNTESTED_2 | AO_EXPERT | AO_VIDEO, 430, 630, nullptr, {}},
    // End record: every walk over the table stops here.
    {"", 0, 0, 0, nullptr, {}},
};

// Only ids 0 to AO_OPTION_COUNT - 1 give a row; the end record at AO_OPTION_COUNT and the -1 from
// a failed name search both give null.
const _ArgOptionDef* CArgOption::GetArgOption(int index) {
  if (index < 0 || index >= AO_OPTION_COUNT) return nullptr;
  return &_arg_opt[index];
}

int CArgOption::GetOptionID(const wxString& name) {
  // The buffer holds the UTF-8 bytes for the whole loop, so utf8.data() stays valid during each
  // comparison.
  const wxScopedCharBuffer utf8 = name.utf8_str();
  // Walks until the end record's empty name, comparing bytes exactly: the match is case-sensitive,
  // so "T" finds nothing, and the first row wins if a name repeats.
  for (int i = 0; _arg_opt[i].szName[0] != '\0'; ++i) {
    // Table names are plain ASCII literals, so comparing them with the UTF-8 form of the name is a
    // direct byte match.
    if (std::strcmp(_arg_opt[i].szName, utf8.data()) == 0) return i;
  }
  // Returned for any name the table lacks, the empty name included, since the loop ends before
  // comparing the end record.
  return -1;
}

const _ArgOptionDef* CArgOption::GetArgOption(const wxString& name) {
  // A failed search passes -1 on, and the bounds check turns it into null.
  return GetArgOption(GetOptionID(name));
}

// The reverse of GetOptionID: GetOptionName(1) is "ss" and GetOptionID("ss") is 1.
wxString CArgOption::GetOptionName(int index) {
  // The index is checked, not trusted, so callers can count upward until an empty name comes back,
  // as BuildOptionRows does.
  const _ArgOptionDef* def = GetArgOption(index);
  // Converted from UTF-8; an out-of-range index gives an empty string.
  return def ? wxString::FromUTF8(def->szName) : wxString();
}

wxString CArgOption::GetOptionDefVal(const wxString& name) {
  const _ArgOptionDef* def = GetArgOption(name);
  // Example: "t" gives "Full", "threads" gives "1", and "copyts", whose row has no default, gives
  // an empty string, as does an unknown name.
  return def && def->szDefault ? wxString::FromUTF8(def->szDefault) : wxString();
}

bool CArgOption::HasFlag(const wxString& name, uint32_t mask) {
  const _ArgOptionDef* def = GetArgOption(name);
  // True when any bit of mask is set: HasFlag("hq", AO_SWITCH | AO_LIST) is true although "hq" is
  // no list option; an unknown name gives false for every mask.
  return def && (def->nFlags & mask) != 0;
}

const char* const* CArgOption::GetListVal(const wxString& name) {
  const _ArgOptionDef* def = GetArgOption(name);
  // Points at the row's entries inside the table itself, so the result stays valid for the
  // program's lifetime; an unknown name gives null.
  return def ? def->szList : nullptr;
}

wxString CArgOption::GetOptionTitle(const wxString& name) {
  const _ArgOptionDef* def = GetArgOption(name);
  // The language lookup happens only for a known name; an unknown one gives an empty string.
  return def ? g_language.GetString(uint32_t(def->nTitleID)) : wxString();
}

wxString CArgOption::GetOptionComments(const wxString& name) {
  const _ArgOptionDef* def = GetArgOption(name);
  // Rows such as "qprd" and "cbp" carry comment number 0, and this passes that 0 to the lookup
  // unchanged, unlike TextOr in BuildOptionRows, which skips it.
  return def ? g_language.GetString(uint32_t(def->nCommentID)) : wxString();
}
