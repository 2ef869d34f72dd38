#include "conversion/OutputPanel.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "conversion/OutputPanelHost.h"
#include "foundation/AppPref.h"
#include "foundation/DirDialog.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/UserFolders.h"
#include "platform/ShowFolder.h"

namespace {

// Dialog text numbers of the panel.
constexpr uint32_t kTextBrowse = 1021;
constexpr uint32_t kTextOpen = 1023;
constexpr uint32_t kTextDestination = 1033;
constexpr uint32_t kTextHiddenStatus = 0x850407;
constexpr uint32_t kTextHiddenLabel = 0x850409;

constexpr int kBrowseWidth = 120;
constexpr int kOpenWidth = 80;
// The folder field's height as drawn for the original toolkit; an entry here needs
// more, so the field takes its best height as far as the strip allows.
constexpr int kFieldHeight = 18;
// The folder field sits this far below the top margin, the text one more.
constexpr int kFieldTopOffset = 4;
constexpr int kTextTopOffset = 5;
// Mode of folders the panel creates.
constexpr int kFolderMode = 0775;

// Creates `folder` with every missing parent; true when it exists afterwards. The
// toolkit's own error message is suppressed: the caller reports.
bool MakeFolder(const wxString& folder) {
  wxLogNull quiet;
  return wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, kFolderMode, wxPATH_MKDIR_FULL);
}

}  // namespace

wxBEGIN_EVENT_TABLE(COutputPanel, CSkinPanel)
  EVT_BUTTON(ids::IDC_OUTPUT_BROWSE, COutputPanel::OnBrowse)
  EVT_UPDATE_UI(ids::IDC_OUTPUT_BROWSE, COutputPanel::OnUpdateBrowse)
  EVT_BUTTON(ids::IDC_OUTPUT_OPEN, COutputPanel::OnOpen)
  EVT_SIZE(COutputPanel::OnSize)
  EVT_ERASE_BACKGROUND(COutputPanel::OnErase)
wxEND_EVENT_TABLE()

COutputPanel::COutputPanel(wxWindow* parent) : CSkinPanel(parent, wxID_ANY) {
  const wxString section = GetIniSection();
  m_nLeftMargin = m_skinInfo.GetInt("LeftMargin", 0, section);
  m_nTopMargin = m_skinInfo.GetInt("TopMargin", 0, section);
  m_nHSpacing = m_skinInfo.GetInt("HSpacing", 0, section);
  m_nRightMargin = m_skinInfo.GetInt("RightMargin", 0, section);
  m_nBorder = 4;
  CreateChildren();
  PlaceChildren();
  g_skinMgr.AddItem(this);
}

COutputPanel::~COutputPanel() { SaveOutputDir(); }

void COutputPanel::CreateChildren() {
  m_pLabel = new wxStaticText(this, ids::IDC_OUTPUT_LABEL, "Destination:");
  m_pDirCtrl = new wxTextCtrl(this, ids::IDC_OUTPUT_DIR, wxEmptyString, wxDefaultPosition,
                              wxDefaultSize, wxTE_READONLY);
  m_pBrowse = new wxButton(this, ids::IDC_OUTPUT_BROWSE, g_language.GetDialogString(kTextBrowse));
  m_pOpen = new wxButton(this, ids::IDC_OUTPUT_OPEN, g_language.GetDialogString(kTextOpen));
  m_pStatus = new wxTextCtrl(this, ids::IDC_OUTPUT_STATUS, "Ready");
  m_pStatus->Hide();
  m_pLabel->Hide();

  wxString folder = settings::OutputDir();
  if (folder.empty()) folder = DefaultOutputFolder(g_pref.m_strAppName);
  if (!MakeFolder(folder)) ShowMessageBox(folder + "create failed.", "Message", wxOK, this);
  m_pDirCtrl->SetValue(folder);
}

void COutputPanel::PlaceChildren() {
  CSkinPanel::PlaceChildren();
  if (!m_pDirCtrl) return;
  const int W = GetClientSize().x, H = GetClientSize().y;
  const int L = m_nLeftMargin, T = m_nTopMargin, S = m_nHSpacing, R = m_nRightMargin;
  m_pLabel->Move(L, T);
  m_pLabel->Hide();
  const int x = L + m_pLabel->GetSize().x + L - 2;
  const int y = T + kFieldTopOffset;
  // The field and the buttons keep their natural heights where the strip has room
  // below y, and share one centre line.
  const int room = std::max(H - y, kFieldHeight);
  const int fieldHeight = std::clamp(m_pDirCtrl->GetBestSize().y, kFieldHeight, room);
  const int buttonHeight = std::clamp(m_pBrowse->GetBestSize().y, fieldHeight, room);
  const int fieldWidth = W - x - kBrowseWidth - kOpenWidth - S - R;
  m_pDirCtrl->SetSize(x, y + (buttonHeight - fieldHeight) / 2, std::max(fieldWidth, 0), fieldHeight);
  const int browseX = x + fieldWidth + S;
  m_pBrowse->SetSize(browseX, y, kBrowseWidth, buttonHeight);
  m_pOpen->SetSize(browseX + kBrowseWidth + S, y, kOpenWidth, buttonHeight);
  Update();
  Refresh();
}

void COutputPanel::RefreshLanguage() {
  m_pOpen->SetLabel(g_language.GetDialogString(kTextOpen));
  m_pBrowse->SetLabel(g_language.GetDialogString(kTextBrowse));
  m_pLabel->SetLabel(g_language.GetDialogString(kTextHiddenLabel));
  m_pStatus->SetValue(g_language.GetDialogString(kTextHiddenStatus));
  Refresh();
}

void COutputPanel::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  DrawSkinBlits(dc, *m_pBitmap,
                NineSlicePlan(client.x, client.y, m_pBitmap->GetWidth(), m_pBitmap->GetHeight(),
                              m_nBorder),
                true);
  // The text sits on the folder field's centre line, as it does at the field's
  // original height of 18 (drawn 5 below the top margin, the field 4 below it).
  dc.SetFont(m_pLabel->GetFont());
  dc.SetTextForeground(m_pLabel->GetForegroundColour());
  const wxString text = g_language.GetDialogString(kTextDestination);
  const wxRect field = m_pDirCtrl->GetRect();
  const int shift = (field.y - m_nTopMargin - kFieldTopOffset) + (field.height - kFieldHeight) / 2;
  dc.DrawText(text, m_nLeftMargin, m_nTopMargin + kTextTopOffset + shift);
}

COutputPanelHost* COutputPanel::Host() const { return dynamic_cast<COutputPanelHost*>(GetParent()); }

bool COutputPanel::IsBusy() const {
  COutputPanelHost* host = Host();
  return host && host->IsEncoding(true);
}

void COutputPanel::OnUpdateBrowse(wxUpdateUIEvent& event) { event.Enable(!IsBusy()); }

void COutputPanel::OnBrowse(wxCommandEvent& event) {
  // Asked again: the button's update-UI state may lag behind the queue.
  if (IsBusy()) return;
  const wxString folder = m_pDirCtrl->GetValue();
  MakeFolder(folder);
  wxString chosen;
  if (!ChooseFolder(this, wxEmptyString, folder, chosen)) return;
  m_pDirCtrl->SetValue(chosen);
  SaveOutputDir();
}

void COutputPanel::OnOpen(wxCommandEvent& event) {
  SaveOutputDir();
  Refresh();
  Update();
  ShowFolder(m_pDirCtrl->GetValue());
}

void COutputPanel::SaveOutputDir() { settings::SetOutputDir(m_pDirCtrl->GetValue()); }
