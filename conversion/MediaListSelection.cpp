// The media list's selection road, file information, per-row profiles and trim.
#include <algorithm>
#include <cstdint>

#include "conversion/EncodingState.h"
#include "conversion/FileInfoText.h"
#include "conversion/FileInfoView.h"
#include "conversion/HyrRedir.h"
#include "conversion/LogBuffer.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListHost.h"
#include "conversion/MediaListWnd.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Utils.h"

void CMediaListWnd::OnItemSelectedMediaList(wxTreeEvent& event) {
  MediaListItemChangedHandler(event.GetItem());
}

// The selection road. It stops a preview of another row, routes the file information and the log,
// routes the status line, and then gives the host the profiles of all selected rows. Remove and
// clear call it with an empty id, which finds no row data.
void CMediaListWnd::MediaListItemChangedHandler(const wxTreeItemId& row) {
  CMediaListHost* host = Host();
  if (host && row != host->GetPreviewRow()) host->StopPreview();
  RefreshListItemLog(row);
  RefreshListItemStatus(row);
  ProfileList list;
  GetProfileList(list);
  if (host) host->RefreshProfileList(list);
}

// The view is emptied even when the row has no data, so an empty id leaves it blank.
void CMediaListWnd::ShowFileInfo(const wxTreeItemId& row) {
  if (!m_pInfoDlg) return;
  m_pInfoDlg->ClearText();
  if (MediaItemData* data = GetMediaItemData(row)) DumpFormat(data->m_fileInfo);
}

void CMediaListWnd::DumpFormat(const _HyrFileInfo& info) {
  if (!m_pInfoDlg) return;
  const auto text = [](int id) { return g_language.GetString(id); };
  for (const wxString& piece : GetFileInfoPieces(info, text)) m_pInfoDlg->AppendText(piece);
  m_pInfoDlg->ShowText();
}

// Appends to `list` without clearing it first; selected rows without a profile are left out.
void CMediaListWnd::GetProfileList(ProfileList& list) {
  for (const wxTreeItemId& row : GetSelectedRows()) {
    MediaItemData* data = GetMediaItemData(row);
    if (data && data->m_pProfile) list.push_back(data->m_pProfile);
  }
}

void CMediaListWnd::SetProfile(CProfile* profile) {
  m_pProfile = profile;
  if (!profile) return;
  const wxString name = profile->GetProfileName(false);
  for (const wxTreeItemId& row : GetSelectedRows()) {
    MediaItemData* data = GetMediaItemData(row);
    if (!data || !data->m_pProfile) break;
    if (data->m_pProfile->GetProfileName(false) == name) continue;  // keeps its options and trim
    // The row's output name survives the replacement: the new clone takes it over from the deleted
    // profile.
    const wxString outputName = data->m_pProfile->m_strName;
    delete data->m_pProfile;
    data->m_pProfile = profile->Clone();
    data->m_pProfile->m_strName = outputName;
    m_pListCtrl->SetItemText(row, 3, data->m_pProfile->GetProfileShortName());
    // The marker is cleared because the row's trim options now come from the new clone.
    m_pListCtrl->SetImageFlag(row, -1);
  }
}

void CMediaListWnd::OnBnClickedTrim(wxCommandEvent&) {
  if (!GetFileCommandEnabling(GetRowStates()).trim) return;
  const std::vector<wxTreeItemId> selected = GetSelectedRows();
  if (selected.size() != 1) return;
  const wxTreeItemId row = selected[0];
  MediaItemData* data = GetMediaItemData(row);
  CMediaListHost* host = Host();
  if (!data || !data->m_pProfile || !host) return;
  // Dividing by 1000000 gives the seconds that the dialog and m_nDuration use, e.g. 90500000 gives
  // 90.
  long start = static_cast<long>(data->m_pProfile->GetStartTime() / 1000000);
  long length = static_cast<long>(data->m_pProfile->GetDuration() / 1000000);
  // The dialog edits start and length in place; false leaves the profile untouched.
  if (!host->RunTrimDialog(this, data, start, length)) return;
  data->m_pProfile->SetVal("ss", Utils::ToTimeEx(static_cast<int>(start)));
  data->m_pProfile->SetVal("t", wxString::Format("%ld", length));
  // Runs the selection road again so the host gets the updated profile.
  MediaListItemChangedHandler(row);
  // Only the length decides here. With a duration of 120, a start of 30 and a length of 120 leave
  // no marker, while IsTrimmedByOptions would set it.
  m_pListCtrl->SetImageFlag(row, IsTrimmedByDialog(length, data->m_nDuration) ? 4 : -1);
  m_pListCtrl->Refresh();
}

// Recomputes the marker of each selected row from its 'ss' and 't' options.
void CMediaListWnd::OnTrimStateChanged(wxCommandEvent&) {
  for (const wxTreeItemId& row : GetSelectedRows()) {
    MediaItemData* data = GetMediaItemData(row);
    if (!data || !data->m_pProfile) continue;
    const bool trimmed = IsTrimmedByOptions(data->m_pProfile->GetVal("ss"),
                                            data->m_pProfile->GetVal("t"), data->m_nDuration);
    m_pListCtrl->SetImageFlag(row, trimmed ? 4 : -1);
  }
  m_pListCtrl->Refresh();
}

// The log window and the status line belong to the selected row's runner only, and
// only while its job is under way or over; every other runner loses them first.
void CMediaListWnd::RefreshListItemLog(const wxTreeItemId& row) {
  CMediaListHost* host = Host();
  m_pInfoDlg = host ? host->GetInfoView() : nullptr;
  if (m_pInfoDlg) ShowFileInfo(row);
  if (MediaItemData* data = GetMediaItemData(row)) {
    CLogBuffer* log = host ? host->GetLogBuffer() : nullptr;
    // Every runner loses the log window first, so afterwards only this row's runner can hold it.
    for (const wxTreeItemId& other : GetRows()) {
      MediaItemData* d = GetMediaItemData(other);
      if (d && d->m_pRedir) d->m_pRedir->m_pLogWnd = nullptr;
    }
    if (RowTakesRunnerOutputs(data->m_nState, data->m_pRedir != nullptr))
      data->m_pRedir->m_pLogWnd = log;
    else if (log)
      log->Clear();
    // A row with a runner has the log emptied and then refilled by PrintLog.
    if (data->m_pRedir) {
      if (log) log->Clear();
      data->m_pRedir->PrintLog();
    }
  }
  if (host) host->ShowLog();
}

void CMediaListWnd::RefreshListItemStatus(const wxTreeItemId& row) {
  MediaItemData* data = GetMediaItemData(row);
  if (!data) return;
  // Recorded before the routing so FollowSelectedRunner can tell when a job start has replaced
  // this runner.
  m_routedRow = row;
  m_pRoutedRedir = data->m_pRedir;
  CMediaListHost* host = Host();
  for (const wxTreeItemId& other : GetRows()) {
    MediaItemData* d = GetMediaItemData(other);
    if (d && d->m_pRedir) d->m_pRedir->m_pStatusWnd = nullptr;
  }
  // Otherwise the status line is emptied rather than left showing another row's run.
  if (RowTakesRunnerOutputs(data->m_nState, data->m_pRedir != nullptr))
    data->m_pRedir->m_pStatusWnd = host ? host->GetStatusSink() : nullptr;
  else if (host)
    host->WriteStatusText(wxEmptyString);
}

// A job start replaces the row's runner by a new one that has no outputs; the
// selection road runs again for the selected row so the new run reaches the log
// window (emptied, then the new run's lines) and the status line.
void CMediaListWnd::FollowSelectedRunner() {
  if (!m_routedRow.IsOk()) return;
  const std::vector<wxTreeItemId> rows = GetRows();
  if (std::find(rows.begin(), rows.end(), m_routedRow) == rows.end() ||
      !m_pListCtrl->IsSelected(m_routedRow)) {
    m_routedRow = wxTreeItemId();  // removed or no longer selected: nothing to follow
    return;
  }
  MediaItemData* data = GetMediaItemData(m_routedRow);
  // The same runner as at the last routing needs nothing; a different pointer means a new run.
  if (!data || data->m_pRedir == m_pRoutedRedir) return;
  // A copy, so the refresh calls do not receive a reference to the member that
  // RefreshListItemStatus assigns.
  const wxTreeItemId row = m_routedRow;
  RefreshListItemLog(row);
  RefreshListItemStatus(row);
}
