// The media list panel: six image buttons above the list of source files. It adds,
// drops, removes and clears rows, enables the file commands, keeps the selected row's
// file information, log and status routing and profiles in step, and is also the job
// queue (MediaListQueue.cpp). Created by the main window, which is its parent and
// implements CMediaListHost. GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include <wx/arrstr.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include "conversion/JobQueue.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaListRules.h"
#include "conversion/Profile.h"
#include "foundation/SkinPanel.h"

class AButton;
class CFileInfoView;
class CMediaListCtrl;
class CMediaListHost;
class wxUpdateUIEvent;

class CMediaListWnd : public CSkinPanel {
 public:
  explicit CMediaListWnd(wxWindow* parent);
  ~CMediaListWnd() override;

  // --- Skinned panel
  void PlaceChildren() override;
  bool LoadSkin(const wxString& folder) override;
  void RefreshLanguage() override;
  void DrawBackGround(wxDC& dc) override;
  wxString GetIniSection() override { return "MediaList"; }
  virtual void CreateChildren();

  // Column widths for the panel's width; the main window calls it after resizing.
  void AdjustWidth();

  // --- Rows
  // Adds one row under `parent`; false when nothing was added (null parent, no
  // current profile, a path inside an application bundle, a name that cannot be
  // written in the file system's encoding).
  bool AddFile(const wxTreeItemId& parent, const wxString& path);
  // Adds the dropped files whose extension the add dialog's wildcard names; true.
  bool AddFiles(const wxArrayString& paths);
  wxTreeItemId GetCurSel() const;
  int GetSelectedCount() const;
  MediaItemData* GetMediaItemData(const wxTreeItemId& row) const;
  int GetItemCount() const;
  wxTreeItemId GetNextItem(const wxTreeItemId& row) const;
  // The rows in display order, and the selected ones in selection order.
  std::vector<wxTreeItemId> GetRows() const;
  std::vector<wxTreeItemId> GetSelectedRows() const;
  // Every row's state and selection, for the enabling rules.
  MediaRowStates GetRowStates() const;
  CMediaListCtrl* GetListCtrl() const { return m_pListCtrl; }
  void RefreshItemBackgroundColor();

  // --- Commands
  void OnBnClickedAdd(wxCommandEvent& event);
  void OnBnClickedRemove(wxCommandEvent& event);
  void OnBnClickedClear(wxCommandEvent& event);
  void OnFileAdd(wxCommandEvent& event) { OnBnClickedAdd(event); }
  void OnUpdateFileAdd(wxUpdateUIEvent& event);
  void OnUpdateFileRemove(wxUpdateUIEvent& event);
  void OnUpdateFileClear(wxUpdateUIEvent& event);
  void OnUpdateFileEncode(wxUpdateUIEvent& event);
  void OnUpdateFileTrim(wxUpdateUIEvent& event);
  void OnUpdateFileStop(wxUpdateUIEvent& event);
  void OnUpdateFileProperties(wxUpdateUIEvent& event);
  void OnUpdateFileEncodeSelected(wxUpdateUIEvent& event);
  void OnUpdateFilePauseSelected(wxUpdateUIEvent& event);
  void OnUpdateFileStopSelected(wxUpdateUIEvent& event);

  // --- Selection, file information, per-row profiles, trim (MediaListSelection.cpp)
  void MediaListItemChangedHandler(const wxTreeItemId& row);
  void OnItemSelectedMediaList(wxTreeEvent& event);
  void RefreshListItemLog(const wxTreeItemId& row);
  void RefreshListItemStatus(const wxTreeItemId& row);
  // After a tick: when the row the outputs were last routed to is still selected and
  // a job start gave it a new runner, routes the log window and the status line to
  // that runner, so a row selected before its job started shows that job.
  void FollowSelectedRunner();
  void ShowFileInfo(const wxTreeItemId& row);
  void DumpFormat(const _HyrFileInfo& info);
  void GetProfileList(ProfileList& list);
  // Makes `profile` (owned by the side bar) current and hands it to the selected rows.
  void SetProfile(CProfile* profile);
  CProfile* GetProfile() const { return m_pProfile; }
  void OnBnClickedTrim(wxCommandEvent& event);
  void OnTrimStateChanged(wxCommandEvent& event);

  // --- Job queue (MediaListQueue.cpp)
  bool IsEncoding(bool withWaiting) const;
  bool IsSelectedEncoding(bool activeOnly) const;
  void OnBnClickedEncode(wxCommandEvent& event);
  void OnBnClickedStop(wxCommandEvent& event);
  void OnFileEncodeSelected(wxCommandEvent& event);
  void OnFilePauseSelected(wxCommandEvent& event);
  void OnFileStopSelected(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  // One pass of the queue: at the timer, or at once when a job's end was reported
  // (`jobEnded`); then the selected row's outputs follow a newly started run.
  void TickQueue(bool jobEnded);
  // After an encode command: the queue's first tick at once (the jobs start at the
  // click), then the selected row's outputs follow a newly started run.
  void StartQueuedJobs();
  // Stop all; false when the user declined.
  bool StopEncoding();
  // Column 4 of a row: its state text, or its percentage while encoding or resuming.
  void RefreshItemStatus(const wxTreeItemId& row);
  void SetMaxProgressNum(int n);
  // Posts the busy state to the side bar and switches the encode button.
  void SetButtonStateImage(bool busy);
  // The queue behind these commands (states, job limit, job start).
  CJobQueue& Queue() { return *m_pQueue; }

  // Test seam of the add command: replaces the file dialog. Returns wxID_OK with the
  // chosen paths, or wxID_CANCEL. An empty hook restores the dialog.
  using AddDialogHook = std::function<int(wxWindow* parent, const wxString& wildcard,
                                          wxArrayString& paths)>;
  static void SetAddDialogHook(AddDialogHook hook);

  CFileInfoView* m_pInfoDlg;  // taken from the main window at each selection change
  bool m_bOverwrite;
  wxTimer* m_pTimer;
  // The job queue and its view of this panel (MediaListQueue.cpp); the job limit,
  // the running count and the target-name mutex live in the queue.
  std::unique_ptr<JobQueueHost> m_pQueueHost;
  std::unique_ptr<CJobQueue> m_pQueue;
  CMediaListCtrl* m_pListCtrl;
  CProfile* m_pProfile;
  AButton* m_pBtnAdd;
  AButton* m_pBtnRemove;
  AButton* m_pBtnClear;
  AButton* m_pBtnEncode;
  AButton* m_pBtnTrim;
  AButton* m_pBtnStop;
  int m_nListLeft;
  int m_nButtonTop;
  int m_nButtonSpacing;
  int m_nListTop;
  int m_nLeftMargin;
  int m_nRightMargin;

 private:
  CMediaListHost* Host() const;
  // The row of the last routing of the outputs and its runner at that moment (null
  // when it had none); FollowSelectedRunner compares against them.
  wxTreeItemId m_routedRow;
  const HyrRedir* m_pRoutedRedir = nullptr;
  void ReadLayoutValues();
  void SetButtonLabels();
  // Runs the add dialog (or its seam); true with the chosen paths on OK.
  bool ChooseFiles(wxArrayString& paths);
  // Queue part of construction: the queue with the job limit (MediaListQueue.cpp).
  void CreateQueue(int maxProcess);
  // Queue part of destruction: ends every job before the rows go (MediaListQueue.cpp).
  void EndAllJobs();

  wxDECLARE_EVENT_TABLE();
};
