/*
 * Routes one encoder run's console lines. Standard-output lines become the encoded position or the
 * status line; standard-error lines are stored, up to kMaxStdErrLines, and reach the log sink with
 * their prefix removed. PrintLog replays a run's stored lines to whatever sinks are set at that
 * moment. Stored text is copied or changed under m_linesMutex, and every sink call happens after
 * the lock is released.
 */
#include "conversion/HyrRedir.h"

#include "conversion/Profile.h"

const wxString g_sError = "|Error>>> ";
const wxString g_sWarning = "|Warning>>> ";
const wxString g_sTime = "|Time>>> ";

namespace {

// The pieces of `text` between line ends ("\r\n", "\r" or "\n"), the last one too
// (possibly empty).
wxArrayString SplitLines(wxString text) {
  // "\r\n" is replaced first, so it counts as one break rather than two. Example: "a\r\nb\rc"
  // gives "a", "b" and "c", and a trailing line end gives a last empty piece.
  text.Replace("\r\n", "\n");
  text.Replace("\r", "\n");
  wxArrayString pieces;
  size_t start = 0;
  while (true) {
    const size_t lf = text.find('\n', start);
    if (lf == wxString::npos) break;
    pieces.Add(text.substr(start, lf - start));
    start = lf + 1;
  }
  pieces.Add(text.substr(start));
  return pieces;
}

}  // namespace

HyrRedir::~HyrRedir() { Shutdown(); }

void HyrRedir::OnChildStarted(const wxString&) {
  m_dTime = 0;
  {
    std::lock_guard<std::mutex> lock(m_linesMutex);
    m_strStatus.clear();
    m_arrStdErr.Clear();
  }
  if (CLogBuffer* log = m_pLogWnd) log->Clear();
  if (CStatusSink* status = m_pStatusWnd) status->PostStatusText(wxString());
}

void HyrRedir::OnChildStdOutWrite(const wxString& text) {
  for (const wxString& piece : SplitLines(text)) PrintStdOut(piece);
}

void HyrRedir::OnChildStdErrWrite(const wxString& text) {
  for (const wxString& piece : SplitLines(text)) {
    {
      std::lock_guard<std::mutex> lock(m_linesMutex);
      // Once 200 lines are stored, the rest of this chunk, and every later line of the run, is
      // neither stored nor logged.
      if (m_arrStdErr.GetCount() >= kMaxStdErrLines) return;
      m_arrStdErr.Add(piece);
    }
    PrintStdErr(piece);
  }
}

void HyrRedir::OnChildTerminate(int code) { m_nExitCode = code; }

void HyrRedir::PrintStdOut(const wxString& line) {
  if (line.StartsWith(g_sTime)) {
    // A position line only updates m_dTime; it never becomes the status line.
    m_dTime = LeadingDouble(line.Mid(g_sTime.length()));
    return;
  }
  // Empty lines and lines over 500 characters leave the previous status line in place.
  if (line.empty() || line.length() > 500) return;
  {
    std::lock_guard<std::mutex> lock(m_linesMutex);
    m_strStatus = line;
  }
  if (CStatusSink* status = m_pStatusWnd) status->PostStatusText(line);
}

void HyrRedir::PrintStdErr(const wxString& line) {
  wxString message = line;
  if (line.StartsWith(g_sError))
    message = line.Mid(g_sError.length());
  else if (line.StartsWith(g_sWarning))
    message = line.Mid(g_sWarning.length());
  if (message.empty() || message.length() > 500) return;
  if (CLogBuffer* log = m_pLogWnd) log->AddLog(message + "\n");
}

void HyrRedir::PrintLog() {
  wxArrayString lines;
  wxString status;
  {
    std::lock_guard<std::mutex> lock(m_linesMutex);
    lines = m_arrStdErr;
    status = m_strStatus;
  }
  for (const wxString& line : lines) PrintStdErr(line);
  // An empty stored status reaches no sink, because PrintStdOut returns on it.
  PrintStdOut(status);
}

unsigned long HyrRedir::GetMessageColor(const wxString& line) {
  if (line.StartsWith(g_sError)) return 0xFF0000;
  if (line.StartsWith(g_sWarning)) return 0x808000;
  return 0x808080;
}

wxArrayString HyrRedir::GetStdErrLines() {
  std::lock_guard<std::mutex> lock(m_linesMutex);
  return m_arrStdErr;
}

wxString HyrRedir::GetStatus() {
  std::lock_guard<std::mutex> lock(m_linesMutex);
  return m_strStatus;
}
