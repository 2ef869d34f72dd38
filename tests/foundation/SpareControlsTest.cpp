// The spare controls under the test display: the slider's value rules and tip texts,
// a drag by synthetic mouse events (lightweight in a host panel, and in its own
// window), the thumb image from the bundle, and the status bar's rate commands with
// "Other..." answered through the text-question seam.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "foundation/AStatus.h"
#include "foundation/AppPref.h"
#include "foundation/LWSlider.h"
#include "foundation/MessageBox.h"
#include "support/LogRecorder.h"
#include "support/TestSupport.h"

namespace {

// The predicate never holds, so this only pumps events until the time runs out.
void Serve(int ms = 30) { mctest::RunLoopUntil([] { return false; }, ms); }

// A window that hosts one lightweight slider as a parent does: paint, mouse and
// capture loss forwarded; it records the slider events it receives.
class SliderHost : public wxWindow {
 public:
  // LWSlider is not a window of its own. This host paints it and passes mouse and capture-loss
  // events to it.
  explicit SliderHost(wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 80)) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      // Checked because the slider pointer is set after construction and cleared before the test's
      // slider goes away.
      if (slider) slider->OnPaint(dc, false);
    });
    Bind(wxEVT_LEFT_DOWN, &SliderHost::Forward, this);
    Bind(wxEVT_LEFT_UP, &SliderHost::Forward, this);
    Bind(wxEVT_MOTION, &SliderHost::Forward, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { slider->OnCaptureLost(); });
    // Records the id and integer of each slider event sent to the host, in arrival order.
    Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { events.push_back({e.GetId(), e.GetInt()}); });
  }
  void Forward(wxMouseEvent& event) { slider->OnMouseEvent(event); }

  LWSlider* slider = nullptr;
  std::vector<std::pair<int, int>> events;  // id, integer
};

// Builds a mouse event without a real pointer. leftDown tells the slider the button is held, as
// during a drag.
wxMouseEvent Mouse(wxEventType type, int x, int y, bool leftDown, bool shift = false) {
  wxMouseEvent event(type);
  event.m_x = x;
  event.m_y = y;
  event.m_leftDown = leftDown;
  event.m_shiftDown = shift;
  return event;
}

// A frame with a bundle made the working directory; the bundle holds "knob.png",
// an 11 x 11 thumb image.
class SpareControlsTest : public ::testing::Test {
 protected:
  // The bundle is made the working directory and the app name is set, so a thumb given by name is
  // found in its Resources. The knob is light with a dark 5 x 5 centre.
  void SetUp() override {
    resources = mctest::MakeBundle(dir.path());
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    g_pref.m_strAppName = "Morrowclip";
    wxImage knob(11, 11);
    knob.SetRGB(wxRect(0, 0, 11, 11), 220, 220, 220);
    knob.SetRGB(wxRect(3, 3, 5, 5), 90, 90, 90);
    ASSERT_TRUE(knob.SaveFile(resources + "/knob.png", wxBITMAP_TYPE_PNG));
    frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(400, 300));
    // Showing the frame and serving events lets the window come into being before any slider uses
    // it.
    frame->Show();
    Serve();
  }
  // The hooks are reset so later tests get the normal dialogs. Serving lets the deferred Destroy
  // finish. Changing to / leaves the temporary folder before the TempDir member removes it.
  void TearDown() override {
    SetTextQueryHook(nullptr);
    SetMessageBoxHook(nullptr);
    frame->Destroy();
    Serve();
    ASSERT_EQ(chdir("/"), 0);
  }
  // A slider of 102 pixels at (10, 5) (track 0 to 100 without a thumb image).
  LWSlider Make(float minValue, float maxValue, float step, bool canUseShift = false,
                const wxString& thumb = wxString(), int style = LWSlider::FRAC_SLIDER) {
    const wxString names[4] = {"", "", thumb, ""};
    return LWSlider(frame, wxPoint(10, 5), wxSize(102, 30), names, "Gain", minValue, maxValue,
                    step, canUseShift, style);
  }

  mctest::TempDir dir;
  std::string resources;
  wxFrame* frame = nullptr;
};

// The slider starts at x = 10 with a track of 100 pixels. In a range of 0 to 10, x = 35 is 25
// pixels in, or 2.5, which a step of 1 rounds to 3. From -10 to 0, x = 85 gives -2.5, which rounds
// to -3. Shift gives unrounded values only when fine steps are allowed. An empty range returns its
// minimum.
TEST_F(SpareControlsTest, ValueFromThePointer) {
  struct Case {
    const char* name;
    float minValue, maxValue, step;
    bool canUseShift, shift;
    int x;
    float expected;
  } cases[] = {
      {"left end", 0, 10, 1, false, false, 10, 0},
      {"before the track", 0, 10, 1, false, false, 3, 0},
      {"right end", 0, 10, 1, false, false, 110, 10},
      {"past the track", 0, 10, 1, false, false, 250, 10},
      {"half a step rounds up", 0, 10, 1, false, false, 35, 3},
      {"a negative half rounds down", -10, 0, 1, false, false, 85, -3},
      {"below half a step", 0, 10, 1, false, false, 33, 2},
      {"step 0", 0, 10, 0, false, false, 35, 2.5f},
      {"Shift with fine steps", 0, 10, 1, true, true, 35, 2.5f},
      {"Shift without fine steps", 0, 10, 1, false, true, 35, 3},
      {"fine steps without Shift", 0, 10, 1, true, false, 35, 3},
      {"empty range", 5, 5, 1, false, false, 60, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LWSlider slider = Make(c.minValue, c.maxValue, c.step, c.canUseShift);
    // Confirms the 100-pixel track that the table's pixel arithmetic assumes.
    ASSERT_EQ(slider.GetTrackLength(), 100);
    EXPECT_FLOAT_EQ(slider.PositionToValue(c.x, c.shift), c.expected);
  }
}

TEST_F(SpareControlsTest, PositionsEventIntegersAndTheDecibelRoundTrip) {
  LWSlider slider = Make(0, 10, 1);
  slider.SetValue(2.5f);
  // The event integer is the value's place in the range times 1000: (2.5 - 0) / 10 * 1000 = 250.
  EXPECT_EQ(slider.ValueToPosition(2.5f), 25);
  EXPECT_EQ(slider.EventValue(), 250);
  slider.SetValue(11);  // clamped
  EXPECT_FLOAT_EQ(slider.GetValue(), 10);
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.GetValue(), 0);
  // An empty range, and a track of no length: the thumb at the left end, event 0.
  slider.SetRange(4, 4);
  slider.SetValue(4);
  EXPECT_EQ(slider.ValueToPosition(4), 0);
  EXPECT_EQ(slider.EventValue(), 0);
  const wxString none[4];
  // A 2-pixel-wide slider leaves a track of 0 pixels. Both conversions still give 0 rather than
  // dividing by that length.
  LWSlider narrow(frame, wxPoint(0, 0), wxSize(2, 30), none, "N", 0, 1, 0, false, 1);
  EXPECT_EQ(narrow.GetTrackLength(), 0);
  EXPECT_FLOAT_EQ(narrow.PositionToValue(1, false), 0);
  narrow.SetValue(1);
  EXPECT_EQ(narrow.ValueToPosition(1), 0);

  // This shorter constructor takes its range and step from the style; the decibel style gives -36
  // to 36 in steps of 3.
  LWSlider gain(frame, wxPoint(40, 40), wxSize(120, 30), "Gain", LWSlider::DB_SLIDER);
  EXPECT_EQ(gain.GetRect().GetPosition(), wxPoint(0, 0));  // this form starts at (0, 0)
  float minValue = 0, maxValue = 0;
  gain.GetRange(minValue, maxValue);
  EXPECT_FLOAT_EQ(minValue, -36);
  EXPECT_FLOAT_EQ(maxValue, 36);
  EXPECT_FLOAT_EQ(gain.GetStep(), 3);
  // The decibel style stores decibels and hands back linear values. For example, 2.0 is kept as 20
  // * log10(2), about 6.02 dB, and reads back as 2.0.
  for (float linear : {2.0f, 1.0f, 0.5f, 0.1f}) {
    gain.SetValue(linear);
    EXPECT_NEAR(gain.GetRawValue(), 20 * std::log10(linear), 1e-4) << linear;
    EXPECT_NEAR(gain.GetValue(), linear, 1e-5) << linear;
  }
  // Zero and negative values have no logarithm, so they are stored as the -36 minimum.
  for (float bad : {0.0f, -2.0f}) {  // no dB value: the minimum, never NaN
    gain.SetValue(bad);
    EXPECT_FLOAT_EQ(gain.GetRawValue(), -36) << bad;
  }
  // A linear 1000 is 20 * log10(1000) = 60 dB, clamped to the 36 maximum.
  gain.SetValue(1000);  // 60 dB, clamped
  EXPECT_FLOAT_EQ(gain.GetRawValue(), 36);

  LWSlider pan(frame, wxPoint(0, 0), wxSize(120, 30), "Pan", LWSlider::PAN_SLIDER);
  pan.GetRange(minValue, maxValue);
  EXPECT_FLOAT_EQ(minValue, -1);
  EXPECT_FLOAT_EQ(pan.GetStep(), 0.1f);
}

// Each row gives the style, the name, the value set and the tip expected. Positive decibels carry
// a + sign and unity shows 0 dB. Pan shows Center, or a percentage of one side. Style 0 gives no
// tip.
TEST_F(SpareControlsTest, TipTexts) {
  struct Case {
    int style;
    const char* name;
    float value;  // linear for the gain style
    const char* expected;
  } cases[] = {
      {LWSlider::FRAC_SLIDER, "Gain", 0.5f, "Gain: 0.5"},
      {LWSlider::DB_SLIDER, "Gain", std::pow(10.0f, 3 / 20.0f), "Gain: +3 dB"},
      {LWSlider::DB_SLIDER, "Gain", std::pow(10.0f, -1.5f / 20.0f), "Gain: -1.5 dB"},
      {LWSlider::DB_SLIDER, "Gain", 1.0f, "Gain: 0 dB"},
      {LWSlider::PAN_SLIDER, "Pan", 0.0f, "Pan: Center"},
      {LWSlider::PAN_SLIDER, "Pan", -0.5f, "Pan: 50% Left"},
      {LWSlider::PAN_SLIDER, "Pan", 0.3f, "Pan: 30% Right"},
      {0, "Plain", 0.5f, ""},
  };
  for (const Case& c : cases) {
    LWSlider slider(frame, wxPoint(0, 0), wxSize(120, 30), c.name, c.style);
    slider.SetValue(c.value);
    EXPECT_EQ(slider.GetTip(), c.expected);
  }
}

TEST_F(SpareControlsTest, DragByMouseEvents) {
  auto* host = new SliderHost(frame);
  const wxString names[4] = {"", "", "knob.png", ""};
  LWSlider slider(host, wxPoint(10, 5), wxSize(112, 30), names, "Pan", -1, 1, 0.1f, false,
                  LWSlider::PAN_SLIDER);
  slider.SetId(4711);
  host->slider = &slider;
  ASSERT_TRUE(slider.GetThumb().IsOk());
  EXPECT_EQ(slider.GetThumb().GetSize(), wxSize(11, 11));
  // The track starts half the 11-pixel thumb in: 10 + 5 = 15.
  ASSERT_EQ(slider.GetTrackLeft(), 15);  // half the thumb in
  ASSERT_EQ(slider.GetTrackLength(), 100);
  Serve();

  // x = 40 is 25 pixels into the track. On the range -1 to 1 that is -1 + 0.25 * 2 = -0.5, hence
  // the tip 50% Left.
  wxMouseEvent down = Mouse(wxEVT_LEFT_DOWN, 40, 20, true);
  host->ProcessWindowEvent(down);
  EXPECT_TRUE(slider.IsDragging());
  EXPECT_TRUE(host->HasCapture());
  EXPECT_TRUE(host->events.empty());  // no event on the press
  ASSERT_NE(slider.GetTipPanel(), nullptr);
  EXPECT_TRUE(slider.GetTipPanel()->IsShown());
  EXPECT_EQ(slider.GetTipPanel()->GetText(), "Pan: 50% Left");

  // x = 65 gives 0 (event 500) and x = 90 gives 0.5 (750). x = 300 lies past the track and clamps
  // to 1 (1000). Each motion sends one event.
  for (int x : {65, 90, 300}) {
    wxMouseEvent motion = Mouse(wxEVT_MOTION, x, 20, true);
    host->ProcessWindowEvent(motion);
  }
  EXPECT_EQ(host->events,
            (std::vector<std::pair<int, int>>{{4711, 500}, {4711, 750}, {4711, 1000}}));
  EXPECT_EQ(slider.GetTipPanel()->GetText(), "Pan: 100% Right");

  // The release sends no event of its own. It hides the tip and moves it to (-1000, -1000).
  wxMouseEvent release = Mouse(wxEVT_LEFT_UP, 300, 20, false);
  host->ProcessWindowEvent(release);
  EXPECT_FALSE(slider.IsDragging());
  EXPECT_FALSE(host->HasCapture());
  EXPECT_FALSE(slider.GetTipPanel()->IsShown());
  EXPECT_EQ(slider.GetTipPanel()->GetPosition(), wxPoint(-1000, -1000));
  EXPECT_EQ(host->events.size(), 3u);

  // Losing the capture ends the drag: later motion changes nothing.
  wxMouseEvent press = Mouse(wxEVT_LEFT_DOWN, 65, 20, true);
  // This press at x = 65 sets the value back to 0 without sending an event. That is why the count
  // stays at 3.
  host->ProcessWindowEvent(press);
  ASSERT_TRUE(slider.IsDragging());
  wxMouseCaptureLostEvent lost(host->GetId());
  host->ProcessWindowEvent(lost);
  EXPECT_FALSE(slider.IsDragging());
  wxMouseEvent late = Mouse(wxEVT_MOTION, 20, 20, true);
  // With the drag ended, motion with the button held no longer changes the value.
  host->ProcessWindowEvent(late);
  EXPECT_EQ(host->events.size(), 3u);
  EXPECT_FLOAT_EQ(slider.GetValue(), 0);
  // A press outside the slider starts nothing.
  wxMouseEvent outside = Mouse(wxEVT_LEFT_DOWN, 200, 70, true);
  host->ProcessWindowEvent(outside);
  EXPECT_FALSE(slider.IsDragging());
  // Cleared so the host, which outlives this stack slider, never reaches it after the test.
  host->slider = nullptr;
}

TEST_F(SpareControlsTest, WindowSliderForwardsToItsSliderAndNotifiesItsParent) {
  auto* slider = new ASlider(frame, 815, "Volume", wxPoint(20, 20), wxSize(102, 30));
  std::vector<int> seen;
  // The handler is bound on the frame, so the slider's event must travel up from the ASlider to
  // its parent.
  frame->Bind(wxEVT_SLIDER, [&](wxCommandEvent& e) {
    if (e.GetId() == 815) seen.push_back(e.GetInt());
  });
  Serve();
  EXPECT_FALSE(slider->GetSlider()->GetThumb().IsOk());  // empty names: no thumb
  mctest::LogRecorder log;
  const wxString names[4] = {"", "", "knob.png", ""};
  slider->SetSkin(names);
  EXPECT_TRUE(slider->GetSlider()->GetThumb().IsOk());
  const wxString missing[4] = {"", "", "no-such-knob.png", ""};
  // A thumb file that is not in the bundle leaves no thumb, and no error is logged.
  slider->SetSkin(missing);
  EXPECT_FALSE(slider->GetSlider()->GetThumb().IsOk());
  EXPECT_EQ(log.errors(), 0);

  // These coordinates are in the ASlider's own window. The press sends nothing. Motion to x = 50
  // is half of the 0 to 1 range, giving the single event 500. The release sends nothing.
  wxMouseEvent press = Mouse(wxEVT_LEFT_DOWN, 10, 15, true);
  slider->ProcessWindowEvent(press);
  EXPECT_TRUE(slider->HasCapture());
  wxMouseEvent motion = Mouse(wxEVT_MOTION, 50, 15, true);
  slider->ProcessWindowEvent(motion);
  wxMouseEvent release = Mouse(wxEVT_LEFT_UP, 50, 15, false);
  slider->ProcessWindowEvent(release);
  EXPECT_FALSE(slider->HasCapture());
  EXPECT_EQ(seen, (std::vector<int>{500}));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
}

class RateRecorder : public AStatusListener {
 public:
  // Records every rate passed to the listener, in order.
  void RateChanged(double rate) override { rates.push_back(rate); }
  std::vector<double> rates;
};

TEST_F(SpareControlsTest, StatusRatesFromTheMenuAndFromOther) {
  RateRecorder recorder;
  auto* status = new AStatus(frame, wxID_ANY, wxPoint(0, 100), wxSize(400, GetStatusHeight()),
                             44100, &recorder);
  EXPECT_EQ(GetStatusHeight(), 55);
  // Menu ids 2701 to 2707 each select one fixed rate. The listener is told once per command, even
  // for 44100, which is already the rate.
  const std::pair<int, double> items[] = {{2701, 8000},  {2702, 11025}, {2703, 16000},
                                          {2704, 22050}, {2705, 44100}, {2706, 48000},
                                          {2707, 96000}};
  for (const auto& [id, rate] : items) {
    wxCommandEvent command(wxEVT_MENU, id);
    status->ProcessWindowEvent(command);
    EXPECT_DOUBLE_EQ(status->GetRate(), rate) << id;
  }
  EXPECT_EQ(recorder.rates.size(), 7u);
  // The check marks are read only after a refresh, an update and a pause. The test relies on that
  // step to bring the rate menu up to date.
  status->Refresh();
  status->Update();
  Serve(100);
  EXPECT_TRUE(status->GetRateMenu()->IsChecked(2707));
  EXPECT_FALSE(status->GetRateMenu()->IsChecked(2708));

  std::vector<std::string> asked, told;
  std::string answer;
  // Both hooks replace modal dialogs. They record what was asked or shown, and the question hook
  // returns the case's answer.
  SetTextQueryHook([&](const wxString& message, const wxString& caption, const wxString& value,
                       wxWindow*) {
    asked.push_back((message + "|" + caption + "|" + value).ToStdString());
    return wxString(answer);
  });
  SetMessageBoxHook([&](const wxString& message, const wxString& caption, long, wxWindow*) {
    told.push_back((message + "|" + caption).ToStdString());
    return wxOK;
  });
  // 0 and 100001 lie outside the accepted range, and 12abc is not wholly a number. These three
  // show the error and keep 22050. An empty answer changes nothing and shows nothing. 100000 is
  // accepted.
  struct Case {
    const char* answer;
    double rate;    // afterwards
    bool invalid;   // "Invalid rate." shown
  } cases[] = {
      {"22050", 22050, false}, {"0", 22050, true}, {"100001", 22050, true},
      {"12abc", 22050, true},  {"", 22050, false}, {"100000", 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    answer = c.answer;
    const size_t rates = recorder.rates.size();
    told.clear();
    wxCommandEvent other(wxEVT_MENU, AStatus::ID_RATE_OTHER);
    status->ProcessWindowEvent(other);
    EXPECT_DOUBLE_EQ(status->GetRate(), c.rate);
    const bool changed = recorder.rates.size() == rates + 1;
    // The listener is told only of an answer that is valid and not empty.
    EXPECT_EQ(changed, !c.invalid && *c.answer != 0);
    EXPECT_EQ(told, c.invalid ? std::vector<std::string>{"Invalid rate.|Message"}
                              : std::vector<std::string>{});
  }
  // The question's default is the current rate: 96000 from the menu at first, 22050 for the last
  // case.
  EXPECT_EQ(asked.front(), "Enter a rate in Hz (samples per second):|Set Rate|96000");
  EXPECT_EQ(asked.back(), "Enter a rate in Hz (samples per second):|Set Rate|22050");
  status->Refresh();
  status->Update();
  Serve(100);
  EXPECT_TRUE(status->GetRateMenu()->IsChecked(2708));  // none of the seven
  EXPECT_FALSE(status->GetRateMenu()->IsChecked(2707));

  status->SetField("ready", 0);
  // An index beyond the fields is ignored, and reading it back gives an empty string.
  status->SetField("ignored", 10);
  EXPECT_EQ(status->GetField(0), "ready");
  EXPECT_EQ(status->GetField(10), "");
  const wxRect box = status->GetRateBox();
  EXPECT_EQ(box.y, 29);
  EXPECT_EQ(box.GetSize(), wxSize(50, 17));
}

}  // namespace
