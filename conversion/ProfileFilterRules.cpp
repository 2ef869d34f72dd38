/*
 * Converts between the filter file's lines and the check marks of a profile list. Marks come from
 * matching each line against the file-name part of each path, and lines go back out as the file
 * names of the marked paths, in list order. WriteUserProfiles then replaces the file with those
 * lines.
 */
#include "conversion/ProfileFilterRules.h"

#include <wx/ffile.h>
#include <wx/log.h>

wxString UserProfilesPath(const wxString& resources) { return resources + "/preferences.ini"; }

wxString ProfileFileName(const wxString& path) { return path.AfterLast('/'); }

int FindProfileFile(const wxArrayString& paths, const wxString& name) {
  for (size_t i = 0; i < paths.GetCount(); ++i) {
    if (ProfileFileName(paths[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<bool> ProfileFilterMarks(const wxArrayString& paths, const wxArrayString* lines) {
  // Without lines, every mark starts true and is returned as is; with lines, all start false and
  // only matched entries turn true, so a duplicate line just sets the same mark again.
  std::vector<bool> marks(paths.GetCount(), lines == nullptr);
  if (!lines) return marks;
  for (const wxString& line : *lines) {
    const int index = FindProfileFile(paths, line);
    if (index >= 0) marks[index] = true;
  }
  return marks;
}

wxArrayString ProfileFilterLines(const wxArrayString& paths, const std::vector<bool>& marks) {
  wxArrayString lines;
  // Stops at the shorter of the two, so paths beyond the end of `marks` give no line.
  for (size_t i = 0; i < paths.GetCount() && i < marks.size(); ++i) {
    if (marks[i]) lines.Add(ProfileFileName(paths[i]));
  }
  return lines;
}

bool WriteUserProfiles(const wxString& path, const wxArrayString& lines) {
  wxString text;
  for (const wxString& line : lines) text << line << '\n';
  wxLogNull quiet;  // a failure is the caller's to report
  wxFFile file(path, "wb");
  if (!file.IsOpened()) return false;
  const wxScopedCharBuffer bytes = text.utf8_str();
  const bool written = file.Write(bytes.data(), bytes.length()) == bytes.length();
  return file.Close() && written;
}
