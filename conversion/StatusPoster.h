// A status sink for encoder runners: every text a reader thread hands over is
// delivered on the GUI thread, where `write` runs with it (typically setting the
// status line). The window must outlive every runner that can reach this sink; a
// text still queued when the window goes is dropped with the window's events.
#pragma once

#include <functional>

#include <wx/string.h>

#include "conversion/LogBuffer.h"

class wxEvtHandler;

class CStatusPoster : public CStatusSink {
 public:
  using Writer = std::function<void(const wxString&)>;
  CStatusPoster(wxEvtHandler* window, Writer write) : m_pWindow(window), m_write(std::move(write)) {}
  // Any thread.
  void PostStatusText(const wxString& text) override;

 private:
  wxEvtHandler* m_pWindow;
  Writer m_write;
};
