/*
 * Runs the encoding queue over the rows the host supplies. User commands move rows between states:
 * encode, pause and stop all rows or only the selected ones. A repeating timer tick (OnTimer)
 * starts waiting rows while fewer than m_nMaxProcess runs are going, resumes paused rows, and ends
 * rows whose encoder has stopped. It also redraws each row's progress and the overall gauge. Each
 * started job gets a HyrRedir whose end callback posts PostJobEnded to the host, which leads back
 * to OnJobEnded and a tick. m_nRunning is raised by StartNewConvertProcess and lowered by EndJob.
 */
#include "conversion/JobQueue.h"

#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "conversion/EncoderCommand.h"
#include "conversion/EncodingState.h"
#include "conversion/HyrRedir.h"
#include "conversion/MediaItemData.h"
#include "conversion/MediaListRules.h"
#include "conversion/Profile.h"
#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Settings.h"

namespace {

wxString Text(int id) { return g_language.GetString(static_cast<uint32_t>(id)); }

// A job counts as active while its encoder run exists in any form: running, suspended, or marked
// to be resumed on the next tick.
bool IsJobActive(int state) {
  return state == ES_ENCODING || state == ES_PAUSED || state == ES_RESUMING;
}

// The row's full duration in seconds, from the probe.
double FullDuration(const MediaItemData& record) {
  // Example: 1 h 2 min 3 s and 500000 µs gives 3600 + 120 + 3 + 0.5 = 3723.5 seconds.
  const _HyrFileInfo& info = record.m_fileInfo;
  return info.nHour * 3600.0 + info.nMinute * 60.0 + info.nSecond + info.nMicroSecond / 1000000.0;
}

}  // namespace

// Both limits start equal; SetMaxProgressNum can later separate them until EndJob joins them
// again.
CJobQueue::CJobQueue(JobQueueHost* host, int maxProcess)
    : m_nMaxProcess(maxProcess), m_nPendingMax(maxProcess), m_pHost(host) {}

CJobQueue::~CJobQueue() = default;

bool CJobQueue::IsEncoding(bool withWaiting) {
  MediaRowStates states;
  for (const JobQueueRow& row : m_pHost->GetQueueRows())
    if (row.record) states.push_back({row.record->m_nState, row.selected});
  return IsEncodingRows(states, withWaiting);
}

bool CJobQueue::IsSelectedEncoding(bool activeOnly) {
  MediaRowStates states;
  for (const JobQueueRow& row : m_pHost->GetQueueRows())
    if (row.record) states.push_back({row.record->m_nState, row.selected});
  return IsSelectedEncodingRows(states, activeOnly);
}

// Asks at most once. The first finished row in scope triggers the question and the answer decides.
// Without such a row it returns false without asking.
bool CJobQueue::AskReencode(bool selectedOnly) {
  for (const JobQueueRow& row : m_pHost->GetQueueRows()) {
    if (!row.record || (selectedOnly && !row.selected) || row.record->m_nState != ES_FINISHED)
      continue;
    return m_pHost->AskUser(Text(127), Text(33034), wxYES_NO | wxICON_QUESTION, false) == wxYES;
  }
  return false;
}

void CJobQueue::OnBnClickedEncode() {
  m_pHost->StopPreview();
  // The re-encode question is only asked when nothing is encoding. When something is (waiting rows
  // included), the button acts as pause for all rows.
  const bool reencode = !IsEncoding(false) && AskReencode(false);
  if (IsEncoding(true))
    PauseRows(false);
  else
    QueueRows(false, reencode);
  m_pHost->SetButtonStateImage(IsEncoding(true));
  StartBusyTimer();
}

void CJobQueue::OnFileEncodeSelected() {
  const bool reencode = AskReencode(true);
  m_pHost->StopPreview();
  QueueRows(true, reencode);
  m_pHost->SetButtonStateImage(IsEncoding(true));
  StartBusyTimer();
}

void CJobQueue::OnFilePauseSelected() {
  PauseRows(true);
  if (!IsEncoding(true)) m_pHost->SetButtonStateImage(false);
}

// Confirmation is only asked while something is encoding. A refusal returns false and leaves every
// row as it was.
bool CJobQueue::StopEncoding() {
  if (IsEncoding(true) &&
      m_pHost->AskUser(Text(177), Text(178), wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, true) !=
          wxYES)
    return false;
  StopRows(false);
  m_pHost->SetButtonStateImage(false);
  return true;
}

void CJobQueue::OnFileStopSelected() {
  StopRows(true);
  if (!IsEncoding(true)) m_pHost->SetButtonStateImage(false);
}

void CJobQueue::PauseRows(bool selectedOnly) {
  const std::vector<JobQueueRow> rows = m_pHost->GetQueueRows();
  for (const JobQueueRow& row : rows) {
    MediaItemData* record = row.record;
    if (!record || (selectedOnly && !row.selected)) continue;
    if (record->m_nState == ES_ENCODING && record->m_pRedir && record->m_pRedir->IsChildRunning()) {
      // When the suspend fails, message 128 is shown and the row stays ES_ENCODING.
      if (record->m_pRedir->SuspendChildProcess())
        record->m_nState = ES_PAUSED;
      else
        m_pHost->AskUser(Text(128), "Message", wxOK | wxCENTRE, false);
    } else if (record->m_nState == ES_WAITING) {
      // A waiting row never started a child, so pausing it simply takes it out of the queue.
      record->m_nState = ES_IDLE;
    }
  }
  for (const JobQueueRow& row : rows) RefreshItemStatus(row);
}

void CJobQueue::QueueRows(bool selectedOnly, bool reencode) {
  const std::vector<JobQueueRow> rows = m_pHost->GetQueueRows();
  for (const JobQueueRow& row : rows) {
    MediaItemData* record = row.record;
    if (!record || (selectedOnly && !row.selected)) continue;
    const int state = record->m_nState;
    if (state == ES_ENCODING || state == ES_UNSUPPORTED || (state == ES_FINISHED && !reencode))
      continue;
    // A paused row becomes ES_RESUMING so the next tick continues its existing child rather than
    // starting a new one. Idle, stopped and failed rows are queued as waiting.
    record->m_nState = state == ES_PAUSED ? ES_RESUMING : ES_WAITING;
  }
  for (const JobQueueRow& row : rows) RefreshItemStatus(row);
}

void CJobQueue::StopRows(bool selectedOnly) {
  const std::vector<JobQueueRow> rows = m_pHost->GetQueueRows();
  for (const JobQueueRow& row : rows) {
    MediaItemData* record = row.record;
    if (!record || (selectedOnly && !row.selected)) continue;
    if (IsJobActive(record->m_nState)) {
      // The exit code is still 0 while the encoder runs, so nothing is deleted.
      if (record->m_pRedir) TerminateProcessHandler(record->m_pRedir);
      // Set after EndJob, which has already decided a state from the current exit code. ES_STOPPED
      // also keeps later ticks from ending this job again and lowering m_nRunning twice.
      record->m_nState = ES_STOPPED;
    } else if (record->m_nState == ES_WAITING) {
      record->m_nState = ES_IDLE;
    }
  }
  // Children are killed only after the states and the running count are settled. Each
  // TerminateChildProcess returns once that runner's reader has finished.
  for (const JobQueueRow& row : rows) {
    if (!row.record || (selectedOnly && !row.selected)) continue;
    if (row.record->m_pRedir && row.record->m_pRedir->IsChildRunning())
      row.record->m_pRedir->TerminateChildProcess();
  }
  for (const JobQueueRow& row : rows) RefreshItemStatus(row);
}

void CJobQueue::OnTimer() {
  const std::vector<JobQueueRow> rows = m_pHost->GetQueueRows();
  TickCache tick;
  tick.rows = &rows;
  // m_pTick points at a local cache for this tick only. StartNewConvertProcess then reads the
  // settings once per tick and uses these rows. It is cleared at the end so it never outlives the
  // local.
  m_pTick = &tick;
  for (const JobQueueRow& row : rows) {
    MediaItemData* record = row.record;
    if (!record) continue;
    HyrRedir* redir = record->m_pRedir;
    switch (record->m_nState) {
      case ES_WAITING:
        // Without a free slot (or a profile) nothing would start: the source is not
        // looked at. A row whose source is missing stays waiting.
        if (m_nRunning < m_nMaxProcess && record->m_pProfile && wxFileExists(record->m_strSource))
          StartNewConvertProcess(record);
        break;
      case ES_RESUMING:
        // When the resume fails while the child still runs, the row stays ES_RESUMING and is
        // retried on the next tick.
        if (redir && redir->ResumeChildProcess())
          record->m_nState = ES_ENCODING;
        else if (redir && !redir->IsChildRunning())
          EndJob(row, redir);  // it ended while paused: no resume can come
        break;
      case ES_ENCODING:
      case ES_PAUSED:
        // Paused rows are checked too, so a child that ended while suspended is still ended here.
        if (!redir) break;
        if (!redir->IsChildRunning()) {
          EndJob(row, redir);
        } else if (!wxFileExists(record->m_strSource)) {
          // The kill records kKilledExitCode, so EndJob marks the row ES_STOPPED.
          redir->TerminateChildProcess();
          EndJob(row, redir);
        }
        break;
      default:
        break;
    }
    RefreshItemStatus(row);
  }
  m_pTick = nullptr;

  // The busy state and the gauge's two sums, in one pass.
  MediaRowStates states;
  states.reserve(rows.size());
  double encoded = 0, total = 0;
  for (const JobQueueRow& row : rows) {
    const MediaItemData* record = row.record;
    if (!record) continue;
    states.push_back({record->m_nState, row.selected});
    // Both sums cover every row with a runner or a profile, finished rows included. Example: 30 s
    // encoded of 120 s total shows 25%. A total under 0.01 shows 0.
    if (record->m_pRedir) encoded += record->m_pRedir->m_dTime;
    if (record->m_pProfile) total += FullDuration(*record);
  }
  if (IsEncodingRows(states, true)) {
    long percent = total < 0.01 ? 0 : static_cast<long>(encoded * 100 / total);
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    m_pHost->ShowGauge(static_cast<int>(percent));
  } else {
    // With nothing left encoding, the gauge and status text are cleared and the timer stops
    // itself.
    m_pHost->HideGauge();
    m_pHost->WriteStatusText(wxString());
    StopTimer();
  }
}

void CJobQueue::StartQueuedJobs() {
  // Runs a tick at once only while the timer is active and work is queued or running.
  if (m_bTicking && IsEncoding(true)) OnTimer();
}

void CJobQueue::OnJobEnded() {
  // Reached through PostJobEnded from a runner's end callback. The tick sees that the child no
  // longer runs and ends its row.
  if (m_bTicking) OnTimer();
}

void CJobQueue::StartBusyTimer() {
  m_bTicking = true;
  m_pHost->StartQueueTimer(kBusyPeriodMs);
}

void CJobQueue::StopTimer() {
  m_bTicking = false;
  m_pHost->StopQueueTimer();
}

// Returns an empty row when `redir` is null or belongs to no row. EndJob then skips the row part.
JobQueueRow CJobQueue::FindProcessIndex(HyrRedir* redir) {
  for (const JobQueueRow& row : m_pHost->GetQueueRows())
    if (redir && row.record && row.record->m_pRedir == redir) return row;
  return JobQueueRow();
}

int CJobQueue::TerminateProcessHandler(HyrRedir* redir) {
  EndJob(FindProcessIndex(redir), redir);
  return 0;
}

// Exit code 0 marks the row finished and kKilledExitCode marks it stopped. Any other code marks it
// failed unless it is already stopped. The running count only drops when a row is found, and never
// below 0.
void CJobQueue::EndJob(const JobQueueRow& row, HyrRedir* redir) {
  if (MediaItemData* record = row.record) {
    const int code = redir->m_nExitCode;
    if (code == 0) {
      record->m_nState = ES_FINISHED;
    } else if (code == HyrRedirect::kKilledExitCode) {
      record->m_nState = ES_STOPPED;
    } else if (record->m_nState != ES_STOPPED) {
      record->m_nState = ES_FAILED;
      // The partial output goes; the source never does.
      if (wxFileExists(record->m_strTarget) && !IsSameFile(record->m_strTarget, record->m_strSource))
        wxRemoveFile(record->m_strTarget);
    }
    if (m_nRunning > 0) --m_nRunning;
    RefreshItemStatus(row);
  }
  if (m_nRunning <= 0) {
    if (!IsEncoding(true)) m_pHost->SetButtonStateImage(false);
    // A lowered limit is applied only once no run is left. Example: with limit 4,
    // SetMaxProgressNum(2) keeps 4 while jobs run, and the limit becomes 2 here when the last one
    // ends.
    if (m_nMaxProcess >= m_nPendingMax) m_nMaxProcess = m_nPendingMax;
  }
}

void CJobQueue::RefreshItemStatus(const JobQueueRow& row) {
  MediaItemData* record = row.record;
  if (!row.item || !record) return;
  HyrRedir* redir = record->m_pRedir;
  const double encoded = redir ? redir->m_dTime.load() : 0.0;
  if (record->m_nState == ES_ENCODING) {
    // Profile times are in microseconds. When the profile gives no length, the record's duration
    // is used instead. Example: 45 s encoded of 90000000 µs shows 50%.
    double length = record->m_pProfile ? record->m_pProfile->GetDuration() / 1000000.0 : 0.0;
    if (length < 0.0001) length = record->m_nDuration;
    const long percent =
        encoded >= 0.01 && length > 0 ? static_cast<long>(encoded * 100 / length) : 0;
    UpdateProgress(row, percent);
  } else if (record->m_nState == ES_RESUMING) {
    if (!redir) return;
    long percent =
        record->m_nDuration < 0.001 ? 0 : static_cast<long>(encoded * 100 / record->m_nDuration);
    // Past 100% a resuming row shows 0 rather than being clamped.
    if (percent > 100) percent = 0;
    UpdateProgress(row, percent);
  } else {
    m_pHost->SetRowStateText(row.item, GetEncodingStateText(record->m_nState, 0, Text));
  }
}

void CJobQueue::UpdateProgress(const JobQueueRow& row, long percent) {
  if (!row.item || !row.record) return;
  if (percent > 100) percent = 100;
  if (percent < 0) percent = 0;
  // Values are clamped to 0..100 before being stored and shown as text.
  row.record->m_nProgress = static_cast<int>(percent);
  m_pHost->SetRowStateText(row.item, wxString::Format("%ld%%", percent));
}

void CJobQueue::SetMaxProgressNum(int n) {
  // Raising the limit takes effect at once. Lowering it waits in m_nPendingMax until EndJob finds
  // no running job.
  if (n > m_nMaxProcess) m_nMaxProcess = n;
  m_nPendingMax = n;
}

double CJobQueue::GetSessionEncodingTime() {
  double sum = 0;
  for (const JobQueueRow& row : m_pHost->GetQueueRows())
    if (row.record && row.record->m_pRedir) sum += row.record->m_pRedir->m_dTime;
  return sum;
}

// Sums the full probed durations of all rows with a profile; encoded time is not subtracted.
double CJobQueue::GetSessionLeftTime() {
  double sum = 0;
  for (const JobQueueRow& row : m_pHost->GetQueueRows())
    if (row.record && row.record->m_pProfile) sum += FullDuration(*row.record);
  return sum;
}

// Collects the targets of other active rows with a non-empty target. StartNewConvertProcess passes
// them to ChooseTargetName as names already taken.
std::vector<wxString> CJobQueue::TargetsInUse(const MediaItemData* record,
                                              const std::vector<JobQueueRow>& rows) {
  std::vector<wxString> taken;
  for (const JobQueueRow& row : rows)
    if (row.record && row.record != record && IsJobActive(row.record->m_nState) &&
        !row.record->m_strTarget.empty())
      taken.push_back(row.record->m_strTarget);
  return taken;
}

// The caller must pass a record with a profile. Video size is taken from the first video stream
// only when one exists, and profile times are converted from microseconds to seconds.
EncodeCommandInput JobCommandInput(const MediaItemData& record) {
  CProfile* profile = record.m_pProfile;  // its getters are not const
  EncodeCommandInput in;
  in.strOptions = profile->GetOptionString();
  profile->GetSizeDirect(in.nProfileWidth, in.nProfileHeight);
  const VideoStreamInfoArray& video = record.m_fileInfo.arrVideo;
  in.bHasVideo = video.GetCount() > 0;
  if (in.bHasVideo) {
    in.nVideoWidth = video.Item(0).nWidth;
    in.nVideoHeight = video.Item(0).nHeight;
  }
  in.dProfileStart = profile->GetStartTime() / 1000000.0;
  in.nStartOffset = record.m_nStartOffset;
  in.nFileDuration = record.m_nDuration;
  in.dLength = profile->GetDuration() / 1000000.0;
  in.strSource = record.m_strSource;
  in.strTarget = record.m_strTarget;
  in.strFormat = profile->GetFormatString();
  in.strExt = profile->GetDefExt();
  in.dFrameRate = profile->GetFrameRate();
  return in;
}

void CJobQueue::StartNewConvertProcess(MediaItemData* record) {
  if (!record || !record->m_pProfile || m_nRunning >= m_nMaxProcess) return;
  // Counted before the child starts. EndJob lowers the count again when the job ends.
  ++m_nRunning;
  HyrRedir* redir = new HyrRedir;
  JobQueueHost* host = m_pHost;
  // Runs on the runner's reporting thread, so it only posts to the host.
  redir->m_fnEnded = [host] { host->PostJobEnded(); };
  record->SetRedir(redir);
  record->m_nState = ES_ENCODING;

  // Read once per tick (and once for a start outside a tick).
  TickCache single;
  // A start outside a tick uses its own cache, read just once here.
  TickCache& tick = m_pTick ? *m_pTick : single;
  if (!tick.configRead) {
    tick.folder = PrepareOutputFolder(settings::OutputDir(), g_pref.m_strAppName);
    tick.arch = settings::RunArch();
    tick.configRead = true;
  }
  const wxString& folder = tick.folder;
  // Held through choosing the target and starting both children.
  std::lock_guard<std::mutex> lock(m_mutex);
  CProfile* profile = record->m_pProfile;
  // Within a tick the rows it fetched are current: the records' states and targets
  // change in place as jobs start and end.
  const std::vector<wxString> taken =
      TargetsInUse(record, m_pTick ? *m_pTick->rows : m_pHost->GetQueueRows());
  record->m_strTarget = ChooseTargetName(folder, profile->m_strName, profile->GetDefExt(),
                                         record->m_strSource, m_bOverwrite, taken);
  const wxString program = g_pref.GetAppRunDir() + "/vexo";

  const EncodeCommandInput in = JobCommandInput(*record);
  double start = 0;
  const wxString arguments = BuildEncodeArguments(in, &start);
  const wxString& arch = tick.arch;

  if (in.strFormat == "psp") {
    // The thumbnail runs to completion before the encoder starts, blocking this thread. Each psp
    // job replaces the previous thumbnail runner.
    m_pThumbRedir = std::make_unique<HyrRedir>();
    m_pThumbRedir->StartChildProcess(
        program, BuildThumbnailArguments(record->m_strSource, record->m_strTarget, start), arch);
    for (int i = 0; m_pThumbRedir->IsChildRunning(); ++i) {
      // It is polled every m_nThumbPollMs. From the twelfth check on (i = 11), a child that still
      // runs is killed.
      if (i > 10) m_pThumbRedir->TerminateChildProcess();
      wxMilliSleep(m_nThumbPollMs);
    }
  }
  // No pause after the start: names of running jobs already count as taken, so
  // the next start cannot pick this job's target before its encoder creates it.
  redir->StartChildProcess(program, arguments, arch);
}

void CJobQueue::Shutdown() {
  // The timer stops first so that no tick can start a new job while the runners are being killed.
  // Row states are left unchanged.
  StopTimer();
  for (const JobQueueRow& row : m_pHost->GetQueueRows())
    if (row.record && row.record->m_pRedir) row.record->m_pRedir->TerminateChildProcess();
  if (m_pThumbRedir) m_pThumbRedir->TerminateChildProcess();
}
