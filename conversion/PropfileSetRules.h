// The profile side bar's rules that need no window: which profile files of a folder
// are offered (sorted directory listing, filtered by the lines of preferences.ini),
// the profile chooser's entry texts and its name search, and the entries of the
// video and audio quality choosers. Used on the GUI thread by CPropfileSet; every
// function is pure apart from the file reads named.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class CProfile;

// The profile chooser's last entry, which opens the profile filter instead of
// choosing a profile.
extern const char* const kCustomProfileEntry;  // "Custom..."
// A quality chooser's last entry, which asks for a value of its own.
extern const char* const kCustomQualityEntry;  // "Custom (...)"

// Full paths of the regular files directly inside `folder` whose names match
// `pattern` (such as "*.pf"), sorted by name so the order does not depend on the file
// system. Empty when the folder does not exist.
wxArrayString ListProfileFiles(const wxString& folder, const wxString& pattern);

// Reads the profile filter file `path` (UTF-8 text lines). When it exists, `lines` is
// emptied and receives every line with its line end removed, nothing trimmed, empty
// lines kept, and the number of lines is returned. When it does not exist (or cannot
// be read), `lines` is left as it was and 0 is returned.
int ReadUserProfiles(const wxString& path, wxArrayString& lines);

// True when the profile file `path` passes the filter `lines`: the filter is empty, or
// the file's name (the part after the last "/") equals one of its lines exactly,
// case included.
bool IsUserProfile(const wxString& path, const wxArrayString& lines);

// The chooser entry of a profile: its localised name, two blanks, "(*.", its
// extension and ")", as in "iPod Video  (*.mp4)".
wxString ProfileEntryText(const CProfile& profile);

// True when a chooser entry counts as the profile chooser's custom entry: its text
// contains "Custom".
bool IsCustomProfileEntry(const wxString& text);

// Index of the entry of `entries` (null for an entry without a profile) whose plain
// profile name (GetProfileName(true)) matches `name`, or -1.
// Without `partial` a match is equality. With `partial` an entry whose name equals
// `name` ignoring case is preferred; only when there is none, the first entry whose
// lower-cased name contains the lower-cased `name` is taken, so a stored "MP4" finds
// "MP4" rather than an earlier "iPod MP4".
int FindProfileEntry(const std::vector<CProfile*>& entries, const wxString& name, bool partial);

// Entries of a quality chooser: `values` (the option's allowed values, empty ones
// skipped) followed by kCustomQualityEntry; when no entry equals `shown` (exact
// comparison), `shown` is inserted as the first entry. `index` receives the position
// of the entry equal to `shown`.
wxArrayString QualityEntries(const wxArrayString& values, const wxString& shown, int& index);
