// vexo converting a DVD title set from its IFO file, whole and from a start time, as
// the media list starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "VexoRun.h"

using namespace vexotest;

namespace {

// An empty path means no DVD title set is available; the test asserts this first.
const std::string& Title() { return mctest::SharedDvd(); }

TEST(VexoDvd, ConvertsTheTitleSetWholeAndFromAStart) {
  ASSERT_FALSE(Title().empty());
  struct Case {
    const char* start;
    double length;
  } cases[] = {{nullptr, 12.0}, {"3.00", 9.0}};
  for (const Case& c : cases) {
    // A fresh directory for each case, so the two outputs never meet.
    mctest::TempDir tmp;
    const std::string out = tmp.file("title.mp4");
    std::vector<std::string> args{"-@", "-y", "-vcodec", "mpeg4", "-b", "800", "-acodec", "aac", "-ab", "128",
                                  "-s", "352x240", "-t", "0.00"};
    // -ss is added only when a start is given, and it goes before -i.
    if (c.start) args.insert(args.end(), {"-ss", c.start});
    args.insert(args.end(), {"-i", Title(), "-f", "mp4", out});
    const VexoResult r = RunVexo(tmp, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.errors(), 0) << r.err;
    auto p = ProbeAll(out);
    EXPECT_EQ(p["video.codec_name"], "mpeg4");
    EXPECT_EQ(p["audio.codec_name"], "aac");
    EXPECT_EQ(p["video.width"], "352");
    EXPECT_NEAR(std::strtod(p["video.duration"].c_str(), nullptr), c.length, 0.2) << (c.start ? c.start : "");
    EXPECT_NEAR(std::strtod(p["audio.duration"].c_str(), nullptr), c.length, 0.2) << (c.start ? c.start : "");
    // The same clean-decode check as DecodesCleanly in the conversion tests: an empty capture
    // means no decode errors.
    const std::string errors =
        mctest::Capture("ffmpeg -nostdin -v error -i " + mctest::ShellQuote(out) + " -f null - 2>&1");
    EXPECT_EQ(errors, "");
  }
}

}  // namespace
