// The encoder's command line and option mapping, driven directly: every name of the
// shared option table is known, values in the 2005 units and list labels come out in
// FFmpeg's units, and the presets and aliases name what FFmpeg 5.1 has.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/ArgOption.h"
#include "medialib/MlRegistry.h"
#include "vexo/CommandLine.h"
#include "vexo/OptionMap.h"
#include "vexo/Presets.h"

using namespace vexo;

namespace {

// argv[0] is "vexo" as on a real command line. The pointers point into args, which lives until
// ParseCommandLine returns.
CommandLine Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"vexo"};
  for (auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Appends an input and an output so callers list options alone. rate stands for the source's frame
// rate, which picks the norm of a -target that names none.
Settings Resolve(std::vector<std::string> args, AVRational rate = {25, 1}) {
  args.insert(args.end(), {"-i", "in.avi", "out.mp4"});
  return ResolveSettings(Parse(args), rate);
}

// A value each option of the table accepts.
std::string SampleValue(const std::string& name) {
  // Values as the side bar offers them, labels included, e.g. "320x240 (qvga)" and "2 (stereo)".
  // The \x0B pairs in the title come out as double quotes, as the metadata test shows.
  static const std::vector<std::pair<std::string, std::string>> kValues = {
      {"t", "1.5"}, {"ss", "00:00:01"}, {"target", "pal-vcd"}, {"s", "320x240 (qvga)"}, {"r", "29.97"},
      {"aspect", "16:9"}, {"pix_fmt", "yuv420p"}, {"padcolor", "ff8000"}, {"vcodec", "mpeg4"},
      {"acodec", "mp2"}, {"ac", "2 (stereo)"}, {"ar", "44100"}, {"ab", "128"}, {"b", "768"},
      {"me", "epzs"}, {"pass", "1"}, {"passlogfile", "stats"}, {"timestamp", "now"},
      {"rc_override", "0,10,2/11,20,-50"}, {"rc_eq", "tex^qComp"}, {"v", "0"}, {"er", "2"},
      {"genre", "Blues"}, {"title", "A \x0Btitle\x0B"}, {"itsoffset", "0.5"}, {"top", "-1"},
      {"standard", "PAL"}, {"vhook", "none"},
  };
  for (const auto& [n, v] : kValues) {
    if (n == name) return v;
  }
  // Quant matrices need 64 comma-separated numbers; this gives 16,17,...,79.
  if (name == "intra_matrix" || name == "inter_matrix") {
    std::string m;
    for (int i = 0; i < 64; ++i) m += (i ? "," : "") + std::to_string(16 + i);
    return m;
  }
  return "2";
}

}  // namespace

// Walks every entry of the shared option table. Each name must classify as a table option whose
// kind matches its AO_SWITCH flag, and must resolve with a sample value without throwing.
TEST(VexoCommandLine, EveryTableOptionIsKnownAndAccepted) {
  int switches = 0;
  for (int i = 0; i < AO_OPTION_COUNT; ++i) {
    const _ArgOptionDef* def = CArgOption::GetArgOption(i);
    ASSERT_NE(def, nullptr);
    const std::string name = def->szName;
    const OptionKind kind = Classify(name);
    ASSERT_NE(kind, OptionKind::Unknown) << name;
    const bool isSwitch = (def->nFlags & AO_SWITCH) != 0;
    EXPECT_EQ(kind, isSwitch ? OptionKind::TableSwitch : OptionKind::TableValue) << name;
    switches += isSwitch;
    std::vector<std::string> args{"-" + name};
    if (!isSwitch) args.push_back(SampleValue(name));
    EXPECT_NO_THROW(Resolve(args)) << name;
  }
  // More than 20 entries are switches, so the switch flag is really read.
  EXPECT_GT(switches, 20);
  EXPECT_EQ(Classify("nosuchoption"), OptionKind::Unknown);
  EXPECT_THROW(Parse({"-nosuchoption", "-i", "a", "b"}), UsageError);
}

TEST(VexoCommandLine, OptionsMayStandOnEitherSideOfTheInput) {
  // The same options placed before -i and after the output must parse to the same fields, -@
  // setting protocol.
  const CommandLine before = Parse({"-@", "-y", "-b", "768", "-s", "320x240", "-i", "in.avi", "-f", "mp4", "out.mp4"});
  const CommandLine after = Parse({"-i", "in.avi", "out.mp4", "-f", "mp4", "-s", "320x240", "-y", "-b", "768", "-@"});
  for (const CommandLine* cl : {&before, &after}) {
    EXPECT_TRUE(cl->protocol);
    EXPECT_TRUE(cl->overwrite);
    EXPECT_EQ(cl->input, "in.avi");
    EXPECT_EQ(cl->output, "out.mp4");
    EXPECT_EQ(cl->format, "mp4");
    ASSERT_NE(cl->Find("b"), nullptr);
    EXPECT_EQ(*cl->Find("b"), "768");
  }
  // Switches take no value; the thumbnail switch and -vframes are the program's own.
  const CommandLine thumb = Parse({"-@", "-y", "-ifo", "-ss", "3.00", "-i", "a.mp4", "-f", "singlejpeg",
                                   "-vframes", "1", "-s", "160x120", "-an", "a.THM"});
  EXPECT_TRUE(thumb.thumbnail);
  EXPECT_EQ(thumb.vframes, 1);
  EXPECT_EQ(thumb.output, "a.THM");
  ASSERT_NE(thumb.Find("an"), nullptr);
  EXPECT_THROW(Parse({"-i", "a.avi"}), UsageError);            // no output
  EXPECT_THROW(Parse({"a.mp4"}), UsageError);                  // no input
  EXPECT_THROW(Parse({"-i", "a.avi", "b.mp4", "-b"}), UsageError);  // value missing
}

TEST(VexoOptionMap, OldUnitsListLabelsAndAuto) {
  // Old units: -b and -ab in kbit/s, -maxrate with an M suffix, -bt in kbit/s, and -bufsize scaled
  // by 8192 (224 gives 1835008). List labels such as "(qvga)" and "(stereo)" are dropped.
  const Settings s = Resolve({"-b", "768", "-ab", "128", "-maxrate", "1.5M", "-bufsize", "224", "-bt", "100",
                              "-s", "320x240 (qvga)", "-ac", "2 (stereo)", "-ar", "22050", "-r", "29.97",
                              "-aspect", "16:9", "-t", "0.00", "-ss", "00:00:02.5"});
  EXPECT_EQ(s.video.bitRate, 768000);
  EXPECT_EQ(s.audio.bitRate, 128000);
  EXPECT_EQ(s.video.width, 320);
  EXPECT_EQ(s.video.height, 240);
  EXPECT_EQ(s.audio.channels, 2);
  EXPECT_EQ(s.audio.sampleRate, 22050);
  // 29.97 resolves to 30000/1001.
  EXPECT_EQ(s.video.rate.num, 30000);
  EXPECT_EQ(s.video.rate.den, 1001);
  EXPECT_NEAR(s.video.displayAspect, 16.0 / 9.0, 1e-9);
  // -t 0.00 resolves to 0, which AudioPath treats as no duration limit.
  EXPECT_EQ(s.durationUs, 0);
  EXPECT_EQ(s.startUs, 2500000);
  // Finds one encoder option by key among the video opts; an absent key gives an empty string.
  auto find = [&](const std::string& key) {
    for (const OptEntry& e : s.video.opts) {
      if (e.key == key) return e.value;
    }
    return std::string();
  };
  EXPECT_EQ(find("maxrate"), "1500000");
  EXPECT_EQ(find("bufsize"), std::to_string(224 * 8192));
  EXPECT_EQ(find("bt"), "100000");

  // Auto in any letter case resolves to 0 for bit rate, size and rate.
  const Settings autoValues = Resolve({"-b", "Auto", "-s", "auto", "-r", "AUTO"});
  EXPECT_EQ(autoValues.video.bitRate, 0);
  EXPECT_EQ(autoValues.video.width, 0);
  EXPECT_EQ(autoValues.video.rate.num, 0);

  // Decimal rates near a /1001 rate map to it: 23.98 gives numerator 24000 and 14.985 gives 15000,
  // while 25 stays 25.
  EXPECT_EQ(ParseFrameRate("23.98").num, 24000);
  EXPECT_EQ(ParseFrameRate("25").num, 25);
  EXPECT_EQ(ParseFrameRate("14.985").num, 15000);
  EXPECT_NEAR(ParseAspect("1.7777"), 1.7777, 1e-9);
  EXPECT_NEAR(ParseAspect("4:3"), 4.0 / 3.0, 1e-9);
  EXPECT_EQ(LeadingValue(" 1 (mono)"), "1");
  // A size that is neither WxH nor auto, and a non-numeric bit rate, are usage errors.
  EXPECT_THROW(Resolve({"-s", "huge"}), UsageError);
  EXPECT_THROW(Resolve({"-b", "fast"}), UsageError);
}

TEST(VexoOptionMap, SwitchesMetadataAndPresets) {
  // -4mv and -qpel go into flags and -qprd into mpvFlags; -author and -year become the artist and
  // date tags.
  const Settings s = Resolve({"-4mv", "-qpel", "-trell", "-qprd", "-title", "Say \x0Bhi\x0B", "-author", "Me",
                              "-year", "2005", "-id3v2", "-vn", "-croptop", "8", "-padleft", "16",
                              "-padcolor", "ff0000", "-deinterlace", "-threads", "3"});
  EXPECT_EQ(s.video.flags, "+mv4+qpel");
  EXPECT_EQ(s.video.mpvFlags, "+qp_rd");
  EXPECT_TRUE(s.video.disabled);
  EXPECT_TRUE(s.video.deinterlace);
  EXPECT_EQ(s.video.cropTop, 8);
  EXPECT_EQ(s.video.padLeft, 16);
  EXPECT_EQ(s.video.padColor, 0xFF0000u);
  EXPECT_EQ(s.threads, 3);
  const std::vector<std::pair<std::string, std::string>> meta{
      {"title", "Say \"hi\""}, {"artist", "Me"}, {"date", "2005"}};
  EXPECT_EQ(s.metadata, meta);
  // -id3v2 gives the only muxer option, keyed id3v2_version.
  ASSERT_EQ(s.muxerOpts.size(), 1u);
  EXPECT_EQ(s.muxerOpts[0].key, "id3v2_version");

  // A preset first, the options given over it; without a norm the source's rate decides.
  const Settings dvd = Resolve({"-target", "pal-dvd", "-b", "5000"});
  EXPECT_EQ(dvd.format, "dvd");
  EXPECT_EQ(dvd.video.codec, "mpeg2video");
  EXPECT_EQ(dvd.video.width, 720);
  EXPECT_EQ(dvd.video.height, 576);
  // -b given after the preset overrides its rate: 5000 kbit/s becomes 5000000.
  EXPECT_EQ(dvd.video.bitRate, 5000000);
  EXPECT_EQ(dvd.audio.codec, "ac3");
  // vcd names no norm, so the 30000/1001 source rate picks the NTSC size, 240 lines high.
  const Settings ntsc = Resolve({"-target", "vcd"}, AVRational{30000, 1001});
  EXPECT_EQ(ntsc.video.height, 240);
  EXPECT_EQ(Resolve({"-target", "film-svcd"}).video.rate.num, 24000);
  // An explicit -f wins over the target's format even when it comes first.
  EXPECT_EQ(Resolve({"-f", "mp4", "-target", "dv"}).format, "mp4");
  EXPECT_THROW(Resolve({"-target", "laserdisc"}), UsageError);
}

TEST(VexoPresets, CodecAndFormatAliases) {
  struct Case {
    const char* name;
    AVMediaType type;
    const char* encoder;
    bool note;
  };
  const Case cases[] = {
      {"h264", AVMEDIA_TYPE_VIDEO, "libx264", false},   {"xvid", AVMEDIA_TYPE_VIDEO, "libxvid", false},
      {"mpeg4", AVMEDIA_TYPE_VIDEO, "mpeg4", false},     {"msmpeg4v1", AVMEDIA_TYPE_VIDEO, "msmpeg4v2", true},
      {"mp3", AVMEDIA_TYPE_AUDIO, "libmp3lame", false},  {"vorbis", AVMEDIA_TYPE_AUDIO, "libvorbis", false},
      {"aac", AVMEDIA_TYPE_AUDIO, "aac", false},         {"pcm_s16le", AVMEDIA_TYPE_AUDIO, "pcm_s16le", false},
  };
  for (const Case& c : cases) {
    std::string note;
    // note is filled only when the name is replaced by a relative, as msmpeg4v1 is by msmpeg4v2.
    const AVCodec* codec = FindEncoder(c.name, c.type, note);
    ASSERT_NE(codec, nullptr) << c.name;
    EXPECT_STREQ(codec->name, c.encoder) << c.name;
    EXPECT_EQ(!note.empty(), c.note) << c.name;
  }
  std::string note;
  // Names are matched together with their media type: mp3 is no video encoder.
  EXPECT_EQ(FindEncoder("mp3", AVMEDIA_TYPE_VIDEO, note), nullptr);
  EXPECT_EQ(FindEncoder("nosuchcodec", AVMEDIA_TYPE_VIDEO, note), nullptr);

  // singlejpeg maps to FFmpeg's mjpeg muxer; the other names stay as they are.
  const std::pair<const char*, const char*> formats[] = {
      {"singlejpeg", "mjpeg"}, {"psp", "psp"}, {"ipod", "ipod"}, {"dvd", "dvd"}, {"3g2", "3g2"}, {"3gp", "3gp"}};
  for (const auto& [name, muxer] : formats) {
    const AVOutputFormat* f = FindOutputFormat(name, note);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_STREQ(f->name, muxer) << name;
  }
  // The handset formats are the media library's own, not relatives in FFmpeg.
  for (const char* name : {"kddi", "docomo"}) {
    // FindOutputFormat returns null and leaves no note; medialib's ml_find_writer must know the
    // name instead.
    EXPECT_EQ(FindOutputFormat(name, note), nullptr) << name;
    EXPECT_EQ(note, "") << name;
    EXPECT_NE(medialib::ml_find_writer(name), nullptr) << name;
  }
}
