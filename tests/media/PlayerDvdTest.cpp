// The player engine playing a DVD title set through the "ifo" format: pictures in the
// surface, the length, the picture shape, the position before and after a seek, and
// the volume and pass settings handed to the playing title set.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "media/PlayerEngine.h"

using namespace playertest;

namespace {

const std::string& Title() { return mctest::SharedDvd(); }

TEST(PlayerDvd, TitleSetPlaysSeeksAndTakesItsSettings) {
  ASSERT_FALSE(Title().empty());
  Playback p;
  ASSERT_TRUE(p.Start(Title(), 320, 240));
  ASSERT_TRUE(p.opened());
  ASSERT_TRUE(WaitFor([&] { return p.SurfaceHasPicture(); }, 3000));
  avp::VideoState* is = avp::cur_stream;
  ASSERT_NE(is, nullptr);
  EXPECT_GE(is->video_stream, 0);
  EXPECT_GE(is->audio_stream, 0);
  EXPECT_EQ(avp_get_length(), 12);
  // 8:9 pixels of a 720 x 480 picture fill a 4:3 panel.
  EXPECT_EQ(av_cmp_q(is->video_sar, AVRational{8, 9}), 0);
  const avp::DisplayRect r = avp::display_rect(320, 240, 720, 480, is->video_sar, avp::ifo_enable != 0);
  EXPECT_EQ(r.w, 320);
  EXPECT_EQ(r.h, 240);

  ASSERT_TRUE(WaitFor([] { return avp_get_cur_pos() > 0.3; }, 3000));
  const double before = avp_get_cur_pos();
  EXPECT_LT(before, 3.0);
  // After a seek the position is the new place's and stays there.
  avp_set_cur_pos(8.0);
  ASSERT_TRUE(WaitFor([] { return avp_get_cur_pos() > 7.0; }, 3000)) << avp_get_cur_pos();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(avp_get_cur_pos(), 7.0);
  EXPECT_LT(avp_get_cur_pos(), 10.0);

  // Handed to the playing title set while it plays.
  avp_set_ifo_volume(1.5);
  avp_set_pass_mode(1);
  const int refreshes = p.refreshes();
  EXPECT_TRUE(WaitFor([&] { return p.refreshes() > refreshes + 3; }, 2000));
  EXPECT_TRUE(StopWasPrompt(p.Stop()));
}

}  // namespace
