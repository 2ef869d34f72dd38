// The handset formats "kddi" and "docomo", written by the media library's own writer,
// and the 3GPP family's default audio: whole conversions of a generated clip.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VexoRun.h"
#include "medialib/MovBoxes.h"

using namespace vexotest;

namespace {

// Five seconds at 25 pictures a second gives the 125 pictures the checks expect, and 176x144 gives
// 25344 bytes per gray picture.
constexpr double kSeconds = 5;
constexpr int kWidth = 176, kHeight = 144, kRate = 25;

// One shared 5 s source (testsrc2 and a sine, MPEG-4 + PCM in AVI) for the program.
class VexoHandset : public ::testing::Test {
 protected:
  // Makes the source once for the whole suite so every test converts the same clip. The command's
  // size, rate and duration match the constants above.
  static void SetUpTestSuite() {
    dir_ = new mctest::TempDir;
    ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=176x144:rate=25:duration=5 "
                          "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=5 "
                          "-c:v mpeg4 -q:v 2 -c:a pcm_s16le " + mctest::ShellQuote(Src()) + " </dev/null"), 0);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Src() { return dir_->file("src.avi"); }
  // Arguments go in this order: -@ and -y, the shared source as input, the test's own options, and
  // the target last. Vexo runs in the test's own folder.
  VexoResult Convert(std::vector<std::string> args, const std::string& target) {
    std::vector<std::string> all{"-@", "-y", "-i", Src()};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(target);
    return RunVexo(tmp_, all);
  }
  // Per-test folder for targets and vexo's captured output; dir_ holds only the suite's source,
  // from SetUpTestSuite to TearDownTestSuite.
  mctest::TempDir tmp_;
  static mctest::TempDir* dir_;
};
mctest::TempDir* VexoHandset::dir_ = nullptr;

// An empty or missing probe field parses as 0, so an absent duration fails the EXPECT_NEAR checks.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The luma planes of every picture of `file`, in the order they are shown.
std::string Pictures(const std::string& file) {
  // With passthrough no frame is duplicated or dropped, and gray keeps only the luma, one byte per
  // pixel, so the size is pictures times width times height.
  return mctest::Capture("ffmpeg -nostdin -v error -i " + mctest::ShellQuote(file) +
                         " -fps_mode passthrough -f rawvideo -pix_fmt gray - </dev/null");
}

}  // namespace

TEST_F(VexoHandset, KddiAndDocomoCarryTheirBrands) {
  struct Case {
    const char* format;
    const char* ext;
    std::string brands;  // major, minor, compatible
  } cases[] = {
      {"kddi", "3g2", "kddi" + std::string("\0\0\0\0", 4) + "kddi3g2amp413gp5"},
      {"docomo", "3gp", "mmp4" + std::string("\0\0\0\1", 4) + "mmp43gp53gp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string out = tmp_.file(std::string("out.") + c.ext);
    const VexoResult r = Convert({"-f", c.format, "-b", "300", "-ab", "32"}, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.errors(), 0) << r.err;
    // The warning must report that amr_nb was replaced by aac.
    EXPECT_NE(r.err.find("|Warning>>> codec amr_nb is not available; aac is used instead"), std::string::npos) << r.err;
    const std::string f = mctest::ReadFile(out);
    const std::vector<movtest::Box> top = movtest::Boxes(f, 0);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0].type, "ftyp");
    // The ftyp payload after its 8-byte size and type header is the major brand, the 4-byte minor
    // version and the compatible brands, compared byte for byte.
    EXPECT_EQ(f.substr(8, top[0].size - 8), c.brands);

    auto probe = ProbeAll(out, true);
    EXPECT_EQ(probe["errors"], "");
    EXPECT_EQ(probe["video.codec_name"], "mpeg4");
    EXPECT_EQ(probe["audio.codec_name"], "aac");
    // 5 s at 25 per second: exactly 125 video frames, and a duration within one frame period (0.04
    // s) of 5 s.
    EXPECT_EQ(probe["video.nb_frames"], std::to_string(int(kSeconds * kRate)));
    EXPECT_NEAR(Num(probe["video.duration"]), kSeconds, 1.0 / kRate);
    EXPECT_NEAR(Num(probe["audio.duration"]), kSeconds, 0.1);
    // A full decode to the null muxer must print nothing; -v error shows only errors, and 2>&1
    // brings them into the capture.
    EXPECT_EQ(mctest::Capture("ffmpeg -nostdin -v error -i " + mctest::ShellQuote(out) + " -f null - 2>&1"), "");
  }
}

// With B-pictures the pictures are shown in their own order, not in decoding order.
TEST_F(VexoHandset, BPicturesKeepTheirOrder) {
  const std::string source = Pictures(Src());
  const size_t frame = static_cast<size_t>(kWidth) * kHeight;
  // 25344 bytes times 125 pictures is 3168000 bytes.
  ASSERT_EQ(source.size(), frame * kSeconds * kRate);
  for (const char* vcodec : {"mpeg4", "h264"}) {
    SCOPED_TRACE(vcodec);
    const std::string out = tmp_.file(std::string("bf-") + vcodec + ".3g2");
    const VexoResult r = Convert({"-f", "kddi", "-vcodec", vcodec, "-bf", "2", "-b", "600"}, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With nw=1:nk=1 each packet's pts and dts come on two lines, read as pairs below; a packet
    // whose pts differs from its dts was reordered.
    const std::string packets = Probe(out, "v:0", "packet=pts,dts");
    EXPECT_NE(packets.find("\n"), std::string::npos);
    int reordered = 0;
    {
      std::istringstream in(packets);
      std::string pts, dts;
      while (std::getline(in, pts) && std::getline(in, dts)) reordered += pts != dts;
    }
    EXPECT_GT(reordered, 0) << "no B-pictures";
    const std::string decoded = Pictures(out);
    ASSERT_EQ(decoded.size(), source.size());
    double worst = 99;
    for (size_t i = 0; i * frame < source.size(); ++i) {
      double err = 0;
      for (size_t k = 0; k < frame; ++k) {
        const int d = static_cast<unsigned char>(decoded[i * frame + k]) - static_cast<unsigned char>(source[i * frame + k]);
        err += d * d;
      }
      const double mse = err / frame;
      // PSNR of one picture, with identical pictures counted as 99 dB. Example: mse 65.025 gives
      // 10·log10(65025/65.025) = 30 dB, the limit checked below.
      worst = std::min(worst, mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0);
    }
    EXPECT_GT(worst, 30) << "the worst picture";
  }
}

TEST_F(VexoHandset, KddiTitleGivesItsPropertiesBox) {
  const std::string out = tmp_.file("titled.3g2");
  const VexoResult r = Convert({"-f", "kddi", "-title", "Tea", "-author", "Jo"}, out);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string f = mctest::ReadFile(out);
  const std::vector<movtest::Box> top = movtest::Boxes(f, 0);
  // The title and author bring two uuid boxes between ftyp and mdat, and moov follows mdat.
  ASSERT_EQ(movtest::Types(top), (std::vector<std::string>{"ftyp", "uuid", "uuid", "mdat", "moov"}));
  EXPECT_EQ(f.substr(top[1].offset + 8, 4), "prop");
  // The expected size is 76 plus the lengths of "Tea" and "Jo".
  EXPECT_EQ(top[1].size, 76u + 3 + 2);
  EXPECT_NE(f.substr(top[1].offset, top[1].size).find(std::string("titlTea\0", 8)), std::string::npos);
  EXPECT_EQ(f.substr(top[2].offset + 8, 4), "cpgd");
  EXPECT_EQ(Probe(out, "", "format_tags=title"), "Tea");  // the QuickTime item of "udta"
}

TEST_F(VexoHandset, ThreeGppWithoutAnAudioCodecConverts) {
  for (const char* format : {"3gp", "3g2"}) {
    SCOPED_TRACE(format);
    const std::string out = tmp_.file(std::string("plain.") + format);
    const VexoResult r = Convert({"-f", format, "-vcodec", "mpeg4"}, out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("codec amr_nb is not available; aac is used instead"), std::string::npos) << r.err;
    EXPECT_EQ(Probe(out, "a:0", "stream=codec_name"), "aac");
  }
}

TEST_F(VexoHandset, OutputThatCannotSeekFails) {
  // pipe:1 is standard output, which cannot seek; docomo must refuse it with exactly one error
  // line and a nonzero exit.
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-i", Src(), "-f", "docomo", "pipe:1"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.errors(), 1) << r.err;
  EXPECT_NE(r.err.find("needs a file it can seek in"), std::string::npos) << r.err;
}
