// A small modal dialog asking for one line of text: a label before the text field, a
// fixed caption with a description below it, OK and Cancel. The caller runs it with
// ShowModal and, on wxID_OK, reads the entered text from m_strValue. OK or Enter on an
// empty field ends the dialog as Cancel, so wxID_OK never comes with an empty value.
// GUI thread only.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

class wxInputDialog : public wxDialog {
 public:
  // Id of the text field, whose Enter key ends the dialog like OK.
  enum : int { ID_VALUE = 1070 };

  wxInputDialog(wxWindow* parent, const wxString& label, const wxString& value,
                const wxString& description);

  void CreateChildren();
  void PlaceChildren();

  void OnOK(wxCommandEvent& event);
  void OnEnter(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);  // not routed; Cancel is the toolkit's own

  wxStaticText* m_pDescription = nullptr;
  wxStaticText* m_pLabel = nullptr;
  wxStaticText* m_pCaption = nullptr;
  wxTextCtrl* m_pText = nullptr;
  wxButton* m_pOK = nullptr;
  wxButton* m_pCancel = nullptr;

  wxString m_strLabel;
  wxString m_strValue;  // the initial value; after OK or Enter the entered one
  wxString m_strDescription;

 private:
  void Decide();
  wxDECLARE_EVENT_TABLE();
};
