// The modeless "File Info" dialog: shows the probe results of the selected media-list
// row as indented text. Created hidden by the main window and owned by it; closing
// it only hides it. GUI thread only.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "conversion/FileInfoView.h"

class CInfoDlg : public wxDialog, public CFileInfoView {
 public:
  explicit CInfoDlg(wxWindow* parent);

  void AppendText(const wxString& text) override;
  void ShowText() override;
  void ClearText() override;
  // Sizes the text control to the client area less 16 pixels each way.
  void PlaceChildren();

  const wxString& GetBuffer() const { return m_strInfo; }

 private:
  wxTextCtrl* m_pTextCtrl = nullptr;
  wxString m_strInfo;
};
