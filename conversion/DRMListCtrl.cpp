/*
 * Shows encoder options as rows under four category rows, with each option's value in column 1
 * edited through a frameless text field or a read-only combo box laid over the cell. Populate
 * rebuilds every row from BuildOptionRows over m_lstProfiles, and each row's wxDRMItemData holds
 * its comment, option name, style, value, display text and choices. OnBeginEdit places the
 * matching editor and remembers the row in m_itemEdit. Text changes and combo selections reach
 * OnRenameAccept, which writes the value to every profile in the list, updates the row's data and
 * cell, and tells the host when ChangesTrim says so. Populate clears m_itemEdit, so an edit under
 * way is dropped when the rows are rebuilt.
 */
#include "conversion/DRMListCtrl.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "conversion/PropfileSetHost.h"
#include "foundation/ComboBoxData.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/InputDialog.h"
#include "foundation/SkinMgr.h"

namespace {

constexpr int kButtonImageSize = 9;
const wxColour kCategoryBackground(240, 245, 246);

// A skin PNG as a 9 x 9 bitmap whose transparent pixels are masked; invalid when the
// file does not load (no message is shown).
wxBitmap LoadButtonImage(const wxString& path) {
  // Silences wx's own error messages while the file is probed and decoded.
  wxLogNull quiet;
  if (!wxFileName::FileExists(path)) return wxBitmap();
  wxImage image;
  if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxBitmap();
  if (image.GetWidth() != kButtonImageSize || image.GetHeight() != kButtonImageSize)
    image.Rescale(kButtonImageSize, kButtonImageSize);
  // The image list is created with masks, so alpha is turned into a mask for the buttons to draw
  // transparent.
  if (image.HasAlpha()) image.ConvertAlphaToMask();
  return wxBitmap(image);
}

}  // namespace

void wxDRMItemData::SetCtrl(wxCtrlStyle style, const wxString& value, const wxString& display) {
  m_nStyle = style;
  m_strValue = value;
  // An empty display text falls back to the value.
  m_strDisplay = display.empty() ? value : display;
}

// EVT_TEXT fires on every change in the field, not only on Enter, so each keystroke applies the
// value to the profiles.
wxBEGIN_EVENT_TABLE(CDRMListCtrl, mctl::wxTreeListCtrl)
  EVT_SIZE(CDRMListCtrl::OnSize)
  EVT_COMBOBOX(ids::IDC_OPTION_CHOICE, CDRMListCtrl::OnChildComboxChange)
  EVT_TEXT(ids::IDC_OPTION_TEXT, CDRMListCtrl::OnChildTextEnter)
wxEND_EVENT_TABLE()

CDRMListCtrl::CDRMListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style, const wxValidator& validator,
                           const wxString& name)
    : mctl::wxTreeListCtrl(parent, id, pos, size, style, validator, name) {
  // Frameless, so that the field fits a row, which is lower than a framed entry.
  m_pEditText = new wxTextCtrl(GetMainWindow(), ids::IDC_OPTION_TEXT, wxEmptyString,
                               wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER | wxBORDER_NONE);
  // Read-only: a free value for a custom entry comes only through the input dialog in
  // OnChildComboxChange.
  m_pEditCombo = new wxComboBox(GetMainWindow(), ids::IDC_OPTION_CHOICE, wxEmptyString,
                                wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
  // Both editors stay hidden until OnBeginEdit shows one.
  HideEditors();
  LoadButtonImages();
}

void CDRMListCtrl::LoadButtonImages() {
  const wxString folder = g_skinMgr.m_strSkinPath;
  const wxBitmap minus = LoadButtonImage(folder + "/minus.png");
  const wxBitmap plus = LoadButtonImage(folder + "/plus.png");
  if (!minus.IsOk() || !plus.IsOk()) return;  // the control's own buttons then
  auto* images = new wxImageList(kButtonImageSize, kButtonImageSize, true);
  // Collapsed, collapsed selected, expanded, expanded selected.
  for (const wxBitmap* image : {&plus, &plus, &minus, &minus}) images->Add(*image);
  AssignButtonsImageList(images);
}

CPropfileSetHost* CDRMListCtrl::Host() const {
  // Searches ancestors up to and including the first top-level window; null when none of them is a
  // CPropfileSetHost.
  for (wxWindow* window = GetParent(); window; window = window->GetParent()) {
    if (auto* host = dynamic_cast<CPropfileSetHost*>(window)) return host;
    if (window->IsTopLevel()) break;
  }
  return nullptr;
}

void CDRMListCtrl::HideEditors() {
  m_pEditText->Hide();
  m_pEditCombo->Hide();
}

wxDRMItemData* CDRMListCtrl::GetRowData(const wxTreeItemId& row) const {
  // Null for an invalid row or for data of another type.
  return row.IsOk() ? dynamic_cast<wxDRMItemData*>(GetItemData(row)) : nullptr;
}

void CDRMListCtrl::SetDummyProfile(CProfile* profile) {
  m_pProfile = profile;
  m_lstProfiles.clear();
  // A null profile leaves the list empty.
  if (profile) m_lstProfiles.push_back(profile);
  Populate();
}

void CDRMListCtrl::RefreshProfileList(const ProfileList* list) {
  // Copies entries up to the first null one: {A, B, null, C} keeps A and B, and A becomes
  // m_pProfile. A null first entry empties both. With no list, the previous m_pProfile stays as
  // the only entry.
  m_lstProfiles.clear();
  if (list && !list->empty()) {
    for (CProfile* profile : *list) {
      if (!profile) break;
      m_lstProfiles.push_back(profile);
    }
    m_pProfile = m_lstProfiles.empty() ? nullptr : m_lstProfiles.front();
  } else if (m_pProfile) {
    m_lstProfiles.push_back(m_pProfile);
  }
  Populate();
}

void CDRMListCtrl::CreateCategory() {
  // Removes every row below the root; the categories are then appended in the order General,
  // Video, Audio, Metadata.
  DeleteChildren(GetRootItem());
  wxTreeItemId* ids[] = {&m_idGeneral, &m_idVideo, &m_idAudio, &m_idMetadata};
  const OptionCategory categories[] = {OptionCategory::General, OptionCategory::Video,
                                       OptionCategory::Audio, OptionCategory::Metadata};
  for (int i = 0; i < 4; ++i) {
    const wxTreeItemId row =
        AppendItem(GetRootItem(), g_language.GetString(CategoryTitleId(categories[i])));
    // A category row carries an empty option name, which makes OnRenameAccept ignore it.
    SetItemData(row, new wxDRMItemData(g_language.GetString(CategoryCommentId(categories[i])),
                                       wxString()));
    SetItemBackgroundColour(row, kCategoryBackground);
    *ids[i] = row;
  }
}

void CDRMListCtrl::Populate() {
  HideEditors();
  // Cleared before the rows are deleted, so the edit handlers cannot act on a removed row.
  m_itemEdit = wxTreeItemId();
  CreateCategory();
  std::vector<OptionRow> rows =
      BuildOptionRows(m_lstProfiles, [](uint32_t id) { return g_language.GetString(id); });
  for (OptionRow& option : rows) {
    // Any category other than Video, Audio and Metadata goes under General.
    const wxTreeItemId category = option.category == OptionCategory::Video    ? m_idVideo
                                  : option.category == OptionCategory::Audio  ? m_idAudio
                                  : option.category == OptionCategory::Metadata ? m_idMetadata
                                                                                 : m_idGeneral;
    const wxTreeItemId row = AppendItem(category, option.title);
    auto* data = new wxDRMItemData(option.comment, option.option);
    // The choices now belong to the row's data.
    data->m_pChoices = std::move(option.choices);
    data->SetCtrl(option.style, option.value, option.display);
    SetItemData(row, data);
    // The value is shown at first even on list rows; after an edit, SetComboxDefault shows the
    // display text for plain list rows.
    SetItemText(row, 1, option.value);
  }
  for (wxTreeItemId* id : {&m_idGeneral, &m_idVideo, &m_idAudio, &m_idMetadata}) {
    if (GetChildrenCount(*id, false) > 0) continue;
    // An empty category is removed and its id reset to invalid.
    Delete(*id);
    *id = wxTreeItemId();
  }
  ExpandAll(GetRootItem());
}

void CDRMListCtrl::OnBeginEdit(const wxTreeItemId& row) {
  if (!row.IsOk()) return;
  const wxRect cell = GetItemRect(row, 1);
  // Recorded even when the row has no data or the list is locked; then no editor appears, so
  // nothing can be typed.
  m_itemEdit = row;
  HideEditors();
  wxDRMItemData* data = GetRowData(row);
  if (!data || m_bLocked) return;
  switch (data->m_nStyle) {
    case wxCTRL_STYLE_TEXT:
      // ChangeValue raises no text event: opening the field applies nothing.
      m_pEditText->SetFont(GetMainWindow()->GetFont());
      m_pEditText->ChangeValue(data->m_strValue);
      m_pEditText->SetSize(cell);
      m_pEditText->Show();
      m_pEditText->SetFocus();
      break;
    case wxCTRL_STYLE_CHOICE:
    case wxCTRL_STYLE_CUSTOM: {
      // A list row without choices gets no editor.
      if (!data->m_pChoices) break;
      m_pEditCombo->Set(data->m_pChoices->GetNameArray());
      // Exact, case-sensitive match on the display text; when it is not found the selection is
      // cleared.
      m_pEditCombo->SetSelection(m_pEditCombo->FindString(data->m_strDisplay, true));
      // Over the cell and 30 % of the title column; further left when the toolkit's
      // list needs more room to show its longest entry whole.
      int x = cell.x + static_cast<int>(cell.width * -0.3);
      int width = static_cast<int>(cell.width * 1.3);
      m_pEditCombo->InvalidateBestSize();
      const int needed = m_pEditCombo->GetBestSize().x;
      // Example: a cell at x 200 that is 100 wide gives x 170 and width 130; a needed width of 160
      // moves it to x 140, clamped at 0.
      if (needed > width) {
        x = std::max(0, x - (needed - width));
        width = needed;
      }
      m_pEditCombo->SetSize(x, cell.y, width, wxDefaultCoord);
      m_pEditCombo->Show();
      m_pEditCombo->SetFocus();
      break;
    }
    default:
      break;
  }
}

void CDRMListCtrl::OnRenameAccept(const wxTreeItemId& row, const wxString& display,
                                  const wxString& value, int index) {
  // `index` is not used; for text rows `display` is unused too.
  if (!row.IsOk() || m_lstProfiles.empty()) return;
  wxDRMItemData* data = GetRowData(row);
  if (!data || data->m_strOption.empty()) return;
  const wxString name = data->m_strOption;
  // The same value goes to every profile in the list.
  CProfile::ListSetVal(m_lstProfiles, name, value);
  if (ChangesTrim(name, value)) {
    // The host is found through the parents; when none is found, nothing is told.
    if (CPropfileSetHost* host = Host()) host->PostTrimStateChanged();
  }
  if (data->m_nStyle == wxCTRL_STYLE_TEXT)
    SetEditDefault(row, value);
  else if (data->m_nStyle == wxCTRL_STYLE_CHOICE || data->m_nStyle == wxCTRL_STYLE_CUSTOM)
    SetComboxDefault(row, value, display);
}

void CDRMListCtrl::SetEditDefault(const wxTreeItemId& row, const wxString& value) {
  wxDRMItemData* data = GetRowData(row);
  if (!data) return;
  data->m_strValue = value;
  // A text row's display text is its value.
  data->m_strDisplay = value;
  SetItemText(row, 1, value);
}

void CDRMListCtrl::SetComboxDefault(const wxTreeItemId& row, const wxString& value,
                                    const wxString& display) {
  wxDRMItemData* data = GetRowData(row);
  if (!data) return;
  data->m_strValue = value;
  data->m_strDisplay = display;
  // Custom rows show the raw value, and plain list rows show the chosen entry's name.
  SetItemText(row, 1, data->m_nStyle == wxCTRL_STYLE_CUSTOM ? value : display);
}

void CDRMListCtrl::OnChildTextEnter(wxCommandEvent&) {
  if (!m_pEditText || !m_itemEdit.IsOk()) return;
  const wxString text = m_pEditText->GetValue();
  // The field's text is both value and display; the index is unused.
  OnRenameAccept(m_itemEdit, text, text, 0);
}

void CDRMListCtrl::OnChildComboxChange(wxCommandEvent&) {
  if (!m_pEditCombo || !m_itemEdit.IsOk()) return;
  const wxTreeItemId row = m_itemEdit;
  // For a non-custom entry the value applied is its shown name; only a custom entry replaces it
  // with the typed text.
  wxString value = m_pEditCombo->GetStringSelection();
  wxString display = value;
  const int index = m_pEditCombo->GetSelection();

  wxDRMItemData* data = GetRowData(row);
  auto customEntry = [this, index](wxDRMItemData* d) -> wxEditComboBoxItemData* {
    // Returns the selected entry only when the row is custom and that entry is flagged
    // kChoiceCustom; it is checked again after the dialog.
    if (!d || d->m_nStyle != wxCTRL_STYLE_CUSTOM || !d->m_pChoices || index < 0 ||
        index >= static_cast<int>(d->m_pChoices->m_arrItems.size()))
      return nullptr;
    wxEditComboBoxItemData* entry = d->m_pChoices->m_arrItems[index];
    return entry->m_lFlags == kChoiceCustom ? entry : nullptr;
  };
  if (wxEditComboBoxItemData* entry = customEntry(data)) {
    m_pEditCombo->Hide();
    wxInputDialog dialog(this, GetItemText(row, 0), entry->GetValue(), data->m_strComment);
    // On cancel nothing is applied and the combo stays hidden.
    if (dialog.ShowModal() != wxID_OK) return;
    // The rows may have been rebuilt while the dialog ran; then nothing is applied.
    if (m_itemEdit != row || !(entry = customEntry(data = GetRowData(row)))) return;
    value = dialog.m_strValue;
    m_pEditCombo->Show();
    // The typed value replaces the parenthesised tail: "Custom(25)" with 30 becomes "Custom(30)",
    // and a name without "(" just gains "(30)".
    entry->m_strName = entry->m_strName.BeforeFirst('(') + "(" + value + ")";
    entry->SetValue(value);
    data->m_strDisplay = entry->m_strName;
    display = entry->m_strName;
    // The list is rebuilt so that it shows the renamed entry, which is then reselected.
    m_pEditCombo->Set(data->m_pChoices->GetNameArray());
    m_pEditCombo->SetSelection(m_pEditCombo->FindString(display, true));
  }
  OnRenameAccept(row, display, value, index);
}

void CDRMListCtrl::OnSize(wxSizeEvent& event) {
  mctl::wxTreeListCtrl::OnSize(event);
  // The base class lays out first; the control is then shown and redrawn on every resize.
  Show();
  Refresh();
}
