// The preview player inside the real main window, on generated clips: playing,
// pausing, seeking with the slider, the end of media and streams without a length,
// the colour it paints, the enabling while rows convert, snapshots with the shutter,
// the folder button and the layout. Clicks and slider events are posted to the
// windows; HOME is a temporary folder. Built with AddressSanitizer over the player and
// the engine.
#include <algorithm>
#include <chrono>
#include <mutex>

#include "PreviewTestFrame.h"
#include "media/PlayerRules.h"

namespace {

TEST(PreviewInMainFrame, PlaysPausesSeeksAndStops) {
  PreviewFrame f({clips().main});
  const int threads0 = ThreadCount();
  ASSERT_EQ(f.rows.size(), 1u);
  ASSERT_TRUE(f.PlayAndShow(0));
  EXPECT_EQ(f.player->GetVideoPanel()->GetScreen(), avp::screen);
  EXPECT_EQ(f.player->m_selectedRow, f.rows[0]);
  EXPECT_EQ(f.frame->GetPreviewRow(), f.rows[0]);
  EXPECT_EQ(avp_get_length(), 10);
  ASSERT_TRUE(mctest::RunLoopUntil([&] { return f.values.size() >= 4; }, 2000));
  for (size_t i = 1; i < f.values.size(); ++i) EXPECT_NE(f.values[i], f.values[i - 1]);  // only changes
  // Whole percent of the position when it was sent, never ahead of it.
  EXPECT_EQ(f.player->GetSlider()->GetValue(), f.values.back());
  EXPECT_GT(f.values.back(), 0);
  EXPECT_LE(f.values.back(), avp_get_cur_pos() * 10 + 0.01);
  f.Idle(50);
  EXPECT_TRUE(f.Button(ids::IDC_SNAPSHOT)->IsButtonEnabled());
  EXPECT_FALSE(f.Button(ids::IDC_PLAY)->IsButtonEnabled());

  // Pause holds the position and the slider, and asks for no repaints; Play resumes.
  f.Click(ids::IDC_PAUSE);
  EXPECT_TRUE(f.player->IsPaused());
  // A picture decoded before the pause may still be shown, and the slider value of the
  // last position may still be on its way: wait until the slider shows the whole
  // percent of the engine's position, and that position has stood for 150 ms.
  double held = -1;
  auto settled = std::chrono::steady_clock::now();
  ASSERT_TRUE(mctest::RunLoopUntil([&] {
    const double pos = avp_get_cur_pos();
    const auto now = std::chrono::steady_clock::now();
    if (pos != held) {
      held = pos;
      settled = now;
    }
    return f.player->GetSlider()->GetValue() == NextRefreshStep(pos, avp_get_length(), -1).value &&
           now - settled >= std::chrono::milliseconds(150);
  }, 3000));
  const int heldValue = f.player->GetSlider()->GetValue();
  static int paints = 0;
  paints = 0;
  SDLPanel::paint_trace = [](double, double) { ++paints; };
  f.Idle(300);
  SDLPanel::paint_trace = nullptr;
  EXPECT_LE(paints, 3);  // a picture still queued at the pause, not one per 10 ms refresh
  EXPECT_NEAR(avp_get_cur_pos(), held, 0.001);
  EXPECT_EQ(f.player->GetSlider()->GetValue(), heldValue);
  EXPECT_TRUE(f.Button(ids::IDC_PLAY)->IsButtonEnabled());
  EXPECT_FALSE(f.Button(ids::IDC_PAUSE)->IsButtonEnabled());
  f.Click(ids::IDC_PLAY);
  EXPECT_FALSE(f.player->IsPaused());
  ASSERT_TRUE(mctest::RunLoopUntil([&] { return avp_get_cur_pos() > held + 0.1; }, 1000));

  // A drag pauses the running preview; the release at 50 % seeks and resumes.
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 30);
  EXPECT_EQ(avp::cur_stream->paused, 1);
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 40);
  EXPECT_EQ(avp::cur_stream->paused, 1);
  f.Slide(wxEVT_SCROLL_THUMBRELEASE, 50);
  EXPECT_EQ(avp::cur_stream->paused, 0);
  EXPECT_FALSE(f.player->IsPaused());
  ASSERT_TRUE(mctest::RunLoopUntil([] { return avp_get_cur_pos() >= 4.0; }, 1500));
  EXPECT_LE(avp_get_cur_pos(), 5.0 + 0.3);  // within one GOP (1 s) before 5 s
  ASSERT_TRUE(mctest::RunLoopUntil([&] { return f.player->GetSlider()->GetValue() >= 40; }, 1000));

  // A drag of a paused preview seeks without resuming.
  f.Click(ids::IDC_PAUSE);
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 70);
  f.Slide(wxEVT_SCROLL_THUMBRELEASE, 80);
  f.Idle(200);
  EXPECT_TRUE(f.player->IsPaused());
  EXPECT_EQ(avp::cur_stream->paused, 1);
  f.Click(ids::IDC_PLAY);
  ASSERT_TRUE(mctest::RunLoopUntil([] { return avp_get_cur_pos() >= 7.0; }, 1500));
  EXPECT_LE(avp_get_cur_pos(), 8.3);

  // A drag of a running preview ended by Stop: the next drag of a running preview
  // still pauses and resumes it (nothing of the first drag is left).
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 85);
  f.Click(ids::IDC_STOP);
  f.ExpectCleanIdle("after a stop during a drag");
  ASSERT_TRUE(f.PlayAndShow(0));
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 10);
  EXPECT_EQ(avp::cur_stream->paused, 1);
  f.Slide(wxEVT_SCROLL_THUMBRELEASE, 10);
  EXPECT_EQ(avp::cur_stream->paused, 0);

  f.Click(ids::IDC_STOP);
  f.ExpectCleanIdle("stopped");
  EXPECT_FALSE(f.frame->GetPreviewRow().IsOk());
  EXPECT_TRUE(f.ScreenShows(0, 0, 0, 4));  // black
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return ThreadCount() <= threads0; }, 1000));
  EXPECT_EQ(f.boxes, 0);
}

TEST(PreviewInMainFrame, SolidColourPaintsItsColourAndBlackAfterStop) {
  PreviewFrame f({clips().red});
  static int paints = 0;
  paints = 0;
  SDLPanel::paint_trace = [](double, double) { ++paints; };
  ASSERT_TRUE(f.PlayAndShow(0));
  ASSERT_TRUE(mctest::RunLoopUntil([] { return paints >= 5; }, 2000));
  EXPECT_TRUE(f.ScreenShows(254, 0, 0, 16));
  f.Click(ids::IDC_STOP);
  EXPECT_TRUE(f.ScreenShows(0, 0, 0, 4));
  SDLPanel::paint_trace = nullptr;
}

TEST(PreviewInMainFrame, EndsJustAfterTheTruncatedLengthAndPlaysAStreamWithoutLengthUntilStop) {
  PreviewFrame f({clips().main, clips().raw});
  ASSERT_TRUE(f.PlayAndShow(0));
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 90);
  f.Slide(wxEVT_SCROLL_THUMBRELEASE, 90);  // 9 s of the length 10
  double last = 0;
  const auto t0 = Clock::now();
  ASSERT_TRUE(mctest::RunLoopUntil([&] {
    if (f.player->IsPlaying()) last = std::max(last, avp_get_cur_pos());
    return f.IsIdle();
  }, 3000));
  EXPECT_LT(MsSince(t0), 2500);
  EXPECT_GT(last, 9.5);
  EXPECT_LT(last, 10.65);  // just after 10 s, before the file ends at 10.7 s
  f.ExpectCleanIdle("at the end");

  ASSERT_TRUE(f.PlayAndShow(1));
  EXPECT_EQ(avp_get_length(), 0);
  f.Idle(1500);  // the 1 s stream has ended; the preview goes on until Stop
  EXPECT_TRUE(f.player->IsPlaying());
  EXPECT_EQ(f.player->GetSlider()->GetValue(), 0);
  f.Slide(wxEVT_SCROLL_THUMBTRACK, 50);
  f.Slide(wxEVT_SCROLL_THUMBRELEASE, 50);  // no length: no seek, playing on
  EXPECT_FALSE(f.player->IsPaused());
  f.Click(ids::IDC_STOP);
  f.ExpectCleanIdle("raw stream");
}

// The end rule posts the stop instead of a repaint after the refresh that drew the last
// picture: that picture still reaches the screen before the panel turns black.
TEST(PreviewInMainFrame, PaintsTheLastPictureBeforeTheEnd) {
  struct Trace {
    std::mutex lock;
    std::vector<double> shown, copied;  // the engine's draws, the panel's surface copies
  };
  static Trace trace;
  trace.shown.clear();
  trace.copied.clear();
  avp::display_trace = [](double, double, double shown) {
    std::lock_guard<std::mutex> lock(trace.lock);
    trace.shown.push_back(shown);
  };
  SDLPanel::paint_trace = [](double copied, double) {
    std::lock_guard<std::mutex> lock(trace.lock);
    trace.copied.push_back(copied);
  };
  PreviewFrame f({clips().shortClip});
  size_t drawnAtStop = 0;  // pictures drawn when the GUI thread takes the end's stop
  auto onStop = [&](wxThreadEvent& e) {
    if (e.GetId() == kPlaybackStop && f.player->GetRun().IsCurrent(e)) {
      std::lock_guard<std::mutex> lock(trace.lock);
      drawnAtStop = trace.shown.size();
    }
    e.Skip();
  };
  f.player->Bind(wxEVT_PLAYBACK_REQUEST, onStop);
  ASSERT_TRUE(f.PlayAndShow(0));
  const bool ended = mctest::RunLoopUntil([&] { return f.IsIdle(); }, 3000);
  f.player->Unbind(wxEVT_PLAYBACK_REQUEST, onStop);
  avp::display_trace = nullptr;
  SDLPanel::paint_trace = nullptr;
  ASSERT_TRUE(ended);
  std::lock_guard<std::mutex> lock(trace.lock);
  ASSERT_GE(drawnAtStop, 20u);  // 1 s of the 25 fps clip
  // Painted: a paint copied the surface after the picture was drawn.
  const double last = trace.shown[drawnAtStop - 1];
  EXPECT_TRUE(std::any_of(trace.copied.begin(), trace.copied.end(), [&](double c) { return c >= last; }));
  f.ExpectCleanIdle("at the end");
}

TEST(PreviewInMainFrame, PlayIsRefusedWhileARowConvertsWaitsOrResumes) {
  PreviewFrame f({clips().main, clips().shortClip});
  for (int state : {ES_ENCODING, ES_WAITING, ES_RESUMING}) {
    f.Row(1)->m_nState = state;
    f.Select(0);
    f.Idle(30);
    EXPECT_FALSE(f.Button(ids::IDC_PLAY)->IsButtonEnabled()) << state;
    f.Click(ids::IDC_PLAY);  // a lagging update-UI is no way in
    EXPECT_FALSE(f.player->IsPlaying()) << state;
  }
  f.Row(1)->m_nState = ES_PAUSED;
  f.Idle(30);
  EXPECT_TRUE(f.Button(ids::IDC_PLAY)->IsButtonEnabled());
  f.Row(1)->m_nState = ES_IDLE;
}

TEST(PreviewInMainFrame, SnapshotsNameTheirFilesAndTheShutterSoundsForRowsWithoutAudio) {
  std::vector<wxString> shutters;
  CSoundPlayer::SetPlayHook([&](const wxString& path) { shutters.push_back(path); });
  PreviewFrame f({clips().main, clips().silent});
  const std::string folder = f.home_ + "/shots/deeper";  // missing, and without a trailing "/"
  settings::SetSnapPath(wxString::FromUTF8(folder.c_str()));
  f.Click(ids::IDC_SNAPSHOT);  // idle: nothing
  EXPECT_FALSE(fs::exists(folder + "/clip-Snap0.bmp"));

  ASSERT_TRUE(f.PlayAndShow(0));
  f.Idle(100);
  f.Click(ids::IDC_SNAPSHOT);
  ASSERT_TRUE(fs::exists(folder + "/clip-Snap0.bmp"));
  f.Click(ids::IDC_SNAPSHOT);
  EXPECT_TRUE(fs::exists(folder + "/clip-Snap1.bmp"));
  ASSERT_TRUE(mctest::WriteFile(folder + "/clip-Snap2.bmp", "keep"));
  f.Click(ids::IDC_SNAPSHOT);
  EXPECT_TRUE(fs::exists(folder + "/clip-Snap3.bmp"));
  EXPECT_EQ(mctest::ReadFile(folder + "/clip-Snap2.bmp"), "keep");
  EXPECT_TRUE(shutters.empty());  // the row has audio
  const std::string probe = mctest::Capture("ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 " +
                                            mctest::ShellQuote(folder + "/clip-Snap0.bmp"));
  EXPECT_EQ(probe, "bmp,160,120\n");
  f.Click(ids::IDC_STOP);
  f.Click(ids::IDC_SNAPSHOT);  // after the stop: nothing
  EXPECT_FALSE(fs::exists(folder + "/clip-Snap4.bmp"));

  ASSERT_TRUE(f.PlayAndShow(1));
  f.Click(ids::IDC_SNAPSHOT);
  EXPECT_TRUE(fs::exists(folder + "/silent-Snap0.bmp"));
  ASSERT_EQ(shutters.size(), 1u);
  EXPECT_TRUE(shutters[0].EndsWith("/Contents/Resources/shutter.aiff"));
  f.Click(ids::IDC_STOP);
  CSoundPlayer::SetPlayHook(nullptr);
}

TEST(PreviewInMainFrame, FolderButtonCreatesTheFolderAndHandsItToTheOpener) {
  std::vector<wxString> opened;
  SetLaunchBrowserHook([&](const wxString& url) {
    opened.push_back(url);
    return true;
  });
  PreviewFrame f({});
  // The default: the pictures folder of HOME + "/Morrowclip".
  f.Click(ids::IDC_OPEN_SNAP_FOLDER);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], wxString::FromUTF8((f.home_ + "/Pictures/Morrowclip").c_str()));
  EXPECT_TRUE(fs::is_directory(f.home_ + "/Pictures/Morrowclip"));
  const std::string other = f.home_ + "/elsewhere/snaps";
  settings::SetSnapPath(wxString::FromUTF8(other.c_str()));
  f.Click(ids::IDC_OPEN_SNAP_FOLDER);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], wxString::FromUTF8(other.c_str()));
  EXPECT_TRUE(fs::is_directory(other));
  SetLaunchBrowserHook(nullptr);
}

TEST(PreviewInMainFrame, ChildrenSitWhereTheSkinPutsThem) {
  PreviewFrame f({});
  EXPECT_EQ(f.player->GetSize(), wxSize(300, 270));
  EXPECT_EQ(f.player->GetVideoPanel()->GetRect(), wxRect(10, 15, 280, 175));
  EXPECT_EQ(f.player->GetSlider()->GetRect(), wxRect(10, 198, 280, 16));
  EXPECT_EQ(f.player->FindWindow(ids::IDC_PLAY)->GetRect(), wxRect(10, 214, 48, 48));
  EXPECT_EQ(f.player->FindWindow(ids::IDC_PAUSE)->GetPosition(), wxPoint(60, 214));
  EXPECT_EQ(f.player->FindWindow(ids::IDC_STOP)->GetPosition(), wxPoint(110, 214));
  EXPECT_EQ(f.player->FindWindow(ids::IDC_SNAPSHOT)->GetPosition(), wxPoint(194, 214));
  EXPECT_EQ(f.player->FindWindow(ids::IDC_OPEN_SNAP_FOLDER)->GetPosition(), wxPoint(242, 214));
}

// Enabling the slider (as Play does) repaints it once, not at every frame of a theme's
// fade: each of its repaints also paints the player's background behind it, on the GUI
// thread that paints the first pictures.
TEST(PreviewInMainFrame, TheSliderIsEnabledWithoutAnAnimation) {
  PreviewFrame f({});
  wxSlider* slider = f.player->GetSlider();
  int paints = 0;
  auto count = [&](wxPaintEvent& e) {
    if (e.GetEventObject() == f.player) ++paints;
    e.Skip();
  };
  f.player->Bind(wxEVT_PAINT, count);
  for (bool enable : {false, true}) {
    slider->Enable(enable);
    f.Idle(300);  // a theme's fade lasts about 200 ms
    paints = 0;
    slider->Enable(!enable);
    f.Idle(300);
    EXPECT_LE(paints, 2) << (enable ? "disabled" : "enabled");
  }
  f.player->Unbind(wxEVT_PAINT, count);
}

TEST(PreviewInMainFrame, BackgroundOfFourteenPixelsIsNotDrawn) {
  for (int size : {14, 15}) {
    wxBitmap image(size, size, 24);
    {
      wxMemoryDC dc(image);
      dc.SetBackground(*wxRED_BRUSH);
      dc.Clear();
    }
    wxBitmap target(60, 40, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawPlayerBackground(dc, image, wxSize(60, 40));
    wxColour c;
    dc.GetPixel(30, 20, &c);
    if (size == 14) EXPECT_EQ(c, *wxWHITE);
    else EXPECT_EQ(c, *wxRED);
  }
}

}  // namespace
