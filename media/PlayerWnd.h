// The preview player: the skinned panel of the main window that plays the media
// list's selected row with the player engine. Play, pause (Play resumes), stop, a
// position slider that also seeks, a snapshot of the current picture into the
// snapshot folder (with a shutter sound for rows without audio) and a button that
// opens that folder. Each playback runs on its own joinable CPlayerThread through a
// CPlaybackRun; other windows stop it through StopPreview before they encode, clear
// or change the list's selection, or open the trim dialog.
//
// The panel reaches the media list through CPlayerHost, implemented by its parent.
// GUI thread only, apart from PlayingThread, RefreshWindow and PostRefresh, which run
// on the playback thread and reach windows only by posting.
#pragma once

#include <wx/thread.h>
#include <wx/treebase.h>

#include "foundation/SkinPanel.h"
#include "media/PlaybackRun.h"
#include "media/PlayerRules.h"
#include "platform/SoundPlayer.h"

class AButton;
class CPlayerHost;
class CPlayerWnd;
class MediaItemData;
class SDLPanel;
class wxScrollEvent;
class wxSlider;
class wxTimer;
class wxTimerEvent;
class wxUpdateUIEvent;

// One playback's thread: runs CPlayerWnd::PlayingThread once. Joinable; the stop
// sequence waits for it and deletes it.
class CPlayerThread : public wxThread {
 public:
  explicit CPlayerThread(CPlayerWnd* wnd) : wxThread(wxTHREAD_JOINABLE), m_pWnd(wnd) {}
  ExitCode Entry() override;

 private:
  CPlayerWnd* m_pWnd;
};

// The engine callback of the preview (playback thread, after every refresh): the end
// rule, the slider value and, when the position moved, a repaint of the video panel,
// all posted. `data` is the CPlayerWnd.
void RefreshWindow(void* data);

class CPlayerWnd : public CSkinPanel {
 public:
  CPlayerWnd(wxWindow* parent, wxWindowID id);
  // Runs the stop sequence first.
  ~CPlayerWnd() override;

  // --- Skinned panel
  void PlaceChildren() override;
  bool LoadSkin(const wxString& folder) override;
  void RefreshLanguage() override;
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "PreviewPanel"; }
  virtual void CreateChildren();

  // --- Playback
  // Runs the stop sequence; nothing when no playback runs. Never reads the row, which
  // may already be gone.
  void StopPreview();
  // Playback thread: one playback (CPlayerThread's body).
  void PlayingThread();
  // Any thread: posts wxEVT_REFRESH_FRAME (id 0) to the video panel (at most one
  // queued).
  void PostRefresh();
  // The snapshot folder (created when missing), and the next free snapshot path in
  // `folder` (which ends with "/") for the playing row.
  wxString GetSnapPath();
  wxString FindSnapName(const wxString& folder);

  // --- Handlers
  void OnUpdatePlay(wxUpdateUIEvent& event);
  void OnUpdateStop(wxUpdateUIEvent& event);
  void OnUpdatePause(wxUpdateUIEvent& event);
  void OnUpdateSlider(wxUpdateUIEvent& event);
  void OnUpdateSnap(wxUpdateUIEvent& event);
  void OnBnClickedPlay(wxCommandEvent& event);
  void OnBnClickedStop(wxCommandEvent& event);
  void OnBnClickedPause(wxCommandEvent& event);
  void OnBnClickedSnap(wxCommandEvent& event);
  void OnBnClickOpenSnap(wxCommandEvent& event);
  void OnSlider(wxScrollEvent& event);
  // The skinned paint, skipped when only the video panel's area is to be painted.
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  // No event table names it and nothing sets m_pTimer, so it never acts.
  void OnTimer(wxTimerEvent& event);

  // The enabling inputs as they are now.
  PlayerUiState GetUiState();
  bool IsPlaying() const { return m_bPlaying; }
  bool IsPaused() const { return m_bPaused; }
  // The recorded playing row (null while starting and idle).
  MediaItemData* GetPlayingData() const { return m_pPlayingData; }
  CPlaybackRun& GetRun() { return m_run; }
  SDLPanel* GetVideoPanel() const { return m_pVideoPanel; }
  wxSlider* GetSlider() const { return m_pSlider; }

  // The media-list row chosen when Play was pressed; empty when idle. The media
  // list's selection road compares it with a newly selected row.
  wxTreeItemId m_selectedRow;

 private:
  CPlayerHost* Host() const;
  void OnPlaybackRequest(wxThreadEvent& event);

  MediaItemData* m_pPlayingData = nullptr;   // set when the surface is attached; cleared by stop
  MediaItemData* m_pStartingData = nullptr;  // the row of a playback that is starting
  CSoundPlayer m_shutter;
  AButton* m_pBtnPlay = nullptr;
  AButton* m_pBtnStop = nullptr;
  AButton* m_pBtnPause = nullptr;
  AButton* m_pBtnSnap = nullptr;
  AButton* m_pBtnFolder = nullptr;
  wxSlider* m_pSlider = nullptr;
  SDLPanel* m_pVideoPanel = nullptr;
  bool m_bPlaying = false;
  bool m_bPaused = false;
  PlayerMetrics m_metrics;   // margins 10 and 10, the skin's spacing values
  int m_nBorder = 7;         // corner and edge size of the background image
  int m_nBgMode = 0;         // "BgMode", read by LoadSkin
  wxTimer* m_pTimer = nullptr;
  CPlaybackRun m_run;
  wxDECLARE_EVENT_TABLE();
};
