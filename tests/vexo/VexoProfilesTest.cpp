// Every shipped profile, its command line built exactly as the media list builds it,
// converts a generated clip into a file of the profile's container and codecs that
// decodes to its end without an error; the "psp" profile's thumbnail run too.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "VexoRun.h"
#include "conversion/EncoderCommand.h"
#include "conversion/HyrRedirect.h"
#include "conversion/ProfileFromFile.h"

using namespace vexotest;

namespace {

constexpr double kSeconds = 3.5;  // the thumbnail of a profile without a start is taken at 3 s

// ffprobe's name for the containers the profiles write.
std::string ProbedFormat(const std::string& format) {
  static const std::map<std::string, std::string> kNames = {
      {"mp4", "mov,mp4,m4a,3gp,3g2,mj2"}, {"ipod", "mov,mp4,m4a,3gp,3g2,mj2"},
      {"psp", "mov,mp4,m4a,3gp,3g2,mj2"}, {"mov", "mov,mp4,m4a,3gp,3g2,mj2"},
      {"3gp", "mov,mp4,m4a,3gp,3g2,mj2"}, {"3g2", "mov,mp4,m4a,3gp,3g2,mj2"},
      {"avi", "avi"}, {"dvd", "mpeg"}, {"vcd", "mpeg"}, {"svcd", "mpeg"}, {"mp3", "mp3"},
      {"wav", "wav"}, {"asf", "asf"}};
  auto it = kNames.find(format);
  return it == kNames.end() ? format : it->second;
}

// ffprobe's codec name for a codec value of a profile.
std::string ProbedCodec(const wxString& value) {
  const std::string v = value.BeforeFirst(' ').ToStdString();
  return v;
}

std::vector<std::string> Split(const wxString& text) {
  std::vector<std::string> out;
  for (const wxString& a : SplitCommandArguments(text)) out.push_back(a.ToStdString(wxConvUTF8));
  return out;
}

}  // namespace

TEST(VexoProfiles, EveryShippedProfileConverts) {
  mctest::TempDir tmp;
  const std::string src = tmp.file("source clip.avi");
  ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=3.5 "
                        "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3.5 -ac 2 "
                        "-c:v mpeg4 -q:v 4 -c:a mp2 " + mctest::ShellQuote(src) + " </dev/null"), 0);

  const wxString folder = wxString(MC_RESOURCES_DIR) + "/profile";
  wxDir dir(folder);
  wxString name;
  int converted = 0;
  for (bool more = dir.GetFirst(&name, "*.pf", wxDIR_FILES); more; more = dir.GetNext(&name)) {
    SCOPED_TRACE(name.ToStdString());
    CProfileFromFile profile;
    ASSERT_TRUE(profile.SetProfileFile(folder + "/" + name));
    EncodeCommandInput in;
    in.strOptions = profile.GetOptionString();
    profile.GetSizeDirect(in.nProfileWidth, in.nProfileHeight);
    in.bHasVideo = true;
    in.nVideoWidth = 160;
    in.nVideoHeight = 120;
    in.dProfileStart = profile.GetStartTime() / 1e6;
    in.nFileDuration = 3;
    in.dLength = profile.GetDuration() / 1e6;
    in.strSource = wxString::FromUTF8(src.c_str());
    const std::string target = tmp.file(name.BeforeLast('.').ToStdString() + "." + profile.GetDefExt().ToStdString());
    in.strTarget = wxString::FromUTF8(target.c_str());
    in.strFormat = profile.GetFormatString();
    in.strExt = profile.GetDefExt();
    in.dFrameRate = profile.GetFrameRate();
    double start = 0;
    const wxString arguments = BuildEncodeArguments(in, &start);

    if (in.strFormat == "psp") {
      const wxString thumbArgs = BuildThumbnailArguments(in.strSource, in.strTarget, start);
      const VexoResult thumb = RunVexo(tmp, Split(thumbArgs));
      EXPECT_EQ(thumb.exitCode, 0) << thumbArgs << "\n" << thumb.err;
      const ProbeSummary probe = ProbeAll(ThumbnailPath(in.strTarget).ToStdString(wxConvUTF8));
      EXPECT_EQ(probe.videoWidth, "160");
      EXPECT_EQ(probe.videoCodec, "mjpeg");
    }

    const VexoResult r = RunVexo(tmp, Split(arguments));
    ASSERT_EQ(r.exitCode, 0) << arguments << "\n" << r.err;
    EXPECT_EQ(r.errors(), 0) << r.err;
    const ProbeSummary probe = ProbeAll(target);
    EXPECT_EQ(probe.format, ProbedFormat(in.strFormat.ToStdString())) << arguments;
    const wxString vcodec = profile.GetVal("vcodec");
    const bool videoOff = profile.GetVal("vn").IsSameAs("true", false);
    if (videoOff) {
      EXPECT_EQ(probe.videoStreams, 0) << arguments;
    } else if (!vcodec.empty()) {
      EXPECT_EQ(probe.videoCodec, ProbedCodec(vcodec)) << arguments;
    }
    const wxString acodec = profile.GetVal("acodec");
    if (!acodec.empty()) {
      EXPECT_EQ(probe.audioCodec, ProbedCodec(acodec)) << arguments;
    }
    EXPECT_NEAR(std::strtod(probe.duration.c_str(), nullptr), kSeconds, 0.15) << arguments;
    const std::string errors =
        mctest::Capture("ffmpeg -nostdin -v error -i " + mctest::ShellQuote(target) + " -f null - 2>&1");
    EXPECT_EQ(errors, "") << arguments;
    ++converted;
  }
  EXPECT_GE(converted, 10);
}
