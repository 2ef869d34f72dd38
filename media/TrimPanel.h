// The trim dialog's skinned panel: one media-list row previewed with the player engine
// (play, pause, stop, a second back or forward while paused), a slider over the row's
// whole seconds, and a begin and an end mark set from the slider's position. The marks
// are drawn over the slider with the position's time text above it. Each playback runs
// on its own joinable CTrimThread through a CPlaybackRun, as the preview player's does;
// the engine has one playback at a time, so the dialog stops the preview first.
//
// GUI thread only, apart from PlayingThread, TrimRefreshWindow, PostRefresh and the
// playing and paused flags, which the playback thread reads; it reaches windows only by
// posting.
#pragma once

#include <atomic>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/thread.h>

#include "foundation/SkinPanel.h"
#include "media/PlaybackRun.h"
#include "media/TrimRules.h"

class AButton;
class CTrimPanel;
class MediaItemData;
class SDLPanel;
class wxButton;
class wxScrollEvent;
class wxSlider;
class wxTimerEvent;
class wxUpdateUIEvent;

// One trim playback's thread: runs CTrimPanel::PlayingThread once. Joinable; the stop
// sequence waits for it and deletes it.
class CTrimThread : public wxThread {
 public:
  explicit CTrimThread(CTrimPanel* panel) : wxThread(wxTHREAD_JOINABLE), m_pPanel(panel) {}
  ExitCode Entry() override;

 private:
  CTrimPanel* m_pPanel;
};

// The engine callback of the trim preview (playback thread, after every refresh):
// nothing unless the panel plays or is paused; while the user has paused it only a
// repaint of the video panel when the position moved; otherwise the end rule, the
// slider value, the position in whole seconds when it changed and a repaint of the
// video panel when the position moved, all posted. `data` is the CTrimPanel.
void TrimRefreshWindow(void* data);

class CTrimPanel : public CSkinPanel {
 public:
  // `data` is the row being trimmed (owned by the media list, outlives the panel).
  CTrimPanel(MediaItemData* data, wxWindow* parent, wxWindowID id);
  // Runs the stop sequence, deletes the children and leaves g_skinMgr's registry.
  ~CTrimPanel() override;

  // --- Skinned panel
  void PlaceChildren() override;
  bool LoadSkin(const wxString& folder) override;
  void RefreshLanguage() override {}
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "PreviewPanel"; }
  virtual void CreateChildren();
  virtual void Init() {}

  // --- The marks, in whole seconds
  // begin = start; end = the row's duration when duration < 1, else start + duration;
  // a start outside the row is taken as 0. Repaints.
  void SetTrimTimes(long start, long duration);
  // start = begin, duration = end - begin.
  void GetTrimTimes(long& start, long& duration) const;
  const TrimMarks& GetMarks() const { return m_marks; }

  // --- Playback
  // Playback thread: one playback (CTrimThread's body).
  void PlayingThread();
  // Any thread: posts wxEVT_REFRESH_FRAME (id 0) to the video panel (at most one
  // queued).
  void PostRefresh();
  // Any thread.
  bool IsPlaying() const { return m_bPlaying; }
  bool IsPaused() const { return m_bPaused; }
  // Any thread: the slider's range (maximum - minimum) when the playback started.
  int GetPlayRange() const { return m_nPlayRange; }
  CPlaybackRun& GetRun() { return m_run; }

  // --- Handlers
  void OnUpdatePlay(wxUpdateUIEvent& event);
  void OnUpdateStop(wxUpdateUIEvent& event);
  void OnUpdatePause(wxUpdateUIEvent& event);
  void OnUpdateSlider(wxUpdateUIEvent& event);
  void OnUpdateSetBegin(wxUpdateUIEvent& event);
  void OnUpdateSetEnd(wxUpdateUIEvent& event);
  void OnUpdatePrev(wxUpdateUIEvent& event);
  void OnUpdateNext(wxUpdateUIEvent& event);
  void OnBnClickedPlay(wxCommandEvent& event);
  void OnBnClickedStop(wxCommandEvent& event);
  void OnBnClickedPause(wxCommandEvent& event);
  void OnBnClickedSetBegin(wxCommandEvent& event);
  void OnBnClickedSetEnd(wxCommandEvent& event);
  void OnBnClickedPrev(wxCommandEvent& event);
  void OnBnClickedNext(wxCommandEvent& event);
  void OnSlider(wxScrollEvent& event);
  // The skinned paint, skipped when only the video panel's area is to be painted.
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  // Named by the event table; the panel creates no timer, so it never runs.
  void OnTimer(wxTimerEvent& event);

  // A snapshot set that no control reaches: the snapshot folder (the stored one, or
  // the pictures folder; nothing is created) and the next free "-Snap<n>.bmp" in it.
  void OnUpdateSnap(wxUpdateUIEvent& event);
  void OnBnClickedSnap(wxCommandEvent& event);
  wxString GetSnapPath();
  wxString FindSnapName(const wxString& folder);

  // The enabling inputs as they are now.
  TrimUiState GetUiState() const;
  const wxString& GetTimeText() const { return m_strTimeText; }
  SDLPanel* GetVideoPanel() const { return m_pVideoPanel; }
  wxSlider* GetSlider() const { return m_pSlider; }
  const wxBitmap& GetStartMark() const { return m_bmpStartMark; }
  const wxBitmap& GetEndMark() const { return m_bmpEndMark; }
  // The time text's rectangle as the last paint drew it (empty before).
  const wxRect& GetTimeTextRect() const { return m_timeTextRect; }

 private:
  void OnPlaybackRequest(wxThreadEvent& event);
  // One short run of a paused playback (resume, wait `ms` on this thread, pause).
  void RunPaused(int ms);
  // Previous (-1) and Next (+1).
  void Step(int seconds);

  MediaItemData* m_pData;
  TrimMarks m_marks;
  wxSlider* m_pSlider = nullptr;
  std::atomic<bool> m_bPlaying{false};
  std::atomic<bool> m_bPaused{false};
  wxBitmap m_bmpStartMark;
  wxBitmap m_bmpEndMark;
  wxString m_strTimeText;
  AButton* m_pBtnPlay = nullptr;
  AButton* m_pBtnStop = nullptr;
  AButton* m_pBtnPause = nullptr;
  AButton* m_pBtnPrev = nullptr;
  AButton* m_pBtnNext = nullptr;
  wxButton* m_pBtnSetBegin = nullptr;
  wxButton* m_pBtnSetEnd = nullptr;
  SDLPanel* m_pVideoPanel = nullptr;
  PlayerMetrics m_metrics;  // margins 10 and 10, the skin's spacing values
  int m_nBorder = 7;        // corner and edge size of the background image
  wxColour m_timeColour;    // light on a dark background image, dark on a light one
  wxRect m_timeTextRect;
  std::atomic<int> m_nPlayRange{0};
  CPlaybackRun m_run;
  wxDECLARE_EVENT_TABLE();
};
