/*
 * Builds the one-line text dialog. The constructor sizes it to kWidth x kHeight, centres it on the
 * screen, then creates the controls and places them at fixed pixel positions. OK and Enter both
 * copy the field's text into m_strValue and go through Decide, which ends the dialog as Cancel on
 * an empty value and otherwise as OK once validation succeeds.
 */
#include "foundation/InputDialog.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/HyrLanguage.h"
#include "foundation/Settings.h"

namespace {
// Text numbers of the dialog's fixed texts.
constexpr uint32_t kTextCaption = 752;
constexpr uint32_t kTextOK = 5002;
constexpr uint32_t kTextCancel = 728;
constexpr int kWidth = 400;
constexpr int kHeight = 200;
}  // namespace

// OK is routed here instead of to wxDialog's own handler, so that an empty field can end the
// dialog as Cancel.
wxBEGIN_EVENT_TABLE(wxInputDialog, wxDialog)
  EVT_BUTTON(wxID_OK, wxInputDialog::OnOK)
  EVT_TEXT_ENTER(wxInputDialog::ID_VALUE, wxInputDialog::OnEnter)
wxEND_EVENT_TABLE()

wxInputDialog::wxInputDialog(wxWindow* parent, const wxString& label, const wxString& value,
                             const wxString& description)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(500, 500),
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_strLabel(label),
      m_strValue(value),
      m_strDescription(description) {
  SetSize(kWidth, kHeight);
  // The layout below needs a client area of at least kHeight - 22 pixels (a window
  // title of 22 pixels); a taller title bar would cut off the buttons.
  if (GetClientSize().y < kHeight - 22) SetClientSize(kWidth, kHeight - 22);
  SetTitle(settings::Package());
  // Centres the window on the screen: on a 1440 x 900 screen it goes to ((1440 - 400) / 2, (900 -
  // 200) / 2) = (520, 350).
  Move((wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - kWidth) / 2,
       (wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - kHeight) / 2);
  // CreateChildren must come first, because PlaceChildren moves the controls it makes and reads
  // the OK button's height.
  CreateChildren();
  PlaceChildren();
}

void wxInputDialog::CreateChildren() {
  // Every "+" is dropped from the description before it is shown, so "a+b" reads "ab".
  m_strDescription.Replace("+", wxEmptyString);
  m_pDescription = new wxStaticText(this, wxID_ANY, m_strDescription, wxDefaultPosition,
                                    wxSize(300, 100), wxST_NO_AUTORESIZE);
  m_pLabel = new wxStaticText(this, wxID_ANY, m_strLabel);
  m_pCaption = new wxStaticText(this, wxID_ANY, g_language.GetString(kTextCaption));
  m_pText = new wxTextCtrl(this, ID_VALUE, m_strValue, wxDefaultPosition, wxDefaultSize,
                           wxTE_PROCESS_ENTER);
  // The caret starts after the preset value, so typing appends to it.
  m_pText->SetInsertionPointEnd();
  m_pOK = new wxButton(this, wxID_OK, g_language.GetString(kTextOK));
  m_pCancel = new wxButton(this, wxID_CANCEL, g_language.GetString(kTextCancel));
}

void wxInputDialog::PlaceChildren() {
  const int w = kWidth;
  const int h = kHeight;
  const int b = m_pOK->GetSize().y;
  m_pLabel->Move(15, 20);
  // The field runs from x 135 to 385, leaving 15 pixels on the right, the same margin the label
  // has on the left.
  m_pText->SetSize(135, 20, w - 150, wxDefaultCoord);
  m_pCaption->Move(15, 55);
  m_pDescription->SetSize(m_pCaption->GetSize().x + 30, 55, 300, 100);
  m_pCancel->SetSize(w - 190, h - b - 35, 80, wxDefaultCoord);
  // The buttons' top is b + 35 above the bottom (145 for b = 20). OK spans 305 to 385, flush with
  // the field, and Cancel spans 210 to 290, 15 pixels before it.
  m_pOK->SetSize(w - 95, h - b - 35, 80, wxDefaultCoord);
}

void wxInputDialog::Decide() {
  if (m_strValue.empty()) {
    EndDialog(wxID_CANCEL);
    return;
  }
  // If Validate or TransferDataFromWindow fails, the dialog stays open.
  if (Validate() && TransferDataFromWindow()) EndDialog(wxID_OK);
}

void wxInputDialog::OnOK(wxCommandEvent& event) {
  Refresh();
  m_strValue = m_pText->GetValue();
  Decide();
}

void wxInputDialog::OnEnter(wxCommandEvent& event) {
  m_strValue = event.GetString();
  Decide();
}

void wxInputDialog::OnCancel(wxCommandEvent& event) { EndDialog(wxID_CANCEL); }
