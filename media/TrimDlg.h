// The trim dialog: a modal dialog around a CTrimPanel in which the user chooses the
// part of one media-list row that is converted. Built with the row's start and
// duration in whole seconds; after OK, GetStartTime and GetDuration give the chosen
// ones. Building it stops the main window's preview (the engine has one playback at a
// time), reached through the CMediaListHost among the parent's ancestors. Cancel,
// Escape and the close box end it through the toolkit's standard cancel. GUI thread.
#pragma once

#include <wx/dialog.h>

class CTrimPanel;
class MediaItemData;
class wxButton;
class wxUpdateUIEvent;

class CTrimDlg : public wxDialog {
 public:
  // `data` is the row (owned by the media list, outliving the dialog); `parent` the
  // media list.
  CTrimDlg(long start, long duration, MediaItemData* data, wxWindow* parent);

  // Valid after OK.
  long GetStartTime() const { return m_nStart; }
  long GetDuration() const { return m_nDuration; }

  // The trim panel; null once OK (or the cancel below) deleted it.
  CTrimPanel* GetTrimPanel() const { return m_pTrimPanel; }

  // OK: the panel's times, the toolkit's OK handling (the modal run ends with
  // wxID_OK), then the panel is deleted, which stops a running trim preview.
  void OnBnClickedOK(wxCommandEvent& event);
  // Reset: begin 0, end the whole row.
  void OnBnClickedReset(wxCommandEvent& event);
  // Changes nothing.
  void OnUpdateOK(wxUpdateUIEvent& event);
  // Not in the event table: Reset enabled while the panel plays or is paused.
  void OnUpdateReset(wxUpdateUIEvent& event);
  // Not in the event table: the standard cancel, then the panel is deleted.
  void OnBnClickedCancel(wxCommandEvent& event);

 private:
  // Reset, OK and Cancel under the panel, OK's right edge under the panel's.
  void LayoutButtons();
  // The dialog's size: 430 x 430, or that as its client size when a window manager's
  // frame would leave too little room for the buttons.
  void ApplySize();

  CTrimPanel* m_pTrimPanel = nullptr;
  wxButton* m_pBtnReset = nullptr;
  wxButton* m_pBtnOK = nullptr;
  wxButton* m_pBtnCancel = nullptr;
  long m_nStart = 0;
  long m_nDuration = 0;
  wxDECLARE_EVENT_TABLE();
};
