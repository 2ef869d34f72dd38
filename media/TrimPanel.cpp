#include "media/TrimPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "conversion/MediaItemData.h"
#include "foundation/AButton.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/UserFolders.h"
#include "foundation/Utils.h"
#include "media/PlayerBackground.h"
#include "media/SDLPanel.h"
#include "media/SlimSlider.h"
#include "media/avp.h"

namespace {

constexpr int kTextPreviousTip = 722;
constexpr int kTextNextTip = 723;
constexpr int kTextSetBegin = 724;
constexpr int kTextSetEnd = 725;
constexpr int kTextSetBeginTip = 729;
constexpr int kTextSetEndTip = 730;
constexpr int kButtonSize = 48;
constexpr int kInitialSliderMax = 20;
// The waits of the stop sequence, the paused slider release and Previous/Next (GUI
// thread), in milliseconds.
constexpr int kStopPauseMs = 100;
constexpr int kStopSettleMs = 500;
constexpr int kReleaseRunMs = 200;
constexpr int kStepRunMs = 50;

// The slider paused a running playback itself during a drag (GUI thread). Reset by
// every stop, so a playback that ended during a drag leaves nothing behind.
bool bTmpPause = false;
// The slider value sent last (playback thread; one playback at a time).
int oldpos = 0;
// The whole second sent last; -1 before the first of a playback (set by Play before
// the thread starts, then playback thread only).
int oldsec = -1;
// The position of the last repaint request: while it stands still (paused) the surface
// does not change and nothing is asked for. Playback thread; reset by Play likewise.
double lastRefreshPos = -1;

// Playback thread: a repaint of the video panel when the position moved.
void RefreshWhenMoved(CTrimPanel* panel, double pos) {
  if (pos == lastRefreshPos) return;
  lastRefreshPos = pos;
  panel->PostRefresh();
}

// A skin image as a bitmap; an empty bitmap when the file is missing or unreadable
// (no message: a skin may leave an image out).
wxBitmap LoadSkinPng(const wxString& path) {
  wxLogNull quiet;
  wxImage image;
  if (!wxFileName::FileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk())
    return wxBitmap();
  return wxBitmap(image);
}

// White text over a dark background image, black over a light one.
wxColour TextColourOver(const wxBitmap* background) {
  if (!background || !background->IsOk()) return *wxBLACK;
  const wxImage image = background->ConvertToImage();
  const int w = image.GetWidth(), h = image.GetHeight();
  if (w <= 0 || h <= 0) return *wxBLACK;
  long sum = 0, n = 0;
  for (int y = 0; y < h; y += std::max(1, h / 16))
    for (int x = 0; x < w; x += std::max(1, w / 16)) {
      sum += 299 * image.GetRed(x, y) + 587 * image.GetGreen(x, y) + 114 * image.GetBlue(x, y);
      ++n;
    }
  return sum / n / 1000 < 128 ? wxColour(240, 240, 240) : *wxBLACK;
}

}  // namespace

wxThread::ExitCode CTrimThread::Entry() {
  m_pPanel->PlayingThread();
  return 0;
}

wxBEGIN_EVENT_TABLE(CTrimPanel, CSkinPanel)
  EVT_UPDATE_UI(ids::IDC_TRIM_PLAY, CTrimPanel::OnUpdatePlay)
  EVT_UPDATE_UI(ids::IDC_TRIM_STOP, CTrimPanel::OnUpdateStop)
  EVT_UPDATE_UI(ids::IDC_TRIM_PAUSE, CTrimPanel::OnUpdatePause)
  EVT_UPDATE_UI(ids::IDC_TRIM_SLIDER, CTrimPanel::OnUpdateSlider)
  EVT_UPDATE_UI(ids::IDC_TRIM_SET_BEGIN, CTrimPanel::OnUpdateSetBegin)
  EVT_UPDATE_UI(ids::IDC_TRIM_SET_END, CTrimPanel::OnUpdateSetEnd)
  EVT_UPDATE_UI(ids::IDC_TRIM_PREVIOUS, CTrimPanel::OnUpdatePrev)
  EVT_UPDATE_UI(ids::IDC_TRIM_NEXT, CTrimPanel::OnUpdateNext)
  EVT_BUTTON(ids::IDC_TRIM_PLAY, CTrimPanel::OnBnClickedPlay)
  EVT_BUTTON(ids::IDC_TRIM_STOP, CTrimPanel::OnBnClickedStop)
  EVT_BUTTON(ids::IDC_TRIM_PAUSE, CTrimPanel::OnBnClickedPause)
  EVT_BUTTON(ids::IDC_TRIM_SET_BEGIN, CTrimPanel::OnBnClickedSetBegin)
  EVT_BUTTON(ids::IDC_TRIM_SET_END, CTrimPanel::OnBnClickedSetEnd)
  EVT_BUTTON(ids::IDC_TRIM_PREVIOUS, CTrimPanel::OnBnClickedPrev)
  EVT_BUTTON(ids::IDC_TRIM_NEXT, CTrimPanel::OnBnClickedNext)
  EVT_TIMER(ids::IDC_TRIM_TIMER, CTrimPanel::OnTimer)
  EVT_COMMAND_SCROLL_THUMBTRACK(ids::IDC_TRIM_SLIDER, CTrimPanel::OnSlider)
  EVT_COMMAND_SCROLL_THUMBRELEASE(ids::IDC_TRIM_SLIDER, CTrimPanel::OnSlider)
  EVT_PAINT(CTrimPanel::OnPaint)
  EVT_SIZE(CTrimPanel::OnSize)
  EVT_MOVE(CTrimPanel::OnMove)
  EVT_ERASE_BACKGROUND(CTrimPanel::OnErase)
wxEND_EVENT_TABLE()

CTrimPanel::CTrimPanel(MediaItemData* data, wxWindow* parent, wxWindowID id)
    : CSkinPanel(parent, id), m_pData(data), m_run(this) {
  m_marks.end = m_pData ? m_pData->m_nDuration : 0;
  m_metrics = ReadPlayerMetrics(m_skinInfo, GetIniSection());
  CreateChildren();
  Bind(wxEVT_PLAYBACK_REQUEST, &CTrimPanel::OnPlaybackRequest, this);
  g_skinMgr.AddItem(this);
  m_strTimeText = Utils::ToTime(0);
}

CTrimPanel::~CTrimPanel() {
  wxCommandEvent none;
  OnBnClickedStop(none);
  delete m_pBtnPlay;
  delete m_pBtnStop;
  delete m_pBtnPause;
  delete m_pBtnPrev;
  delete m_pBtnNext;
  delete m_pBtnSetBegin;
  delete m_pBtnSetEnd;
  delete m_pVideoPanel;
  delete m_pSlider;
  // The panel dies with its dialog while the skin manager lives on.
  g_skinMgr.RemoveItem(this);
}

void CTrimPanel::CreateChildren() {
  const wxSize size(kButtonSize, kButtonSize);
  m_pBtnPlay = new AButton(this, ids::IDC_TRIM_PLAY, wxPoint(0, 0), size);
  m_pBtnStop = new AButton(this, ids::IDC_TRIM_STOP, wxPoint(0, 0), size);
  m_pBtnPause = new AButton(this, ids::IDC_TRIM_PAUSE, wxPoint(0, 0), size);
  m_pBtnPrev = new AButton(this, ids::IDC_TRIM_PREVIOUS, wxPoint(0, 0), size);
  m_pBtnNext = new AButton(this, ids::IDC_TRIM_NEXT, wxPoint(0, 0), size);
  m_pBtnPrev->SetToolTip(g_language.GetString(kTextPreviousTip));
  m_pBtnNext->SetToolTip(g_language.GetString(kTextNextTip));
  // Each as wide as its text: at the toolkit's default width Set Begin would reach
  // over the Next button.
  m_pBtnSetBegin = new wxButton(this, ids::IDC_TRIM_SET_BEGIN, g_language.GetString(kTextSetBegin),
                                wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "button");
  m_pBtnSetBegin->SetToolTip(g_language.GetString(kTextSetBeginTip));
  m_pBtnSetEnd = new wxButton(this, ids::IDC_TRIM_SET_END, g_language.GetString(kTextSetEnd),
                              wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "button");
  m_pBtnSetEnd->SetToolTip(g_language.GetString(kTextSetEndTip));
  m_pVideoPanel = new SDLPanel(this, ids::IDC_TRIM_VIDEO_PANEL);
  m_pSlider = new CSlimSlider(this, ids::IDC_TRIM_SLIDER, 0, 0, kInitialSliderMax);
  m_pSlider->SetRange(0, m_pData ? m_pData->m_nDuration : 0);
  m_pSlider->SetValue(0);
  const wxString folder = g_skinMgr.m_strSkinPath;
  m_bmpStartMark = LoadSkinPng(folder + "/startnode.png");
  m_bmpEndMark = LoadSkinPng(folder + "/endnode.png");
  m_pVideoPanel->SetBackgroundColour(*wxBLACK);
}

// --- Skinned panel

bool CTrimPanel::LoadSkin(const wxString& folder) {
  const bool ok = CSkinPanel::LoadSkin(folder);
  m_pBtnPlay->LoadButtonSkin("play");
  m_pBtnPause->LoadButtonSkin("playpause");
  m_pBtnStop->LoadButtonSkin("playstop");
  m_pBtnPrev->LoadButtonSkin("playprevious");
  m_pBtnNext->LoadButtonSkin("playnext");
  m_timeColour = TextColourOver(m_pBitmap);
  return ok;
}

void CTrimPanel::PlaceChildren() {
  CSkinPanel::PlaceChildren();
  if (!m_pBtnPlay) return;
  const TrimLayout l = ComputeTrimLayout(GetSize(), m_pBtnPlay->GetSize(), m_pBtnSetBegin->GetSize(),
                                         m_pBtnSetEnd->GetSize(), m_metrics);
  m_pBtnPlay->Move(l.play);
  m_pBtnPause->Move(l.pause);
  m_pBtnStop->Move(l.stop);
  m_pBtnPrev->Move(l.previous);
  m_pBtnNext->Move(l.next);
  m_pBtnSetBegin->Move(l.setBegin);
  m_pBtnSetEnd->Move(l.setEnd);
  m_pSlider->SetSize(NonNegativeSize(l.slider));
  m_pVideoPanel->SetSize(NonNegativeSize(l.video));
}

void CTrimPanel::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  DrawPlayerBackground(dc, *m_pBitmap, GetClientSize(), m_nBorder);
  const wxRect slider = m_pSlider->GetRect();
  const int top = slider.y - 5;
  const TrimMarkPositions marks =
      ComputeTrimMarkPositions(slider.x, slider.width, m_pSlider->GetMax() - m_pSlider->GetMin(), m_marks,
                               m_bmpEndMark.IsOk() ? m_bmpEndMark.GetWidth() : 0);
  if (marks.shown) {
    if (m_bmpStartMark.IsOk()) dc.DrawBitmap(m_bmpStartMark, marks.beginX, top, true);
    if (m_bmpEndMark.IsOk()) dc.DrawBitmap(m_bmpEndMark, marks.endX, top, true);
  }
  dc.SetFont(GetFont());
  dc.SetTextForeground(m_timeColour);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxSize text = dc.GetTextExtent(m_strTimeText);
  m_timeTextRect = wxRect(wxPoint(slider.x + slider.width / 2 - text.x / 2, top - text.y), text);
  dc.DrawText(m_strTimeText, m_timeTextRect.GetPosition());
}

void CTrimPanel::OnPaint(wxPaintEvent& event) {
  if (m_pVideoPanel && PaintIsCovered(GetUpdateRegion(), m_pVideoPanel->GetRect())) {
    wxPaintDC dc(this);  // the video panel paints all of it
    return;
  }
  CSkinPanel::OnPaint(event);
}

void CTrimPanel::OnSize(wxSizeEvent& event) {
  PlaceChildren();
  event.Skip();
}

void CTrimPanel::OnMove(wxMoveEvent& event) {
  PlaceChildren();
  event.Skip();
}

void CTrimPanel::OnTimer(wxTimerEvent&) {
  if (m_bPlaying) PostRefresh();
}

// --- The marks

void CTrimPanel::SetTrimTimes(long start, long duration) {
  m_marks = TrimMarksFromTimes(start, duration, m_pData ? m_pData->m_nDuration : 0);
  Refresh();
}

void CTrimPanel::GetTrimTimes(long& start, long& duration) const { TrimTimesFromMarks(m_marks, start, duration); }

// --- Enabling

TrimUiState CTrimPanel::GetUiState() const {
  TrimUiState s;
  s.playing = m_bPlaying;
  s.paused = m_bPaused;
  s.slider = m_pSlider->GetValue();
  s.marks = m_marks;
  return s;
}

void CTrimPanel::OnUpdatePlay(wxUpdateUIEvent& event) { event.Enable(GetTrimEnabling(GetUiState()).play); }
void CTrimPanel::OnUpdateStop(wxUpdateUIEvent& event) { event.Enable(GetTrimEnabling(GetUiState()).stop); }
void CTrimPanel::OnUpdatePause(wxUpdateUIEvent& event) { event.Enable(GetTrimEnabling(GetUiState()).pause); }
void CTrimPanel::OnUpdateSlider(wxUpdateUIEvent& event) { event.Enable(GetTrimEnabling(GetUiState()).slider); }
void CTrimPanel::OnUpdateSetBegin(wxUpdateUIEvent& event) {
  event.Enable(GetTrimEnabling(GetUiState()).setBegin);
}
void CTrimPanel::OnUpdateSetEnd(wxUpdateUIEvent& event) { event.Enable(GetTrimEnabling(GetUiState()).setEnd); }
void CTrimPanel::OnUpdatePrev(wxUpdateUIEvent& event) {
  event.Enable(GetTrimEnabling(GetUiState()).previousNext);
}
void CTrimPanel::OnUpdateNext(wxUpdateUIEvent& event) {
  event.Enable(GetTrimEnabling(GetUiState()).previousNext);
}

// --- Playback

void CTrimPanel::OnBnClickedPlay(wxCommandEvent&) {
  if (!GetTrimEnabling(GetUiState()).play) return;  // the update-UI may lag
  if (m_bPlaying) {
    if (m_bPaused) {
      m_run.WaitStarted();
      avp_toggle_pause();
      m_bPaused = false;
    }
    return;
  }
  if (!m_pData) return;
  m_nPlayRange = m_pSlider->GetMax() - m_pSlider->GetMin();
  oldsec = -1;
  lastRefreshPos = -1;
  m_bPlaying = true;
  m_bPaused = false;
  if (!m_run.Start(new CTrimThread(this), m_pData->m_strSource, m_pVideoPanel->GetSize())) m_bPlaying = false;
}

void CTrimPanel::PlayingThread() { m_run.Run(&TrimRefreshWindow, this); }

void TrimRefreshWindow(void* data) {
  CTrimPanel* panel = static_cast<CTrimPanel*>(data);
  if (!panel->IsPlaying() && !panel->IsPaused()) return;
  CPlaybackRun& run = panel->GetRun();
  if (run.EndPosted()) return;
  // Paused by the user, the slider and the time text are the user's (Previous, Next
  // and a release set them). The engine runs only in short bursts then, and its clock
  // counts the pause until the next picture is shown, so its position would undo them
  // (or pass the end and stop the playback); only the picture is shown.
  const double pos = avp_get_cur_pos();
  if (panel->IsPaused()) {
    RefreshWhenMoved(panel, pos);
    return;
  }
  const double length = avp_get_length();
  const RefreshStep step = NextRefreshStep(pos, length, oldpos, panel->GetPlayRange());
  if (step.stop) {
    run.Post(kPlaybackStop);
    return;
  }
  if (step.sendValue) {
    run.Post(kPlaybackValue, step.value);
    oldpos = step.value;
  }
  RefreshWhenMoved(panel, pos);
  // The time text changes once a second; the panel is repainted only then. A negative
  // position counts as 0.
  const int seconds = pos > 0 ? static_cast<int>(pos) : 0;
  if (length > 0 && seconds != oldsec) {
    run.Post(kPlaybackSeconds, seconds);
    oldsec = seconds;
  }
}

void CTrimPanel::PostRefresh() { m_pVideoPanel->PostRefresh(); }

void CTrimPanel::OnPlaybackRequest(wxThreadEvent& event) {
  if (!m_run.IsCurrent(event)) return;  // from a playback that has ended
  switch (event.GetId()) {
    case kPlaybackAttach:
      m_pVideoPanel->SetScreen(event.GetPayload<SDL_Surface*>());
      break;
    case kPlaybackValue:
      m_pSlider->SetValue(event.GetInt());
      break;
    case kPlaybackSeconds:
      m_strTimeText = Utils::ToTimeEx(event.GetInt());
      Refresh();
      break;
    case kPlaybackStop: {
      wxCommandEvent none;
      OnBnClickedStop(none);
      break;
    }
  }
}

void CTrimPanel::OnBnClickedPause(wxCommandEvent&) {
  if (!m_bPlaying) return;
  m_run.WaitStarted();  // so the toggle reaches the playback, not an engine still opening
  avp_toggle_pause();
  m_bPaused = !m_bPaused;
}

void CTrimPanel::RunPaused(int ms) {
  avp_toggle_pause();
  wxMilliSleep(ms);
  avp_toggle_pause();
}

void CTrimPanel::OnSlider(wxScrollEvent& event) {
  Refresh();
  if (!m_bPlaying) return;
  m_run.WaitStarted();
  if (event.GetEventType() == wxEVT_SCROLL_THUMBTRACK) {
    if (!m_bPaused && !bTmpPause) {
      avp_toggle_pause();
      bTmpPause = true;
    }
    return;
  }
  avp_set_cur_pos(m_pSlider->GetValue());
  if (m_bPaused) {
    RunPaused(kReleaseRunMs);  // shows the picture at the new position, paused again
    m_strTimeText = Utils::ToTimeEx(m_pSlider->GetValue());
    Refresh();
  } else if (bTmpPause) {
    avp_toggle_pause();
    bTmpPause = false;
  }
}

void CTrimPanel::OnBnClickedStop(wxCommandEvent&) {
  if (!m_bPlaying) return;
  m_pVideoPanel->ShowBlack();
  m_run.Stop([] {
    avp_toggle_pause();
    wxMilliSleep(kStopPauseMs);
  });
  wxMilliSleep(kStopSettleMs);
  m_pSlider->SetValue(0);
  m_bPlaying = false;
  m_bPaused = false;
  bTmpPause = false;
}

// --- The marks from the slider

void CTrimPanel::OnBnClickedSetBegin(wxCommandEvent&) {
  if (!GetTrimEnabling(GetUiState()).setBegin) return;  // the update-UI may lag
  m_marks.begin = m_pSlider->GetValue();
  Refresh();
}

void CTrimPanel::OnBnClickedSetEnd(wxCommandEvent&) {
  if (!GetTrimEnabling(GetUiState()).setEnd) return;
  m_marks.end = m_pSlider->GetValue();
  Refresh();
}

void CTrimPanel::Step(int seconds) {
  if (!GetTrimEnabling(GetUiState()).previousNext) return;
  m_pSlider->SetValue(m_pSlider->GetValue() + seconds);
  m_run.WaitStarted();
  RunPaused(kStepRunMs);
  m_strTimeText = Utils::ToTimeEx(m_pSlider->GetValue());
  Refresh();
}

void CTrimPanel::OnBnClickedPrev(wxCommandEvent&) { Step(-1); }

void CTrimPanel::OnBnClickedNext(wxCommandEvent&) { Step(+1); }

// --- Snapshots (no control reaches them)

void CTrimPanel::OnUpdateSnap(wxUpdateUIEvent& event) { event.Enable(m_bPlaying); }

void CTrimPanel::OnBnClickedSnap(wxCommandEvent&) {
  if (!m_bPlaying) return;
  avp_capture(FindSnapName(WithTrailingSlash(GetSnapPath())).utf8_str());  // a failed snapshot is silent
}

wxString CTrimPanel::GetSnapPath() {
  const wxString stored = settings::SnapPath();
  return stored.empty() ? UserPicturesFolder() : stored;
}

wxString CTrimPanel::FindSnapName(const wxString& folder) { return ::FindSnapName(folder, wxString()); }
