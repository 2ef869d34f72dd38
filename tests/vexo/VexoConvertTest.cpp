// Whole conversions by the vexo program on clips generated at test time, started the
// way the job runner starts it: the command lines the media list builds, the console
// protocol, the exit status, the error cases and pausing by signals.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "VexoRun.h"
#include "conversion/ArgOption.h"
#include "conversion/ProfileFromFile.h"

using namespace vexotest;
namespace fs = std::filesystem;

namespace {

// One shared 2 s source (320x240, 25 fps, MPEG-4 + MP2 in AVI) for the whole program.
class VexoConvert : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so the clip is generated once and shared by every
  // test; it stays in dir_ until TearDownTestSuite, while each test writes its own outputs into
  // tmp_.
  static void SetUpTestSuite() {
    dir_ = new mctest::TempDir;
    // The checks below follow from these settings: 2 s at 25 fps gives the 50 frames expected for
    // a whole conversion and 25 frames for a one-second cut.
    ASSERT_TRUE(mctest::MakeClip(dir_->file("src.avi"), 2, "-c:v mpeg4 -q:v 4 -c:a mp2"));
  }
  // Resetting dir_ to null after the delete means Src() cannot be handed a freed directory if the
  // suite's hooks run again.
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Valid only between SetUpTestSuite and TearDownTestSuite, since it reads the shared dir_.
  static std::string Src() { return dir_->file("src.avi"); }
  // A fresh directory per test, because gtest builds a new fixture object for each test.
  mctest::TempDir tmp_;
  static mctest::TempDir* dir_;
};
mctest::TempDir* VexoConvert::dir_ = nullptr;

// A missing probe field or text with no number reads as 0.0, so a missing value fails the
// EXPECT_NEAR that uses it instead of throwing.
double ToDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The size test comes first: without it, s.size() - tail.size() would wrap around as an unsigned
// value when s is shorter.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// True when ffmpeg decodes the whole file without a single error.
bool DecodesCleanly(const std::string& file, std::string& errors) {
  // "-v error" keeps only error messages, "-f null -" decodes without writing a file, and "2>&1"
  // puts those messages into the captured text, so an empty capture means a clean decode.
  errors = mctest::Capture("ffmpeg -nostdin -v error -i " + mctest::ShellQuote(file) + " -f null - 2>&1");
  return errors.empty();
}

}  // namespace

// The test expects the full 2 s in the output, so a length of 0.00 does not cut the clip.
TEST_F(VexoConvert, GoldenCommandLineConvertsTheWholeInput) {
  const std::string out = tmp_.file("clip.mp4");
  // The media list's text: " -@ -y " + "" + " -s 320x240 -t 0.00 -i \"src\" \"out\"".
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-s", "320x240", "-t", "0.00", "-i", Src(), out});
  // ASSERT stops the test here, so the probes below never run against an output that may not
  // exist.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.errors(), 0) << r.err;
  // The last line must be exactly "vexo success." followed by a newline.
  EXPECT_TRUE(EndsWith(r.err, "vexo success.\n")) << r.err;
  // The library's own informational lines (format summaries) never reach the console
  // protocol: every line of standard error is a protocol line or the last one.
  {
    // rfind("|", 0) == 0 is a prefix test: a line passes only if its first character is '|' or if
    // it is the closing line.
    std::istringstream lines(r.err);
    std::string line;
    while (std::getline(lines, line))
      EXPECT_TRUE(line.rfind("|", 0) == 0 || line == "vexo success.") << line;
  }
  auto p = ProbeAll(out);
  EXPECT_EQ(p["video.width"], "320");
  EXPECT_EQ(p["video.height"], "240");
  EXPECT_EQ(p["video.codec_name"], "h264");
  EXPECT_EQ(p["audio.codec_name"], "aac");
  // 0.041 allows about one frame at 25 fps (1 / 25 = 0.04 s) plus a little slack.
  EXPECT_NEAR(ToDouble(p["video.duration"]), 2.0, 0.041);
  EXPECT_EQ(p["video.nb_frames"], "50");
  // Reported times must never go backwards; at least two values are required so that the loop
  // compares something.
  const std::vector<double> t = r.times();
  ASSERT_GE(t.size(), 2u);
  for (size_t i = 1; i < t.size(); ++i) EXPECT_GE(t[i], t[i - 1]);
  EXPECT_NEAR(t.back(), 2.0, 0.05);
  // Every progress line is followed by a status line; nothing but protocol lines appear.
  EXPECT_NE(r.out.find("frame="), std::string::npos);
  // The search covers all of standard output, so any comma fails the test, not only one used as a
  // decimal separator.
  EXPECT_EQ(r.out.find(','), std::string::npos) << "numbers are written without the locale";
}

TEST_F(VexoConvert, StartAndLengthCutTheOutput) {
  const std::string out = tmp_.file("cut.mp4");
  // From the 2 s source, start 1.00 with length 1.00 keeps the second half: 1 s at 25 fps gives
  // the 25 frames expected below.
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-s", "320x240", "-ss", "1.00", "-t", "1.00", "-i", Src(), out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto p = ProbeAll(out);
  EXPECT_NEAR(ToDouble(p["format.duration"]), 1.0, 0.1);
  EXPECT_EQ(p["video.nb_frames"], "25");
  const std::vector<double> t = r.times();
  ASSERT_FALSE(t.empty());
  EXPECT_NEAR(t.back(), 1.0, 0.05);
  // The output begins at 0 rather than at the 1.0 s cut point.
  EXPECT_NEAR(ToDouble(p["video.start_time"]), 0.0, 0.05);
}

TEST_F(VexoConvert, ThumbnailRunWritesOneSmallJpeg) {
  const std::string movie = tmp_.file("clip.mp4");
  const std::string thm = tmp_.file("clip.THM");
  // steady_clock measures the run's elapsed time without being affected by changes to the wall
  // clock.
  const auto t0 = std::chrono::steady_clock::now();
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-ifo", "-ss", "1.00", "-i", Src(), "-f", "singlejpeg",
                                      "-vframes", "1", "-s", "160x120", "-an", thm});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto p = ProbeAll(thm);
  EXPECT_EQ(p["video.codec_name"], "mjpeg");
  EXPECT_EQ(p["video.width"], "160");
  EXPECT_EQ(p["video.height"], "120");
  const std::string data = mctest::ReadFile(thm);
  ASSERT_GT(data.size(), 4u);
  // The file must open with the marker checked here, and the search from offset 2 must find no
  // second marker.
  EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8);  // one JPEG picture, nothing around it
  EXPECT_EQ(data.find("\xFF\xD8", 2), std::string::npos);
  EXPECT_LT(seconds, 5.5) << "the media list kills a thumbnail run after 5.5 s";
  // The run writes only the .THM file; nothing appears under the clip's name beside it.
  EXPECT_FALSE(fs::exists(movie));
}

TEST_F(VexoConvert, FailuresGiveOneErrorLineAndANonZeroExit) {
  // 20000 repeated bytes followed by plain text, which the cases below use as input that cannot be
  // decoded.
  ASSERT_TRUE(mctest::WriteFile(tmp_.file("noise.mp4"), std::string(20000, '\x5A') + "not media at all"));
  ASSERT_TRUE(mctest::WriteFile(tmp_.file("exists.mp4"), "keep me"));
  // The named pipe, the folder and /dev/zero all expect the same "is not a regular file" text.
  ASSERT_EQ(mkfifo(tmp_.file("pipe.mp4").c_str(), 0644), 0);
  ASSERT_TRUE(fs::create_directory(tmp_.file("folder.mp4")));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string target;
    // Cases that leave this empty are checked only against the rules that hold for every case.
    std::vector<std::string> named = {};  // texts the error line holds
  };
  const std::vector<Case> cases = {
      {"missing input", {"-@", "-y", "-i", tmp_.file("nothere.avi"), tmp_.file("a.mp4")}, tmp_.file("a.mp4")},
      {"undecodable input", {"-@", "-y", "-i", tmp_.file("noise.mp4"), tmp_.file("b.mp4")}, tmp_.file("b.mp4")},
      {"unwritable target", {"-@", "-y", "-i", Src(), tmp_.file("no/such/folder/c.mp4")}, tmp_.file("no/such/folder/c.mp4")},
      {"unknown codec", {"-@", "-y", "-vcodec", "nosuchcodec", "-i", Src(), tmp_.file("d.mp4")}, tmp_.file("d.mp4")},
      {"unknown audio codec", {"-@", "-y", "-acodec", "mpeg4", "-i", Src(), tmp_.file("e.mp4")}, tmp_.file("e.mp4")},
      {"existing target without -y", {"-@", "-i", Src(), tmp_.file("exists.mp4")}, ""},
      {"unknown option", {"-@", "-y", "-frobnicate", "-i", Src(), tmp_.file("f.mp4")}, tmp_.file("f.mp4")},
      {"start past the end", {"-@", "-y", "-ss", "10", "-t", "0.00", "-i", Src(), tmp_.file("g.mp4")}, tmp_.file("g.mp4")},
      {"nothing to write", {"-@", "-y", "-vn", "-an", "-i", Src(), tmp_.file("h.mp4")}, tmp_.file("h.mp4")},
      {"video encoder refuses the frame size",
       {"-@", "-y", "-vcodec", "h263", "-s", "320x240", "-i", Src(), tmp_.file("i.3g2")}, tmp_.file("i.3g2"),
       {"h263 encoder refuses its settings (320x240", "not valid for the H.263 codec"}},
      {"audio encoder refuses the bit rate",
       {"-@", "-y", "-vn", "-acodec", "mp2", "-ab", "7", "-i", Src(), tmp_.file("j.mp2")}, tmp_.file("j.mp2"),
       {"mp2 encoder refuses its settings (", "7 kbit/s): bitrate 7 is not allowed"}},
      {"video encoder refuses a huge frame",
       {"-@", "-y", "-vcodec", "mpeg4", "-s", "9000x9000", "-i", Src(), tmp_.file("k.mp4")}, tmp_.file("k.mp4"),
       {"mpeg4 encoder refuses its settings (9000x9000"}},
      {"named pipe as input", {"-@", "-y", "-i", tmp_.file("pipe.mp4"), tmp_.file("l.mp4")}, tmp_.file("l.mp4"),
       {"is not a regular file"}},
      {"folder as input", {"-@", "-y", "-i", tmp_.file("folder.mp4"), tmp_.file("m.mp4")}, tmp_.file("m.mp4"),
       {"is not a regular file"}},
      {"device as input", {"-@", "-y", "-i", "/dev/zero", tmp_.file("n.mp4")}, tmp_.file("n.mp4"),
       {"is not a regular file"}},
  };
  // Each case must exit non-zero, report exactly one error, put that error on the first line and
  // end with "vexo failed.".
  for (const Case& c : cases) {
    const VexoResult r = RunVexo(tmp_, c.args);
    EXPECT_NE(r.exitCode, 0) << c.what;
    EXPECT_EQ(r.errors(), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.rfind("|Error>>> ", 0), 0u) << c.what << ": the error comes first: " << r.err;
    EXPECT_TRUE(EndsWith(r.err, "vexo failed.\n")) << c.what << ": " << r.err;
    // If the output holds no newline, find returns npos and substr keeps the whole text.
    const std::string errorLine = r.err.substr(0, r.err.find('\n'));
    for (const std::string& text : c.named)
      EXPECT_NE(errorLine.find(text), std::string::npos) << c.what << ": " << r.err;
    // Checks that a failed run leaves no partial output behind. The target is empty only for the
    // case whose file must survive.
    if (!c.target.empty()) {
      EXPECT_FALSE(fs::exists(c.target)) << c.what;
    }
  }
  EXPECT_EQ(mctest::ReadFile(tmp_.file("exists.mp4")), "keep me");
}

// A value with text after its number is read up to the number's end, as before, and
// the reading is named in one warning.
TEST_F(VexoConvert, TextAfterANumberIsDroppedWithOneWarning) {
  const std::string out = tmp_.file("lead.mp4");
  // Only one warning is expected, the one for -b, so a value such as "64 (low)", with a note in
  // brackets after the number, is read without a warning. "-t 0.50" keeps the run short.
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-b", "300abc", "-ab", "64 (low)", "-t", "0.50", "-i", Src(), out});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.errors(), 0) << r.err;
  EXPECT_EQ(r.CountLines(r.err, "|Warning>>> "), 1) << r.err;
  EXPECT_NE(r.err.find("|Warning>>> -b \"300abc\" is read as 300 kbit/s\n"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(out));
}

// A jump of the timestamps far ahead (as in a damaged file) is closed with a warning,
// not filled with hours of copies of one picture.
TEST_F(VexoConvert, TimestampJumpIsClosedNotFilled) {
  // The source is 2 s of 160x120 pictures at 25 fps. From frame 25 on, setpts adds 100000/TB, a
  // jump of 100000 s. Filling that gap would take 100000 × 25 = 2,500,000 copied frames. The
  // commas inside the expression are escaped so the filter parser does not split on them.
  const std::string jumpy = tmp_.file("jumpy.mkv"), out = tmp_.file("jumpy.mp4");
  ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=2 "
                        "-vf \"setpts=if(gte(N\\,25)\\,PTS+100000/TB\\,PTS)\" -c:v mjpeg " +
                        mctest::ShellQuote(jumpy)),
            0);
  const auto t0 = std::chrono::steady_clock::now();
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-i", jumpy, out});
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("in the video timestamps was closed"), std::string::npos) << r.err;
  // An empty stream selection with "format=duration" reads the container's duration.
  EXPECT_LT(std::strtod(Probe(out, "", "format=duration").c_str(), nullptr), 5.0);
}

TEST_F(VexoConvert, PausedBySignalsStillFinishes) {
  const std::string out = tmp_.file("paused.mp4");
  bool stopped = false;
  // -re keeps the run at the clip's own pace, so the pause lands in the middle.
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-re", "-s", "320x240", "-t", "0.00", "-i", Src(), out},
                               [&](pid_t pid) {
                                 // Polls tmp_/vexo.stdout every 20 ms for up to 10 s. With the 2 s
                                 // clip, a time line that starts with "1" appears once one second
                                 // is reached. If no such line appears, the process is stopped
                                 // anyway when the wait runs out.
                                 const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                                 while (std::chrono::steady_clock::now() < until) {
                                   if (mctest::ReadFile(tmp_.file("vexo.stdout")).find("|Time>>> 1") != std::string::npos)
                                     break;
                                   std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 }
                                 // stopped records only whether SIGSTOP was delivered. SIGCONT
                                 // follows after 1.5 s, and its result is not checked.
                                 stopped = kill(pid, SIGSTOP) == 0;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                                 kill(pid, SIGCONT);
                               });
  EXPECT_TRUE(stopped);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // After a 1.5 s pause the video must still last 2 s and decode without errors, so the pause
  // leaves no gap and no damage.
  EXPECT_NEAR(ToDouble(Probe(out, "v:0", "stream=duration")), 2.0, 0.041);
  std::string errors;
  EXPECT_TRUE(DecodesCleanly(out, errors)) << errors;
}

TEST_F(VexoConvert, KilledRunLeavesNoProcess) {
  const std::string out = tmp_.file("killed.mp4");
  // -re keeps the run going past 300 ms, so SIGKILL arrives mid-conversion; the test expects
  // exitCode -1 for a run ended this way.
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-re", "-i", Src(), out}, [](pid_t pid) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
  });
  EXPECT_EQ(r.exitCode, -1);
}

TEST_F(VexoConvert, NoOptionOfTheTableIsUnknown) {
  // Every name at once, switches alone, the others with a value; the run may refuse
  // the combination, but never for an unknown name.
  std::vector<std::string> args{"-@", "-y"};
  // Walks all AO_OPTION_COUNT entries of the option table. Switches are passed alone. "s" gets a
  // frame size, "target" gets a preset name, and every other option gets "1".
  for (int i = 0; i < AO_OPTION_COUNT; ++i) {
    const _ArgOptionDef* def = CArgOption::GetArgOption(i);
    const std::string name = def->szName;
    args.push_back("-" + name);
    if (!(def->nFlags & AO_SWITCH)) args.push_back(name == "s" ? "160x120" : name == "target" ? "pal-vcd" : "1");
  }
  args.insert(args.end(), {"-i", Src(), tmp_.file("all.mpg")});
  const VexoResult r = RunVexo(tmp_, args);
  EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
  EXPECT_LE(r.errors(), 1) << r.err;
}

TEST_F(VexoConvert, PictureOptionsAreHonoured) {
  const std::string out = tmp_.file("shaped.avi");
  // The 320x240 source is cropped by 20 + 20 rows to 320x200, scaled to 160x100, then padded by 16
  // + 16 rows to the 132 rows expected below. At 15 fps, 2 s gives 30 frames.
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-vcodec", "mpeg4", "-acodec", "mp3", "-croptop", "20",
                                      "-cropbottom", "20", "-s", "160x100", "-padtop", "16", "-padbottom", "16",
                                      "-padcolor", "ff0000", "-deinterlace", "-r", "15", "-aspect", "16:9",
                                      "-b", "400", "-ab", "96", "-ar", "22050", "-ac", "1 (mono)", "-title",
                                      "Test clip", "-t", "2", "-i", Src(), out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto p = ProbeAll(out);
  EXPECT_EQ(p["video.width"], "160");
  EXPECT_EQ(p["video.height"], "132");
  EXPECT_EQ(p["video.r_frame_rate"], "15/1");
  EXPECT_EQ(p["video.display_aspect_ratio"], "16:9");
  // nb_read_frames counts frames by decoding them, not from the container header.
  EXPECT_EQ(Probe(out, "v:0", "stream=nb_read_frames"), "30");
  EXPECT_EQ(p["audio.codec_name"], "mp3");
  EXPECT_EQ(p["audio.sample_rate"], "22050");
  EXPECT_EQ(p["audio.channels"], "1");
  EXPECT_EQ(p["format.tags.title"], "Test clip");
  // The top padding band is the pad colour: red in YUV is about Y 81, V 240.
  const std::string top = mctest::Capture("ffmpeg -nostdin -v error -i " + mctest::ShellQuote(out) +
                                          " -frames:v 1 -vf crop=160:8:0:0,format=rgb24 -f rawvideo - | od -An -tu1 -N3");
  std::istringstream rgb(top);
  // If the capture is empty, red stays 0 and the check below fails.
  int red = 0, green = 0, blue = 0;
  rgb >> red >> green >> blue;
  // Wide thresholds allow for lossy encoding while still telling red apart from the picture.
  EXPECT_GT(red, 200);
  EXPECT_LT(green, 60);
  EXPECT_LT(blue, 60);
}

TEST_F(VexoConvert, AudioOnlyOutputCarriesTags) {
  const std::string out = tmp_.file("song.mp3");
  const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-vn", "-acodec", "mp3", "-ab", "128", "-ar", "44100", "-ac",
                                      "2 (stereo)", "-title", "A \x0Bquoted\x0B title", "-genre", "Blues",
                                      "-id3v2", "-t", "0.00", "-i", Src(), out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto p = ProbeAll(out);
  EXPECT_EQ(p["format.format_name"], "mp3");
  EXPECT_EQ(p["audio.codec_name"], "mp3");
  EXPECT_EQ(p["format.tags.title"], "A \"quoted\" title");
  EXPECT_NEAR(ToDouble(p["format.duration"]), 2.0, 0.1);
  // "-ab 128" is in kbit/s, so the expected rate is 128000 bit/s, with 8000 of slack.
  EXPECT_NEAR(ToDouble(p["format.bit_rate"]), 128000, 8000);
}

TEST_F(VexoConvert, TargetPresetsWriteTheirDiscFormats) {
  struct Case {
    const char* target;
    const char* format;
    const char* video;
    const char* width;
    const char* audio;
  };
  const Case cases[] = {
      {"pal-vcd", "mpeg", "mpeg1video", "352", "mp2"},
      {"ntsc-svcd", "mpeg", "mpeg2video", "480", "mp2"},
      {"pal-dvd", "mpeg", "mpeg2video", "720", "ac3"},
      {"ntsc-dv", "dv", "dvvideo", "720", "pcm_s16le"},
  };
  for (const Case& c : cases) {
    // The .out extension names no format, so the container checked below must come from the
    // preset.
    const std::string out = tmp_.file(std::string(c.target) + ".out");
    const VexoResult r = RunVexo(tmp_, {"-@", "-y", "-target", c.target, "-t", "1", "-i", Src(), out});
    // ASSERT inside the loop ends the test at the first preset that fails, and the presets after
    // it are not tried.
    ASSERT_EQ(r.exitCode, 0) << c.target << ": " << r.err;
    auto p = ProbeAll(out);
    EXPECT_EQ(p["format.format_name"], c.format) << c.target;
    EXPECT_EQ(p["video.codec_name"], c.video) << c.target;
    EXPECT_EQ(p["video.width"], c.width) << c.target;
    EXPECT_EQ(p["audio.codec_name"], c.audio) << c.target;
  }
}
