// The preview player's window tests: generated clips, one real main window for the
// whole test program (its own bundle and HOME), and the helpers that post clicks and
// slider events to it and look at the screen. Included by one source per program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/slider.h>

#include "conversion/EncodingState.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "foundation/AButton.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "media/PlayerBackground.h"
#include "media/PlayerEngine.h"
#include "media/PlayerWnd.h"
#include "media/SDLPanel.h"
#include "media/avp.h"
#include "platform/LaunchBrowser.h"
#include "platform/SoundPlayer.h"
#include "shell/MainFrame.h"
#include "support/TestSupport.h"
#include "support/WindowEvents.h"
#include "ShellTestBundle.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Clips made once for the program: 160 x 120, a key picture every second.
struct PreviewClips {
  mctest::TempDir dir;
  std::string main, silent, red, shortClip, raw, garbage, subtitles;
  PreviewClips() {
    main = dir.file("clip.mp4");  // 10.7 s: length 10
    silent = dir.file("silent.mp4");
    red = dir.file("red.mp4");
    shortClip = dir.file("short.mp4");  // 1.3 s: length 1
    raw = dir.file("raw.h264");         // no length
    garbage = dir.file("garbage.mpg");
    subtitles = dir.file("subtitles.mkv");
    const std::string h264 = " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -s 160x120 ";
    mctest::MakeClip(main, 10.7, h264 + "-c:a aac -b:a 64k");
    mctest::MakeClip(silent, 2, h264, true, false);
    mctest::MakeClip(shortClip, 1.3, h264 + "-c:a aac -b:a 64k");
    mctest::MakeClip(raw, 1, h264 + "-f h264", true, false);
    mctest::Run("ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:size=160x120:rate=25:duration=8" + h264 +
                mctest::ShellQuote(red));
    mctest::WriteFile(garbage, std::string(4000, 'x'));
    const std::string srt = dir.file("s.srt");
    mctest::WriteFile(srt, "1\n00:00:00,000 --> 00:00:02,000\nHello\n\n");
    mctest::Run("ffmpeg -nostdin -v error -y -i " + mctest::ShellQuote(srt) + " -c:s srt " +
                mctest::ShellQuote(subtitles));
  }
  static const PreviewClips& Get() {
    static PreviewClips clips;
    return clips;
  }
};

inline int ThreadCount() {
  int n = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) n += entry.is_directory();
  return n;
}

// A screen pixel (the test runs on its own Xvfb display).
inline wxColour ScreenPixel(const wxPoint& p) {
  const std::string out = mctest::Capture("import -window root -crop 1x1+" + std::to_string(p.x) + "+" +
                                          std::to_string(p.y) + " -depth 8 txt:- 2>/dev/null");
  // After a header line, "0,0: (254,0,0)  #FE0000  srgb(254,0,0)" (or a colour name).
  int r = 0, g = 0, b = 0;
  const size_t at = out.find(": (");
  if (at == std::string::npos || std::sscanf(out.c_str() + at, ": (%d,%d,%d)", &r, &g, &b) != 3) return wxColour();
  return wxColour(r, g, b);
}

inline bool Near(const wxColour& c, int r, int g, int b, int tolerance = 16) {
  return c.IsOk() && std::abs(c.Red() - r) <= tolerance && std::abs(c.Green() - g) <= tolerance &&
         std::abs(c.Blue() - b) <= tolerance;
}

// One main window for the whole program, in its own bundle and HOME (made again when
// a test closed it); the program's environment destroys it at the end.
struct SharedFrame {
  mctest::TempDir dir;
  std::string home, oldHome;
  SharedFrame() {
    mctest::EnterShellBundle(dir.path());
    if (const char* h = std::getenv("HOME")) oldHome = h;
    home = dir.file("home");
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
  }
  static SharedFrame*& Instance() {
    static SharedFrame* shared = nullptr;
    return shared;
  }
  static CMainFrame* Frame() {
    if (!Instance()) Instance() = new SharedFrame;
    if (!GetMainFrm()) {
      // In the screen's bottom right corner, clear of the windows that other test
      // programs on the same display open centred.
      CMainFrame* frame = new CMainFrame("Morrowclip");
      frame->Move(wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - frame->GetSize().x,
                  wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - frame->GetSize().y);
      frame->Show();
      mctest::RunLoopUntil([] { return false; }, 100);
    }
    return GetMainFrm();
  }
};

class SharedFrameEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (CMainFrame* frame = GetMainFrm()) {
      frame->Destroy();
      mctest::RunLoopUntil([] { return GetMainFrm() == nullptr; });
    }
    if (SharedFrame* shared = SharedFrame::Instance()) {
      setenv("HOME", shared->oldHome.c_str(), 1);
      EXPECT_EQ(chdir("/"), 0);
      delete shared;
    }
  }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SharedFrameEnvironment);

// The main window with an empty list, then rows for `paths`; the default snapshot
// folder; no message box answered yet.
class PreviewFrame {
 public:
  explicit PreviewFrame(const std::vector<std::string>& paths) {
    frame = SharedFrame::Frame();
    home_ = SharedFrame::Instance()->home;
    list = frame->m_pMediaListWnd;
    player = frame->m_pPlayerWnd;
    settings::SetSnapPath("");
    SetMessageBoxHook([this](const wxString&, const wxString&, long, wxWindow*) {
      ++boxes;
      return wxYES;
    });
    ListCommand(ids::IDC_CLEAR);
    CMediaListWnd::SetAddDialogHook([&](wxWindow*, const wxString&, wxArrayString& chosen) {
      for (const std::string& p : paths) chosen.Add(wxString::FromUTF8(p.c_str()));
      return wxID_OK;
    });
    wxCommandEvent add(wxEVT_BUTTON, ids::IDC_ADD);
    if (!paths.empty()) list->GetEventHandler()->ProcessEvent(add);
    CMediaListWnd::SetAddDialogHook(nullptr);
    rows = list->GetRows();
    player->Bind(wxEVT_PLAYBACK_REQUEST, &PreviewFrame::OnRequest, this);
    Idle(30);
  }
  ~PreviewFrame() {
    if (GetMainFrm() == frame) {
      player->StopPreview();
      player->Unbind(wxEVT_PLAYBACK_REQUEST, &PreviewFrame::OnRequest, this);
    }
    SetMessageBoxHook(nullptr);
  }

  void Select(size_t i) { list->GetListCtrl()->SelectItem(rows.at(i)); }
  MediaItemData* Row(size_t i) { return list->GetMediaItemData(rows.at(i)); }
  void Click(int id) { mctest::ClickButton(player, id); }
  void Slide(wxEventType type, int value) { mctest::SlideTo(player->GetSlider(), type, value); }
  void ListCommand(int id) { mctest::ClickButton(list, id); }
  AButton* Button(int id) { return dynamic_cast<AButton*>(player->FindWindow(id)); }
  void Idle(int ms) { mctest::RunLoopUntil([] { return false; }, ms); }
  // Play on row `i` and wait for the first picture on the surface.
  bool PlayAndShow(size_t i, int timeoutMs = 3000) {
    Select(i);
    Click(ids::IDC_PLAY);
    return mctest::RunLoopUntil([this] {
      if (!player->GetPlayingData()) return false;
      player->GetRun().WaitStarted();  // the engine's playback exists from here on
      return avp_get_cur_pos() > 0;
    }, timeoutMs);
  }
  bool IsIdle() const { return !player->IsPlaying(); }
  // Idle and left clean: no surface, no recorded row, no engine playback, Snapshot
  // disabled once the update-UI has run.
  void ExpectCleanIdle(const char* what) {
    EXPECT_FALSE(player->IsPlaying()) << what;
    EXPECT_EQ(player->GetVideoPanel()->GetScreen(), nullptr) << what;
    EXPECT_EQ(player->GetPlayingData(), nullptr) << what;
    EXPECT_FALSE(player->m_selectedRow.IsOk()) << what;
    EXPECT_EQ(avp::cur_stream, nullptr) << what;
    EXPECT_EQ(avp::screen, nullptr) << what;
    Idle(20);
    EXPECT_FALSE(Button(ids::IDC_SNAPSHOT)->IsButtonEnabled()) << what;
    EXPECT_EQ(player->GetSlider()->GetValue(), 0) << what;
  }
  // True once the screen shows the colour at the video panel's centre (within 2 s).
  bool ScreenShows(int r, int g, int b, int tolerance) {
    frame->Raise();
    wxColour last;
    const bool shown = mctest::RunLoopUntil([&] { return Near(last = ScreenPixel(VideoCentre()), r, g, b, tolerance); }, 2000);
    if (!shown) ADD_FAILURE() << "the video panel shows " << last.GetAsString(wxC2S_CSS_SYNTAX);
    return shown;
  }
  wxPoint VideoCentre() {
    SDLPanel* v = player->GetVideoPanel();
    return v->GetScreenPosition() + wxPoint(v->GetSize().x / 2, v->GetSize().y / 2);
  }

  CMainFrame* frame = nullptr;
  CMediaListWnd* list = nullptr;
  CPlayerWnd* player = nullptr;
  std::vector<wxTreeItemId> rows;
  std::vector<int> values;  // slider values the playback asked for, in order
  int boxes = 0;
  std::string home_;

 private:
  void OnRequest(wxThreadEvent& e) {
    if (e.GetId() == kPlaybackValue && player->GetRun().IsCurrent(e)) values.push_back(e.GetInt());
    e.Skip();
  }
};

inline const PreviewClips& clips() { return PreviewClips::Get(); }

}  // namespace
