/*
 * Builds the general preference page's controls and stacks them in one vertical sizer with fixed
 * gaps. The constructor calls CreateChildren before PlaceChildren, because the sizer adds the
 * control pointers that CreateChildren sets.
 */
#include "conversion/GeneralPanel.h"

#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"

namespace {

constexpr uint32_t kTextOverwriteLabel = 167;
constexpr uint32_t kTextOverwrite = 168;
constexpr uint32_t kTextKeep = 169;
constexpr uint32_t kTextProgressLabel = 714;

constexpr int kChoiceWidth = 440;
constexpr int kMaxOffered = 10;  // the combo offers "1" to this

}  // namespace

CGeneralPanel::CGeneralPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel") {
  CreateChildren();
  PlaceChildren();
}

void CGeneralPanel::CreateChildren() {
  const wxString choices[] = {g_language.GetString(kTextOverwrite), g_language.GetString(kTextKeep)};
  m_pOverwriteBox = new wxRadioBox(this, ids::IDC_OVERWRITE, g_language.GetString(kTextOverwriteLabel),
                                   wxDefaultPosition, wxSize(kChoiceWidth, -1), 2, choices, 2,
                                   wxRA_SPECIFY_ROWS);
  // Entry 0 is the overwrite choice, so a stored true selects it.
  m_pOverwriteBox->SetSelection(settings::Overwrite() ? 0 : 1);
  m_pOverwriteBox->Hide();

  m_pProgressLabel = new wxStaticText(this, wxID_ANY, g_language.GetString(kTextProgressLabel));

  wxArrayString numbers;
  for (int i = 1; i <= kMaxOffered; ++i) numbers.Add(wxString::Format("%d", i));
  const wxString stored = settings::ProgressNum();
  // Example: a stored "12" is appended as an eleventh entry, so the lookup below finds it and the
  // combo can show it.
  if (numbers.Index(stored) == wxNOT_FOUND) numbers.Add(stored);
  m_pProgressCombo = new wxComboBox(this, ids::IDC_PROGRESS_NUM, stored, wxDefaultPosition,
                                    wxDefaultSize, numbers, wxCB_READONLY);
  m_pProgressCombo->SetSelection(numbers.Index(stored));
}

void CGeneralPanel::PlaceChildren() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(20, 20);
  sizer->Add(m_pOverwriteBox);
  sizer->Add(10, 10);
  sizer->Add(m_pProgressLabel);
  sizer->Add(5, 5);
  sizer->Add(m_pProgressCombo);
  sizer->Add(20, 20);
  SetSizer(sizer);
}
