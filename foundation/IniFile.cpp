/*
 * Reads INI files into wxFileConfig after normalising their text, and writes them back through a
 * temporary file. NormaliseText merges repeated sections into their first occurrence and keeps the
 * first value of a repeated key. With literalValues, it also quotes each value. FromText parses
 * the normalised text as UTF-8 from memory, and ReadText decodes a file as UTF-8 with a Latin-1
 * fallback. ReadCache keeps one parsed config and reparses, under its mutex, only when the file's
 * text has changed.
 */
#include "foundation/IniFile.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

namespace ini {

namespace {

// One section of the normalised text: its header line (empty for the lines before
// the first header), its lines and the keys seen in it.
struct Section {
  // The header line as written, indentation included; empty only for section 0.
  wxString header;
  std::vector<wxString> lines;
  // Keys are trimmed but keep their case, so "a" and "A" both survive.
  std::set<wxString> keys;
};

// The section name of a header line "[name]" (escaped "]" allowed), or false.
bool HeaderName(const wxString& trimmed, wxString& name) {
  if (!trimmed.StartsWith("[")) return false;
  for (size_t i = 1; i < trimmed.length(); ++i) {
    // A backslash skips the next character: "[a\]b]" gives the name "a\]b", with the escape kept
    // in it.
    if (trimmed[i] == '\\') {
      ++i;
    } else if (trimmed[i] == ']') {
      name = trimmed.Mid(1, i - 1);
      return true;
    }
  }
  name = trimmed.Mid(1);  // unterminated: the parser takes the rest of the line
  return true;
}

wxString Quoted(const wxString& value) {
  wxString out = "\"";
  for (const wxUniChar c : value) {
    // Backslash and quote get a backslash before them: a"b becomes "a\"b".
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

wxString NormaliseText(const wxString& text, bool literalValues) {
  // Section 0 collects the lines before the first header and is written without a header.
  std::vector<Section> sections(1);
  std::map<wxString, size_t> byName;
  size_t current = 0;
  size_t start = 0;
  while (start <= text.length()) {
    size_t end = text.find('\n', start);
    if (end == wxString::npos) end = text.length();
    wxString line = text.Mid(start, end - start);
    start = end + 1;
    if (line.EndsWith("\r")) line.RemoveLast();
    // A text ending in a newline would otherwise add one empty line; an empty text yields no
    // lines.
    if (start > text.length() && line.empty()) break;  // after the last line break

    wxString trimmed = line;
    trimmed.Trim(false);
    wxString name;
    if (HeaderName(trimmed, name)) {
      const auto found = byName.find(name);
      if (found != byName.end()) {
        current = found->second;  // a section written again continues the first one
      } else {
        current = sections.size();
        byName[name] = current;
        sections.push_back(Section{line, {}, {}});
      }
      continue;
    }
    const int equals = trimmed.Find('=');
    // Blank lines, comments and lines without "=" are kept unchanged in the current section.
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#' || equals == wxNOT_FOUND) {
      sections[current].lines.push_back(line);
      continue;
    }
    wxString key = trimmed.Left(equals);
    key.Trim(true);
    if (!sections[current].keys.insert(key).second) continue;  // the first value wins
    if (literalValues) {
      wxString value = trimmed.Mid(equals + 1);
      value.Trim(false);
      // The rebuilt line drops the indentation and any blanks after "=".
      line = key + "=" + Quoted(value);
    }
    sections[current].lines.push_back(line);
  }

  wxString out;
  for (const Section& s : sections) {
    if (!s.header.empty()) out << s.header << '\n';
    for (const wxString& l : s.lines) out << l << '\n';
  }
  return out;
}

wxString ReadText(const wxString& path) {
  wxLogNull quiet;
  wxString text;
  wxFFile file;
  if (wxFileExists(path) && file.Open(path, "rb")) {
    wxString utf8;
    // A UTF-8 read of invalid bytes comes back empty, so a non-empty file that decodes empty is
    // read again from the start as Latin-1.
    if (file.ReadAll(&utf8, wxConvUTF8) && !(utf8.empty() && file.Length() > 0)) {
      text = utf8;
    } else if (file.Seek(0)) {
      file.ReadAll(&text, wxConvISO8859_1);
    }
  }
  return text;
}

std::unique_ptr<wxFileConfig> Open(const wxString& path, bool literalValues) {
  return FromText(ReadText(path), literalValues);
}

std::unique_ptr<wxFileConfig> FromText(const wxString& text, bool literalValues) {
  wxLogNull quiet;
  const wxString normalised = NormaliseText(text, literalValues);
  const wxScopedCharBuffer bytes = normalised.utf8_str();
  wxMemoryInputStream in(bytes.data(), bytes.length());
  auto config = std::make_unique<wxFileConfig>(in, wxConvUTF8);
  // Turns off environment-variable expansion, so values holding "$" are read unchanged.
  config->SetExpandEnvVars(false);
  if (literalValues) config->SetStyle(config->GetStyle() | wxCONFIG_USE_NO_ESCAPE_CHARACTERS);
  return config;
}

ReadCache::ReadCache(bool literalValues) : m_bLiteralValues(literalValues) {}

ReadCache::~ReadCache() = default;

bool ReadCache::Read(const wxString& path, const wxString& group, const wxString& key,
                     wxString* value) {
  wxString text = ReadText(path);
  // The file is read outside the lock; the lock covers the cached text and config, which SetPath
  // and Read change.
  std::lock_guard<std::mutex> lock(m_mutex);
  // Reparses only when the text differs from the last read, so an unchanged file reuses the parsed
  // config.
  if (!m_pConfig || text != m_strText) {
    m_pConfig = FromText(text, m_bLiteralValues);
    m_strText = std::move(text);
  }
  m_pConfig->SetPath("/" + group);
  return m_pConfig->Read(key, value);
}

bool Save(wxFileConfig& config, const wxString& path) {
  wxLogNull quiet;
  // Writes go to a temporary file; Discard drops it on failure and leaves any old file, while
  // Commit puts it in place at path.
  wxTempFileOutputStream out(path);
  if (!out.IsOk() || !config.Save(out, wxConvUTF8)) {
    out.Discard();
    return false;
  }
  return out.Commit();
}

}  // namespace ini
