// The trim dialog opened from the real main window's Trim button on a generated 60 s
// row, driven by events posted into its modal loop: it stops the main preview and
// plays its own; the slider and the time text follow the playback; a release while
// paused seeks and stays paused; Previous/Next; Set begin/end and their enabling; OK,
// Reset, Cancel, Escape and the close box; closing while playing; the marks a row's
// start and duration give; and the trimmed row converted by the real encoder. Built
// with AddressSanitizer over the player windows, the engine and the skin manager.
#include "PreviewTestFrame.h"

#include <cstring>
#include <functional>
#include <vector>

#include <wx/button.h>

#include "conversion/Profile.h"
#include "foundation/AppPref.h"
#include "foundation/SkinMgr.h"
#include "foundation/TreeListItem.h"
#include "foundation/Utils.h"
#include "media/TrimDlg.h"
#include "media/TrimPanel.h"

namespace {

// Clips made once for the program: 160 x 120 test pictures, a key picture every second.
struct TrimClips {
  mctest::TempDir dir;
  std::string minute, raw, garbage;
  TrimClips() {
    minute = dir.file("minute.mp4");  // 60 s with sound
    raw = dir.file("raw.h264");       // no length
    garbage = dir.file("garbage.mpg");
    const std::string h264 = " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p ";
    const std::string pictures = " -f lavfi -i testsrc=size=160x120:rate=25:duration=";
    mctest::Run("ffmpeg -nostdin -v error -y" + pictures + "60 -f lavfi -i sine=sample_rate=22050:duration=60" +
                h264 + "-c:a aac -b:a 32k -ac 1 " + mctest::ShellQuote(minute));
    mctest::Run("ffmpeg -nostdin -v error -y" + pictures + "1" + h264 + "-f h264 " + mctest::ShellQuote(raw));
    mctest::WriteFile(garbage, std::string(4000, 'x'));
  }
  static const TrimClips& Get() {
    static TrimClips clips;
    return clips;
  }
};
const TrimClips& trimClips() { return TrimClips::Get(); }

void Idle(int ms) { mctest::RunLoopUntil([] { return false; }, ms); }

CTrimDlg* OpenTrimDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (CTrimDlg* dlg = dynamic_cast<CTrimDlg*>(w))
      if (dlg->IsModal()) return dlg;
  return nullptr;
}

void Escape(wxDialog* dlg) {
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(dlg);
  dlg->GetEventHandler()->ProcessEvent(key);
}
// Runs the update-UI of the panel's controls now.
void UpdateUi(wxWindow* w) { w->UpdateWindowUI(wxUPDATE_UI_RECURSE); }
bool Enabled(CTrimPanel* panel, int id) {
  wxWindow* w = panel->FindWindow(id);
  if (AButton* b = dynamic_cast<AButton*>(w)) return b->IsButtonEnabled();
  return w && w->IsEnabled();
}
void Click(wxWindow* parent, int id) { mctest::ClickButton(parent, id); }
void Slide(CTrimPanel* panel, wxEventType type, int value) { mctest::SlideTo(panel->GetSlider(), type, value); }

// A copy of the engine's surface (empty without one).
std::vector<unsigned char> Surface() {
  std::vector<unsigned char> copy;
  void* pixels = avp_lock();
  if (pixels && avp::screen) {
    const unsigned char* p = static_cast<const unsigned char*>(pixels);
    copy.assign(p, p + static_cast<size_t>(avp::screen->pitch) * avp::screen->h);
  }
  avp_unlock();
  return copy;
}

// The preview tests' main window with rows for `paths`, the real encoder in its bundle
// and the destination in its folder; the trim dialog run from its Trim button.
class TrimFrame : public PreviewFrame {
 public:
  explicit TrimFrame(const std::vector<std::string>& paths) : PreviewFrame(paths) {
    const std::string bundle = SharedFrame::Instance()->dir.path() + "/Morrowclip.app/Contents";
    if (!fs::exists(bundle + "/MacOS/vexo"))
      mctest::Run("mkdir -p " + mctest::ShellQuote(bundle + "/MacOS") + " && cp " MC_BUNDLE_DIR
                  "/Contents/MacOS/vexo " + mctest::ShellQuote(bundle + "/MacOS"));
    out = SharedFrame::Instance()->dir.file("out");
    g_pref.PutString("OutputDir", wxString::FromUTF8(out.c_str()), "Preferences");
  }

  wxString Val(size_t i, const char* name) { return Row(i)->m_pProfile->GetVal(name); }
  int Marker(size_t i) { return static_cast<mctl::wxTreeListItem*>(rows.at(i).GetID())->GetMarker(); }

  // Selects row `i` and presses Trim; `script` runs inside the dialog's modal loop
  // and must end it. Returns once the modal loop has ended (a script that failed is
  // ended with Cancel).
  void Trim(size_t i, const std::function<void(CTrimDlg*, CTrimPanel*)>& script) {
    Select(i);
    bool ran = false;
    list->CallAfter([&] {
      ran = true;
      CTrimDlg* dlg = OpenTrimDialog();
      ASSERT_NE(dlg, nullptr);
      script(dlg, dlg->GetTrimPanel());
      if (dlg->IsModal()) {
        ADD_FAILURE() << "the script left the dialog open";
        dlg->EndModal(wxID_CANCEL);
      }
    });
    ListCommand(ids::IDC_TRIM);
    EXPECT_TRUE(ran) << "no dialog ran";
  }

  // Play in the trim panel and wait for the first picture on the surface.
  static bool PlayTrim(CTrimPanel* panel) {
    mctest::ClickButton(panel, ids::IDC_TRIM_PLAY);
    return mctest::RunLoopUntil([panel] {
      if (!panel->GetVideoPanel()->GetScreen()) return false;
      panel->GetRun().WaitStarted();
      return avp_get_cur_pos() > 0;
    }, 4000);
  }

  std::string out;
};

TEST(TrimInMainFrame, StopsThePreviewPlaysItsOwnAndOkWritesTheMarks) {
  TrimFrame f({trimClips().minute});
  ASSERT_EQ(f.rows.size(), 1u);
  ASSERT_EQ(f.Row(0)->m_nDuration, 60);
  // The main preview plays the row.
  ASSERT_TRUE(f.PlayAndShow(0));
  const int threads0 = ThreadCount();

  f.Trim(0, [&](CTrimDlg* dlg, CTrimPanel* panel) {
    // The preview stopped (its thread joined) before anything else plays.
    EXPECT_FALSE(f.player->IsPlaying());
    EXPECT_FALSE(f.player->GetRun().IsActive());
    EXPECT_EQ(avp::cur_stream, nullptr);
    EXPECT_EQ(dlg->GetTitle(), "Trim");
    EXPECT_EQ(dlg->GetName(), "dialog");
    EXPECT_EQ(panel->GetMarks().begin, 0);
    EXPECT_EQ(panel->GetMarks().end, 60);
    EXPECT_EQ(panel->GetSlider()->GetMax(), 60);
    EXPECT_EQ(panel->GetTimeText(), "00:00:00");

    ASSERT_TRUE(TrimFrame::PlayTrim(panel));
    EXPECT_TRUE(panel->GetRun().IsActive());
    EXPECT_FALSE(f.player->GetRun().IsActive());
    EXPECT_EQ(panel->GetVideoPanel()->GetScreen(), avp::screen);
    // Slider and time text follow the playback, one whole second at a time.
    ASSERT_TRUE(mctest::RunLoopUntil([&] { return panel->GetSlider()->GetValue() >= 1; }, 4000));
    Idle(30);
    const int value = panel->GetSlider()->GetValue();
    EXPECT_NEAR(value, avp_get_cur_pos(), 1.0);
    EXPECT_EQ(panel->GetTimeText(), Utils::ToTimeEx(value));
    UpdateUi(panel);
    EXPECT_FALSE(Enabled(panel, ids::IDC_TRIM_PLAY));
    EXPECT_FALSE(Enabled(panel, ids::IDC_TRIM_NEXT));
    EXPECT_TRUE(Enabled(panel, ids::IDC_TRIM_SET_BEGIN));

    // Paused: Next and Previous move the slider and the time text by one second, also
    // after a pause long enough for the engine's clock to count it on the short runs.
    Click(panel, ids::IDC_TRIM_PAUSE);
    EXPECT_TRUE(panel->IsPaused());
    Idle(1200);
    UpdateUi(panel);
    EXPECT_TRUE(Enabled(panel, ids::IDC_TRIM_NEXT));
    EXPECT_TRUE(Enabled(panel, ids::IDC_TRIM_PLAY));
    const int held = panel->GetSlider()->GetValue();
    Click(panel, ids::IDC_TRIM_NEXT);
    Click(panel, ids::IDC_TRIM_NEXT);
    Idle(50);
    EXPECT_EQ(panel->GetSlider()->GetValue(), held + 2);
    EXPECT_EQ(panel->GetTimeText(), Utils::ToTimeEx(held + 2));
    Click(panel, ids::IDC_TRIM_PREVIOUS);
    Idle(100);
    EXPECT_EQ(panel->GetSlider()->GetValue(), held + 1);
    EXPECT_EQ(panel->GetTimeText(), Utils::ToTimeEx(held + 1));
    EXPECT_EQ(avp::cur_stream->paused, 1);

    // A release while paused shows the picture of the new position and stays paused.
    const std::vector<unsigned char> before = Surface();
    Slide(panel, wxEVT_SCROLL_THUMBTRACK, 30);
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 40);
    Idle(150);
    EXPECT_TRUE(panel->IsPaused());
    EXPECT_EQ(avp::cur_stream->paused, 1);
    EXPECT_NEAR(avp_get_cur_pos(), 40, 1.1);
    EXPECT_EQ(panel->GetSlider()->GetValue(), 40);
    EXPECT_EQ(panel->GetTimeText(), "00:00:40");
    EXPECT_NE(Surface(), before);

    // Set begin at 10 and end at 25; beyond the end mark Set begin is off, and a
    // lagging click on it changes nothing; before the begin mark likewise Set end.
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 10);
    Click(panel, ids::IDC_TRIM_SET_BEGIN);
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 25);
    Click(panel, ids::IDC_TRIM_SET_END);
    EXPECT_EQ(panel->GetMarks().begin, 10);
    EXPECT_EQ(panel->GetMarks().end, 25);
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 40);
    UpdateUi(panel);
    EXPECT_FALSE(Enabled(panel, ids::IDC_TRIM_SET_BEGIN));
    EXPECT_TRUE(Enabled(panel, ids::IDC_TRIM_SET_END));
    Click(panel, ids::IDC_TRIM_SET_BEGIN);
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 5);
    UpdateUi(panel);
    EXPECT_TRUE(Enabled(panel, ids::IDC_TRIM_SET_BEGIN));
    EXPECT_FALSE(Enabled(panel, ids::IDC_TRIM_SET_END));
    Click(panel, ids::IDC_TRIM_SET_END);
    EXPECT_EQ(panel->GetMarks().begin, 10);
    EXPECT_EQ(panel->GetMarks().end, 25);

    // OK with the panel paused: the playback ends with the panel.
    Click(dlg, wxID_OK);
    EXPECT_EQ(dlg->GetTrimPanel(), nullptr);
    EXPECT_EQ(avp::cur_stream, nullptr);
    EXPECT_EQ(avp::screen, nullptr);
  });
  EXPECT_EQ(f.Val(0, "ss"), "00:00:10");
  EXPECT_EQ(f.Val(0, "t"), "15");
  EXPECT_EQ(f.Marker(0), 4);
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return ThreadCount() <= threads0; }, 2000))
      << ThreadCount() << " threads, " << threads0 << " before";

  // Reset, then OK: the whole row again, and no marker.
  f.Trim(0, [&](CTrimDlg* dlg, CTrimPanel* panel) {
    EXPECT_EQ(panel->GetMarks().begin, 10);
    EXPECT_EQ(panel->GetMarks().end, 25);
    Click(dlg, ids::IDC_TRIM_RESET);
    EXPECT_EQ(panel->GetMarks().begin, 0);
    EXPECT_EQ(panel->GetMarks().end, 60);
    Click(dlg, wxID_OK);
  });
  EXPECT_EQ(f.Val(0, "ss"), "00:00:00");
  EXPECT_EQ(f.Val(0, "t"), "60");
  EXPECT_EQ(f.Marker(0), -1);
  EXPECT_EQ(f.boxes, 0);
}

TEST(TrimInMainFrame, CancelEscapeAndTheCloseBoxChangeNothing) {
  TrimFrame f({trimClips().minute});
  f.Row(0)->m_pProfile->SetVal("ss", "00:00:20");
  f.Row(0)->m_pProfile->SetVal("t", "10");
  const std::function<void(CTrimDlg*)> ends[] = {
      [](CTrimDlg* dlg) { Click(dlg, wxID_CANCEL); },
      [](CTrimDlg* dlg) { Escape(dlg); },
      [](CTrimDlg* dlg) { dlg->Close(); },
  };
  for (size_t k = 0; k < 3; ++k) {
    f.Trim(0, [&](CTrimDlg* dlg, CTrimPanel* panel) {
      EXPECT_EQ(panel->GetMarks().begin, 20) << k;
      EXPECT_EQ(panel->GetMarks().end, 30) << k;
      Click(dlg, ids::IDC_TRIM_RESET);
      ends[k](dlg);
      EXPECT_FALSE(dlg->IsModal()) << k;
    });
    EXPECT_EQ(f.Val(0, "ss"), "00:00:20") << k;
    EXPECT_EQ(f.Val(0, "t"), "10") << k;
  }
}

TEST(TrimInMainFrame, ClosingWhilePlayingEndsThePlaybackAndASkinReloadIsClean) {
  TrimFrame f({trimClips().minute});
  const int threads0 = ThreadCount();
  const size_t items0 = g_skinMgr.GetItemCount();
  CTrimPanel* gone = nullptr;
  f.Trim(0, [&](CTrimDlg* dlg, CTrimPanel* panel) {
    gone = panel;
    EXPECT_GE(g_skinMgr.FindItem(panel), 0);
    ASSERT_TRUE(TrimFrame::PlayTrim(panel));
    dlg->Close();
  });
  EXPECT_EQ(avp::cur_stream, nullptr);
  EXPECT_EQ(avp::screen, nullptr);
  EXPECT_TRUE(mctest::RunLoopUntil([&] { return ThreadCount() <= threads0; }, 2000));
  EXPECT_EQ(g_skinMgr.FindItem(gone), -1);
  EXPECT_EQ(g_skinMgr.GetItemCount(), items0);
  EXPECT_TRUE(g_skinMgr.LoadSkin(g_skinMgr.m_strSkinPath));
  Idle(50);
}

TEST(TrimInMainFrame, RowsWithoutLengthOrThatCannotPlay) {
  TrimFrame f({trimClips().raw, trimClips().garbage});
  ASSERT_EQ(f.rows.size(), 2u);
  // No length: the preview's rule (plays until stopped, the slider stays), no marks.
  f.Trim(0, [&](CTrimDlg* dlg, CTrimPanel* panel) {
    EXPECT_EQ(panel->GetMarks().end, 0);
    ASSERT_TRUE(TrimFrame::PlayTrim(panel));
    Idle(1500);  // past the end of the 1 s stream
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(panel->GetSlider()->GetValue(), 0);
    Click(panel, ids::IDC_TRIM_STOP);
    EXPECT_FALSE(panel->IsPlaying());
    Click(dlg, wxID_CANCEL);
  });
  // A file that cannot be played goes back to idle; the marks stay.
  f.Row(1)->m_nDuration = 60;
  f.Row(1)->m_pProfile->SetVal("ss", "00:00:05");
  f.Row(1)->m_pProfile->SetVal("t", "20");
  f.Trim(1, [&](CTrimDlg* dlg, CTrimPanel* panel) {
    Click(panel, ids::IDC_TRIM_PLAY);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_TRUE(mctest::RunLoopUntil([&] { return !panel->IsPlaying(); }, 4000));
    EXPECT_EQ(panel->GetMarks().begin, 5);
    EXPECT_EQ(panel->GetMarks().end, 25);
    UpdateUi(panel);
    EXPECT_TRUE(Enabled(panel, ids::IDC_TRIM_PLAY));
    EXPECT_FALSE(Enabled(panel, ids::IDC_TRIM_SET_BEGIN));
    Click(dlg, wxID_CANCEL);
  });
  EXPECT_EQ(avp::cur_stream, nullptr);
}

// The marks a row's start and duration give, and what OK returns, on a 60 s row.
TEST(TrimInMainFrame, StartAndDurationGiveTheMarksAndOkNeverANegativeDuration) {
  TrimFrame f({trimClips().minute});
  struct Case {
    long start, duration, begin, end, okStart, okDuration;
  };
  const Case cases[] = {
      {0, 0, 0, 60, 0, 60},      // the whole row
      {30, 20, 30, 50, 30, 20},
      {90, 0, 0, 60, 0, 60},     // a start past the row's end counts as 0
      {90, 10, 0, 10, 0, 10},
      {50, 30, 50, 80, 50, 30},  // an end past the row's end is kept
      {60, 0, 60, 60, 60, 0},
  };
  for (const Case& c : cases) {
    CTrimDlg dlg(c.start, c.duration, f.Row(0), f.list);
    CTrimPanel* panel = dlg.GetTrimPanel();
    EXPECT_EQ(panel->GetMarks().begin, c.begin) << c.start << "+" << c.duration;
    EXPECT_EQ(panel->GetMarks().end, c.end) << c.start << "+" << c.duration;
    Click(&dlg, wxID_OK);
    EXPECT_EQ(dlg.GetStartTime(), c.okStart) << c.start << "+" << c.duration;
    EXPECT_EQ(dlg.GetDuration(), c.okDuration) << c.start << "+" << c.duration;
  }
  CTrimDlg dlg(30, 20, f.Row(0), f.list);
  Click(&dlg, ids::IDC_TRIM_RESET);
  Click(&dlg, wxID_OK);
  EXPECT_EQ(dlg.GetStartTime(), 0);
  EXPECT_EQ(dlg.GetDuration(), 60);
}

TEST(TrimInMainFrame, ChildrenSitWhereTheLayoutPutsThem) {
  TrimFrame f({trimClips().minute});
  CTrimDlg dlg(0, 0, f.Row(0), f.list);
  CTrimPanel* panel = dlg.GetTrimPanel();
  EXPECT_EQ(panel->GetRect(), wxRect(15, 10, 400, 330));
  EXPECT_EQ(panel->GetVideoPanel()->GetRect(), wxRect(11, 15, 380, 213));
  EXPECT_EQ(panel->GetSlider()->GetRect(), wxRect(10, 249, 380, 16));
  const int xs[] = {10, 60, 110, 160, 210};
  const int ids[] = {ids::IDC_TRIM_PLAY, ids::IDC_TRIM_PAUSE, ids::IDC_TRIM_STOP, ids::IDC_TRIM_PREVIOUS,
                     ids::IDC_TRIM_NEXT};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(panel->FindWindow(ids[k])->GetRect(), wxRect(xs[k], 274, 48, 48)) << k;
  // The set buttons as wide as their texts, right of Next, right-aligned in the panel.
  const wxRect setBegin = panel->FindWindow(ids::IDC_TRIM_SET_BEGIN)->GetRect();
  const wxRect setEnd = panel->FindWindow(ids::IDC_TRIM_SET_END)->GetRect();
  EXPECT_GT(setBegin.x, 258);
  EXPECT_EQ(setEnd.GetRight(), 389);
  EXPECT_EQ(setBegin.GetRight() + 6, setEnd.x);
  EXPECT_EQ(setBegin.y, 274 + (48 - setBegin.height) / 2);
  // Reset, OK and Cancel under the panel, OK's right edge under the panel's, all
  // inside the client area.
  const wxRect reset = dlg.FindWindow(ids::IDC_TRIM_RESET)->GetRect();
  const wxRect ok = dlg.FindWindow(wxID_OK)->GetRect();
  const wxRect cancel = dlg.FindWindow(wxID_CANCEL)->GetRect();
  EXPECT_EQ(reset.GetTopLeft(), wxPoint(15, 360));
  EXPECT_EQ(ok.y, 360);
  EXPECT_EQ(ok.GetRight(), 414);
  EXPECT_EQ(cancel.GetRight() + 6, ok.x);
  const wxSize client = dlg.GetClientSize();
  EXPECT_GE(client.y, ok.GetBottom() + 1);
  EXPECT_GE(client.x, ok.GetRight() + 1);
}

// The trimmed row, converted by the real encoder: 15 s whose first picture is the
// source's picture at 10 s.
std::vector<unsigned char> GreyPicture(const std::string& path, const std::string& seek) {
  const std::string raw = path + ".grey";
  mctest::Run("ffmpeg -nostdin -v error -y " + seek + " -i " + mctest::ShellQuote(path) +
              " -frames:v 1 -vf scale=80:60 -pix_fmt gray -f rawvideo " + mctest::ShellQuote(raw));
  const std::string bytes = mctest::ReadFile(raw);
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST(TrimInMainFrame, TheTrimmedRowConvertsToFifteenSecondsFromTheTenth) {
  TrimFrame f({trimClips().minute});
  f.Trim(0, [&](CTrimDlg* dlg, CTrimPanel* panel) {
    ASSERT_TRUE(TrimFrame::PlayTrim(panel));
    Click(panel, ids::IDC_TRIM_PAUSE);
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 10);
    Click(panel, ids::IDC_TRIM_SET_BEGIN);
    Slide(panel, wxEVT_SCROLL_THUMBRELEASE, 25);
    Click(panel, ids::IDC_TRIM_SET_END);
    Click(dlg, wxID_OK);
  });
  ASSERT_EQ(f.Val(0, "t"), "15");
  f.ListCommand(ids::IDC_ENCODE);
  ASSERT_TRUE(mctest::RunLoopUntil([&] {
    const int s = f.Row(0)->m_nState;
    return (s == ES_FINISHED || s == ES_FAILED) && !f.list->IsEncoding(true);
  }, 60000));
  ASSERT_EQ(f.Row(0)->m_nState, ES_FINISHED);
  const std::string target = f.Row(0)->m_strTarget.utf8_string();
  const double frame = 1.0 / 25;
  const std::string duration =
      mctest::Capture("ffprobe -v error -show_entries format=duration -of csv=p=0 " + mctest::ShellQuote(target));
  EXPECT_NEAR(std::atof(duration.c_str()), 15, frame + 0.001) << target;
  const std::vector<unsigned char> first = GreyPicture(target, "");
  const std::vector<unsigned char> source = GreyPicture(trimClips().minute, "-ss 10");
  ASSERT_EQ(first.size(), 80u * 60u);
  ASSERT_EQ(source.size(), first.size());
  double sum = 0;
  for (size_t i = 0; i < first.size(); ++i) sum += std::abs(int(first[i]) - int(source[i]));
  EXPECT_LT(sum / first.size(), 8.0);
  // Against the picture a second later the difference is plain, so the match means
  // something.
  const std::vector<unsigned char> later = GreyPicture(trimClips().minute, "-ss 11");
  double other = 0;
  for (size_t i = 0; i < first.size(); ++i) other += std::abs(int(first[i]) - int(later[i]));
  EXPECT_GT(other / first.size(), sum / first.size());
}

}  // namespace
