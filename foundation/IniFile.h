// INI files as the configuration store, the skins and the profiles read them, through
// the toolkit's file-configuration class but without its two surprises: a section
// written twice would raise an assertion in its parser, and a key written twice would
// give its last value with a warning box. Here a section written twice reads as one
// (its keys joined at its first place) and a key written twice in a section keeps its
// first value; nothing is ever shown or logged. Any thread; each object is used by
// one thread at a time.
#pragma once

#include <memory>
#include <mutex>

#include <wx/string.h>

class wxFileConfig;

namespace ini {

// `text` with each section once and each key once per section (the first value
// wins); comments and blank lines stay with their section. With `literalValues`
// every value is put in double quotes with its backslashes and double quotes
// escaped, so that the parser, which always processes escapes when it reads text,
// gives back each value exactly as written.
wxString NormaliseText(const wxString& text, bool literalValues);

// A configuration object holding the normalised content of the file at `path`
// (UTF-8, or Latin-1 when the file is no UTF-8), with environment expansion off;
// with `literalValues` no escape is processed in values (see NormaliseText). A file
// that is missing or cannot be read gives an empty object. Nothing is written back
// by the object itself.
std::unique_ptr<wxFileConfig> Open(const wxString& path, bool literalValues);

// The two steps of Open: the text of the file at `path` ("" when it is missing or
// cannot be read), and the configuration object of such a text.
wxString ReadText(const wxString& path);
std::unique_ptr<wxFileConfig> FromText(const wxString& text, bool literalValues);

// Reads single values of files with the text parsed last kept: each Read reads the
// file again, but parses it only when its text differs from the one parsed last, so
// the many reads of one unchanged file cost one parse. Any thread (Read locks).
class ReadCache {
 public:
  explicit ReadCache(bool literalValues);
  ~ReadCache();
  // The value of `key` in `group` ("/group") of the file at `path` as Open would give
  // it; false when the key is missing (a missing file has no keys).
  bool Read(const wxString& path, const wxString& group, const wxString& key, wxString* value);

 private:
  const bool m_bLiteralValues;
  std::mutex m_mutex;
  wxString m_strText;                      // the text m_pConfig was parsed from
  std::unique_ptr<wxFileConfig> m_pConfig;  // null until the first Read
};

// Writes `config` to `path` in UTF-8 through a temporary file that replaces it only
// when complete. False on failure, silently.
bool Save(wxFileConfig& config, const wxString& path);

}  // namespace ini
