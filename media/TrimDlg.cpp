/*
 * Builds the trim dialog by hand. The trim panel comes first, then the Reset, OK and Cancel
 * buttons; the skin and panel size are applied next, and then the buttons are laid out under the
 * panel. Last comes the dialog size, which depends on where the OK button ended up. Building it
 * stops the host's preview, since the trim panel plays its own. OK copies the panel's marks into
 * m_nStart and m_nDuration before the panel is deleted, so the getters outlive it.
 */
#include "media/TrimDlg.h"

#include <wx/button.h>
#include <wx/utils.h>

#include "conversion/MediaListHost.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/SkinMgr.h"
#include "media/TrimPanel.h"

namespace {

constexpr int kTextTitle = 721;
constexpr int kTextReset = 726;
constexpr int kTextOK = 727;
constexpr int kTextCancel = 728;
constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
const wxSize kBuildSize(500, 500);
const wxSize kPanelSize(400, 330);
const wxPoint kPanelPos(15, 10);
const wxSize kDialogSize(430, 430);

// The window that stops the preview: the first ancestor from `window` up that is a
// media-list host (the main window, the media list's parent).
CMediaListHost* FindHost(wxWindow* window) {
  for (; window; window = window->GetParent())
    if (CMediaListHost* host = dynamic_cast<CMediaListHost*>(window)) return host;
  return nullptr;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CTrimDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CTrimDlg::OnBnClickedOK)
  EVT_BUTTON(ids::IDC_TRIM_RESET, CTrimDlg::OnBnClickedReset)
  EVT_UPDATE_UI(wxID_OK, CTrimDlg::OnUpdateOK)
wxEND_EVENT_TABLE()

CTrimDlg::CTrimDlg(long start, long duration, MediaItemData* data, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, kBuildSize, kStyle, "dialog") {
  SetTitle(g_language.GetString(kTextTitle));
  m_pTrimPanel = new CTrimPanel(data, this, ids::IDC_TRIM_PANEL);
  m_pTrimPanel->SetTrimTimes(start, duration);
  const auto button = [this](wxWindowID id, int text) {
    return new wxButton(this, id, g_language.GetString(text), wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "button");
  };
  m_pBtnReset = button(ids::IDC_TRIM_RESET, kTextReset);
  m_pBtnOK = button(wxID_OK, kTextOK);
  m_pBtnCancel = button(wxID_CANCEL, kTextCancel);
  // The panel is sized only after its skin is loaded; LayoutButtons then reads the panel's final
  // size.
  m_pTrimPanel->LoadSkin(g_skinMgr.m_strSkinPath);
  m_pTrimPanel->SetSize(kPanelSize);
  const wxSize screen = wxGetDisplaySize();
  Move((screen.x - 600) / 2, (screen.y - 480) / 2);
  // Only one playback can run at a time, so the preview of the main window stops before the trim
  // panel can play.
  if (CMediaListHost* host = FindHost(parent)) host->StopPreview();
  LayoutButtons();
  ApplySize();
}

void CTrimDlg::LayoutButtons() {
  m_pTrimPanel->Move(kPanelPos);
  const wxSize panel = m_pTrimPanel->GetSize();
  const int y = panel.y + 30;
  const int okWidth = m_pBtnOK->GetSize().x, cancelWidth = m_pBtnCancel->GetSize().x;
  m_pBtnReset->Move(15, y);
  // panel.x is the panel's width, so OK's right edge lines up with the panel's right edge. With a
  // width of 400 at x 15, OK 80 and Cancel 90, Cancel lands at 240 and OK at 335, and OK ends at
  // 415.
  const int cancelX = panel.x + 10 - okWidth - cancelWidth;
  m_pBtnCancel->Move(cancelX, y);
  m_pBtnOK->Move(cancelX + cancelWidth + 5, y);
}

void CTrimDlg::ApplySize() {
  SetSize(kDialogSize);
  const wxSize client = GetClientSize();
  const int right = m_pBtnOK->GetRect().GetRight() + 1;
  const int bottom = m_pBtnOK->GetRect().GetBottom() + 1;
  // A window frame can make the client area smaller than 430 × 430; when OK would be cut off, 430
  // × 430 becomes the client size instead.
  if (client.x < right || client.y < bottom) SetClientSize(kDialogSize);
}

void CTrimDlg::OnBnClickedOK(wxCommandEvent&) {
  // The times are read before the panel is deleted, so GetStartTime and GetDuration stay valid
  // afterwards.
  if (m_pTrimPanel) m_pTrimPanel->GetTrimTimes(m_nStart, m_nDuration);
  AcceptAndClose();
  // Deleting the panel runs its stop sequence, which ends any trim playback still running.
  delete m_pTrimPanel;
  m_pTrimPanel = nullptr;
}

void CTrimDlg::OnBnClickedReset(wxCommandEvent&) {
  if (m_pTrimPanel) m_pTrimPanel->SetTrimTimes(0, 0);
}

void CTrimDlg::OnUpdateOK(wxUpdateUIEvent&) {}

void CTrimDlg::OnUpdateReset(wxUpdateUIEvent& event) {
  event.Enable(m_pTrimPanel && (m_pTrimPanel->IsPlaying() || m_pTrimPanel->IsPaused()));
}

void CTrimDlg::OnBnClickedCancel(wxCommandEvent&) {
  EndDialog(wxID_CANCEL);
  delete m_pTrimPanel;
  m_pTrimPanel = nullptr;
}
