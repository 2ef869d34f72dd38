// The main window's side of the media list's links to its siblings.
#include "conversion/LogWnd.h"
#include "conversion/StatusPoster.h"
#include "shell/InfoDlg.h"
#include "shell/MainFrame.h"
#include "shell/StatusBarWnd.h"

CFileInfoView* CMainFrame::GetInfoView() { return m_pInfoDlg; }

CLogBuffer* CMainFrame::GetLogBuffer() { return m_pLogWnd; }

void CMainFrame::ShowLog() {
  if (m_pLogWnd) m_pLogWnd->ShowLog();
}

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
