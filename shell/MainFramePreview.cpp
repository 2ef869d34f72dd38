// The main window's side of the links between the preview player and the media list.
#include "conversion/MediaListWnd.h"
#include "media/PlayerWnd.h"
#include "shell/MainFrame.h"

void CMainFrame::StopPreview() {
  if (m_pPlayerWnd) m_pPlayerWnd->StopPreview();
}

wxTreeItemId CMainFrame::GetPreviewRow() { return m_pPlayerWnd ? m_pPlayerWnd->m_selectedRow : wxTreeItemId(); }

bool CMainFrame::HasMediaList() { return m_pMediaListWnd != nullptr; }

wxTreeItemId CMainFrame::GetCurSel() { return m_pMediaListWnd ? m_pMediaListWnd->GetCurSel() : wxTreeItemId(); }

MediaItemData* CMainFrame::GetMediaItemData(const wxTreeItemId& row) {
  return m_pMediaListWnd && row.IsOk() ? m_pMediaListWnd->GetMediaItemData(row) : nullptr;
}
