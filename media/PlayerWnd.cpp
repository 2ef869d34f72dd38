/*
 * Runs the preview panel. Play starts a playback through m_run on a new CPlayerThread, whose
 * PlayingThread runs the engine loop. After each refresh the engine calls RefreshWindow, which
 * posts the end, slider values and repaints back as wxEVT_PLAYBACK_REQUEST events for
 * OnPlaybackRequest on the GUI thread. Button enabling is recomputed from GetUiState through the
 * window-free rules, and the click handlers check it again. Every stop goes through
 * OnBnClickedStop, which drops the row pointers before stopping the run and resetting the flags.
 */
#include "media/PlayerWnd.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/slider.h>
#include <wx/timer.h>

#include "conversion/MediaItemData.h"
#include "conversion/Profile.h"
#include "foundation/AButton.h"
#include "foundation/AppPref.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/UserFolders.h"
#include "media/PlayerBackground.h"
#include "media/PlayerHost.h"
#include "media/SDLPanel.h"
#include "media/SlimSlider.h"
#include "media/avp.h"
#include "platform/LaunchBrowser.h"

namespace {

// Language string ids of the snapshot and folder tooltips.
constexpr int kTextSnapTip = 701;
constexpr int kTextFolderTip = 702;
// The size each button is created with; the layout later uses the play button's actual size.
constexpr int kButtonSize = 48;

// The slider paused a running playback itself during a drag (GUI thread). Reset by
// every stop, so a playback that ended during a drag leaves nothing behind.
bool bTmpPause = false;
// The slider value sent last (playback thread; one playback at a time).
int oldpos = 0;
// The position of the last repaint request: while it stands still (paused) the
// surface does not change and nothing is asked for. Playback thread; reset by Play
// before the thread starts.
double lastRefreshPos = -1;

}  // namespace

wxThread::ExitCode CPlayerThread::Entry() {
  m_pWnd->PlayingThread();
  return 0;
}

wxBEGIN_EVENT_TABLE(CPlayerWnd, CSkinPanel)
  EVT_UPDATE_UI(ids::IDC_PLAY, CPlayerWnd::OnUpdatePlay)
  EVT_UPDATE_UI(ids::IDC_STOP, CPlayerWnd::OnUpdateStop)
  EVT_UPDATE_UI(ids::IDC_PAUSE, CPlayerWnd::OnUpdatePause)
  EVT_UPDATE_UI(ids::IDC_PREVIEW_SLIDER, CPlayerWnd::OnUpdateSlider)
  EVT_UPDATE_UI(ids::IDC_SNAPSHOT, CPlayerWnd::OnUpdateSnap)
  EVT_BUTTON(ids::IDC_PLAY, CPlayerWnd::OnBnClickedPlay)
  EVT_BUTTON(ids::IDC_STOP, CPlayerWnd::OnBnClickedStop)
  EVT_BUTTON(ids::IDC_PAUSE, CPlayerWnd::OnBnClickedPause)
  EVT_BUTTON(ids::IDC_SNAPSHOT, CPlayerWnd::OnBnClickedSnap)
  EVT_BUTTON(ids::IDC_OPEN_SNAP_FOLDER, CPlayerWnd::OnBnClickOpenSnap)
  EVT_COMMAND_SCROLL_THUMBTRACK(ids::IDC_PREVIEW_SLIDER, CPlayerWnd::OnSlider)
  EVT_COMMAND_SCROLL_THUMBRELEASE(ids::IDC_PREVIEW_SLIDER, CPlayerWnd::OnSlider)
  EVT_PAINT(CPlayerWnd::OnPaint)
  EVT_SIZE(CPlayerWnd::OnSize)
  EVT_MOVE(CPlayerWnd::OnMove)
  EVT_ERASE_BACKGROUND(CPlayerWnd::OnErase)
wxEND_EVENT_TABLE()

CPlayerWnd::CPlayerWnd(wxWindow* parent, wxWindowID id) : CSkinPanel(parent, id), m_run(this) {
  // The metrics are read once, from this panel's ini section.
  m_metrics = ReadPlayerMetrics(m_skinInfo, GetIniSection());
  CreateChildren();
  Bind(wxEVT_PLAYBACK_REQUEST, &CPlayerWnd::OnPlaybackRequest, this);
  g_skinMgr.AddItem(this);
}

CPlayerWnd::~CPlayerWnd() {
  // Stops first, because the stop sequence still uses the video panel and the slider that are
  // deleted below.
  StopPreview();
  delete m_pBtnPlay;
  delete m_pBtnStop;
  delete m_pBtnPause;
  delete m_pBtnSnap;
  delete m_pBtnFolder;
  delete m_pVideoPanel;
  delete m_pSlider;
}

void CPlayerWnd::CreateChildren() {
  const wxSize size(kButtonSize, kButtonSize);
  m_pBtnPlay = new AButton(this, ids::IDC_PLAY, wxPoint(0, 0), size);
  m_pBtnStop = new AButton(this, ids::IDC_STOP, wxPoint(0, 0), size);
  m_pBtnPause = new AButton(this, ids::IDC_PAUSE, wxPoint(0, 0), size);
  m_pBtnSnap = new AButton(this, ids::IDC_SNAPSHOT, wxPoint(0, 0), size);
  m_pBtnFolder = new AButton(this, ids::IDC_OPEN_SNAP_FOLDER, wxPoint(0, 0), size);
  m_pVideoPanel = new SDLPanel(this, ids::IDC_VIDEO_PANEL);
  // The first range is a placeholder; Play sets 0 to 100, the range NextRefreshStep uses by
  // default.
  m_pSlider = new CSlimSlider(this, ids::IDC_PREVIEW_SLIDER, 0, 0, 10);
  m_shutter.Create(g_pref.GetAppBuddleDir() + "/shutter.aiff");
  m_pBtnSnap->SetToolTip(g_language.GetString(kTextSnapTip));
  m_pBtnFolder->SetToolTip(g_language.GetString(kTextFolderTip));
  m_pVideoPanel->SetBackgroundColour(*wxBLACK);
}

// Null when the parent does not implement CPlayerHost.
CPlayerHost* CPlayerWnd::Host() const { return dynamic_cast<CPlayerHost*>(GetParent()); }

// --- Skinned panel

bool CPlayerWnd::LoadSkin(const wxString& folder) {
  const bool ok = CSkinPanel::LoadSkin(folder);
  m_pBtnPlay->LoadButtonSkin("play");
  m_pBtnPause->LoadButtonSkin("playpause");
  m_pBtnStop->LoadButtonSkin("playstop");
  m_pBtnSnap->LoadButtonSkin("snap");
  m_pBtnFolder->LoadButtonSkin("folder");
  m_nBgMode = m_skinInfo.GetInt("BgMode", 0, GetIniSection());
  return ok;
}

void CPlayerWnd::RefreshLanguage() {
  m_pBtnSnap->SetToolTip(g_language.GetString(kTextSnapTip));
  m_pBtnFolder->SetToolTip(g_language.GetString(kTextFolderTip));
  Refresh();
}

void CPlayerWnd::PlaceChildren() {
  CSkinPanel::PlaceChildren();
  // Nothing is placed until CreateChildren has made the buttons.
  if (!m_pBtnPlay) return;
  const PlayerLayout l =
      ComputePlayerLayout(GetSize(), m_pBtnPlay->GetSize(), m_pBtnPause->GetSize().y, m_metrics);
  m_pBtnPlay->Move(l.play);
  m_pBtnPause->Move(l.pause);
  m_pBtnStop->Move(l.stop);
  m_pBtnFolder->Move(l.folder);
  m_pBtnSnap->Move(l.snapshot);
  m_pSlider->SetSize(NonNegativeSize(l.slider));
  m_pVideoPanel->SetSize(NonNegativeSize(l.video));
  Refresh();
}

void CPlayerWnd::DrawBackGround(wxDC& dc) {
  // Any BgMode other than 0, or a missing or bad bitmap, draws nothing here.
  if (m_nBgMode != 0 || !m_pBitmap || !m_pBitmap->IsOk()) return;
  DrawPlayerBackground(dc, *m_pBitmap, GetClientSize(), m_nBorder);
}

void CPlayerWnd::OnPaint(wxPaintEvent& event) {
  if (m_pVideoPanel && PaintIsCovered(GetUpdateRegion(), m_pVideoPanel->GetRect())) {
    // A paint handler must create a wxPaintDC even when it draws nothing, or the region stays
    // invalid and the paint events keep coming.
    wxPaintDC dc(this);  // the video panel paints all of it
    return;
  }
  CSkinPanel::OnPaint(event);
}

void CPlayerWnd::OnSize(wxSizeEvent& event) {
  PlaceChildren();
  event.Skip();
}

void CPlayerWnd::OnMove(wxMoveEvent& event) {
  PlaceChildren();
  event.Skip();
}

void CPlayerWnd::OnTimer(wxTimerEvent&) {
  if (m_pTimer && m_bPlaying) PostRefresh();
}

// --- Enabling

PlayerUiState CPlayerWnd::GetUiState() {
  PlayerUiState s;
  s.playing = m_bPlaying;
  s.paused = m_bPaused;
  s.rowRecorded = m_pPlayingData != nullptr;
  CPlayerHost* host = Host();
  // The host is asked about a selection and busy rows only when it reports a media list.
  s.hasMediaList = host && host->HasMediaList();
  if (s.hasMediaList) {
    s.hasSelection = host->GetCurSel().IsOk();
    s.listBusy = host->IsEncoding(true);
  }
  return s;
}

void CPlayerWnd::OnUpdatePlay(wxUpdateUIEvent& event) {
  const PlayerEnabling e = GetPlayerEnabling(GetUiState());
  // An empty value leaves the Play button's state as it is.
  if (e.play) event.Enable(*e.play);
}

void CPlayerWnd::OnUpdateStop(wxUpdateUIEvent& event) { event.Enable(m_bPlaying); }

void CPlayerWnd::OnUpdatePause(wxUpdateUIEvent& event) { event.Enable(m_bPlaying && !m_bPaused); }

void CPlayerWnd::OnUpdateSlider(wxUpdateUIEvent& event) { event.Enable(m_bPlaying); }

void CPlayerWnd::OnUpdateSnap(wxUpdateUIEvent& event) { event.Enable(m_pPlayingData != nullptr); }

// --- Playback

void CPlayerWnd::OnBnClickedPlay(wxCommandEvent&) {
  // The update-UI may lag: never start while a row converts, waits or resumes.
  const PlayerEnabling e = GetPlayerEnabling(GetUiState());
  // The checks are repeated here because the button can still be enabled from an older update-UI
  // pass.
  if (!e.play || !*e.play) return;
  // While playing, Play only resumes a paused playback.
  if (m_bPlaying) {
    if (m_bPaused) {
      avp_toggle_pause();
      m_bPaused = false;
    }
    return;
  }
  CPlayerHost* host = Host();
  // The host is non-null here, because a set e.play requires hasMediaList, which needs a host.
  const wxTreeItemId row = host->GetCurSel();
  MediaItemData* data = row.IsOk() ? host->GetMediaItemData(row) : nullptr;
  if (!data) return;
  m_selectedRow = row;
  m_pStartingData = data;
  m_pSlider->SetRange(0, 100);
  m_pSlider->SetValue(0);
  // The flags are set before the thread starts, so the update-UI and the first refresh already see
  // a running playback. Resetting lastRefreshPos makes that first refresh post a repaint.
  m_bPlaying = true;
  m_bPaused = false;
  lastRefreshPos = -1;
  // If the start fails, the state goes back to idle.
  if (!m_run.Start(new CPlayerThread(this), data->m_strSource, m_pVideoPanel->GetSize())) {
    m_pStartingData = nullptr;
    m_selectedRow = wxTreeItemId();
    m_bPlaying = false;
  }
}

// Blocks for the whole playback, with RefreshWindow as the engine callback.
void CPlayerWnd::PlayingThread() { m_run.Run(&RefreshWindow, this); }

void RefreshWindow(void* data) {
  CPlayerWnd* wnd = static_cast<CPlayerWnd*>(data);
  CPlaybackRun& run = wnd->GetRun();
  // Once the stop has been posted, later refreshes do nothing.
  if (run.EndPosted()) return;
  const double pos = avp_get_cur_pos();
  // For example, position 45 of length 90 with oldpos 49 gives value 50, which differs and is
  // posted.
  const RefreshStep step = NextRefreshStep(pos, avp_get_length(), oldpos);
  if (step.stop) {
    run.Post(kPlaybackStop);
    return;
  }
  if (step.sendValue) {
    run.Post(kPlaybackValue, step.value);
    oldpos = step.value;
  }
  // A paused playback keeps the same position, so no repaint is asked for.
  if (pos != lastRefreshPos) {
    lastRefreshPos = pos;
    wnd->PostRefresh();
  }
}

void CPlayerWnd::PostRefresh() { m_pVideoPanel->PostRefresh(); }

void CPlayerWnd::OnPlaybackRequest(wxThreadEvent& event) {
  // The run filters out events from a playback that has already ended.
  if (!m_run.IsCurrent(event)) return;  // from a playback that has ended
  switch (event.GetId()) {
    case kPlaybackAttach:
      // The attach hands the engine's surface to the video panel and makes the starting row the
      // recorded one, which enables Snapshot.
      m_pVideoPanel->SetScreen(event.GetPayload<SDL_Surface*>());
      m_pPlayingData = m_pStartingData;
      break;
    case kPlaybackValue:
      m_pSlider->SetValue(event.GetInt());
      break;
    case kPlaybackStop:
      // The end rule's stop follows at once the refresh that drew the last picture,
      // without a repaint of its own: that picture is painted before the stop.
      m_pVideoPanel->PaintNow();
      StopPreview();
      break;
  }
}

void CPlayerWnd::OnBnClickedPause(wxCommandEvent&) {
  if (!m_bPlaying) return;
  // The pause state flips on every click that reaches this line; Play is what resumes.
  m_run.WaitStarted();  // so the toggle reaches the playback, not an engine still opening
  avp_toggle_pause();
  m_bPaused = !m_bPaused;
}

void CPlayerWnd::OnSlider(wxScrollEvent& event) {
  if (!m_bPlaying) return;
  m_run.WaitStarted();
  if (event.GetEventType() == wxEVT_SCROLL_THUMBTRACK) {
    // The first drag event pauses a running playback unless the user has paused it; bTmpPause
    // records that the slider did it.
    if (!m_bPaused && !bTmpPause) {
      avp_toggle_pause();
      bTmpPause = true;
    }
    return;
  }
  // On release, the slider value becomes a seek: value 25 with length 120 goes to 30 seconds. The
  // playback resumes only if the slider paused it, so a user pause stays in place.
  const double target = SliderSeekTarget(avp_get_length(), m_pSlider->GetValue());
  if (target >= 0) avp_set_cur_pos(target);
  if (!m_bPaused && bTmpPause) {
    avp_toggle_pause();
    bTmpPause = false;
  }
}

void CPlayerWnd::StopPreview() {
  if (!m_bPlaying) return;
  wxCommandEvent none;
  OnBnClickedStop(none);
}

void CPlayerWnd::OnBnClickedStop(wxCommandEvent&) {
  if (!m_bPlaying) return;
  // The row pointers are cleared first, so Snapshot is disabled before the run is stopped.
  m_pPlayingData = nullptr;
  m_pStartingData = nullptr;
  m_pVideoPanel->ShowBlack();
  // Per the thread's contract, this waits for the playback thread and deletes it.
  m_run.Stop();
  m_pSlider->SetValue(0);
  m_selectedRow = wxTreeItemId();
  m_bPlaying = false;
  m_bPaused = false;
  bTmpPause = false;
}

// --- Snapshots

wxString CPlayerWnd::GetSnapPath() { return PrepareSnapshotFolder(settings::SnapPath(), g_pref.m_strAppName); }

wxString CPlayerWnd::FindSnapName(const wxString& folder) {
  // Without a playing row or profile the name part is empty, giving "-Snap0.bmp" or the next free
  // number.
  const CProfile* profile = m_pPlayingData ? m_pPlayingData->m_pProfile : nullptr;
  return ::FindSnapName(folder, profile ? profile->m_strName : wxString());
}

void CPlayerWnd::OnBnClickedSnap(wxCommandEvent&) {
  if (!m_pPlayingData) return;  // the update-UI may lag behind a stop
  // The shutter sound plays only for rows that have no audio streams.
  if (m_pPlayingData->m_fileInfo.arrAudio.empty()) m_shutter.Play();
  // With the folder "/x/Snaps" and the profile "Phone", the path is "/x/Snaps/Phone-Snap0.bmp", or
  // the first free number after it.
  const wxString path = FindSnapName(WithTrailingSlash(GetSnapPath()));
  avp_capture(path.utf8_str());  // a failed snapshot is silent
}

void CPlayerWnd::OnBnClickOpenSnap(wxCommandEvent&) {
  const wxString folder = GetSnapPath();
  // An empty folder path opens nothing.
  if (!folder.empty()) LaunchBrowser(folder);
}
