/*
 * Turns the parsed command line into one Settings value. A table built once maps each option name
 * to a handler. The handler checks the value with the local parsers and either sets a Settings
 * field itself or appends a key, value and option-name entry to the video, audio, decoder or muxer
 * list through Ctx. ResolveSettings copies the plain fields and puts a -target preset's options
 * ahead of the user's, so later handlers overwrite what the preset set. It then runs every option
 * through its handler, skipping "auto" values and warning on names it does not know. A value that
 * cannot be used throws UsageError; a value with text after its number is accepted with a warning.
 */
#include "vexo/OptionMap.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include "foundation/Utils.h"
#include "vexo/Console.h"
#include "vexo/Presets.h"

namespace vexo {

namespace {

// Casting to unsigned char keeps std::isspace defined for bytes above 0x7F. An all-space string
// trims to "".
std::string Trim(const std::string& v) {
  size_t a = 0, b = v.size();
  while (a < b && std::isspace(static_cast<unsigned char>(v[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(v[b - 1]))) --b;
  return v.substr(a, b - a);
}

// A value is read up to the end of its leading number ("7abc" reads as 7); what
// follows the number, other than the units in `units`, is named in one warning.
void WarnTrailing(const std::string& name, const std::string& v, const std::string& number,
                  const char* rest, const char* units) {
  // Stays silent when nothing follows the number, or when exactly one character follows and it is
  // in `units`. With units "kKmM", "128k" passes but "128kb" warns. With units "" only an empty
  // rest passes.
  if (*rest == 0 || (rest[1] == 0 && std::strchr(units, *rest))) return;
  Console::Warning("-" + name + " \"" + v + "\" is read as " + number);
}

// Works on the leading value, so "2 (stereo)" reads as 2 with no warning, while "7abc" reads as 7
// and warns once. Returns false for an empty value or one with no leading number.
bool ToDouble(const std::string& name, const std::string& v, double& out) {
  const std::string t = LeadingValue(v);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  if (end == t.c_str()) return false;
  WarnTrailing(name, v, t.substr(0, end - t.c_str()), end, "");
  return true;
}

// Whole-number options: "-g 250"; throws for a value that is no number.
long ToInt(const std::string& name, const std::string& v) {
  double d = 0;
  if (!ToDouble(name, v, d)) throw UsageError("-" + name + " needs a number, not \"" + v + "\"");
  // Rounds half away from zero, so "2.5" gives 3 and "-0.5" gives -1.
  return std::lround(d);
}

// Rates in kbit/s ("128", "128k", "1.5M"); -1 for a value that is no number.
int64_t ToKbit(const std::string& name, const std::string& v) {
  // KbitToBits does the conversion and the rejection. The strtod below only finds where the number
  // ends, so that the warning can quote it. For example, "128x" warns that it is read as 128
  // kbit/s and returns 128000.
  const int64_t bits = KbitToBits(v);
  if (bits < 0) return bits;
  const std::string t = LeadingValue(v);
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  WarnTrailing(name, v, t.substr(0, end - t.c_str()) + " kbit/s", end, "kKmM");
  return bits;
}

std::string Num(long long n) { return std::to_string(n); }

// Metadata values travel with 0x0B standing for a double quote.
std::string Unescape(const std::string& v) {
  std::string out = v;
  for (char& c : out) {
    if (c == '\x0B') c = '"';
  }
  return out;
}

// Reads integers separated by any mix of commas and spaces, stopping at the first token that is
// not a number. Exactly 64 values must come before that point, otherwise it throws.
std::vector<uint16_t> ParseMatrix(const std::string& name, const std::string& v) {
  std::vector<uint16_t> m;
  const char* p = v.c_str();
  while (*p) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) break;
    m.push_back(static_cast<uint16_t>(n));
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  if (m.size() != 64) throw UsageError("-" + name + " needs 64 comma-separated numbers");
  return m;
}

// The state while options are read.
struct Ctx {
  // A reference to the Settings being filled in by ResolveSettings, which builds both on its own
  // stack. Each list entry keeps the option name the user typed, so that later warnings can name
  // it.
  Settings& s;
  void Video(const std::string& key, const std::string& value, const std::string& option) {
    s.video.opts.push_back({key, value, option});
  }
  void Audio(const std::string& key, const std::string& value, const std::string& option) {
    s.audio.opts.push_back({key, value, option});
  }
  void Decoder(const std::string& key, const std::string& value, const std::string& option) {
    s.decoderOpts.push_back({key, value, option});
  }
  void Muxer(const std::string& key, const std::string& value, const std::string& option) {
    s.muxerOpts.push_back({key, value, option});
  }
  void Meta(const std::string& key, const std::string& value) {
    // Entries are appended, so a repeated metadata option leaves both values in order. The readers
    // in Output.cpp let the last one win.
    s.metadata.emplace_back(key, Unescape(value));
  }
};

using Handler = std::function<void(Ctx&, const std::string& name, const std::string& value)>;

// An option passed to the video encoder under `key`, its value as given.
Handler VideoKey(const char* key) {
  // Only the value's leading part is passed, for example "250 (10s)" becomes "250". The encoder
  // does the parsing, not this code.
  return [key](Ctx& c, const std::string& n, const std::string& v) { c.Video(key, LeadingValue(v), n); };
}
// A switch that sets one generic codec flag.
Handler VideoFlag(const char* flag) {
  // Flags build up as "+mv4+loop"; repeating a switch appends it again.
  return [flag](Ctx& c, const std::string&, const std::string&) { c.s.video.flags += std::string("+") + flag; };
}
// A switch that sets a private encoder option to 1.
Handler VideoBool(const char* key) {
  // The option's value is ignored; the key is always set to "1".
  return [key](Ctx& c, const std::string& n, const std::string&) { c.Video(key, "1", n); };
}
// A switch or value that FFmpeg 5.1 no longer has.
Handler Ignored(const char* why) {
  // Only warns; Settings is left untouched.
  return [why](Ctx&, const std::string& n, const std::string&) {
    Console::Warning("-" + n + " ignored: " + why);
  };
}
Handler Meta(const char* key) {
  // The raw value is stored without trimming or cutting, unlike codec values.
  return [key](Ctx& c, const std::string&, const std::string& v) { c.Meta(key, v); };
}
// Rates in kbit/s for the encoder option `key`.
Handler VideoKbit(const char* key) {
  // The general bit rate "b" goes to its own Settings field. The other rates become decimal bit/s
  // strings, so -maxrate 2M becomes maxrate=2000000.
  return [key](Ctx& c, const std::string& n, const std::string& v) {
    const int64_t bits = ToKbit(n, v);
    if (bits < 0) throw UsageError("-" + n + " needs a rate in kbit/s, not \"" + v + "\"");
    if (std::string(key) == "b") c.s.video.bitRate = bits;
    else c.Video(key, Num(bits), n);
  };
}

// Built on first call as a function-local static, and shared by IsMappedOption and
// ResolveSettings. Each handler gets the option name for its messages.
const std::map<std::string, Handler>& Handlers() {
  static const std::map<std::string, Handler> h = {
      // Time and trimming, on the input side.
      {"t", [](Ctx& c, const std::string&, const std::string& v) {
         // Unlike most options, the whole value goes to Utils::parse_date, not just its leading
         // part.
         c.s.durationUs = Utils::parse_date(wxString::FromUTF8(v.c_str()), true);
       }},
      {"ss", [](Ctx& c, const std::string&, const std::string& v) {
         // A negative start is clamped to 0, while -itsoffset below keeps its sign.
         c.s.startUs = std::max<int64_t>(0, Utils::parse_date(wxString::FromUTF8(v.c_str()), true));
       }},
      {"itsoffset", [](Ctx& c, const std::string&, const std::string& v) {
         c.s.itsOffsetUs = Utils::parse_date(wxString::FromUTF8(v.c_str()), true);
       }},
      // General behaviour.
      {"copyts", [](Ctx& c, const std::string&, const std::string&) { c.s.copyTs = true; }},
      {"v", [](Ctx&, const std::string& n, const std::string& v) {
         const long level = ToInt(n, v);
         // Below 0 is quiet, 0 shows errors, 1 warnings and 2 info. 3 and above are all verbose,
         // so -v 5 gives AV_LOG_VERBOSE.
         Console::SetLibraryLogLevel(level < 0 ? AV_LOG_QUIET : level == 0 ? AV_LOG_ERROR
                                     : level == 1 ? AV_LOG_WARNING : level == 2 ? AV_LOG_INFO
                                                                                : AV_LOG_VERBOSE);
       }},
      {"hq", [](Ctx& c, const std::string& n, const std::string&) { c.Video("mbd", "2", n); }},
      {"bitexact", [](Ctx& c, const std::string& n, const std::string&) {
         c.s.bitexact = true;
         // Sets both the Settings flag and a muxer fflags entry. Output's own writer skips that
         // entry when it warns about unused options.
         c.Muxer("fflags", "+bitexact", n);
       }},
      {"benchmark", [](Ctx& c, const std::string&, const std::string&) { c.s.benchmark = true; }},
      {"dump", [](Ctx& c, const std::string&, const std::string&) { c.s.dump = true; }},
      {"hex", [](Ctx& c, const std::string&, const std::string&) { c.s.hex = c.s.dump = true; }},
      {"re", [](Ctx& c, const std::string&, const std::string&) { c.s.realTime = true; }},
      {"loop", [](Ctx& c, const std::string&, const std::string&) { c.s.loop = true; }},
      {"threads", [](Ctx& c, const std::string& n, const std::string& v) {
         // A negative thread count is stored as 0.
         c.s.threads = std::max(0L, ToInt(n, v));
       }},
      {"vsync", [](Ctx& c, const std::string& n, const std::string& v) {
         const long mode = ToInt(n, v);
         // Any mode outside 0..2 falls back to 1, so -vsync 7 stores 1.
         c.s.vsync = mode < 0 || mode > 2 ? 1 : static_cast<int>(mode);
       }},
      {"target", [](Ctx&, const std::string&, const std::string&) {}},  // read first, above
      {"async", Ignored("audio is resampled to the video's timeline as it comes")},
      {"vismv", Ignored("motion vectors are not drawn by FFmpeg 5.1's decoders")},
      {"standard", Ignored("the norm is taken from -target or the source")},
      // Metadata.
      {"title", Meta("title")},
      {"author", Meta("artist")},
      {"copyright", Meta("copyright")},
      {"comment", Meta("comment")},
      {"album", Meta("album")},
      {"genre", Meta("genre")},
      {"composer", Meta("composer")},
      {"origaritist", Meta("original_artist")},
      {"url", Meta("url")},
      {"encodedby", Meta("encoded_by")},
      {"year", Meta("date")},
      {"timestamp", [](Ctx& c, const std::string&, const std::string& v) {
         // A blank value or "now" stamps the current UTC time. Any other text is stored trimmed
         // and is parsed later by av_parse_time in Output.cpp.
         const std::string t = Trim(v);
         if (t == "now" || t.empty()) {
           const time_t now = time(nullptr);
           char buf[32];
           struct tm tmv;
           gmtime_r(&now, &tmv);
           // The pattern gives 27 characters for a four-digit year, which fits in buf with its
           // terminator.
           strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000000Z", &tmv);
           c.Meta("creation_time", buf);
         } else {
           c.Meta("creation_time", t);
         }
       }},
      {"id3v1", [](Ctx& c, const std::string& n, const std::string&) { c.Muxer("write_id3v1", "1", n); }},
      {"id3v2", [](Ctx& c, const std::string& n, const std::string&) { c.Muxer("id3v2_version", "3", n); }},
      // Codecs.
      {"vcodec", [](Ctx& c, const std::string&, const std::string& v) { c.s.video.codec = LeadingValue(v); }},
      {"acodec", [](Ctx& c, const std::string&, const std::string& v) { c.s.audio.codec = LeadingValue(v); }},
      {"vn", [](Ctx& c, const std::string&, const std::string&) { c.s.video.disabled = true; }},
      {"an", [](Ctx& c, const std::string&, const std::string&) { c.s.audio.disabled = true; }},
      // Geometry and frame rate.
      {"s", [](Ctx& c, const std::string& n, const std::string& v) {
         // Width and height are assigned only after the parse succeeds, so a rejected value leaves
         // the earlier size as it was.
         int w = 0, h = 0;
         if (Utils::parse_image_size(&w, &h, LeadingValue(v).c_str()) < 0)
           throw UsageError("-" + n + " needs a frame size such as 320x240, not \"" + v + "\"");
         c.s.video.width = w;
         c.s.video.height = h;
       }},
      {"r", [](Ctx& c, const std::string& n, const std::string& v) {
         // ParseFrameRate reports failure as 0/1, hence the check on num.
         const AVRational r = ParseFrameRate(v);
         if (r.num <= 0) throw UsageError("-" + n + " needs a frame rate, not \"" + v + "\"");
         c.s.video.rate = r;
       }},
      {"aspect", [](Ctx& c, const std::string& n, const std::string& v) {
         // ParseAspect returns 0 for anything it cannot use.
         const double a = ParseAspect(v);
         if (a <= 0) throw UsageError("-" + n + " needs a display aspect such as 4:3, not \"" + v + "\"");
         c.s.video.displayAspect = a;
       }},
      {"pix_fmt", [](Ctx& c, const std::string& n, const std::string& v) {
         // av_get_pix_fmt looks the name up, such as "yuv420p", and returns AV_PIX_FMT_NONE for a
         // name it does not know.
         const AVPixelFormat f = av_get_pix_fmt(LeadingValue(v).c_str());
         if (f == AV_PIX_FMT_NONE) throw UsageError("unknown pixel format \"" + v + "\" for -" + n);
         c.s.video.pixFmt = f;
       }},
      {"croptop", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.cropTop = ToInt(n, v); }},
      {"cropbottom", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.cropBottom = ToInt(n, v); }},
      {"cropleft", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.cropLeft = ToInt(n, v); }},
      {"cropright", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.cropRight = ToInt(n, v); }},
      {"padtop", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.padTop = ToInt(n, v); }},
      {"padbottom", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.padBottom = ToInt(n, v); }},
      {"padleft", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.padLeft = ToInt(n, v); }},
      {"padright", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.padRight = ToInt(n, v); }},
      {"padcolor", [](Ctx& c, const std::string& n, const std::string& v) {
         // An optional '#' is dropped. The rest must be hexadecimal to its end, and only the low
         // 24 bits are kept, so "#1ff0000" stores 0xff0000.
         std::string t = LeadingValue(v);
         if (!t.empty() && t[0] == '#') t = t.substr(1);
         char* end = nullptr;
         const unsigned long rgb = std::strtoul(t.c_str(), &end, 16);
         if (t.empty() || *end) throw UsageError("-" + n + " needs an RGB colour such as ff0000, not \"" + v + "\"");
         c.s.video.padColor = static_cast<uint32_t>(rgb & 0xFFFFFF);
       }},
      {"deinterlace", [](Ctx& c, const std::string&, const std::string&) { c.s.video.deinterlace = true; }},
      {"top", [](Ctx& c, const std::string& n, const std::string& v) {
         const long t = ToInt(n, v);
         // Stored as three states: any negative gives -1, 0 gives 0, any positive gives 1 (so -top
         // 5 stores 1).
         c.s.video.topFieldFirst = t < 0 ? -1 : t ? 1 : 0;
       }},
      // Rate control.
      {"b", VideoKbit("b")},
      {"maxrate", VideoKbit("maxrate")},
      {"minrate", VideoKbit("minrate")},
      {"bt", VideoKbit("bt")},
      {"bufsize", [](Ctx& c, const std::string& n, const std::string& v) {
         // Kilobytes become bits as kb × 1024 × 8, so -bufsize 224 gives 1835008. A negative size
         // or one that is no number throws.
         double kb = 0;
         if (!ToDouble(n, v, kb) || kb < 0) throw UsageError("-" + n + " needs a size in kilobytes, not \"" + v + "\"");
         c.Video("bufsize", Num(std::llround(kb * 8192)), n);
       }},
      {"qscale", [](Ctx& c, const std::string& n, const std::string& v) {
         double q = 0;
         // Zero and negative quantisers are rejected, so qscale is always above 0 once set.
         if (!ToDouble(n, v, q) || q <= 0) throw UsageError("-" + n + " needs a quantiser above 0, not \"" + v + "\"");
         c.s.video.qscale = q;
       }},
      {"pass", [](Ctx& c, const std::string& n, const std::string& v) {
         const long p = ToInt(n, v);
         if (p != 1 && p != 2) throw UsageError("-" + n + " must be 1 or 2");
         // Only 1 and 2 get this far.
         c.s.video.pass = static_cast<int>(p);
       }},
      {"passlogfile", [](Ctx& c, const std::string&, const std::string& v) { c.s.video.passLogFile = v; }},
      {"sameq", Ignored("FFmpeg 5.1 has no same-quality mode; the bit rate is used")},
      {"intra", [](Ctx& c, const std::string& n, const std::string&) { c.Video("g", "1", n); }},
      {"g", VideoKey("g")},
      {"bf", VideoKey("bf")},
      {"qmin", VideoKey("qmin")},
      {"qmax", VideoKey("qmax")},
      {"lmin", VideoKey("lmin")},
      {"lmax", VideoKey("lmax")},
      {"mbqmin", [](Ctx& c, const std::string& n, const std::string& v) {
         // The quantiser is scaled by FF_QP2LAMBDA into the lambda units that mblmin takes;
         // -mbqmax below does the same for mblmax.
         c.Video("mblmin", Num(ToInt(n, v) * FF_QP2LAMBDA), n);
       }},
      {"mbqmax", [](Ctx& c, const std::string& n, const std::string& v) {
         c.Video("mblmax", Num(ToInt(n, v) * FF_QP2LAMBDA), n);
       }},
      {"qdiff", VideoKey("qdiff")},
      {"qblur", VideoKey("qblur")},
      {"qcomp", VideoKey("qcomp")},
      {"rc_init_cplx", VideoKey("rc_init_cplx")},
      {"b_qfactor", VideoKey("b_qfactor")},
      {"i_qfactor", VideoKey("i_qfactor")},
      {"b_qoffset", VideoKey("b_qoffset")},
      {"i_qoffset", VideoKey("i_qoffset")},
      {"ibias", VideoKey("ibias")},
      {"pbias", Ignored("FFmpeg 5.1's encoders have no inter quantiser bias")},
      {"rc_eq", [](Ctx& c, const std::string& n, const std::string& v) { c.Video("rc_eq", Trim(v), n); }},
      {"rc_override", [](Ctx& c, const std::string&, const std::string& v) { c.s.video.rcOverride = Trim(v); }},
      // Motion estimation and transforms.
      {"me", [](Ctx& c, const std::string&, const std::string& v) { c.s.video.motionEst = LeadingValue(v); }},
      {"dct_algo", VideoKey("dct")},
      {"idct_algo", VideoKey("idct")},
      {"me_threshold", Ignored("FFmpeg 5.1's encoders have no motion-estimation threshold")},
      {"mb_threshold", Ignored("FFmpeg 5.1's encoders have no macroblock threshold")},
      {"mbd", VideoKey("mbd")},
      {"mbcmp", VideoKey("mbcmp")},
      {"ildctcmp", VideoKey("ildctcmp")},
      {"subcmp", VideoKey("subcmp")},
      {"cmp", VideoKey("cmp")},
      {"precmp", VideoKey("precmp")},
      {"preme", VideoKey("mepre")},
      {"me_range", VideoKey("me_range")},
      // Error resilience and decoding.
      {"er", [](Ctx& c, const std::string& n, const std::string& v) {
         // Levels 1 to 4 pick a mode by index, 5 and above clamp to index 4, and 0 or below adds
         // nothing. Index 0 is never reached.
         static const char* kModes[] = {"0", "careful", "compliant", "aggressive", "aggressive"};
         const long e = ToInt(n, v);
         if (e > 0) c.Decoder("err_detect", kModes[std::min(4L, e)], n);
       }},
      {"ec", [](Ctx& c, const std::string& n, const std::string& v) { c.Decoder("ec", Num(ToInt(n, v)), n); }},
      {"bug", [](Ctx& c, const std::string& n, const std::string& v) { c.Decoder("bug", Num(ToInt(n, v)), n); }},
      {"error", VideoKey("error_rate")},
      {"strict", [](Ctx& c, const std::string& n, const std::string& v) {
         // The same level goes to the video encoder, the audio encoder and the decoder.
         const std::string s = Num(ToInt(n, v));
         c.Video("strict", s, n);
         c.Audio("strict", s, n);
         c.Decoder("strict", s, n);
       }},
      // Masking.
      {"lumi_mask", VideoKey("lumi_mask")},
      {"dark_mask", VideoKey("dark_mask")},
      {"scplx_mask", VideoKey("scplx_mask")},
      {"tcplx_mask", VideoKey("tcplx_mask")},
      {"p_mask", VideoKey("p_mask")},
      // Encoder switches.
      {"4mv", VideoFlag("mv4")},
      {"lf", VideoFlag("loop")},
      {"ildct", VideoFlag("ildct")},
      {"ilme", VideoFlag("ilme")},
      {"aic", VideoFlag("aic")},
      {"qpel", VideoFlag("qpel")},
      {"cgop", VideoFlag("cgop")},
      {"psnr", [](Ctx& c, const std::string&, const std::string&) {
         // Sets both the encoder flag and the Settings field.
         c.s.video.flags += "+psnr";
         c.s.video.psnr = true;
       }},
      {"vstats", [](Ctx& c, const std::string&, const std::string&) { c.s.video.vstats = true; }},
      {"obmc", VideoBool("obmc")},
      {"part", VideoBool("data_partitioning")},
      {"aiv", VideoBool("aiv")},
      {"umv", VideoBool("umv")},
      {"ssm", VideoBool("structured_slices")},
      {"alt", VideoBool("alternate_scan")},
      {"scan_offset", VideoBool("scan_offset")},
      {"trell", [](Ctx& c, const std::string& n, const std::string&) { c.Video("trellis", "1", n); }},
      {"qprd", [](Ctx& c, const std::string&, const std::string&) { c.s.video.mpvFlags += "+qp_rd"; }},
      {"cbp", [](Ctx& c, const std::string&, const std::string&) { c.s.video.mpvFlags += "+cbp_rd"; }},
      {"vhook", Ignored("video hooks do not exist in FFmpeg 5.1")},
      {"ps", VideoKey("ps")},
      {"intra_matrix", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.intraMatrix = ParseMatrix(n, v); }},
      {"inter_matrix", [](Ctx& c, const std::string& n, const std::string& v) { c.s.video.interMatrix = ParseMatrix(n, v); }},
      {"nr", VideoKey("noise_reduction")},
      {"qns", VideoKey("quantizer_noise_shaping")},
      {"sc_threshold", VideoKey("sc_threshold")},
      {"dc", VideoKey("dc")},
      {"coder", VideoKey("coder")},
      {"context", VideoKey("context")},
      {"pred", VideoKey("pred")},
      // Audio.
      {"ab", [](Ctx& c, const std::string& n, const std::string& v) {
         // Unlike "b", the audio rate always goes to its Settings field and never to the option
         // list.
         const int64_t bits = ToKbit(n, v);
         if (bits < 0) throw UsageError("-" + n + " needs a rate in kbit/s, not \"" + v + "\"");
         c.s.audio.bitRate = bits;
       }},
      {"ar", [](Ctx& c, const std::string& n, const std::string& v) {
         // Zero and negative sample rates throw; fractions are rounded first by ToInt.
         const long r = ToInt(n, v);
         if (r <= 0) throw UsageError("-" + n + " needs a sample rate above 0");
         c.s.audio.sampleRate = static_cast<int>(r);
       }},
      {"ac", [](Ctx& c, const std::string& n, const std::string& v) {
         // The channel count must be 1 to 8 after rounding.
         const long ch = ToInt(n, v);
         if (ch <= 0 || ch > 8) throw UsageError("-" + n + " needs 1 to 8 channels");
         c.s.audio.channels = static_cast<int>(ch);
       }},
  };
  // All calls return this same table.
  return h;
}

// Matches "auto" in any letter case after trimming, so " AUTO " matches. "auto (default)" does
// not, because the value is not cut to its leading part here.
bool IsAuto(const std::string& v) {
  const std::string t = Trim(v);
  if (t.size() != 4) return false;
  std::string l;
  for (char ch : t) l += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return l == "auto";
}

}  // namespace

// Cuts at the first space, tab or '(' after trimming, so "320x240(qvga)" gives "320x240". An empty
// or all-space input gives "".
std::string LeadingValue(const std::string& value) {
  const std::string t = Trim(value);
  const size_t cut = t.find_first_of(" \t(");
  return cut == std::string::npos ? t : t.substr(0, cut);
}

// Only 'M' or 'm' right after the number change the scale. 'k' or anything else keeps 1000, so
// "128" and "128k" both give 128000 and "1.5M" gives 1500000. Negative and non-numeric values give
// -1.
int64_t KbitToBits(const std::string& value) {
  const std::string t = LeadingValue(value);
  char* end = nullptr;
  const double n = std::strtod(t.c_str(), &end);
  if (t.empty() || end == t.c_str() || n < 0) return -1;
  double scale = 1000;  // a bare number is in kbit/s
  if (*end == 'M' || *end == 'm') scale = 1000000;
  return std::llround(n * scale);
}

// With '/' or ':', both sides are read as integers and reduced, so "50/2" gives 25/1. A side that
// is zero, negative or not a number gives 0/1.
AVRational ParseFrameRate(const std::string& value) {
  const std::string t = LeadingValue(value);
  AVRational r{0, 1};
  if (t.empty()) return r;
  const size_t slash = t.find_first_of("/:");
  if (slash != std::string::npos) {
    const long num = std::strtol(t.c_str(), nullptr, 10);
    const long den = std::strtol(t.c_str() + slash + 1, nullptr, 10);
    if (num > 0 && den > 0) av_reduce(&r.num, &r.den, num, den, 1 << 30);
    return r;
  }
  char* end = nullptr;
  const double fps = std::strtod(t.c_str(), &end);
  // A decimal rate must be above 0 and at most 1000; NaN fails the > 0 test.
  if (end == t.c_str() || !(fps > 0) || fps > 1000) return r;
  // Rates written with two or three decimals stand for the NTSC family's rationals.
  for (int base : {15, 24, 30, 48, 60, 120}) {
    const double ntsc = base * 1000.0 / 1001.0;
    // "29.97" lies within 0.011 of 30000/1001 and snaps to it, and "23.976" snaps to 24000/1001.
    if (std::fabs(fps - ntsc) < 0.011) return AVRational{base * 1000, 1001};
  }
  // Other rates get the closest fraction with terms up to 100000, so "12.5" gives 25/2.
  return av_d2q(fps, 100000);
}

// "4:3" gives 1.333… and "16/9" gives 1.777…. A bare number is taken as the ratio itself. A
// missing or non-positive part gives 0.
double ParseAspect(const std::string& value) {
  const std::string t = LeadingValue(value);
  const size_t sep = t.find_first_of(":/");
  char* end = nullptr;
  if (sep != std::string::npos) {
    const double a = std::strtod(t.c_str(), &end);
    const double b = std::strtod(t.c_str() + sep + 1, nullptr);
    return a > 0 && b > 0 ? a / b : 0;
  }
  const double a = std::strtod(t.c_str(), &end);
  return end != t.c_str() && a > 0 ? a : 0;
}

// Builds the table if it does not exist yet; only the name is checked, not a value.
bool IsMappedOption(const std::string& name) { return Handlers().count(name) != 0; }

// Copies the plain fields first. It then builds one ordered option list, preset first and user
// options after, and runs each entry through its handler, so a later option overwrites a field an
// earlier one set.
Settings ResolveSettings(const CommandLine& cl, AVRational sourceRate) {
  Settings s;
  s.input = cl.input;
  s.output = cl.output;
  s.format = cl.format;
  s.protocol = cl.protocol;
  s.overwrite = cl.overwrite;
  s.vframes = cl.vframes;
  // ctx refers to s, which is returned by value once every handler has run.
  Ctx ctx{s};
  const auto& handlers = Handlers();

  // A -target preset sets its values first; every option given still overrides it.
  std::vector<std::pair<std::string, std::string>> options;
  // A -target of "auto" or blank is treated as absent.
  if (const std::string* target = cl.Find("target"); target && !IsAuto(*target) && !Trim(*target).empty()) {
    TargetPreset preset;
    if (!GetTargetPreset(LeadingValue(*target), sourceRate, preset))
      throw UsageError("unknown target \"" + *target + "\" (vcd, svcd, dvd or dv, with pal-, ntsc- or film-)");
    // An explicit -f keeps its format; the preset's format is used only when none was given.
    if (s.format.empty()) s.format = preset.format;
    // The preset's options go first in the list. Its muxer entries are tagged "target" so that
    // warnings name -target.
    options = preset.options;
    for (auto& m : preset.muxer) s.muxerOpts.push_back({m.first, m.second, "target"});
  }
  for (const auto& o : cl.options) {
    // -target is left out of the list because it has already been used above.
    if (o.first != "target") options.push_back(o);
  }

  // A single JPEG is one picture, whatever else is asked.
  if (s.format == "singlejpeg" && (s.vframes < 0 || s.vframes > 1)) s.vframes = 1;

  for (const auto& [name, value] : options) {
    // The value is tested before the name, so "-unknown auto" is skipped without a warning.
    if (IsAuto(value)) continue;  // "Auto" leaves the choice to the encoder
    auto it = handlers.find(name);
    if (it == handlers.end()) {
      // An unknown name warns and is skipped; it never throws.
      Console::Warning("-" + name + " ignored");
      continue;
    }
    it->second(ctx, name, value);
  }
  return s;
}

}  // namespace vexo
