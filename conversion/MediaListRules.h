// The media list's rules that need no window: the add dialog's wildcard string,
// which dropped files are taken, which file commands are enabled for the rows'
// states and selection, and when a row carries the trimmed marker.
#pragma once

#include <vector>

#include <wx/string.h>

#include "conversion/FileInfoText.h"

// The add dialog's wildcard string (descriptions and pattern lists separated by "|").
extern const wxString szFilter;

// The wildcard for a file dialog whose patterns match case-sensitively (GTK):
// every letter of the pattern lists becomes a bracket of both cases ("*.avi" ->
// "*.[aA][vV][iI]"), so "VIDEO.DAT" is offered as it is by "*.dat". The
// descriptions stay as they are.
wxString CaseInsensitiveWildcard(const wxString& wildcard);

// True when `path` may become a row at all: it does not lie inside an application
// bundle (contains ".app" anywhere).
bool IsAddablePath(const wxString& path);

// True when a dropped file is taken: the text after its last "." (the whole path
// when it has none) occurs in szFilter, compared case-sensitively, and the path
// is addable.
bool IsDropAccepted(const wxString& path);

// One row as the enabling rules see it.
struct MediaRowState {
  int state;      // an EncodingState
  bool selected;
};
using MediaRowStates = std::vector<MediaRowState>;

// Some row is encoding or resuming; with `withWaiting` also waiting, without it
// also paused.
bool IsEncodingRows(const MediaRowStates& rows, bool withWaiting);
// Some selected row is encoding or resuming; unless `activeOnly`, also paused.
bool IsSelectedEncodingRows(const MediaRowStates& rows, bool activeOnly);

// True when the selected row's runner gets the log window and the status line: it
// has one and its state is none of idle, waiting and unsupported.
bool RowTakesRunnerOutputs(int state, bool hasRunner);

// Which file commands are enabled.
struct FileCommandEnabling {
  bool add = false;
  bool remove = false;
  bool clear = false;
  bool encode = false;
  bool trim = false;
  bool stop = false;
  bool properties = false;
  bool encodeSelected = false;
  bool pauseSelected = false;
  bool stopSelected = false;
};
FileCommandEnabling GetFileCommandEnabling(const MediaRowStates& rows);

// The trimmed marker after a change of the trim options: set when `start` (option
// "ss") is not exactly "00:00:00", or when `length` (option "t", read as a decimal
// integer, 0 when it is not a number) lies strictly between 0 and `durationSec`.
bool IsTrimmedByOptions(const wxString& start, const wxString& length, int durationSec);
// The trimmed marker after the trim dialog: set when the chosen length is shorter
// than the file.
bool IsTrimmedByDialog(long lengthSec, int durationSec);

// The state column's text: "-" when idle, the percentage (capped at 100) while
// encoding or resuming, else the state's interface text.
wxString GetEncodingStateText(int state, int percent, const InterfaceTextLookup& text);
