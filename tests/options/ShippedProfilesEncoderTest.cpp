// Each shipped profile through the real path to the encoder: the profile's option
// string in a job's command line, split into arguments, read by the encoder's parser
// and resolved into FFmpeg settings whose codecs and muxer this FFmpeg can write.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "conversion/EncoderCommand.h"
#include "conversion/HyrRedirect.h"
#include "conversion/ProfileFromFile.h"
#include "medialib/MlRegistry.h"
#include "vexo/CommandLine.h"
#include "vexo/OptionMap.h"
#include "vexo/Presets.h"

namespace {

long ToLong(const wxString& s) {
  long v = 0;
  s.BeforeFirst(' ').ToLong(&v);
  return v;
}

TEST(ShippedProfilesEncoder, EveryProfileResolvesToWritableCodecsAndFormat) {
  const wxString folder = wxString(MC_RESOURCES_DIR) + "/profile";
  wxDir dir(folder);
  wxString file;
  int count = 0;
  for (bool more = dir.GetFirst(&file, "*.pf", wxDIR_FILES); more; more = dir.GetNext(&file)) {
    SCOPED_TRACE(file.ToStdString());
    ++count;
    CProfileFromFile p(folder + "/" + file);

    EncodeCommandInput in;
    in.strOptions = p.GetOptionString();
    p.GetSizeDirect(in.nProfileWidth, in.nProfileHeight);
    in.bHasVideo = true;
    in.nVideoWidth = 320;
    in.nVideoHeight = 240;
    in.nFileDuration = 10;
    in.strSource = "/media/in put.mov";
    in.strTarget = "/media/out/in put." + p.GetDefExt();
    in.strFormat = p.GetFormatString();
    in.strExt = p.GetDefExt();
    in.dFrameRate = p.GetFrameRate();
    const std::vector<wxString> split = SplitCommandArguments(BuildEncodeArguments(in));

    std::vector<std::string> args{"vexo"};
    for (const wxString& a : split) args.push_back(a.ToStdString());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    vexo::CommandLine cl;
    ASSERT_NO_THROW(cl = vexo::ParseCommandLine(int(argv.size()), argv.data()));
    EXPECT_EQ(cl.input, "/media/in put.mov");
    for (const auto& opt : cl.options) {
      EXPECT_TRUE(vexo::IsMappedOption(opt.first)) << opt.first << " would only be ignored";
    }
    vexo::Settings s;
    ASSERT_NO_THROW(s = vexo::ResolveSettings(cl, AVRational{25, 1}));

    // The muxer the job names (or the one the extension implies) and the encoders
    // exist as such: none is replaced by a near relative.
    std::string note;
    const AVOutputFormat* muxer = s.format.empty()
                                      ? av_guess_format(nullptr, s.output.c_str(), nullptr)
                                      : vexo::FindOutputFormat(s.format, note);
    EXPECT_EQ(note, "");
    if (muxer) {
      EXPECT_STREQ(muxer->name, p.GetFormatString().utf8_str().data());
    } else {  // a format the media library writes itself
      const medialib::MlWriterFormat* own = medialib::ml_find_writer(s.format);
      ASSERT_NE(own, nullptr) << s.format;
      EXPECT_STREQ(own->name, p.GetFormatString().utf8_str().data());
    }

    const bool audioOnly = p.GetVal("vn").IsSameAs("True", false);
    EXPECT_EQ(s.video.disabled, audioOnly);
    if (!audioOnly) {
      EXPECT_NE(vexo::FindEncoder(s.video.codec, AVMEDIA_TYPE_VIDEO, note), nullptr) << s.video.codec;
      EXPECT_EQ(note, "");
      EXPECT_EQ(s.video.codec, p.GetVal("vcodec").ToStdString());
      EXPECT_EQ(s.video.bitRate, ToLong(p.GetVal("b")) * 1000);
      int w = 0, h = 0;
      p.GetSize(w, h);
      if (w > 0) {
        EXPECT_EQ(s.video.width, w);
        EXPECT_EQ(s.video.height, h);
      }
    }
    EXPECT_FALSE(s.audio.disabled);
    EXPECT_NE(vexo::FindEncoder(s.audio.codec, AVMEDIA_TYPE_AUDIO, note), nullptr) << s.audio.codec;
    EXPECT_EQ(note, "");
    EXPECT_EQ(s.audio.codec, p.GetVal("acodec").ToStdString());
    if (p.GetVal("ab") != "Auto") {
      EXPECT_EQ(s.audio.bitRate, ToLong(p.GetVal("ab")) * 1000);
    }
    EXPECT_EQ(s.audio.sampleRate, ToLong(p.GetVal("ar")));
    EXPECT_EQ(s.audio.channels, ToLong(p.GetVal("ac")));
  }
  EXPECT_GE(count, 12);
}

}  // namespace
