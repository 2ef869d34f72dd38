// Where the media list writes the file information of the selected row: the main
// window's file-information dialog implements it. GUI thread only.
#pragma once

#include <wx/string.h>

class CFileInfoView {
 public:
  virtual ~CFileInfoView() = default;
  // Appends four blanks and `text` when it has 1 to 499 characters; adds no line break.
  virtual void AppendText(const wxString& text) = 0;
  // Shows the whole buffer.
  virtual void ShowText() = 0;
  // Empties the buffer and the shown text.
  virtual void ClearText() = 0;
};
