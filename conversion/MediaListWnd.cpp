/*
 * Builds and lays out the media list panel: six skinned buttons above a multi-column tree whose
 * hidden root's children are the rows. Each row holds a MediaItemData with its own profile clone,
 * file information, state and runner. Construction runs in this order: queue, layout values,
 * children, placement, skin registration, and a one-second timer. Destruction stops the timer and
 * ends all jobs before the rows and the list control go. Each click and update-UI handler takes
 * its enabled state from GetFileCommandEnabling over GetRowStates, so buttons, menus and clicks
 * share one rule set. Adding files goes through ChooseFiles, which uses the test hook when one is
 * set and otherwise a file dialog with the case-insensitive wildcard.
 */
#include "conversion/MediaListWnd.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/filedlg.h>

#include "conversion/EncodingState.h"
#include "conversion/MediaListCtrl.h"
#include "conversion/MediaListHost.h"
#include "conversion/MediaProbe.h"
#include "foundation/AButton.h"
#include "foundation/Events.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "foundation/SkinTiling.h"

namespace {

// A function-local static, built on first use and shared by every panel; SetAddDialogHook replaces
// it.
CMediaListWnd::AddDialogHook& AddDialog() {
  static CMediaListWnd::AddDialogHook hook;
  return hook;
}

constexpr int kButtonAlign = AButton::ALIGN_HCENTRE | AButton::ALIGN_BOTTOM | AButton::ALIGN_VCENTRE;
// Column widths (name, duration, type, profile, status) at creation and before the
// share of the extra width; the totals are those of the original layout, but the short
// type column gives room to the profile's short names and to the whole state texts.
constexpr int kColumnWidths[] = {196, 76, 56, 90, 132};
// AdjustWidth adds (width - 540) / 5 to each of these. A 640-wide panel gives 20 more per column
// (210, 96, 76, 110, 146), and a 500-wide one gives 8 less.
constexpr int kResizedExtra[] = {190, 76, 56, 90, 126};

}  // namespace

// Menu ids and button ids share the same update handlers, so both show the same enabling.
wxBEGIN_EVENT_TABLE(CMediaListWnd, CSkinPanel)
  EVT_UPDATE_UI(ids::ID_FILE_ADD, CMediaListWnd::OnUpdateFileAdd)
  EVT_UPDATE_UI(ids::IDC_ADD, CMediaListWnd::OnUpdateFileAdd)
  EVT_UPDATE_UI(ids::ID_FILE_PROPERTIES, CMediaListWnd::OnUpdateFileProperties)
  EVT_UPDATE_UI(ids::ID_FILE_CLEAR, CMediaListWnd::OnUpdateFileClear)
  EVT_UPDATE_UI(ids::IDC_CLEAR, CMediaListWnd::OnUpdateFileClear)
  EVT_UPDATE_UI(ids::ID_FILE_REMOVE, CMediaListWnd::OnUpdateFileRemove)
  EVT_UPDATE_UI(ids::IDC_REMOVE, CMediaListWnd::OnUpdateFileRemove)
  EVT_UPDATE_UI(ids::ID_FILE_ENCODE, CMediaListWnd::OnUpdateFileEncode)
  EVT_UPDATE_UI(ids::IDC_ENCODE, CMediaListWnd::OnUpdateFileEncode)
  EVT_UPDATE_UI(ids::ID_FILE_TRIM, CMediaListWnd::OnUpdateFileTrim)
  EVT_UPDATE_UI(ids::IDC_TRIM, CMediaListWnd::OnUpdateFileTrim)
  EVT_UPDATE_UI(ids::IDC_STOP, CMediaListWnd::OnUpdateFileStop)
  EVT_BUTTON(ids::IDC_ADD, CMediaListWnd::OnBnClickedAdd)
  EVT_BUTTON(ids::IDC_TRIM, CMediaListWnd::OnBnClickedTrim)
  EVT_BUTTON(ids::IDC_REMOVE, CMediaListWnd::OnBnClickedRemove)
  EVT_BUTTON(ids::IDC_ENCODE, CMediaListWnd::OnBnClickedEncode)
  EVT_BUTTON(ids::IDC_CLEAR, CMediaListWnd::OnBnClickedClear)
  EVT_BUTTON(ids::IDC_STOP, CMediaListWnd::OnBnClickedStop)
  EVT_TREE_SEL_CHANGED(ids::IDC_MEDIALIST, CMediaListWnd::OnItemSelectedMediaList)
  EVT_COMMAND(wxID_ANY, wxEVT_TRIM_STATE_CHANGED, CMediaListWnd::OnTrimStateChanged)
  EVT_SIZE(CSkinPanel::OnSize)
  EVT_ERASE_BACKGROUND(CSkinPanel::OnErase)
  EVT_TIMER(ids::IDC_QUEUE_TIMER, CMediaListWnd::OnTimer)
wxEND_EVENT_TABLE()

void CMediaListWnd::SetAddDialogHook(AddDialogHook hook) { AddDialog() = std::move(hook); }

CMediaListWnd::CMediaListWnd(wxWindow* parent)
    : CSkinPanel(parent, wxID_ANY),
      m_pInfoDlg(nullptr),
      m_bOverwrite(false),
      m_pTimer(nullptr),
      m_pListCtrl(nullptr),
      m_pProfile(nullptr),
      m_pBtnAdd(nullptr),
      m_pBtnRemove(nullptr),
      m_pBtnClear(nullptr),
      m_pBtnEncode(nullptr),
      m_pBtnTrim(nullptr),
      m_pBtnStop(nullptr),
      m_nListLeft(0),
      m_nButtonTop(1),
      m_nButtonSpacing(0),
      m_nListTop(78),
      m_nLeftMargin(0),
      m_nRightMargin(0) {
  // The queue comes before CreateChildren, whose LoadSkin already calls IsEncoding to choose the
  // encode button's skin and label.
  CreateQueue(settings::MaxProgressNum());
  ReadLayoutValues();
  m_bOverwrite = settings::Overwrite();
  CreateChildren();
  PlaceChildren();
  g_skinMgr.AddItem(this);
  // The event table routes this timer's id to OnTimer, once a second.
  m_pTimer = new wxTimer(this, ids::IDC_QUEUE_TIMER);
  m_pTimer->Start(1000);
}

// The timer is stopped and deleted first, so no tick arrives while the jobs and rows are torn
// down.
CMediaListWnd::~CMediaListWnd() {
  if (m_pTimer) m_pTimer->Stop();
  delete m_pTimer;
  m_pTimer = nullptr;
  EndAllJobs();
  // The rows go while this panel is whole, so the handlers their deletion may reach
  // still find it; then the list control and the buttons.
  if (m_pListCtrl) {
    m_pListCtrl->DeleteAllItems();
    CMediaListCtrl* ctrl = m_pListCtrl;
    m_pListCtrl = nullptr;  // what its deletion may still reach sees an empty list
    delete ctrl;
  }
  // The buttons are deleted here and their pointers nulled, so the null checks in SetButtonLabels
  // and LoadSkin skip them.
  for (AButton* button : {m_pBtnAdd, m_pBtnTrim, m_pBtnStop, m_pBtnEncode, m_pBtnClear, m_pBtnRemove})
    delete button;
  m_pBtnAdd = m_pBtnTrim = m_pBtnStop = m_pBtnEncode = m_pBtnClear = m_pBtnRemove = nullptr;
}

// Returns null when the parent does not implement CMediaListHost; every caller here checks for
// that.
CMediaListHost* CMediaListWnd::Host() const { return dynamic_cast<CMediaListHost*>(GetParent()); }

// A missing key gives -1.
void CMediaListWnd::ReadLayoutValues() {
  m_skinInfo.SetLanguage(&g_language);
  m_nLeftMargin = m_skinInfo.GetInt("LeftMargin", -1, GetIniSection());
  m_nRightMargin = m_skinInfo.GetInt("RightMargin", -1, GetIniSection());
  m_nButtonSpacing = m_skinInfo.GetInt("ButtonSpacing", -1, GetIniSection());
}

void CMediaListWnd::CreateChildren() {
  // A placeholder position and size; PlaceChildren moves the buttons and LoadSkin loads their
  // skins.
  const wxSize size(65, 75);
  m_pBtnAdd = new AButton(this, ids::IDC_ADD, wxPoint(0, 0), size, false);
  m_pBtnRemove = new AButton(this, ids::IDC_REMOVE, wxPoint(0, 0), size, false);
  m_pBtnClear = new AButton(this, ids::IDC_CLEAR, wxPoint(0, 0), size, false);
  m_pBtnStop = new AButton(this, ids::IDC_STOP, wxPoint(0, 0), size, false);
  m_pBtnTrim = new AButton(this, ids::IDC_TRIM, wxPoint(0, 0), size, false);
  m_pBtnEncode = new AButton(this, ids::IDC_ENCODE, wxPoint(0, 0), size, false);
  LoadSkin(g_skinMgr.m_strSkinPath);

  m_pListCtrl = new CMediaListCtrl(this, ids::IDC_MEDIALIST, wxPoint(0, 0), wxSize(0, 0),
                                   wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_MULTIPLE |
                                       wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT,
                                   wxDefaultValidator, "listCtrl");
  // The headers are five consecutive language strings starting at 106, the same ones
  // RefreshLanguage sets again.
  for (int c = 0; c < 5; ++c)
    m_pListCtrl->AddColumn(g_language.GetString(106 + c), kColumnWidths[c], wxALIGN_LEFT, -1,
                           true, false);
  // The root is hidden, and each row is a direct child of it, which GetRows relies on.
  m_pListCtrl->AddRoot(wxEmptyString);
  wxFont font = *wxNORMAL_FONT;
  // The normal weight: the nearest face to a light one is an extra-light face here,
  // thin and grey on the rows.
  font.SetWeight(wxFONTWEIGHT_NORMAL);
  font.SetPointSize(11);
  m_pListCtrl->SetFont(font);
  m_pListCtrl->SetDropOwner(this);
  m_pListCtrl->EnableMacStyle(true);
}

void CMediaListWnd::PlaceChildren() {
  ReadLayoutValues();
  CSkinPanel::PlaceChildren();
  // Before CreateChildren has built the buttons and the list, only the base layout runs.
  if (!m_pBtnAdd || !m_pListCtrl) return;
  const wxSize client = GetClientSize();
  const int W = client.x;
  const int H = client.y;
  const int y = m_nButtonTop;
  m_pBtnAdd->Move(m_nLeftMargin, y);
  m_pBtnRemove->Move(m_pBtnAdd->GetPosition().x + m_pBtnAdd->GetSize().x + m_nButtonSpacing, y);
  m_pBtnClear->Move(m_pBtnRemove->GetPosition().x + m_pBtnRemove->GetSize().x + m_nButtonSpacing, y);
  const int encodeWidth = m_pBtnEncode->GetSize().x;
  m_pBtnTrim->Move(W - m_nRightMargin - encodeWidth, y);
  // The right group runs right to left. With W 600, a right margin of 10, button width 65 and
  // spacing 5, trim sits at 525, stop at 455 and encode at 385.
  m_pBtnStop->Move(m_pBtnTrim->GetPosition().x - encodeWidth - m_nButtonSpacing, y);
  m_pBtnEncode->Move(m_pBtnStop->GetPosition().x - m_pBtnStop->GetSize().x - m_nButtonSpacing, y);
  // The list starts at m_nListTop, at m_nListLeft + 1, and fills the rest: a 600x400 client gives
  // 598x321, and the size never goes below 1x1.
  m_pListCtrl->SetSize(m_nListLeft + 1, m_nListTop, std::max(1, W - 2), std::max(1, H - 79));
  Refresh();
}

// The labels come from the language tables; the encode button's text depends on whether any row is
// encoding, resuming or waiting.
void CMediaListWnd::SetButtonLabels() {
  struct Label {
    AButton* button;
    wxString text;
  } labels[] = {
      {m_pBtnAdd, g_language.GetDialogString(1002)},
      {m_pBtnRemove, g_language.GetDialogString(1003)},
      {m_pBtnClear, g_language.GetDialogString(1004)},
      {m_pBtnStop, g_language.GetDialogString(1012)},
      {m_pBtnTrim, g_language.GetString(700)},
      {m_pBtnEncode, g_language.GetDialogString(IsEncoding(true) ? 1009 : 1034)},
  };
  for (Label& l : labels) {
    // A null button is skipped, which covers the time before CreateChildren and after the
    // destructor has nulled the buttons.
    if (!l.button) continue;
    l.button->m_label = l.text;
    l.button->m_alignFlags = kButtonAlign;
    l.button->Refresh();
  }
}

// The base skin loads first, then each button's skin widened by BtnExtraWidth (0 when unset); the
// labels and alignment are set again afterwards.
bool CMediaListWnd::LoadSkin(const wxString& folder) {
  const bool result = CSkinPanel::LoadSkin(folder);
  const int extra = m_skinInfo.GetInt("BtnExtraWidth", 0, GetIniSection());
  const wxSize extraSize(extra, 0);
  struct Set {
    AButton* button;
    const char* name;
  } sets[] = {
      {m_pBtnAdd, "add"},   {m_pBtnRemove, "remove"}, {m_pBtnClear, "clear"},
      {m_pBtnStop, "stop"}, {m_pBtnTrim, "trim"},
      {m_pBtnEncode, IsEncoding(true) ? "pause" : "encode"},
  };
  for (const Set& s : sets)
    if (s.button) s.button->LoadButtonSkin(s.name, false, extraSize);
  SetButtonLabels();
  return result;
}

void CMediaListWnd::DrawBackGround(wxDC& dc) {
  // A nonzero BgMode draws nothing here, frame included.
  if (m_skinInfo.GetInt("BgMode", 0, GetIniSection()) != 0) return;
  // The grey frame first, also when there is no background image.
  const wxSize client = GetClientSize();
  dc.SetPen(wxPen(wxColour(190, 190, 190), 1));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, client.x, client.y);
  dc.SetPen(wxNullPen);
  if (!m_pBitmap || !m_pBitmap->IsOk()) return;
  // The button strip along the top: 3-pixel caps, the middle tiled.
  const int w = m_pBitmap->GetWidth();
  const int h = m_pBitmap->GetHeight();
  SkinBlitList blits;
  // With a 20-pixel-wide bitmap and a 200-wide client, source columns 3 to 16 are tiled over 3 to
  // 196, and the two caps then cover 0-2 and 197-199.
  AddTiles(blits, wxRect(3, 0, w - 6, h), wxRect(3, 0, client.x - 6, h));
  blits.push_back({wxRect(0, 0, 3, h), wxPoint(0, 0)});
  blits.push_back({wxRect(w - 3, 0, 3, h), wxPoint(client.x - 3, 0)});
  DrawSkinBlits(dc, *m_pBitmap, blits, true);
}

// Reapplies every language-dependent text: the headers, the button labels, and each row's status
// and profile short name. LoadSkin at the end sets the labels once more.
void CMediaListWnd::RefreshLanguage() {
  if (!m_pListCtrl) return;
  for (int c = 0; c < 5; ++c) m_pListCtrl->SetColumnText(c, g_language.GetString(106 + c));
  SetButtonLabels();
  for (const wxTreeItemId& row : GetRows()) {
    RefreshItemStatus(row);
    if (MediaItemData* data = GetMediaItemData(row))
      if (data->m_pProfile) m_pListCtrl->SetItemText(row, 3, data->m_pProfile->GetProfileShortName());
  }
  LoadSkin(g_skinMgr.m_strSkinPath);
  Refresh();
}

void CMediaListWnd::AdjustWidth() {
  if (!m_pListCtrl) return;
  // Integer division; a negative share shrinks the columns, but never below 1 pixel.
  const int extra = (GetSize().x - 540) / 5;
  for (int c = 0; c < 5; ++c) m_pListCtrl->SetColumnWidth(c, std::max(1, kResizedExtra[c] + extra));
}

// --- Rows

bool CMediaListWnd::AddFile(const wxTreeItemId& parent, const wxString& path) {
  if (!parent.IsOk() || !m_pProfile || !IsAddablePath(path)) return false;
  std::string fsPath;
  if (!ToFileSystemPath(path, fsPath)) {
    ShowMessageBox(wxString::Format("The file name \"%s\" cannot be used: it is not valid in "
                                    "the file system's encoding. Rename the file and add it again.",
                                    path),
                   settings::Package(), wxOK | wxICON_ERROR, this);
    return false;
  }
  const wxString name = GetFileNameNoExt(path);
  const wxTreeItemId row = m_pListCtrl->AppendItem(parent, name);
  auto* data = new MediaItemData;
  data->m_strSource = path;
  data->m_pRedir = nullptr;
  // Each row owns a clone of the current profile, with its output name set to the file name
  // without extension; SetProfile may replace it later.
  data->m_pProfile = m_pProfile->Clone();
  data->m_pProfile->m_strName = name;

  _HyrFileInfo& info = data->m_fileInfo;
  data->m_nState = GetAVFileInfo(path, info) ? ES_IDLE : ES_UNSUPPORTED;
  // A file that probes successfully but reports 00:00:00 is also marked unsupported.
  if (info.nHour <= 0 && info.nMinute <= 0 && info.nSecond <= 0) data->m_nState = ES_UNSUPPORTED;

  m_pListCtrl->SetItemData(row, data);
  m_pListCtrl->SetItemText(row, 1, " " + wxString::Format("%02d:%02d:%02d", info.nHour,
                                                          info.nMinute, info.nSecond));
  data->m_nStartOffset = 0;
  // In seconds, e.g. 1:02:03 gives 3723; the trim rules compare against this value.
  data->m_nDuration = info.nHour * 3600 + info.nMinute * 60 + info.nSecond;
  data->m_nProgress = 0;
  m_pListCtrl->SetItemText(row, 2, " " + GetFileExt(path).Lower());
  m_pListCtrl->SetItemText(row, 3, data->m_pProfile->GetProfileShortName());
  // Fills column 4 from the state just set.
  RefreshItemStatus(row);
  return true;
}

bool CMediaListWnd::AddFiles(const wxArrayString& paths) {
  // Always returns true; rejected paths and AddFile failures are not reported.
  if (!m_pListCtrl) return true;
  const wxTreeItemId root = m_pListCtrl->GetRootItem();
  for (const wxString& path : paths)
    if (IsDropAccepted(path)) AddFile(root, path);
  return true;
}

std::vector<wxTreeItemId> CMediaListWnd::GetRows() const {
  std::vector<wxTreeItemId> rows;
  if (!m_pListCtrl) return rows;
  wxTreeItemIdValue cookie;
  const wxTreeItemId root = m_pListCtrl->GetRootItem();
  // Walks the root's children with a cookie; only direct children count as rows.
  for (wxTreeItemId row = m_pListCtrl->GetFirstChild(root, cookie); row.IsOk();
       row = m_pListCtrl->GetNextChild(root, cookie))
    rows.push_back(row);
  return rows;
}

std::vector<wxTreeItemId> CMediaListWnd::GetSelectedRows() const {
  std::vector<wxTreeItemId> rows;
  if (!m_pListCtrl) return rows;
  wxArrayTreeItemIds ids;
  m_pListCtrl->GetSelections(ids);
  for (size_t i = 0; i < ids.size(); ++i) {
    const wxTreeItemId id = ids[i];
    // The hidden root is left out even if the control reports it as selected.
    if (id.IsOk() && id != m_pListCtrl->GetRootItem()) rows.push_back(id);
  }
  return rows;
}

MediaRowStates CMediaListWnd::GetRowStates() const {
  MediaRowStates states;
  for (const wxTreeItemId& row : GetRows()) {
    const MediaItemData* data = GetMediaItemData(row);
    // A row without data counts as idle.
    states.push_back({data ? data->m_nState : ES_IDLE, m_pListCtrl->IsSelected(row)});
  }
  return states;
}

wxTreeItemId CMediaListWnd::GetCurSel() const {
  return m_pListCtrl ? m_pListCtrl->GetSelection() : wxTreeItemId();
}

int CMediaListWnd::GetSelectedCount() const { return static_cast<int>(GetSelectedRows().size()); }

MediaItemData* CMediaListWnd::GetMediaItemData(const wxTreeItemId& row) const {
  if (!row.IsOk() || !m_pListCtrl) return nullptr;
  // dynamic_cast gives null when the item carries no MediaItemData.
  return dynamic_cast<MediaItemData*>(m_pListCtrl->GetItemData(row));
}

int CMediaListWnd::GetItemCount() const { return static_cast<int>(GetRows().size()); }

wxTreeItemId CMediaListWnd::GetNextItem(const wxTreeItemId& row) const {
  return m_pListCtrl && row.IsOk() ? m_pListCtrl->GetNextSibling(row) : wxTreeItemId();
}

// Colours the first, third, fifth row and so on; the other rows are not set here.
void CMediaListWnd::RefreshItemBackgroundColor() {
  bool odd = true;
  for (const wxTreeItemId& row : GetRows()) {
    if (odd) m_pListCtrl->SetItemBackgroundColour(row, wxColour(192, 245, 222));
    odd = !odd;
  }
}

// --- Commands

bool CMediaListWnd::ChooseFiles(wxArrayString& paths) {
  // The hook receives the plain szFilter; the dialog receives the case-insensitive form.
  if (AddDialog()) return AddDialog()(this, szFilter, paths) == wxID_OK;
  wxFileDialog dialog(this, "open", settings::LastOpenPath(), wxEmptyString,
                      CaseInsensitiveWildcard(szFilter), wxFD_OPEN | wxFD_MULTIPLE);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetPaths(paths);
  return true;
}

void CMediaListWnd::OnBnClickedAdd(wxCommandEvent&) {
  // The click checks the enabling again, since a click can arrive before the next update-UI pass.
  if (!GetFileCommandEnabling(GetRowStates()).add) return;
  wxArrayString paths;
  if (!ChooseFiles(paths)) return;
  // Freeze and Thaw batch the repaints while many rows are added.
  m_pListCtrl->Freeze();
  const wxTreeItemId root = m_pListCtrl->GetRootItem();
  for (const wxString& path : paths) AddFile(root, path);
  m_pListCtrl->Thaw();
  // The next dialog starts in the folder of the first chosen file.
  if (!paths.empty()) settings::SetLastOpenPath(paths[0].BeforeLast('/'));
}

void CMediaListWnd::OnBnClickedRemove(wxCommandEvent&) {
  // The enabling may lag behind the queue: never remove while a job runs.
  if (!GetFileCommandEnabling(GetRowStates()).remove) return;
  // The tree deletes each row's item data together with the row.
  for (const wxTreeItemId& row : GetSelectedRows()) m_pListCtrl->DeleteItem(row);
  // An empty id runs the selection road with no row: the file information is emptied and the
  // host's profile list is rebuilt from the now empty selection.
  MediaListItemChangedHandler(wxTreeItemId());
  if (GetItemCount() == 0)
    if (CMediaListHost* host = Host()) host->WriteStatusText(wxEmptyString);
}

void CMediaListWnd::OnBnClickedClear(wxCommandEvent&) {
  if (!GetFileCommandEnabling(GetRowStates()).clear) return;
  // The running count is reset before the rows go, and any preview is stopped.
  Queue().m_nRunning = 0;
  if (CMediaListHost* host = Host()) host->StopPreview();
  m_pListCtrl->DeleteAllItems();
  MediaListItemChangedHandler(wxTreeItemId());
  if (GetItemCount() == 0)
    if (CMediaListHost* host = Host()) host->WriteStatusText(wxEmptyString);
}

// Each update handler works out the full rule set again from every row's state and selection.
void CMediaListWnd::OnUpdateFileAdd(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).add); }
void CMediaListWnd::OnUpdateFileRemove(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).remove); }
void CMediaListWnd::OnUpdateFileClear(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).clear); }
void CMediaListWnd::OnUpdateFileEncode(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).encode); }
void CMediaListWnd::OnUpdateFileTrim(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).trim); }
void CMediaListWnd::OnUpdateFileStop(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).stop); }
void CMediaListWnd::OnUpdateFileProperties(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).properties); }
void CMediaListWnd::OnUpdateFileEncodeSelected(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).encodeSelected); }
void CMediaListWnd::OnUpdateFilePauseSelected(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).pauseSelected); }
void CMediaListWnd::OnUpdateFileStopSelected(wxUpdateUIEvent& e) { e.Enable(GetFileCommandEnabling(GetRowStates()).stopSelected); }
