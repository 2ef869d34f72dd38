#include "conversion/StatusPoster.h"

#include <wx/event.h>

void CStatusPoster::PostStatusText(const wxString& text) {
  // A deep copy travels with the call: nothing is shared with the reader thread.
  const wxString copy(text.wc_str());
  Writer write = m_write;
  m_pWindow->CallAfter([write, copy] { write(copy); });
}
