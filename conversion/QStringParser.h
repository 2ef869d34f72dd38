// Field splitter of the profile reader: cuts a text into fields at a separator
// character, keeping separators that stand inside a quoted field.
#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class CQStringParser : public wxObject {
 public:
  // Separator 0 keeps the whole text as its single field; quote 0 means no quoting.
  CQStringParser();
  CQStringParser(const wxString& text, char sep, char quote);

  // Stores `text` as the original text and splits it again.
  void ResetOriginalString(const wxString& text, char sep, char quote);

  // Number of fields (field 0, the whole text, not counted).
  int GetCount() const { return m_nCount; }

  // Field n (0 = the whole text). With `bStrip` every quote character is removed.
  // A position beyond the count gives the text "ERROR: Array index out of range.".
  wxString GetField(int n, bool bStrip = false) const;
  wxString GetOriginalString() const { return m_arrFields[0]; }

  // Editing of the fields; the original text changes only through RebuildOriginalString.
  void AddField(const wxString& field);
  bool InsertField(int n, const wxString& field);  // before field n (1-based)
  bool DeleteField(int n);
  bool SetField(int n, const wxString& field);
  wxString RebuildOriginalString();  // joins the fields with the separator
  // Position (1-based) of the first field containing / equal to `text`, or 0.
  int Find(const wxString& text, bool bCaseSensitive = false) const;
  int FindExact(const wxString& text, bool bCaseSensitive = false) const;

 private:
  void ParseString();

  wxArrayString m_arrFields;  // [0] the whole text, [1..m_nCount] the fields
  int m_nCount;
  char m_chSep;
  char m_chQuote;
};
