// The main window's side of the trim command: the media list asks it to run the trim
// dialog for one row.
#include "media/TrimDlg.h"
#include "shell/MainFrame.h"

bool CMainFrame::RunTrimDialog(wxWindow* parent, MediaItemData* data, long& start, long& length) {
  CTrimDlg dialog(start, length, data, parent);
  if (dialog.ShowModal() != wxID_OK) return false;
  start = dialog.GetStartTime();
  length = dialog.GetDuration();
  return true;
}
