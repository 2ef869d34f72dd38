// The text buffer behind the log window: encoder reader threads append message
// lines, the GUI thread empties it and copies it out when it changed. Bounded: it
// stops growing once it holds more than 999 characters. Any thread; one mutex.
#pragma once

#include <mutex>

#include <wx/string.h>

class CLogBuffer {
 public:
  virtual ~CLogBuffer() = default;

  // Appends two blanks and `line` while the buffer holds at most 999 characters and
  // the line has 1 to 499 characters; otherwise nothing happens. Any thread.
  void AddLog(const wxString& line);
  // Empties the buffer and marks it changed. GUI thread.
  void Clear();
  // When the buffer changed since the last take: copies it into `text`, clears the
  // changed mark and returns true. GUI thread.
  bool TakeChanged(wxString& text);
  bool IsChanged();

 private:
  std::mutex m_pMutex;
  wxString m_strLog;
  bool m_bChanged = false;
};

// Where a runner sends its status line: a sink hands the text to the GUI thread
// (the status line is a window). PostStatusText may be called from any thread.
class CStatusSink {
 public:
  virtual ~CStatusSink() = default;
  virtual void PostStatusText(const wxString& text) = 0;
};
