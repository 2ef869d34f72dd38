/*
 * Pure helpers of the side bar, with no window state: they list profile files, read and apply the
 * profile filter, build chooser texts, find a profile by name and build quality chooser entries.
 * The side bar feeds them its chooser contents, so each result index refers to the chooser or
 * quality list passed in.
 */
#include "conversion/PropfileSetRules.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include "conversion/Profile.h"

// The profile chooser's last entry and the quality choosers' last entry; the custom test below
// checks only for "Custom".
const char* const kCustomProfileEntry = "Custom...";
const char* const kCustomQualityEntry = "Custom (...)";

wxArrayString ListProfileFiles(const wxString& folder, const wxString& pattern) {
  wxArrayString paths;
  // A missing or unopenable folder gives an empty list, not an error.
  if (!wxDir::Exists(folder)) return paths;
  wxDir dir(folder);
  if (!dir.IsOpened()) return paths;
  wxArrayString names;
  wxString name;
  for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name)) {
    names.Add(name);
  }
  // Sorted by file name, so the chooser order does not depend on the directory's own order.
  names.Sort();
  for (const wxString& each : names) paths.Add(folder + "/" + each);
  return paths;
}

int ReadUserProfiles(const wxString& path, wxArrayString& lines) {
  // A missing or unopenable file returns 0 and leaves `lines` as it was, so the earlier filter
  // still applies.
  if (!wxFileName::FileExists(path)) return 0;
  wxTextFile file;
  if (!file.Open(path, wxConvUTF8)) return 0;
  lines.Clear();
  for (size_t i = 0; i < file.GetLineCount(); ++i) lines.Add(file.GetLine(i));
  return static_cast<int>(lines.GetCount());
}

bool IsUserProfile(const wxString& path, const wxArrayString& lines) {
  // An empty filter lets every file through.
  if (lines.IsEmpty()) return true;
  const wxString name = path.AfterLast('/');
  // Compares the file name without its folder, case-sensitively.
  return lines.Index(name, /*bCase=*/true) != wxNOT_FOUND;
}

wxString ProfileEntryText(const CProfile& profile) {
  return profile.GetProfileName(false) + "  (*." + profile.GetDefExt() + ")";
}

bool IsCustomProfileEntry(const wxString& text) { return text.Contains("Custom"); }

int FindProfileEntry(const std::vector<CProfile*>& entries, const wxString& name, bool partial) {
  // The first pass wants a whole-name match, case-insensitive when `partial` and exact otherwise;
  // the second pass accepts a substring.
  const wxString wanted = name.Lower();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]) continue;
    const wxString plain = entries[i]->GetProfileName(true);
    if (partial ? plain.Lower() == wanted : plain == name) return static_cast<int>(i);
  }
  if (!partial) return -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] && entries[i]->GetProfileName(true).Lower().Contains(wanted)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Example: values {"", "128k", "192k"} with shown "160k" give {"160k", "128k", "192k", custom
// entry} and index 0. Empty values are dropped, and the custom entry stays last.
wxArrayString QualityEntries(const wxArrayString& values, const wxString& shown, int& index) {
  wxArrayString entries;
  for (const wxString& value : values) {
    if (!value.empty()) entries.Add(value);
  }
  entries.Add(kCustomQualityEntry);
  index = entries.Index(shown, /*bCase=*/true);
  if (index == wxNOT_FOUND) {
    entries.Insert(shown, 0);
    index = 0;
  }
  return entries;
}
