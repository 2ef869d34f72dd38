#include "shell/ChooseDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include "foundation/HyrLanguage.h"
#include "foundation/Settings.h"
#include "foundation/SkinInfo.h"
#include "foundation/SkinMgr.h"

namespace {

constexpr int kDialogWidth = 480;
constexpr int kDialogHeight = 280;
constexpr int kListSize = 180;
constexpr int kBoxWidth = 240;
constexpr int kBoxHeight = 180;

// A skin change reloads the panels' bitmaps without repainting them; the main
// window and every child of it (not its own dialogs) repaint, so the new skin shows
// at once behind the chooser.
void RefreshWithChildren(wxWindow* window) {
  if (!window) return;
  window->Refresh();
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsTopLevel()) RefreshWithChildren(child);
  }
}

// folder + "/preview.gif", or an invalid bitmap when there is none (silently: a skin
// need not have a preview).
wxBitmap LoadPreview(const wxString& folder) {
  const wxString path = folder + "/preview.gif";
  if (!wxFileName::FileExists(path)) return wxBitmap();
  wxLogNull quiet;
  wxImage image;
  if (!image.LoadFile(path, wxBITMAP_TYPE_GIF) || !image.IsOk()) return wxBitmap();
  return wxBitmap(image);
}

}  // namespace

wxBEGIN_EVENT_TABLE(CChooseDlg, wxDialog)
  EVT_LIST_ITEM_SELECTED(CChooseDlg::IDC_SKIN_LIST, CChooseDlg::OnSelected)
  EVT_BUTTON(wxID_CANCEL, CChooseDlg::OnCancel)
  EVT_BUTTON(wxID_OK, CChooseDlg::OnOK)
wxEND_EVENT_TABLE()

CChooseDlg::CChooseDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Choose Skin", wxDefaultPosition,
               wxSize(kDialogWidth, kDialogHeight), wxDEFAULT_DIALOG_STYLE, "dialog") {
  CreateChildren();
  PlaceChildren();
  Move((wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - kDialogWidth) / 2,
       (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - kDialogHeight) / 2);
}

CChooseDlg::~CChooseDlg() {
  delete m_pSkinList;
  m_pSkinList = nullptr;
  g_skinMgr.Clear();
  m_skins.clear();
}

void CChooseDlg::CreateChildren() {
  m_pSkinList = new wxListCtrl(this, IDC_SKIN_LIST, wxPoint(0, 0), wxSize(0, 0),
                               wxLC_REPORT | wxLC_SINGLE_SEL);
  m_pSkinList->DeleteAllItems();
  m_pCancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(0, 0));
  m_pOKButton = new wxButton(this, wxID_OK, "OK", wxPoint(0, 0));
  m_pPreviewBox = new wxStaticBox(this, wxID_ANY, "Preview");

  g_skinMgr.Clear();  // the list is appended to; start from an empty one
  const int count = g_skinMgr.LoadSkinList();
  m_strOrgSkin = g_skinMgr.m_strSkinPath;
  m_strOrgLastSkin = settings::LastSkin();
  m_pSkinList->InsertColumn(0, "Choose Skin", wxLIST_FORMAT_LEFT);

  // Every valid skin is listed (a folder without "Name", a plain file and the empty
  // entry of an empty library are not).
  long current = -1;
  for (int i = 0; i < count; ++i) {
    auto info = std::make_unique<CSkinInfo>();
    info->SetLanguage(&g_language);
    if (!info->Load(g_skinMgr.GetSkinPath(i))) continue;
    const long row = m_pSkinList->InsertItem(m_pSkinList->GetItemCount(), info->GetName());
    m_pSkinList->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(info.get()));
    if (current < 0 && info->m_strFolder.IsSameAs(m_strOrgSkin, false)) current = row;
    m_skins.push_back(std::move(info));
  }
  if (m_skins.empty()) return;  // no row to select, no preview

  if (current < 0) current = 0;
  // The list may report this selection at once; it is not the user's, so it neither
  // applies nor writes anything.
  m_bFilling = true;
  m_pSkinList->SetItemState(current, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  m_bFilling = false;
  m_pSkinList->EnsureVisible(current);
  ShowPreview(m_skins[current]->m_strFolder);
}

void CChooseDlg::ShowPreview(const wxString& folder) {
  const wxBitmap picture = LoadPreview(folder);
  if (!m_pPreview) {
    m_pPreview = new wxStaticBitmap(this, wxID_ANY, picture, wxPoint(0, 0));
  } else {
    m_pPreview->SetBitmap(picture);
  }
  m_pPreview->SetSize(picture.IsOk() ? picture.GetSize() : wxSize(0, 0));
  m_pPreview->Show(picture.IsOk());
}

void CChooseDlg::PlaceChildren() {
  const int W = GetClientSize().x;
  const int mx = m_nMarginX, my = m_nMarginY;
  m_pSkinList->Move(2 * mx, my);
  m_pSkinList->SetColumnWidth(0, kListSize - 1);
  m_pSkinList->SetSize(kListSize, kListSize);

  const int boxX = W - 2 * mx - kBoxWidth;
  m_pPreviewBox->Move(boxX, my);
  m_pPreviewBox->SetSize(kBoxWidth, kBoxHeight);

  wxSize picture(0, 0);
  if (m_pPreview && m_pPreview->GetBitmap().IsOk()) picture = m_pPreview->GetBitmap().GetSize();
  const int pw = picture.x, ph = picture.y;
  if (m_pPreview) m_pPreview->Move(boxX + (kBoxWidth - pw) / 2, my + (kBoxHeight - ph) / 2 + 5);

  const int okX = boxX + (kBoxWidth - pw) / 2 + pw / 2 - mx - 65;
  const int y = kBoxHeight + 2 * my;
  m_pOKButton->Move(okX, y);
  m_pCancelButton->Move(okX + m_pOKButton->GetSize().x + mx, y);

  // The toolkit's buttons may be taller than the dialog was drawn for: the dialog
  // grows so that they show whole, with the margin below them.
  const int bottom = y + std::max(m_pOKButton->GetSize().y, m_pCancelButton->GetSize().y) + my;
  if (GetClientSize().y < bottom) SetClientSize(GetClientSize().x, bottom);
}

bool CChooseDlg::ApplySkin() {
  for (long row = m_pSkinList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
       row != -1; row = m_pSkinList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    if (row >= static_cast<long>(m_skins.size())) return false;
    const wxString folder = m_skins[row]->m_strFolder;
    if (folder.empty()) return false;
    settings::SetLastSkin(folder);
    m_bWritten = true;
    g_skinMgr.LoadSkin(folder);
  }
  RefreshWithChildren(GetParent());
  return true;
}

void CChooseDlg::OnSelected(wxListEvent& event) {
  if (m_bFilling || !m_pPreview) return;  // the selection made while filling the list
  const long row = event.GetIndex();
  if (row < 0 || row >= static_cast<long>(m_skins.size())) return;
  const wxString folder = m_skins[row]->m_strFolder;
  if (folder.empty()) return;
  ShowPreview(folder);
  PlaceChildren();
  ApplySkin();
}

void CChooseDlg::OnOK(wxCommandEvent& event) {
  event.Skip();  // the toolkit dialog ends the modal run with OK
}

void CChooseDlg::OnCancel(wxCommandEvent& event) {
  if (!m_strOrgSkin.empty()) g_skinMgr.LoadSkin(m_strOrgSkin);
  if (m_bWritten) settings::SetLastSkin(m_strOrgLastSkin);
  RefreshWithChildren(GetParent());
  event.Skip();  // the toolkit dialog ends the modal run with Cancel
}
