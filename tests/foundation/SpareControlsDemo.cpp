// By hand: a window with the spare skinned controls, to look at them. Three
// lightweight sliders (fraction, gain in dB, pan) drawn into a host window, one slider
// in a window of its own, and the status bar with its rate menu. The thumb image is
// drawn by the demo into a bundle of its own (a temporary folder made the working
// directory), where the sliders look for it by name. Drag a slider to see its tip;
// press the rate box for the rate menu.
//
//   build/tests/spare_controls_demo [--quit-after <ms>]
//
// With --quit-after the window closes by itself (the test run starts it that way);
// the exit status is 1 when the toolkit asserted.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "foundation/AColor.h"
#include "foundation/AStatus.h"
#include "foundation/AppPref.h"
#include "foundation/LWSlider.h"

namespace {

bool g_asserted = false;

void CountAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                 const wxString& msg) {
  g_asserted = true;
  std::fprintf(stderr, "assert %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
               line, static_cast<const char*>(func.utf8_str()),
               static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(msg.utf8_str()));
}

const char* const kThumb = "demo_thumb.png";

// A 13 x 13 round knob with a transparent surround; its first pixel is the face
// colour the slider recolours from.
wxImage DrawThumb() {
  const int size = 13;
  wxImage image(size, size);
  image.InitAlpha();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double cover = std::min(1.0, std::max(0.0, size / 2.0 - d));
      const int shade = d > size / 2.0 - 1.5 ? 110 : 250 - y * 6;
      image.SetRGB(x, y, shade, shade, shade);
      image.SetAlpha(x, y, static_cast<unsigned char>(cover * 255));
    }
  }
  image.SetRGB(0, 0, 220, 220, 220);
  return image;
}

// Hosts the lightweight sliders: paints their labels and them, forwards the mouse.
class SliderBoard : public wxWindow {
 public:
  explicit SliderBoard(wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(460, 150)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxString names[4] = {"", "", kThumb, ""};
    const struct {
      const char* name;
      float minValue, maxValue, step, value;
      int style;
    } rows[] = {
        {"Fraction", 0, 1, 0.05f, 0.4f, LWSlider::FRAC_SLIDER},
        {"Gain", -36, 36, 3, 2.0f, LWSlider::DB_SLIDER},
        {"Pan", -1, 1, 0.1f, -0.3f, LWSlider::PAN_SLIDER},
    };
    int y = 8;
    for (const auto& row : rows) {
      auto slider = std::make_unique<LWSlider>(this, wxPoint(120, y), wxSize(300, 40), names,
                                               row.name, row.minValue, row.maxValue, row.step,
                                               true, row.style);
      slider->SetValue(row.value);
      m_labels.push_back(std::make_pair(wxString(row.name), y));
      m_sliders.push_back(std::move(slider));
      y += 46;
    }
    Bind(wxEVT_PAINT, &SliderBoard::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SliderBoard::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &SliderBoard::OnMouse, this);
    Bind(wxEVT_MOTION, &SliderBoard::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
      for (auto& slider : m_sliders) slider->OnCaptureLost();
    });
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    AColor::Medium(&dc, false);
    dc.DrawRectangle(GetClientSize());
    dc.SetFont(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS)));
    for (const auto& [label, y] : m_labels) dc.DrawText(label, 16, y + 18);
    for (auto& slider : m_sliders) slider->OnPaint(dc, false);
  }
  void OnMouse(wxMouseEvent& event) {
    for (auto& slider : m_sliders) slider->OnMouseEvent(event);
    Refresh(false);
  }

  std::vector<std::unique_ptr<LWSlider>> m_sliders;
  std::vector<std::pair<wxString, int>> m_labels;
};

class DemoFrame : public wxFrame, public AStatusListener {
 public:
  DemoFrame() : wxFrame(nullptr, wxID_ANY, "Spare controls", wxDefaultPosition, wxSize(460, 300)) {
    SetClientSize(460, 150 + 50 + GetStatusHeight());
    new SliderBoard(this);
    auto* label = new wxStaticText(this, wxID_ANY, "Volume", wxPoint(16, 172));
    label->SetFont(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS)));
    label->SetForegroundColour(*wxBLACK);
    label->SetSize(label->GetBestSize());
    auto* slider = new ASlider(this, wxID_ANY, "Volume", wxPoint(120, 154), wxSize(300, 40));
    const wxString names[4] = {"", "", kThumb, ""};
    slider->SetSkin(names);
    slider->SetValue(0.7f);
    m_status = new AStatus(this, wxID_ANY, wxPoint(0, 200), wxSize(460, GetStatusHeight()), 44100,
                           this);
    m_status->SetField("Stopped.", 0);
    m_status->SetField("Selection: none", 1);
  }
  void RateChanged(double rate) override {
    m_status->SetField(wxString::Format("Project rate set to %d Hz.", static_cast<int>(rate)), 0);
  }

 private:
  AStatus* m_status = nullptr;
};

}  // namespace

class DemoApp : public wxApp {
 public:
  bool OnInit() override {
    wxSetAssertHandler(CountAssert);
    wxInitAllImageHandlers();
    long quitAfter = 0;
    for (int i = 1; i + 1 < argc; ++i) {
      if (wxString(argv[i]) == "--quit-after") wxString(argv[i + 1]).ToLong(&quitAfter);
    }
    // The bundle: <temporary folder>/Morrowclip.app/Contents/Resources/demo_thumb.png.
    m_folder = wxFileName::CreateTempFileName("spare-demo");
    wxRemoveFile(m_folder);
    const wxString resources = m_folder + "/Morrowclip.app/Contents/Resources";
    if (!wxFileName::Mkdir(resources, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
        !DrawThumb().SaveFile(resources + "/" + kThumb, wxBITMAP_TYPE_PNG) ||
        chdir(m_folder.utf8_str()) != 0) {
      return false;
    }
    g_pref.m_strAppName = "Morrowclip";
    auto* frame = new DemoFrame;
    frame->Show();
    if (quitAfter > 0) {
      m_timer.Bind(wxEVT_TIMER, [frame](wxTimerEvent&) { frame->Close(); });
      m_timer.StartOnce(static_cast<int>(quitAfter));
    }
    return true;
  }
  int OnRun() override {
    const int status = wxApp::OnRun();
    return g_asserted ? 1 : status;
  }
  int OnExit() override {
    if (chdir("/") == 0 && !m_folder.empty()) wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
  }

 private:
  wxString m_folder;
  wxTimer m_timer;
};

wxIMPLEMENT_APP(DemoApp);
