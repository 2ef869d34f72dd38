// Every shipped profile, its command line built exactly as the media list builds it,
// converts a generated clip into a file of the profile's container and codecs that
// decodes to its end without an error; the "psp" profile's thumbnail run too.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "ProfileCommand.h"
#include "VexoRun.h"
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
      {"kddi", "mov,mp4,m4a,3gp,3g2,mj2"}, {"docomo", "mov,mp4,m4a,3gp,3g2,mj2"},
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

}  // namespace

TEST(VexoProfiles, EveryShippedProfileConverts) {
  mctest::TempDir tmp;
  const std::string src = tmp.file("source clip.avi");
  ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=3.5 "
                        "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3.5 -ac 2 "
                        "-c:v mpeg4 -q:v 4 -c:a mp2 " + mctest::ShellQuote(src) + " </dev/null"), 0);

  const wxString folder = wxString(MC_RESOURCES_DIR) + "/profile";
  wxArrayString names;
  wxDir::GetAllFiles(folder, &names, "*.pf", wxDIR_FILES);
  names.Sort();
  int converted = 0;
  for (size_t index = 0; index < names.size(); ++index) {
    // Two test programs share the profiles (alternately), so that each stays short.
    if (static_cast<int>(index % 2) != VEXO_PROFILE_SHARE) continue;
    const wxString name = wxFileName(names[index]).GetFullName();
    SCOPED_TRACE(name.ToStdString());
    CProfileFromFile profile;
    ASSERT_TRUE(profile.SetProfileFile(folder + "/" + name));
    const std::string target = tmp.file(name.BeforeLast('.').ToStdString() + "." + profile.GetDefExt().ToStdString());
    EncodeCommandInput in = ProfileCommandInput(profile, src, 160, 120, 3, target);
    double start = 0;
    const wxString arguments = BuildEncodeArguments(in, &start);

    if (in.strFormat == "psp") {
      const wxString thumbArgs = BuildThumbnailArguments(in.strSource, in.strTarget, start);
      const VexoResult thumb = RunVexo(tmp, SplitArguments(thumbArgs));
      EXPECT_EQ(thumb.exitCode, 0) << thumbArgs << "\n" << thumb.err;
      auto probe = ProbeAll(ThumbnailPath(in.strTarget).ToStdString(wxConvUTF8));
      EXPECT_EQ(probe["video.width"], "160");
      EXPECT_EQ(probe["video.codec_name"], "mjpeg");
    }

    const VexoResult r = RunVexo(tmp, SplitArguments(arguments));
    ASSERT_EQ(r.exitCode, 0) << arguments << "\n" << r.err;
    EXPECT_EQ(r.errors(), 0) << r.err;
    auto probe = ProbeAll(target, true);  // decoded to the end
    EXPECT_EQ(probe["errors"], "") << arguments;
    EXPECT_EQ(probe["format.format_name"], ProbedFormat(in.strFormat.ToStdString())) << arguments;
    const wxString vcodec = profile.GetVal("vcodec");
    const bool videoOff = profile.GetVal("vn").IsSameAs("true", false);
    if (videoOff) {
      EXPECT_EQ(probe["video.count"], "0") << arguments;
    } else if (!vcodec.empty()) {
      EXPECT_EQ(probe["video.codec_name"], ProbedCodec(vcodec)) << arguments;
    }
    const wxString acodec = profile.GetVal("acodec");
    if (!acodec.empty()) {
      EXPECT_EQ(probe["audio.codec_name"], ProbedCodec(acodec)) << arguments;
    }
    EXPECT_NEAR(std::strtod(probe["format.duration"].c_str(), nullptr), kSeconds, 0.15) << arguments;
    ++converted;
  }
  EXPECT_GE(converted, 5);
}
