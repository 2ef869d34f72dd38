// Operations of the main window that no event table row and no caller reaches: an
// older gauge timer, a tiled background, an older end-of-job handler, a profile
// hand-over and empty check-mark commands; and ExamingBmp, a check of a folder's
// PNG files. They keep the class whole. GUI thread only.
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/gauge.h>
#include <wx/log.h>

#include "conversion/MediaListWnd.h"
#include "conversion/PropfileSet.h"
#include "foundation/MessageBox.h"
#include "foundation/SkinItem.h"
#include "foundation/SkinMgr.h"
#include "shell/MainFrame.h"

namespace {
constexpr int kBackgroundInset = 20;  // pixels between the client edges and the tiles
}  // namespace

void CMainFrame::OnTimer(wxTimerEvent&) {
  const bool encoding = m_pMediaListWnd && m_pMediaListWnd->IsEncoding(false);
  if (m_pGauge && m_pGauge->IsShown() != encoding) m_pGauge->Show(encoding);
  PlaceChildren();
}

void CMainFrame::OnErase(wxEraseEvent& event) {
  wxDC* dc = event.GetDC();
  if (!dc) return;  // this toolkit draws only inside a paint cycle, which brings its own
  const wxBitmap tile = LoadSkinBitmap(g_skinMgr.m_strSkinPath + "/background.bmp");
  const wxSize client = GetClientSize();
  DoDraw(*dc, tile,
         wxRect(kBackgroundInset, kBackgroundInset, client.x - 2 * kBackgroundInset,
                client.y - 2 * kBackgroundInset));
}

void CMainFrame::DoDraw(wxDC& dc, const wxBitmap& tile, const wxRect& area) {
  if (!tile.IsOk() || area.width <= 0 || area.height <= 0) return;
  const int w = tile.GetWidth(), h = tile.GetHeight();
  if (w <= 0 || h <= 0) return;
  wxMemoryDC source;
  source.SelectObjectAsSource(tile);
  if (w >= area.width && h >= area.height) {
    dc.Blit(area.x, area.y, area.width, area.height, &source, 0, 0);
    return;
  }
  // Two copies across while the tile is narrower than the area, two down while it is
  // lower; the doubled tile is drawn the same way.
  const int across = w < area.width ? 2 : 1, down = h < area.height ? 2 : 1;
  wxBitmap doubled(w * across, h * down);
  {
    wxMemoryDC target(doubled);
    for (int i = 0; i < across; ++i)
      for (int j = 0; j < down; ++j) target.Blit(i * w, j * h, w, h, &source, 0, 0);
  }
  source.SelectObject(wxNullBitmap);
  DoDraw(dc, doubled, area);
}

int CMainFrame::TerminateProcessHandler(HyrRedir* redir) {
  return m_pMediaListWnd ? m_pMediaListWnd->Queue().TerminateProcessHandler(redir) : 0;
}

void CMainFrame::ChangeProfile(CProfile* profile) {
  if (m_pMediaListWnd) m_pMediaListWnd->SetProfile(profile);
  if (!m_pPropfileSet) return;
  ProfileList list;
  if (profile) list.push_back(profile);
  m_pPropfileSet->RefreshProfileList(&list);
}

void ExamingBmp(const wxString& folder) {
  if (!wxDir::Exists(folder)) return;
  wxArrayString files;
  wxDir::GetAllFiles(folder, &files, "*.png", wxDIR_FILES);
  files.Sort();
  for (const wxString& path : files) {
    wxBitmap bitmap;
    bool loaded;
    {
      wxLogNull quiet;  // the box below is the only report
      loaded = bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!loaded) ShowMessageBox(path, "Message", wxOK, nullptr);
  }
}
