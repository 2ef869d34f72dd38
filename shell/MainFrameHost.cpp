// The main window's side of the links between its panels: the media list's to its
// siblings, the profile side bar's and the destination panel's to the media list.
#include <algorithm>

#include <wx/gauge.h>

#include "conversion/LogWnd.h"
#include "conversion/MediaListWnd.h"
#include "conversion/PropfileSet.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "conversion/StatusPoster.h"
#include "shell/InfoDlg.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarWnd.h"

namespace {
// Key of the log window's title in g_language's string table, read by OnLogButton.
constexpr uint32_t kTextLogTitle = 755;  // the log window's title
}  // namespace

CFileInfoView* CMainFrame::GetInfoView() { return m_pInfoDlg; }

CLogBuffer* CMainFrame::GetLogBuffer() { return m_pLogWnd; }

void CMainFrame::ShowLog() {
  if (m_pLogWnd) m_pLogWnd->ShowLog();
}

// The poster is built on the first call and kept in m_pStatusPoster, so every later call returns
// the same object. Its callback ends in WriteStatusText, which does nothing while the frame has no
// status bar.
CStatusSink* CMainFrame::GetStatusSink() {
  if (!m_pStatusPoster)
    m_pStatusPoster = std::make_unique<CStatusPoster>(this, [this](const wxString& text) {
      WriteStatusText(text);
    });
  return m_pStatusPoster.get();
}

void CMainFrame::WriteStatusText(const wxString& text) {
  if (m_pStatusBarWnd) m_pStatusBarWnd->WriteText(text);
}

void CMainFrame::RefreshProfileList(ProfileList& list) {
  if (m_pPropfileSet) m_pPropfileSet->RefreshProfileList(&list);
}

void CMainFrame::SetProfile(CProfile* profile) {
  if (m_pMediaListWnd) m_pMediaListWnd->SetProfile(profile);
}

void CMainFrame::GetProfileList(ProfileList& list) {
  if (m_pMediaListWnd) m_pMediaListWnd->GetProfileList(list);
}

void CMainFrame::PostTrimStateChanged() {
  if (!m_pMediaListWnd) return;
  // The event is queued rather than processed, so the media list handles it only after the current
  // handler returns. Its int is always 0.
  wxCommandEvent event(wxEVT_TRIM_STATE_CHANGED, 0);
  event.SetInt(0);
  m_pMediaListWnd->GetEventHandler()->AddPendingEvent(event);
}

void CMainFrame::ShowGauge(int percent) {
  if (!m_pGauge) return;
  // Out-of-range values are pinned to the gauge's range: 130 shows as 100 and -5 as 0.
  m_pGauge->SetValue(std::clamp(percent, 0, 100));
  // The layout is redone only when the gauge's visibility changes, not on every progress update.
  if (!m_pGauge->IsShown()) {
    m_pGauge->Show();
    PlaceChildren();
  }
}

void CMainFrame::HideGauge() {
  // Hiding a gauge that is already hidden returns early, so no layout happens.
  if (!m_pGauge || !m_pGauge->IsShown()) return;
  m_pGauge->Hide();
  m_pGauge->SetValue(0);
  PlaceChildren();
}

void CMainFrame::PostEncodingStateChanged(bool busy) {
  // The encode item is relabelled even when there is no side bar to notify.
  RelabelEncodeItem(ids::MenuItemId(ids::ID_FILE_ENCODE));
  if (!m_pPropfileSet) return;
  wxCommandEvent event(wxEVT_ENCODING_STATE_CHANGED, 0);
  // The int carries the state: 1 while busy, 0 otherwise.
  event.SetInt(busy ? 1 : 0);
  m_pPropfileSet->GetEventHandler()->AddPendingEvent(event);
}

void CMainFrame::OnLogButton(wxCommandEvent&) {
  if (!m_pLogWnd) return;
  // The title is set again on each press, so it follows any language change made since the last
  // opening.
  m_pLogWnd->SetTitle(g_language.GetString(kTextLogTitle));
  m_pLogWnd->Show();
  m_pLogWnd->ShowLog();
  m_pLogWnd->Raise();
}

bool CMainFrame::IsEncoding(bool withWaiting) {
  // Without a media list nothing counts as encoding.
  return m_pMediaListWnd && m_pMediaListWnd->IsEncoding(withWaiting);
}
