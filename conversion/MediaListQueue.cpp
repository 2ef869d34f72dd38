// The media list's job queue: the window side of CJobQueue. The panel lists its rows
// to the queue, shows the state column, asks the questions, drives the queue timer
// and reaches the gauge, the status line and the side bar through its host (the
// main window). GUI thread only.
#include <wx/msgdlg.h>

#include "conversion/EncodingState.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListHost.h"
#include "conversion/MediaListWnd.h"
#include "foundation/AButton.h"
#include "foundation/HyrLanguage.h"
#include "foundation/MessageBox.h"

namespace {

// Label alignment of the media list's buttons.
constexpr int kEncodeButtonAlign = 0xD00;

// The panel as the queue sees it.
class CMediaListQueueHost : public JobQueueHost {
 public:
  explicit CMediaListQueueHost(CMediaListWnd* wnd) : m_pWnd(wnd) {}

  std::vector<JobQueueRow> GetQueueRows() override {
    std::vector<JobQueueRow> rows;
    CMediaListCtrl* list = m_pWnd->GetListCtrl();
    for (const wxTreeItemId& row : m_pWnd->GetRows())
      rows.push_back({row.GetID(), m_pWnd->GetMediaItemData(row), list && list->IsSelected(row)});
    return rows;
  }
  void SetRowStateText(void* item, const wxString& text) override {
    CMediaListCtrl* list = m_pWnd->GetListCtrl();
    if (!list) return;
    const wxTreeItemId row(item);
    if (list->GetItemText(row, 4) == text) return;  // nothing to repaint
    list->SetItemText(row, 4, text);
    list->Refresh();
  }
  int AskUser(const wxString& text, const wxString& caption, long style, bool parented) override {
    return ShowMessageBox(text, caption, style, parented ? m_pWnd : nullptr);
  }
  void StopPreview() override {
    if (CMediaListHost* host = Host()) host->StopPreview();
  }
  void SetButtonStateImage(bool busy) override { m_pWnd->SetButtonStateImage(busy); }
  void StartQueueTimer(int periodMs) override {
    if (m_pWnd->m_pTimer) m_pWnd->m_pTimer->Start(periodMs);
  }
  void StopQueueTimer() override {
    if (m_pWnd->m_pTimer) m_pWnd->m_pTimer->Stop();
  }
  void ShowGauge(int percent) override {
    if (CMediaListHost* host = Host()) host->ShowGauge(percent);
  }
  void HideGauge() override {
    if (CMediaListHost* host = Host()) host->HideGauge();
  }
  void WriteStatusText(const wxString& text) override {
    if (CMediaListHost* host = Host()) host->WriteStatusText(text);
  }
  // From the runner's waiter thread: queued to the panel, which drops it when it is
  // destroyed first (it kills every encoder before, so no end is reported later).
  void PostJobEnded() override {
    CMediaListWnd* wnd = m_pWnd;
    wnd->CallAfter([wnd] { wnd->TickQueue(true); });
  }

 private:
  CMediaListHost* Host() { return dynamic_cast<CMediaListHost*>(m_pWnd->GetParent()); }
  CMediaListWnd* m_pWnd;
};

}  // namespace

void CMediaListWnd::CreateQueue(int maxProcess) {
  m_pQueueHost = std::make_unique<CMediaListQueueHost>(this);
  m_pQueue = std::make_unique<CJobQueue>(m_pQueueHost.get(), maxProcess);
}

bool CMediaListWnd::IsEncoding(bool withWaiting) const { return IsEncodingRows(GetRowStates(), withWaiting); }

bool CMediaListWnd::IsSelectedEncoding(bool activeOnly) const {
  return IsSelectedEncodingRows(GetRowStates(), activeOnly);
}

void CMediaListWnd::OnBnClickedEncode(wxCommandEvent&) {
  Queue().SetOverwrite(m_bOverwrite);
  Queue().OnBnClickedEncode();
  StartQueuedJobs();
}

void CMediaListWnd::StartQueuedJobs() {
  Queue().StartQueuedJobs();
  FollowSelectedRunner();
}

void CMediaListWnd::OnBnClickedStop(wxCommandEvent&) { StopEncoding(); }

bool CMediaListWnd::StopEncoding() { return Queue().StopEncoding(); }

void CMediaListWnd::OnFileEncodeSelected(wxCommandEvent&) {
  Queue().SetOverwrite(m_bOverwrite);
  Queue().OnFileEncodeSelected();
  StartQueuedJobs();
}

void CMediaListWnd::OnFilePauseSelected(wxCommandEvent&) { Queue().OnFilePauseSelected(); }

void CMediaListWnd::OnFileStopSelected(wxCommandEvent&) { Queue().OnFileStopSelected(); }

void CMediaListWnd::OnTimer(wxTimerEvent&) { TickQueue(false); }

void CMediaListWnd::TickQueue(bool jobEnded) {
  Queue().SetOverwrite(m_bOverwrite);
  if (jobEnded)
    Queue().OnJobEnded();
  else
    Queue().OnTimer();
  FollowSelectedRunner();
}

void CMediaListWnd::RefreshItemStatus(const wxTreeItemId& row) {
  Queue().RefreshItemStatus({row.GetID(), GetMediaItemData(row), false});
}

void CMediaListWnd::SetMaxProgressNum(int n) { Queue().SetMaxProgressNum(n); }

void CMediaListWnd::SetButtonStateImage(bool busy) {
  if (CMediaListHost* host = Host()) host->PostEncodingStateChanged(busy);
  if (!m_pBtnEncode) return;
  const int extra = m_skinInfo.GetInt("BtnExtraWidth", 0, GetIniSection());
  m_pBtnEncode->LoadButtonSkin(busy ? "pause" : "encode", false, wxSize(extra, 0));
  m_pBtnEncode->m_label = g_language.GetDialogString(busy ? 1009 : 1034);
  m_pBtnEncode->m_alignFlags = kEncodeButtonAlign;
  Refresh();
}

void CMediaListWnd::EndAllJobs() {
  if (m_pQueue) m_pQueue->Shutdown();
}
