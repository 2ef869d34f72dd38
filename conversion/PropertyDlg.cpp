/*
 * A preferences dialog with three pages (general, snapshot, advance) switched by three tab
 * buttons. All three panels are built once and kept; switching rebuilds the sizer with only the
 * chosen panel shown, retitles the dialog and reloads the tab images. Switching to the general or
 * snapshot page, and closing, are refused while the advance panel's IsNoneProfileChecked is true.
 * The control handlers write the overwrite choice, the progress count and the snapshot path to the
 * settings as soon as they change.
 */
#include "conversion/PropertyDlg.h"

#include <algorithm>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "conversion/AdvancePanel.h"
#include "conversion/GeneralPanel.h"
#include "conversion/SnapPanel.h"
#include "foundation/AButton.h"
#include "foundation/DirDialog.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinItem.h"
#include "foundation/SkinMgr.h"
#include "platform/ShowFolder.h"

wxDEFINE_EVENT(EVT_FOCUS_PANEL, wxCommandEvent);

namespace {

// Keys for g_language.GetString: the three page titles and tab labels, and the unwritable-folder
// message.
constexpr uint32_t kTextGeneral = 711;
constexpr uint32_t kTextSnap = 712;
constexpr uint32_t kTextAdvance = 713;
constexpr uint32_t kTextNotWritable = 715;

const wxSize kPlacedSize(800, 600);  // the size the dialog is centred for
const wxSize kFirstSize(480, 360);
const wxSize kPageSize(480, 340);
const wxSize kAdvanceSize(480, 460);
const wxSize kTabSize(80, 60);
constexpr int kBandHeight = 60;  // the tabs' white band, and the line below it
constexpr int kMargin = 25;      // around the pages
constexpr int kTabGap = 5;

// A folder the snapshot page refuses whatever its rights.
const char* const kRefusedFolder = "/Network";

const char* const kTabImages[] = {"s_general", "s_snap", "s_advance"};

}  // namespace

wxBEGIN_EVENT_TABLE(CPropertyDlg, wxDialog)
  EVT_CLOSE(CPropertyDlg::OnClose)
  EVT_ERASE_BACKGROUND(CPropertyDlg::OnErase)
  EVT_PAINT(CPropertyDlg::OnPaint)
  EVT_BUTTON(ids::IDC_PREF_TAB_GENERAL, CPropertyDlg::OnGeneral)
  EVT_BUTTON(ids::IDC_PREF_TAB_SNAP, CPropertyDlg::OnSnap)
  EVT_BUTTON(ids::IDC_PREF_TAB_ADVANCE, CPropertyDlg::OnAdvance)
  EVT_BUTTON(ids::IDC_SNAP_BROWSE, CPropertyDlg::OnBrowse)
  EVT_BUTTON(ids::IDC_SNAP_OPEN, CPropertyDlg::OnOpen)
  EVT_RADIOBOX(ids::IDC_OVERWRITE, CPropertyDlg::OnOverwrite)
  EVT_COMBOBOX(ids::IDC_PROGRESS_NUM, CPropertyDlg::OnSetProgressNum)
wxEND_EVENT_TABLE()

CPropertyDlg::CPropertyDlg(wxWindow* parent, int page)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog") {
  m_nPage = page;
  SetSize(kPlacedSize);
  // Centres the 800x600 placement size rather than the final one: on a 1920x1080 screen the
  // dialog's corner lands at (560, 240), and Arrange later resizes it around that corner.
  Move((wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - kPlacedSize.x) / 2,
       (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - kPlacedSize.y) / 2);
  // The children must exist before PlaceChildren adds them to sizers; the first arrangement always
  // shows the general page.
  CreateChildren();
  PlaceChildren();
  wxCommandEvent none;
  // Goes through the tab handler, so a snapshot request is ignored while no profile is checked and
  // the dialog stays on the general page; any other page value also shows general.
  if (page == kSnap) OnSnap(none);
  if (page == kAdvance) OnAdvance(none);
}

void CPropertyDlg::CreateChildren() {
  SetTitle(g_language.GetString(kTextGeneral));
  m_pBgBitmap = new wxStaticBitmap(this, wxID_ANY,
                                   LoadSkinBitmap(g_skinMgr.m_strSkinPath + "/preferences-bg.bmp"));
  m_pGeneralPanel = new CGeneralPanel(this);
  m_pSnapPanel = new CSnapPanel(this);
  m_pAdvancePanel = new CAdvancePanel(this);
  m_pBtnGeneral = new AButton(this, ids::IDC_PREF_TAB_GENERAL, wxPoint(0, 0), kTabSize, false);
  m_pBtnSnap = new AButton(this, ids::IDC_PREF_TAB_SNAP, wxPoint(0, 0), kTabSize, false);
  m_pBtnAdvance = new AButton(this, ids::IDC_PREF_TAB_ADVANCE, wxPoint(0, 0), kTabSize, false);
  m_pLine = new wxStaticLine(this, wxID_ANY, wxPoint(0, kBandHeight), wxSize(kPlacedSize.x, 1),
                             wxLI_HORIZONTAL);
  AButton* tabs[] = {m_pBtnGeneral, m_pBtnSnap, m_pBtnAdvance};
  const uint32_t labels[] = {kTextGeneral, kTextSnap, kTextAdvance};
  for (int i = 0; i < 3; ++i) {
    // Only the general tab starts selected, matching the page PlaceChildren shows first.
    tabs[i]->Load2Button(kTabImages[i], i == kGeneral);
    tabs[i]->m_label = g_language.GetString(labels[i]);
    tabs[i]->m_alignFlags = AButton::ALIGN_HCENTRE | AButton::ALIGN_BOTTOM;
  }
}

void CPropertyDlg::PlaceChildren() { Arrange(kGeneral, kFirstSize); }

void CPropertyDlg::Arrange(Page shown, const wxSize& size) {
  SetSizer(nullptr);  // deletes the previous sizer, which releases the windows
  auto* tabs = new wxBoxSizer(wxHORIZONTAL);
  tabs->Add(0, 0);
  tabs->Add(m_pBtnGeneral);
  tabs->Add(kTabGap, kTabGap);
  tabs->Add(m_pBtnSnap);
  tabs->Add(kTabGap, kTabGap);
  tabs->Add(m_pBtnAdvance);
  auto* pages = new wxBoxSizer(wxVERTICAL);
  pages->Add(kMargin, kMargin);
  pages->Add(m_pGeneralPanel);
  pages->Add(m_pSnapPanel);
  pages->Add(m_pAdvancePanel);
  pages->Add(kMargin, kMargin);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(kMargin, kMargin);
  row->Add(pages);
  row->Add(kMargin, kMargin);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(tabs);
  sizer->Add(row);
  // Hidden panels take no space in the box sizer, so CalcMin below measures only the shown page.
  m_pGeneralPanel->Show(shown == kGeneral);
  m_pSnapPanel->Show(shown == kSnap);
  m_pAdvancePanel->Show(shown == kAdvance);
  SetSizer(sizer);
  // The size as given, unless the shown page would be cut off: then the given size
  // is the client size, grown as far as the page itself needs.
  SetSize(size);
  const wxSize needed = sizer->CalcMin() - wxSize(kMargin, kMargin);
  const wxSize client = GetClientSize();
  if (client.x < needed.x || client.y < needed.y) {
    // Set as an outer size: after a client sizing the toolkit (GTK) ignores a later
    // outer size that is smaller.
    const wxSize frame = GetSize() - client;
    // For example, given 480x340 with the page needing 520x300 and a frame of 0x30, the outer size
    // becomes 520x370.
    SetSize(wxSize(std::max(size.x, needed.x), std::max(size.y, needed.y)) + frame);
  }
  Layout();
}

void CPropertyDlg::ShowPage(Page page, const wxSize& size) {
  const uint32_t titles[] = {kTextGeneral, kTextSnap, kTextAdvance};
  // Page values index these three-entry arrays and are compared with the tab index, so they must
  // stay 0 to 2 in tab order.
  SetTitle(g_language.GetString(titles[page]));
  Arrange(page, size);
  AButton* tabs[] = {m_pBtnGeneral, m_pBtnSnap, m_pBtnAdvance};
  for (int i = 0; i < 3; ++i) tabs[i]->Load2Button(kTabImages[i], i == page);
  // Repaints the white tab band, which OnPaint draws at the new width.
  Refresh();
}

void CPropertyDlg::OnGeneral(wxCommandEvent& event) {
  // Returning leaves the current page and tabs unchanged.
  if (m_pAdvancePanel->IsNoneProfileChecked()) return;
  ShowPage(kGeneral, kPageSize);
}

void CPropertyDlg::OnSnap(wxCommandEvent& event) {
  if (m_pAdvancePanel->IsNoneProfileChecked()) return;
  ShowPage(kSnap, kPageSize);
}

void CPropertyDlg::OnAdvance(wxCommandEvent& event) { ShowPage(kAdvance, kAdvanceSize); }

void CPropertyDlg::OnClose(wxCloseEvent& event) {
  if (m_pAdvancePanel->IsNoneProfileChecked()) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  // A modeless dialog is only hidden, so its panels keep their state for the next showing.
  if (IsModal()) EndModal(wxID_OK);
  else Hide();
}

void CPropertyDlg::OnPaint(wxPaintEvent& event) {
  wxPaintDC dc(this);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxWHITE_PEN);
  // Only the top band is painted; the rest of the client area is left to the child windows.
  dc.DrawRectangle(0, 0, GetClientSize().x, kBandHeight);
}

// Selection 0 means overwrite, the same test OnOverwrite stores.
bool CPropertyDlg::IsOverwrite() { return m_pGeneralPanel->m_pOverwriteBox->GetSelection() == 0; }

int CPropertyDlg::GetMaxProgressNum() {
  // strtol reads the leading digits, so "4 tasks" gives 4 and text without leading digits gives 0.
  return static_cast<int>(
      std::strtol(m_pGeneralPanel->m_pProgressCombo->GetValue().utf8_str().data(), nullptr, 10));
}

bool CPropertyDlg::IsProfileChanged() { return m_pAdvancePanel->m_bChanged; }

void CPropertyDlg::OnOverwrite(wxCommandEvent& event) {
  settings::SetOverwrite(m_pGeneralPanel->m_pOverwriteBox->GetSelection() == 0);
}

void CPropertyDlg::OnSetProgressNum(wxCommandEvent& event) {
  // Stores the combo's raw text; GetMaxProgressNum parses it when asked.
  settings::SetProgressNum(m_pGeneralPanel->m_pProgressCombo->GetValue());
}

void CPropertyDlg::OnBrowse(wxCommandEvent& event) {
  wxString start = m_pSnapPanel->m_pPathText->GetValue();
  // A missing or empty path starts the chooser at the home folder.
  if (!wxFileName::DirExists(start)) start = wxGetHomeDir();
  wxString chosen;
  if (!ChooseFolder(this, wxEmptyString, start, chosen)) return;
  // The chosen folder is kept only when it is writable and is not kRefusedFolder; both the field
  // and the saved path change together.
  if (CSnapPanel::IsWritableFolder(chosen) && chosen != kRefusedFolder) {
    m_pSnapPanel->m_pPathText->SetValue(chosen);
    settings::SetSnapPath(chosen);
    return;
  }
  // On refusal the field and the saved path keep their previous value.
  ShowMessageBox(g_language.GetString(kTextNotWritable), settings::Package(), wxOK, this);
}

void CPropertyDlg::OnOpen(wxCommandEvent& event) {
  const wxString path = m_pSnapPanel->m_pPathText->GetValue();
  // Saves the field's text as typed, whether or not Browse checked it.
  settings::SetSnapPath(path);
  Update();
  ShowFolder(path);
}
