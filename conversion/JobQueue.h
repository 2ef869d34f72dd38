// The job queue of the media list: every row is one conversion job with its own
// state. The user's encode, pause and stop commands change row states; the timer
// tick starts waiting jobs while fewer than the job limit run, resumes paused jobs,
// notices jobs whose encoder has ended and turns the exit code into the row's final
// state; the state column and the overall gauge show the progress.
//
// No window: the media list window is the host that lists the rows and shows what
// the queue decides. Everything runs on the GUI thread; the runners' values that
// other threads write (running flag, exit code, position) are atomic.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/string.h>

#include "conversion/EncoderCommand.h"

class HyrRedir;
class MediaItemData;

// The encoder command-line input of the job of `record`: its profile's values, the
// probed video size, its trim offset, source and target. The record has a profile.
EncodeCommandInput JobCommandInput(const MediaItemData& record);

// One row of the list as the queue sees it.
struct JobQueueRow {
  void* item = nullptr;            // the host's row handle
  MediaItemData* record = nullptr; // null for a row without a record
  bool selected = false;
};

// What the queue needs from the window that holds the rows. GUI thread.
class JobQueueHost {
 public:
  virtual ~JobQueueHost() = default;
  // The rows in list order.
  virtual std::vector<JobQueueRow> GetQueueRows() = 0;
  // Writes column 4 of a row and repaints the list.
  virtual void SetRowStateText(void* item, const wxString& text) = 0;
  // A modal question or message; returns wxYES, wxNO or wxOK. `parented`: the box
  // belongs to the media list panel, otherwise it has no parent.
  virtual int AskUser(const wxString& text, const wxString& caption, long style, bool parented) = 0;
  // Stops a running preview before encoding starts.
  virtual void StopPreview() = 0;
  // Posts the busy state to the side bar and switches the encode button between
  // "encode" and "pause".
  virtual void SetButtonStateImage(bool busy) = 0;
  virtual void StartQueueTimer(int periodMs) = 0;
  virtual void StopQueueTimer() = 0;
  // Shows the overall gauge with `percent` (0..100); hides it and sets it to 0.
  virtual void ShowGauge(int percent) = 0;
  virtual void HideGauge() = 0;
  // Sets the status line's text.
  virtual void WriteStatusText(const wxString& text) = 0;
  // A job's encoder has ended: call CJobQueue::OnJobEnded on the GUI thread soon.
  // Any thread (the runner's waiter reports ends); must only post, never block.
  virtual void PostJobEnded() {}
};

class CJobQueue {
 public:
  // The queue's timer periods.
  static constexpr int kIdlePeriodMs = 1000;
  static constexpr int kBusyPeriodMs = 250;

  // `maxProcess` is the job limit read from the settings.
  CJobQueue(JobQueueHost* host, int maxProcess);
  ~CJobQueue();

  // Some row is encoding or resuming; with `withWaiting` also waiting, without it
  // also paused.
  bool IsEncoding(bool withWaiting);
  // Some selected row is encoding or resuming; unless `activeOnly`, also paused.
  bool IsSelectedEncoding(bool activeOnly);

  // Encode all, or pause all while the queue is busy.
  void OnBnClickedEncode();
  void OnFileEncodeSelected();
  void OnFilePauseSelected();
  void OnFileStopSelected();
  // Stop all; false when the user declined.
  bool StopEncoding();
  // The timer tick. It walks the rows once: a waiting row's source is looked at only
  // while a job slot is free, the configuration is read once (and only when a job
  // starts), the targets in use come from the rows it fetched, and the busy state
  // and the gauge come from one pass over the rows after the walk.
  void OnTimer();
  // The first tick of an encode command, run at once when the command left rows
  // waiting, resuming or encoding, so that the first jobs start at the click rather
  // than one timer period later; the timer goes on as before. The host calls it
  // right after OnBnClickedEncode and OnFileEncodeSelected.
  void StartQueuedJobs();
  // A job's end was reported: while the queue runs, tick now rather than at the
  // next timer period, so a free job slot does not stay idle. GUI thread.
  void OnJobEnded();

  // Ends the job of the row whose runner is `redir`.
  int TerminateProcessHandler(HyrRedir* redir);
  // The row whose record holds `redir`; a row without item when none.
  JobQueueRow FindProcessIndex(HyrRedir* redir);
  // Column 4 of a row.
  void RefreshItemStatus(const JobQueueRow& row);
  void UpdateProgress(const JobQueueRow& row, long percent);
  // New job limit: a higher one applies at once, a lower one once no job runs.
  void SetMaxProgressNum(int n);
  void SetOverwrite(bool overwrite) { m_bOverwrite = overwrite; }
  // The encoded seconds of every row with a runner, and the full durations of
  // every row with a profile copy.
  double GetSessionEncodingTime();
  double GetSessionLeftTime();

  // Starts the row's job when a job slot is free (see the .cpp for the order).
  void StartNewConvertProcess(MediaItemData* record);

  // Stops the timer and kills every encoder still running or paused. The host calls
  // it before it releases the rows.
  void Shutdown();

  int m_nMaxProcess;   // job limit
  int m_nRunning = 0;  // jobs started and not yet ended, paused ones included
  int m_nPendingMax;   // the limit last set, applied when no job runs
  bool m_bOverwrite = false;
  // The poll period of the thumbnail run's wait; shortened by tests.
  int m_nThumbPollMs = 500;

 private:
  void PauseRows(bool selectedOnly);
  void QueueRows(bool selectedOnly, bool reencode);
  void StopRows(bool selectedOnly);
  void StartBusyTimer();
  void StopTimer();
  bool AskReencode(bool selectedOnly);
  // The targets held by the active jobs of `rows` other than `record`'s.
  std::vector<wxString> TargetsInUse(const MediaItemData* record,
                                     const std::vector<JobQueueRow>& rows);
  // Ends the job of `row`, whose record holds `redir` (see TerminateProcessHandler).
  void EndJob(const JobQueueRow& row, HyrRedir* redir);

  // What a tick reads once: the rows it walks, and the configuration values of a job
  // start, read at the tick's first start. Lives for one OnTimer call.
  struct TickCache {
    const std::vector<JobQueueRow>* rows = nullptr;
    bool configRead = false;
    wxString folder;  // the prepared destination folder
    wxString arch;    // the run architecture
  };
  TickCache* m_pTick = nullptr;  // set while OnTimer runs

  JobQueueHost* m_pHost;
  std::mutex m_mutex;  // from the target-name search until the job has started
  std::unique_ptr<HyrRedir> m_pThumbRedir;
  bool m_bTicking = false;  // the queue started the timer at the busy period
};
