// The media list's job queue: row states, the queue timer and the encode, pause and
// stop commands. This build has no encoder runner yet: the commands only keep the
// states consistent and the timer stops itself when nothing is queued.
#include "conversion/EncodingState.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListWnd.h"
#include "foundation/HyrLanguage.h"

bool CMediaListWnd::IsEncoding(bool withWaiting) const { return IsEncodingRows(GetRowStates(), withWaiting); }

bool CMediaListWnd::IsSelectedEncoding(bool activeOnly) const {
  return IsSelectedEncodingRows(GetRowStates(), activeOnly);
}

void CMediaListWnd::OnBnClickedEncode(wxCommandEvent&) {}
void CMediaListWnd::OnBnClickedStop(wxCommandEvent&) {}
void CMediaListWnd::OnFileEncodeSelected(wxCommandEvent&) {}
void CMediaListWnd::OnFilePauseSelected(wxCommandEvent&) {}
void CMediaListWnd::OnFileStopSelected(wxCommandEvent&) {}

void CMediaListWnd::OnTimer(wxTimerEvent&) {
  if (!IsEncoding(true) && m_pTimer) m_pTimer->Stop();
}

void CMediaListWnd::RefreshItemStatus(const wxTreeItemId& row) {
  MediaItemData* data = GetMediaItemData(row);
  if (!data) return;
  const auto text = [](int id) { return g_language.GetString(id); };
  m_pListCtrl->SetItemText(row, 4, GetEncodingStateText(data->m_nState, data->m_nProgress, text));
}

void CMediaListWnd::SetMaxProgressNum(int n) {
  m_nPendingMax = n;
  if (n > m_nMaxProcess || m_nRunning == 0) m_nMaxProcess = n;
}

void CMediaListWnd::EndAllJobs() {}
