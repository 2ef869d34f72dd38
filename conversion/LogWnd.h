// The log window: a modeless dialog that shows the encoder messages of the selected
// media-list row. Encoder reader threads append lines to its buffer (CLogBuffer,
// any thread); the GUI thread copies the buffer into the read-only text control
// when the selection changes and when the log button is pressed, never while the
// buffer's mutex is held. The main window creates it once, keeps it for its whole
// life and only shows and hides it; closing it hides it.
#pragma once

#include <wx/dialog.h>

#include "conversion/LogBuffer.h"

class wxTextCtrl;

class CLogWnd : public wxDialog, public CLogBuffer {
 public:
  // Hidden, 500 x 500, centred on the screen, titled with text 755.
  explicit CLogWnd(wxWindow* parent);

  // Only while the dialog is shown: when the buffer changed since the last copy,
  // puts it into the text control. GUI thread.
  void ShowLog();
  // Sizes the text control to the client area.
  void PlaceControls();

  wxTextCtrl* m_pTextCtrl = nullptr;

 private:
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event) {}

  wxDECLARE_EVENT_TABLE();
};
