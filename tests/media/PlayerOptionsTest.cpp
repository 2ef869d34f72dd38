// The engine's operations that nothing in the program calls: option setters, the
// video-mode choice of the full-screen toggle, single-picture steps, the audio display
// and switching to the next stream of a file.
#include <gtest/gtest.h>

#include <cstring>

#include "media/PlayerEngine.h"
#include "tests/media/PlayerTestSupport.h"

using namespace playertest;

namespace {

struct SizeCase {
  const char* arg;
  int expected;  // the value afterwards (the previous one, 100, when refused)
};

// Each case first sets both sizes to 100, so a refused argument shows as 100 kept. "1" is the
// smallest size accepted. Zero, a negative number, trailing text, an empty string and null are all
// refused, and each setter handles its own global alone.
TEST(PlayerOptions, WidthAndHeightTakeOnlyPositivePixelCounts) {
  const SizeCase cases[] = {{"640", 640}, {"1", 1}, {"0", 100}, {"-5", 100}, {"12px", 100}, {"", 100}, {nullptr, 100}};
  for (const SizeCase& c : cases) {
    avp::screen_width = avp::screen_height = 100;
    avp::opt_width(c.arg);
    avp::opt_height(c.arg);
    EXPECT_EQ(avp::screen_width, c.expected) << (c.arg ? c.arg : "null");
    EXPECT_EQ(avp::screen_height, c.expected) << (c.arg ? c.arg : "null");
  }
  // These sizes are engine globals shared by every test in the program, so they go back to 0
  // before later playbacks read them.
  avp::screen_width = avp::screen_height = 0;
}

// Expected values are in microseconds. "1:02.5" is 62.5 s, so 62500000, and "01:00:01" is 3601 s.
// The preset 7 shows that text which cannot be read leaves the start time as it was.
TEST(PlayerOptions, SeekTextSetsTheStartTimeAndBadTextLeavesIt) {
  const struct {
    const char* arg;
    int64_t expected;
  } cases[] = {{"12", 12000000}, {"1:02.5", 62500000}, {"01:00:01", 3601000000LL}, {"abc", 7}, {nullptr, 7}};
  for (const auto& c : cases) {
    avp::start_time = 7;
    avp::opt_seek(c.arg);
    EXPECT_EQ(avp::start_time, c.expected) << (c.arg ? c.arg : "null");
  }
  // Put back to FFmpeg's no-time-stamp value, so later playbacks in the process do not inherit a
  // start time.
  avp::start_time = AV_NOPTS_VALUE;
}

// "-" is turned into FFmpeg's "pipe:" input, and any other path, spaces included, is kept as
// given. Writing a terminator at index 0 afterwards empties the name for later tests.
TEST(PlayerOptions, InputFileDashMeansStandardInput) {
  avp::parse_arg_file("-");
  EXPECT_STREQ(avp::input_filename, "pipe:");
  avp::parse_arg_file("/tmp/a b.avi");
  EXPECT_STREQ(avp::input_filename, "/tmp/a b.avi");
  avp::input_filename[0] = 0;
}

TEST(PlayerOptions, RtspOverTcpOnlyIsRemembered) {
  avp::opt_rtp_tcp();
  EXPECT_EQ(avp::rtsp_tcp_only, 1);
  avp::rtsp_tcp_only = 0;
}

// Read from the table: in a window, the screen size is used only when both sides are set, so 320 x
// 0 falls back to 640 x 480. Full screen prefers the full-screen size and falls back to the window
// size when that is 0 x 0. Outside full screen the full-screen size is ignored.
TEST(PlayerOptions, VideoModeSizeOfTheFullScreenToggle) {
  const struct {
    int full, sw, sh, fw, fh, w, h;
  } cases[] = {
      {0, 0, 0, 0, 0, 640, 480},       {0, 320, 200, 0, 0, 320, 200}, {0, 320, 0, 0, 0, 640, 480},
      {1, 320, 200, 1920, 1080, 1920, 1080}, {1, 320, 200, 0, 0, 320, 200}, {0, 320, 200, 1920, 1080, 320, 200},
  };
  for (const auto& c : cases) {
    avp::is_full_screen = c.full;
    avp::screen_width = c.sw;
    avp::screen_height = c.sh;
    avp::fs_screen_width = c.fw;
    avp::fs_screen_height = c.fh;
    const avp::VideoModeSize s = avp::video_mode_size();
    EXPECT_EQ(s.w, c.w);
    EXPECT_EQ(s.h, c.h);
  }
  avp::is_full_screen = 0;
  avp::toggle_full_screen();  // without SDL video: only the choice changes
  EXPECT_EQ(avp::is_full_screen, 1);
  avp::toggle_full_screen();
  EXPECT_EQ(avp::is_full_screen, 0);
  avp::screen_width = avp::screen_height = avp::fs_screen_width = avp::fs_screen_height = 0;
}

// The 100 ms sleep lets the paused position settle. The step must leave the engine paused with its
// step flag cleared, and the position must move forward by less than 0.25 s.
TEST(PlayerOptions, StepShowsOnePictureAndPausesAgain) {
  Playback p;
  ASSERT_TRUE(p.Start(Clips::Get().videoOnly));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  avp_toggle_pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const double held = avp_get_cur_pos();
  avp::step_to_next_frame();
  EXPECT_TRUE(WaitFor([] { return avp::cur_stream->paused && avp::step == 0; }, 1000));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double after = avp_get_cur_pos();
  EXPECT_GT(after, held);         // one picture further
  EXPECT_LT(after, held + 0.25);  // and no more
  EXPECT_TRUE(avp::cur_stream->paused);
}

// The clip has no audio, so the audio display leaves the surface black. Checking again after 200
// ms catches a picture drawn late. Toggling back must bring pictures back within a second.
TEST(PlayerOptions, AudioDisplayKeepsPicturesOffTheSurface) {
  Playback p;
  ASSERT_TRUE(p.Start(Clips::Get().videoOnly));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 2000));
  avp::toggle_audio_display();
  EXPECT_FALSE(p.SurfaceHasPicture());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(p.SurfaceHasPicture());
  avp::toggle_audio_display();
  EXPECT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 1000));
}

// The three lavfi inputs are mapped in order, which gives the video stream index 0 and the two
// audio streams 1 and 2. Playback is expected to start on audio stream 1, so cycling goes 1 to 2
// and then wraps back to 1.
TEST(PlayerOptions, CycleChannelSwitchesToTheNextAudioStreamAndWraps) {
  mctest::TempDir tmp;
  const std::string two = tmp.file("two.mkv");
  ASSERT_EQ(mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=3 "
                        "-f lavfi -i sine=frequency=440:duration=3 -f lavfi -i sine=frequency=880:duration=3 "
                        "-map 0 -map 1 -map 2 -c:v mpeg4 -c:a mp2 " + mctest::ShellQuote(two)),
            0);
  Playback p;
  ASSERT_TRUE(p.Start(two));
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture() && avp::cur_stream->audio_stream == 1; }, 2000));
  avp::stream_cycle_channel(avp::cur_stream, AVMEDIA_TYPE_AUDIO);
  EXPECT_TRUE(WaitFor([] { return avp::cur_stream->audio_stream == 2; }, 1000));
  avp::stream_cycle_channel(avp::cur_stream, AVMEDIA_TYPE_AUDIO);
  EXPECT_TRUE(WaitFor([] { return avp::cur_stream->audio_stream == 1; }, 1000));
  avp::stream_cycle_channel(avp::cur_stream, AVMEDIA_TYPE_VIDEO);  // the only video stream
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(avp::cur_stream->video_stream, 0);
  // A position that still grows over 200 ms shows that cycling the single video stream did not
  // halt playback.
  const double pos = avp_get_cur_pos();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GT(avp_get_cur_pos(), pos);  // still playing
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

}  // namespace
