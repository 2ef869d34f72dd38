// Interface languages: the language files "<Name>.lang" in Resources/lang, one of
// which is loaded into three id-to-text tables (menu, dialog and general texts).
// Every window reads its texts here by number. One process-wide instance,
// g_language. GUI thread only; no lock is taken.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>

class wxMenu;
class wxMenuBar;
class wxWindow;

// One text of a language file.
class CLangElement {
 public:
  CLangElement() = default;
  CLangElement(uint32_t id, const wxString& text) : m_nID(id), m_strText(text) {}
  uint32_t m_nID = 0;
  wxString m_strText;
};

WX_DECLARE_OBJARRAY(CLangElement, ElementArray);
using myStringArray = wxArrayString;

// A row of the table of known languages.
struct tag_LangTable {
  char szName[256];
  uint32_t dwLCID;      // Windows locale identifier
  int32_t nEncoding;    // the toolkit's font encoding for the language's code page
  char szCharset[256];
  char szDomain[256];   // two-letter region code
  char szLangCode[8];   // the three-letter code a file's "LANGCODE=" holds
};

// 14 known languages, then a row of zeros.
extern const tag_LangTable s_langTable[15];

class HyrLanguage : public wxObject {
 public:
  HyrLanguage();
  ~HyrLanguage() override;

  // Finds the language files under baseDir + "/lang", chooses the one that best
  // matches `name` (a language name such as "French" or the toolkit's "Chinese
  // (Simplified)"; empty means "English") and loads it. Returns SetLanguage's result.
  bool Init(const wxString& baseDir, const wxString& name);
  // Loads the first language found that equals, contains or is contained in
  // `name`; without one, the English file. Missing files give empty tables.
  // Always returns true.
  bool SetLanguage(const wxString& name);

  wxString GetLanguage() const { return m_strLanguage; }
  wxString GetLangCode() const { return m_strLangCode; }
  // The name at position i of the language list (0 to count - 1).
  wxString GetLanguageString(int i) const;

  // The first text with that id, or "" when the table holds none.
  wxString GetString(uint32_t id) const;
  wxString GetDialogString(uint32_t id) const;
  wxString GetSubMenuItem(uint32_t id) const;

  // Relabels a menu bar from the menu texts: the first five menu titles are the
  // menu texts 0x7000, 0x6FFF, 0x7004, 0x7001 and 0x7002 (empty when missing); items
  // get the menu text of their command number (ids::MenuCommand of the item id) when
  // there is one, except the language items 33007 to 33020. Items with a negative id
  // are skipped with their submenus. Defined in the window library.
  void SetMenuBar(wxMenuBar* menuBar);
  // Sets the label of `window` and of every descendant to the general text of its
  // own id, where that text is not empty. Defined in the window library.
  void InitDialogStrings(wxWindow* window, int id);
  bool TranslateMenu(wxMenu* menu, int id, int flag) { return true; }

  // key + "_" + the language's code ("Name" becomes "Name_jpn" for Japanese).
  static wxString MakeLangString(const HyrLanguage& language, const wxString& key);
  // fileName with "_" + the language's code before its last "." (appended when it
  // has none); unchanged when the code is empty. `flag` is not consulted.
  static wxString GetLangFilename(const HyrLanguage& language, const wxString& fileName,
                                  int flag = 0);
  // "/t", "/n", "/r" become TAB, LF, CR (in that order, each over the whole text).
  static void TranslateTab(wxString& text);
  // The reverse: TAB, LF, CR become "/t", "/n", "/r".
  static void EncodeTab(wxString& text);

  // Copies the row of s_langTable with that language code; without one copies the
  // first row and returns false.
  bool GetLangTable(const wxString& code, tag_LangTable& row) const;
  // Piece `index` of the menu text of `id`, cut at its "#" characters.
  wxString GetMainMenuItem(uint32_t id, int index) const;
  // Opens and closes the language file without reading it; returns "0.0".
  wxString GetRevisionLevel(const wxString& name) const;
  void ReportMissingID(uint32_t id, const wxString& text, int kind) {}
  static wxString AsciiToUnicode(const wxString& text) { return text; }

  // Parses one line of a language file into the tables and header members.
  void ParseLine(wxString line);

  wxString m_strLanguage;          // name of the current language (a file's base name)
  myStringArray m_arrLanguages;    // names of the languages found, ascending
  ElementArray m_arrMenuStrings;   // in file order
  ElementArray m_arrStrings;       // general texts, in file order
  ElementArray m_arrDialogStrings; // in file order
  wxString m_strBaseDir;           // the Resources folder given to Init
  int m_nCodePage = 0;             // header "CODEPAGE="
  int m_nSubLang = 0;              // header "SUBLANG="
  int m_nLanguage = 0;             // header "LANGUAGE="
  wxString m_strLangCode;          // header "LANGCODE=", e.g. "enu"

 private:
  void SearchLanguages();
  wxString AutoSelectLang(const wxString& name) const;
  wxString LanguageFilePath() const;
  void LoadFile(const wxString& path);
};

extern HyrLanguage g_language;

// Decodes the bytes of a language file by its "CODEPAGE=" header: 65001 is UTF-8,
// 1250 to 1253, 932, 936, 949 and 950 are the Windows code pages; without a known
// header UTF-8 is tried. Text that does not decode is read as Latin-1, so a file is
// never read as empty.
wxString DecodeLanguageFile(const char* data, size_t length);
