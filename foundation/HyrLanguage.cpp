/*
 * Loads one interface language file into three id-to-text tables and answers lookups from them.
 * Init scans the lang folder for "*.lang" names, picks one by substring match and hands it to
 * SetLanguage, which clears the tables and calls LoadFile. LoadFile decodes the bytes by their
 * "CODEPAGE=" header, splits them into lines and feeds each to ParseLine. ParseLine either stores
 * a header value or appends an (id, text) element to the menu, dialog or general table. Lookups
 * scan a table from the start, so an id repeated in a file keeps its first text.
 */
#include "foundation/HyrLanguage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/arrimpl.cpp>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/fontenc.h>
#include <wx/log.h>
#include <wx/strconv.h>

// Emits the ElementArray methods; the object array stores its own copies of each CLangElement
// added.
WX_DEFINE_OBJARRAY(ElementArray);

// The one instance every window reads its texts from; its tables stay empty until Init runs.
HyrLanguage g_language;

// GetLangTable walks rows until the first empty szName, so the zero row must stay last.
const tag_LangTable s_langTable[15] = {
    {"us", 1033, wxFONTENCODING_CP1252, "windows-1252", "", "enu"},
    {"hongkong", 1028, wxFONTENCODING_CP950, "big5", "hk", "cht"},
    {"taiwan", 1028, wxFONTENCODING_CP950, "big5", "tw", "cht"},
    {"china", 2052, wxFONTENCODING_CP936, "bg2312", "cn", "chs"},
    {"france", 1036, wxFONTENCODING_CP1252, "windows-1252", "fr", "fra"},
    {"german", 1031, wxFONTENCODING_CP1252, "windows-1252", "de", "deu"},
    {"italy", 1040, wxFONTENCODING_CP1252, "windows-1252", "it", "ita"},
    {"japan", 1041, wxFONTENCODING_CP932, "shift_jis", "jp", "jpn"},
    {"korea", 1042, wxFONTENCODING_CP949, "ks_c_5601-1987", "kr", "kor"},
    {"spain", 3082, wxFONTENCODING_CP1252, "windows-1252", "es", "esn"},
    {"russia", 1049, wxFONTENCODING_CP1251, "windows-1251", "ru", "rus"},
    {"hungary", 1038, wxFONTENCODING_CP1250, "windows-1250", "hu", "hun"},
    {"esthonia", 1061, wxFONTENCODING_CP1250, "windows-1250", "ee", "eti"},
    {"greece", 1032, wxFONTENCODING_CP1253, "windows-1253", "gr", "ell"},
    {"", 0, 0, "", "", ""},
};

namespace {

// SetLanguage compares this to the found names ignoring case, and uses it as is when no such file
// was found.
const char kFallbackLanguage[] = "english";

// The code page named by the first header line "CODEPAGE=" of the raw file, or 0.
// Line starts are found on the raw bytes: no code page in use has "\n" as the
// second byte of a character.
int RawCodePage(const char* data, size_t length) {
  static const char key[] = "CODEPAGE=";
  const size_t keyLength = sizeof(key) - 1;
  size_t start = 0;
  // Skips a UTF-8 byte order mark so that a header on the first line still matches.
  if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) start = 3;
  while (start < length) {
    size_t end = start;
    while (end < length && data[end] != '\n' && data[end] != '\r') ++end;
    const std::string line(data + start, end - start);
    // A line holding "#" is an entry, not a header. atoi stops at the first non-digit, so
    // "CODEPAGE=1252 x" gives 1252 and "CODEPAGE=abc" gives 0.
    if (line.compare(0, keyLength, key) == 0 && line.find('#') == std::string::npos)
      return std::atoi(line.c_str() + keyLength);
    // Moving past one terminator at a time makes CR LF yield an empty line in between, which fails
    // the key test and is skipped.
    start = end + 1;
  }
  return 0;
}

// Only the eight Windows code pages are mapped. Any other number, 65001 and 0 included, gives
// wxFONTENCODING_SYSTEM, which DecodeLanguageFile reads as UTF-8.
wxFontEncoding EncodingOfCodePage(int codePage) {
  switch (codePage) {
    case 1250: return wxFONTENCODING_CP1250;
    case 1251: return wxFONTENCODING_CP1251;
    case 1252: return wxFONTENCODING_CP1252;
    case 1253: return wxFONTENCODING_CP1253;
    case 932: return wxFONTENCODING_CP932;
    case 936: return wxFONTENCODING_CP936;
    case 949: return wxFONTENCODING_CP949;
    case 950: return wxFONTENCODING_CP950;
    default: return wxFONTENCODING_SYSTEM;
  }
}

// Splits at LF, CR LF and CR.
wxArrayString SplitLines(const wxString& text) {
  wxArrayString lines;
  wxString line;
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (c == '\n' || c == '\r') {
      lines.Add(line);
      line.clear();
      // A CR directly followed by LF ends one line, not two: "a\r\nb" gives "a", "b", while
      // "a\r\rb" gives "a", "", "b".
      if (c == '\r') {
        wxString::const_iterator next = it;
        ++next;
        if (next != text.end() && *next == '\n') it = next;
      }
    } else {
      line += c;
    }
  }
  // A text ending in a line break adds no trailing empty line, but a final line without a break is
  // kept.
  if (!line.empty()) lines.Add(line);
  return lines;
}

// The C library's "%x" reading of a text: true with the value when it holds a
// hexadecimal number at its start (after blanks, an optional "0x").
bool ReadHex(const wxString& text, uint32_t* value) {
  unsigned int v = 0;
  // Only the leading digits count, so "1A2 rest" gives 0x1A2.
  if (std::sscanf(text.utf8_str().data(), "%x", &v) != 1) return false;
  *value = v;
  return true;
}

// Text without leading digits gives 0.
int AtoI(const wxString& text) { return std::atoi(text.utf8_str().data()); }

}  // namespace

wxString DecodeLanguageFile(const char* data, size_t length) {
  if (length == 0) return wxString();
  wxString text;
  const int codePage = RawCodePage(data, length);
  const wxFontEncoding encoding = EncodingOfCodePage(codePage);
  // If the converter for the code page cannot be made, text stays empty and falls through to
  // Latin-1 below.
  if (encoding != wxFONTENCODING_SYSTEM) {
    wxCSConv conv(encoding);
    if (conv.IsOk()) text = wxString(data, conv, length);
  } else {
    text = wxString::FromUTF8(data, length);
  }
  // A failed decoding leaves the string empty; Latin-1 maps every byte, so this always yields text
  // for a non-empty input.
  if (text.empty()) text = wxString(data, wxConvISO8859_1, length);
  // A byte order mark decodes to U+FEFF and is dropped so that the first line's header key can
  // match in ParseLine.
  if (!text.empty() && text[0] == wxUniChar(0xFEFF)) text.erase(0, 1);
  return text;
}

HyrLanguage::HyrLanguage() = default;

HyrLanguage::~HyrLanguage() = default;

bool HyrLanguage::Init(const wxString& baseDir, const wxString& name) {
  const wxString wanted = name.empty() ? wxString("English") : name;
  m_strBaseDir = baseDir;
  // Clearing first makes a repeated Init rescan instead of appending duplicate names.
  m_arrLanguages.Clear();
  SearchLanguages();
  // AutoSelectLang yields a found name or "English", and SetLanguage matches that again by
  // containment.
  return SetLanguage(AutoSelectLang(wanted));
}

void HyrLanguage::SearchLanguages() {
  const wxString folder = m_strBaseDir + "/lang";
  if (!wxDirExists(folder)) return;
  // Suppresses the toolkit's error messages while the folder is read.
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString entry;
  for (bool more = dir.GetFirst(&entry, "*.lang", wxDIR_FILES | wxDIR_DIRS); more;
       more = dir.GetNext(&entry)) {
    // Drops the five characters of ".lang", so "French.lang" becomes "French".
    m_arrLanguages.Add(entry.Left(entry.length() - 5));
  }
  // Sorting makes the first containment match in AutoSelectLang and SetLanguage the alphabetically
  // first name.
  m_arrLanguages.Sort();
}

wxString HyrLanguage::AutoSelectLang(const wxString& name) const {
  // Only the first word is matched, case sensitive: "Chinese (Simplified)" searches for "Chinese"
  // and takes the first sorted name containing it.
  const wxString part = name.BeforeFirst(' ');
  for (const wxString& language : m_arrLanguages) {
    if (language.Contains(part)) return language;
  }
  // Returned even when no such file exists; SetLanguage then falls back by a case-insensitive
  // name.
  return "English";
}

bool HyrLanguage::SetLanguage(const wxString& name) {
  wxString chosen;
  for (const wxString& language : m_arrLanguages) {
    // Containment works both ways: "Chinese" picks a file named "ChineseTraditional", and "French
    // (Canada)" picks "French".
    if (language == name || language.Contains(name) || name.Contains(language)) {
      chosen = language;
      break;
    }
  }
  if (chosen.empty()) {
    // The English file, whatever the case of its name on disk.
    chosen = kFallbackLanguage;
    for (const wxString& language : m_arrLanguages) {
      if (language.IsSameAs(kFallbackLanguage, false)) {
        chosen = language;
        break;
      }
    }
  }
  // Only the tables are cleared, so the header members keep the previous file's values when the
  // new file lacks those lines.
  m_strLanguage = chosen;
  m_arrMenuStrings.Clear();
  m_arrStrings.Clear();
  m_arrDialogStrings.Clear();
  // A missing or unreadable file leaves all three tables empty and every lookup returns ""; the
  // result stays true.
  LoadFile(LanguageFilePath());
  return true;
}

wxString HyrLanguage::LanguageFilePath() const {
  return m_strBaseDir + "/lang/" + m_strLanguage + ".lang";
}

void HyrLanguage::LoadFile(const wxString& path) {
  if (!wxFileExists(path)) return;
  wxLogNull quiet;
  wxFile file(path);
  if (!file.IsOpened()) return;
  const wxFileOffset size = file.Length();
  if (size <= 0) return;
  std::string bytes(static_cast<size_t>(size), '\0');
  // A short read abandons the whole file, leaving the tables empty.
  if (file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
  // Lines are parsed in file order, which sets the order within each table and so which duplicate
  // id a lookup finds.
  const wxArrayString lines = SplitLines(DecodeLanguageFile(bytes.data(), bytes.size()));
  for (const wxString& line : lines) ParseLine(line);
}

void HyrLanguage::ParseLine(wxString line) {
  // Escapes are expanded before the "#" and quote searches, so "/t" inside a quoted text is stored
  // as a tab.
  TranslateTab(line);
  const size_t first = line.find('#');
  if (first == wxString::npos) {
    wxString rest;
    if (line.StartsWith("CODEPAGE=", &rest)) m_nCodePage = AtoI(rest);
    else if (line.StartsWith("LANGUAGE=", &rest)) m_nLanguage = AtoI(rest);
    else if (line.StartsWith("SUBLANG=", &rest)) m_nSubLang = AtoI(rest);
    else if (line.StartsWith("LANGCODE=", &rest)) m_strLangCode = rest;
    // "REVISION=" and every other line without "#" carry nothing we keep.
    return;
  }

  ElementArray* table = &m_arrStrings;
  size_t idStart = first + 1;
  // The letter right after the first "#" chooses the table: "#M" gives menu texts and "#D" dialog
  // texts, both with the id starting one character later. Anything else gives general texts, with
  // the id right after "#".
  if (line.find('M') == first + 1) {
    table = &m_arrMenuStrings;
    idStart = first + 2;
  } else if (line.find('D') == first + 1) {
    table = &m_arrDialogStrings;
    idStart = first + 2;
  }

  const size_t last = line.rfind('#');
  if (last <= 2) return;  // no id
  // The id runs to a second "#", or to the end of the line without one. For #M7000#"File" the id
  // text is "7000", read as 0x7000, and the text is "File".
  const size_t idEnd = (last == first) ? line.length() : last;
  if (idStart >= idEnd) return;
  uint32_t id = 0;
  // Ids are hexadecimal; a field that does not start with a hex number drops the line.
  if (!ReadHex(line.substr(idStart, idEnd - idStart), &id)) return;

  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  if (open == wxString::npos || close <= 2) return;  // no text
  // The text lies between the first and last double quote, so inner quotes are kept. With a single
  // quote, it runs to the end of the line.
  const wxString text =
      (open == close) ? line.substr(open + 1) : line.substr(open + 1, close - open - 1);
  // Repeated ids are appended, not replaced; Lookup returns the earliest.
  table->Add(CLangElement(id, text));
}

wxString HyrLanguage::GetLanguageString(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_arrLanguages.GetCount()) return wxString();
  return m_arrLanguages[i];
}

namespace {
// A linear scan from the start: each call costs up to the table's size, and the first element with
// the id wins.
wxString Lookup(const ElementArray& table, uint32_t id) {
  for (size_t i = 0; i < table.GetCount(); ++i) {
    if (table[i].m_nID == id) return table[i].m_strText;
  }
  return wxString();
}
}  // namespace

wxString HyrLanguage::GetString(uint32_t id) const { return Lookup(m_arrStrings, id); }
wxString HyrLanguage::GetDialogString(uint32_t id) const { return Lookup(m_arrDialogStrings, id); }
wxString HyrLanguage::GetSubMenuItem(uint32_t id) const { return Lookup(m_arrMenuStrings, id); }

wxString HyrLanguage::MakeLangString(const HyrLanguage& language, const wxString& key) {
  return key + "_" + language.m_strLangCode;
}

wxString HyrLanguage::GetLangFilename(const HyrLanguage& language, const wxString& fileName,
                                      int flag) {
  const wxString& code = language.m_strLangCode;
  if (code.empty()) return fileName;
  // With code "jpn", "help.htm" gives "help_jpn.htm" and "a.b.txt" gives "a.b_jpn.txt" (the last
  // dot); "readme" gives "readme_jpn".
  const size_t dot = fileName.rfind('.');
  if (dot == wxString::npos) return fileName + "_" + code;
  return fileName.substr(0, dot) + "_" + code + fileName.substr(dot);
}

void HyrLanguage::TranslateTab(wxString& text) {
  // Every slash followed by t, n or r is replaced, so a language text cannot hold those two
  // characters literally.
  text.Replace("/t", "\t");
  text.Replace("/n", "\n");
  text.Replace("/r", "\r");
}

void HyrLanguage::EncodeTab(wxString& text) {
  // Running this after TranslateTab restores the original text only when it held no literal TAB,
  // LF or CR.
  text.Replace("\t", "/t");
  text.Replace("\n", "/n");
  text.Replace("\r", "/r");
}

bool HyrLanguage::GetLangTable(const wxString& code, tag_LangTable& row) const {
  // The comparison is case sensitive: "enu" matches the first row, "ENU" matches nothing.
  for (const tag_LangTable* r = s_langTable; r->szName[0]; ++r) {
    if (code == r->szLangCode) {
      row = *r;
      return true;
    }
  }
  // On failure the caller gets the "us" row.
  row = s_langTable[0];
  return false;
}

wxString HyrLanguage::GetMainMenuItem(uint32_t id, int index) const {
  // An escape character of '\0' turns escaping off, so every "#" cuts: "File#Edit" gives piece 0
  // "File" and piece 1 "Edit".
  const wxArrayString pieces = wxSplit(GetSubMenuItem(id), '#', '\0');
  if (index < 0 || static_cast<size_t>(index) >= pieces.GetCount()) return wxString();
  return pieces[index];
}

wxString HyrLanguage::GetRevisionLevel(const wxString& name) const {
  wxLogNull quiet;
  wxFile file;
  if (wxFileExists(m_strBaseDir + "/lang/" + name + ".lang"))
    file.Open(m_strBaseDir + "/lang/" + name + ".lang");
  return "0.0";
}
