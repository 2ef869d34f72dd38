/*
 * Implements the media list's rules that need no window: a wildcard rewrite for file dialogs whose
 * patterns match case-sensitively, the path and extension tests for adding and dropping files, the
 * enabling of the file commands from the rows' states and selection, the trimmed-marker tests and
 * the state column's text. The enabling works in two steps: IsEncodingRows and
 * IsSelectedEncodingRows reduce the rows to busy flags, and GetFileCommandEnabling combines those
 * flags with the selected count. Nothing here keeps state; each result comes from the arguments
 * and szFilter.
 */
#include "conversion/MediaListRules.h"

#include <cstdlib>

#include "conversion/EncodingState.h"

const wxString szFilter =
    "Supported Files|*.wav;*.au;*.mp1;*.mp2;*.mp3;*.mp4;*.m4a;*m4v;*.avi;*.mpg;*.mpa;*.dat;"
    "*.mpeg;*.mpa;*.mjpg;*.mjpeg;*.vob;*.ac3;*.yuv;*.mov;*.qt;*.3gp;*.3g2;*.ogg;*.aac;*.wma;"
    "*.wmv;*.asf|3GPP Files(*.3gp)|*.3gp|3GPP2 Files(*.3g2)|*.3g2|AVI Files(*.avi)|*.avi|"
    "QuickTime Files(*.mov;*.qt)|*.mov;*.qt|MP2 Files(*.mp2)|*.mp2|MP3 Files(*.mp3)|*.mp3|"
    "AAC Files(*.aac)|*.aac|MPEG-4 Audio Files(*.m4a;*.mp4)|*.m4a;*.mp4|"
    "MPEG-4 Files(*.mp4)|*.mp4|Raw AC3 Files(*.ac3)|*.ac3|Raw MPEG4 Video Files(*.m4v)|*.m4v|"
    "Raw Video Files(*.yuv)|*.yuv|WAV Files(*.wav;*.au)|*.wav;*.au|"
    "Windows Media Files(*.wma;*.wmv;*.asf)|*.wma;*.wmv;*.asf|"
    "MPEG Files(*.mpg;*.mpeg;*.mpa;*.dat;*.vob)|*.mpg;*.mpeg;*.mpa;*.dat;*.vob|All Files(*.*)|*.*";

wxString CaseInsensitiveWildcard(const wxString& wildcard) {
  wxString out;
  bool pattern = false;  // fields alternate: description, pattern list
  for (const wxUniChar c : wildcard) {
    if (c == '|') {
      // Each '|' switches between a description and a pattern list, so 'AVI Files(*.avi)|*.avi|'
      // keeps the description as it is and turns the pattern into '*.[aA][vV][iI]'.
      pattern = !pattern;
      out << c;
    } else if (pattern && c.IsAscii() && wxIsalpha(c)) {
      out << '[' << wxTolower(c) << wxToupper(c) << ']';
    } else {
      out << c;
    }
  }
  return out;
}

bool IsAddablePath(const wxString& path) { return path.Find(".app") == wxNOT_FOUND; }

bool IsDropAccepted(const wxString& path) {
  const wxString ext = path.AfterLast('.');
  // Find is a case-sensitive substring search over the whole filter, so a path ending in '.avi' is
  // taken and one ending in '.AVI' is not.
  return szFilter.Find(ext) != wxNOT_FOUND && IsAddablePath(path);
}

bool IsEncodingRows(const MediaRowStates& rows, bool withWaiting) {
  for (const MediaRowState& r : rows) {
    if (r.state == ES_ENCODING || r.state == ES_RESUMING) return true;
    if (withWaiting ? r.state == ES_WAITING : r.state == ES_PAUSED) return true;
  }
  return false;
}

bool IsSelectedEncodingRows(const MediaRowStates& rows, bool activeOnly) {
  for (const MediaRowState& r : rows) {
    if (!r.selected) continue;
    if (r.state == ES_ENCODING || r.state == ES_RESUMING) return true;
    if (!activeOnly && r.state == ES_PAUSED) return true;
  }
  return false;
}

bool RowTakesRunnerOutputs(int state, bool hasRunner) {
  return hasRunner && state != ES_IDLE && state != ES_WAITING && state != ES_UNSUPPORTED;
}

FileCommandEnabling GetFileCommandEnabling(const MediaRowStates& rows) {
  size_t selected = 0;
  for (const MediaRowState& r : rows) selected += r.selected ? 1 : 0;
  const bool hasRows = !rows.empty();
  // Paused rows count as busy here but waiting rows do not, so add, remove and clear stay enabled
  // while rows only wait.
  const bool busy = IsEncodingRows(rows, false);
  const bool selectedActive = IsSelectedEncodingRows(rows, true);
  FileCommandEnabling e;
  e.add = !busy;
  e.remove = !busy && selected > 0;
  e.clear = !busy && hasRows;
  e.encode = hasRows;
  e.trim = selected == 1 && !busy;
  e.stop = hasRows && busy;
  e.properties = selected == 1;
  // When one selected row is paused and none is encoding or resuming, encode-selected is on and
  // pause-selected and stop-selected are off.
  e.encodeSelected = selected > 0 && !selectedActive;
  e.pauseSelected = selectedActive;
  e.stopSelected = selectedActive;
  return e;
}

bool IsTrimmedByOptions(const wxString& start, const wxString& length, int durationSec) {
  // strtol stops at the first non-digit: '90s' gives 90, and an empty or non-numeric text gives 0.
  const long n = std::strtol(length.utf8_str().data(), nullptr, 10);
  // With a duration of 120 and start '00:00:00', a length of '60' is trimmed and a length of '120'
  // or '0' is not; any other start is trimmed whatever the length.
  return start != "00:00:00" || (n > 0 && n < durationSec);
}

bool IsTrimmedByDialog(long lengthSec, int durationSec) { return lengthSec < durationSec; }

wxString GetEncodingStateText(int state, int percent, const InterfaceTextLookup& text) {
  switch (state) {
    case ES_IDLE: return "-";
    case ES_ENCODING:
    // A percent of 150 shows '100%'; '%%' writes the literal sign.
    case ES_RESUMING: return wxString::Format("%ld%%", static_cast<long>(percent > 100 ? 100 : percent));
    case ES_WAITING: return text(104);
    case ES_PAUSED: return text(105);
    case ES_FINISHED: return text(122);
    case ES_STOPPED: return text(124);
    case ES_UNSUPPORTED: return text(125);
    case ES_FAILED: return text(123);
    default: return wxString();
  }
}
