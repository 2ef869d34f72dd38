// The profile filter page's rules that need no window: its check marks from the
// filter file "preferences.ini" and the file's lines from the marks. The file lives in
// the bundle's Resources folder and holds one profile file name (without its folder)
// per line, each ended by a line feed, UTF-8, nothing else; the profile side bar
// offers exactly the named profiles (every profile when the file is missing or has no
// lines, ReadUserProfiles in PropfileSetRules.h). Pure apart from the file access
// named. Used on the GUI thread by CAdvancePanel.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// Resources + "/preferences.ini".
wxString UserProfilesPath(const wxString& resources);

// The file name of a profile path: the part after the last "/".
wxString ProfileFileName(const wxString& path);

// Index of the first of `paths` whose file name equals `name` exactly (case
// included), or -1.
int FindProfileFile(const wxArrayString& paths, const wxString& name);

// The check marks of `paths` (the listed profile files, in list order). Without a
// filter file (`lines` null) every entry is checked; with one, exactly the entries
// that FindProfileFile finds for one of its lines (lines naming no entry check
// nothing).
std::vector<bool> ProfileFilterMarks(const wxArrayString& paths, const wxArrayString* lines);

// The file names of the checked entries of `paths`, in list order: the filter file's
// lines.
wxArrayString ProfileFilterLines(const wxArrayString& paths, const std::vector<bool>& marks);

// Replaces the file `path` with `lines`, each followed by a line feed, UTF-8 (no lines
// give an empty file). False when the file could not be written.
bool WriteUserProfiles(const wxString& path, const wxArrayString& lines);
