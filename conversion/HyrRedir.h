// The job runner of one conversion: reads the encoder's console output. From
// standard output it takes the encoded position ("|Time>>> " lines) and the latest
// status line; from standard error it keeps up to 200 message lines. The selection
// handling points the selected row's runner at the log window and the status line.
//
// Threads: the writers and PrintStdOut/PrintStdErr run on the reader thread;
// OnChildStarted and PrintLog on the GUI thread. The stored lines and the status
// text are guarded by m_linesMutex; the position and the two sinks are atomic, and a
// sink outlives every runner that may reach it.
#pragma once

#include <atomic>
#include <mutex>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "conversion/HyrRedirect.h"
#include "conversion/LogBuffer.h"

// Message prefixes of the encoder's console output, each ending with one blank.
extern const wxString g_sError;    // "|Error>>> "
extern const wxString g_sWarning;  // "|Warning>>> "
extern const wxString g_sTime;     // "|Time>>> "

class HyrRedir : public HyrRedirect {
 public:
  // Most standard-error lines kept per run.
  static constexpr size_t kMaxStdErrLines = 200;

  HyrRedir() = default;
  ~HyrRedir() override;

  void OnChildStarted(const wxString& cmd) override;
  void OnChildStdOutWrite(const wxString& text) override;
  void OnChildStdErrWrite(const wxString& text) override;
  void OnChildTerminate(int code) override;

  // One line: a position, or a status line of 1 to 500 characters.
  void PrintStdOut(const wxString& line);
  // One message line, prefix removed; 1 to 500 characters reach the log sink.
  void PrintStdErr(const wxString& line);
  // Replays the run to the sinks set now: every stored line, then the status line.
  // GUI thread.
  void PrintLog();
  // Red after the error prefix, olive after the warning prefix, grey otherwise
  // (as 0xRRGGBB).
  static unsigned long GetMessageColor(const wxString& line);

  // Copies of the stored lines and the status line (any thread).
  wxArrayString GetStdErrLines();
  wxString GetStatus();

  std::atomic<CLogBuffer*> m_pLogWnd{nullptr};
  std::atomic<CStatusSink*> m_pStatusWnd{nullptr};
  std::atomic<double> m_dTime{0.0};  // encoded seconds

 private:
  std::mutex m_linesMutex;
  wxArrayString m_arrStdErr;
  wxString m_strStatus;
};
