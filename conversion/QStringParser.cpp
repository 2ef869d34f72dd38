/*
 * Splits a text into fields at a separator and stores them after the whole text. Index 0 always
 * holds the original text and 1..m_nCount hold the fields, which can then be edited, searched and
 * joined back. ResetOriginalString runs ParseString, which keeps separators inside quoted fields
 * and keeps the quote characters, so GetField can strip them later. Edits touch only fields
 * 1..count, and field 0 stays as it was until RebuildOriginalString writes the joined fields back
 * into it.
 */
#include "conversion/QStringParser.h"

// Starts with one empty original text and no fields, so GetField(0) already works.
CQStringParser::CQStringParser() : m_nCount(0), m_chSep(','), m_chQuote('"') {
  m_arrFields.Add(wxString());
}

CQStringParser::CQStringParser(const wxString& text, char sep, char quote)
    : m_nCount(0), m_chSep(sep), m_chQuote(quote) {
  ResetOriginalString(text, sep, quote);
}

void CQStringParser::ResetOriginalString(const wxString& text, char sep, char quote) {
  m_chSep = sep;
  m_chQuote = quote;
  m_arrFields.Clear();
  m_arrFields.Add(text);
  ParseString();
}

void CQStringParser::ParseString() {
  m_nCount = 0;
  // Drops the fields of an earlier parse, so only the original text remains before splitting
  // again.
  if (m_arrFields.GetCount() > 1) m_arrFields.RemoveAt(1, m_arrFields.GetCount() - 1);
  // Held by value, because the Adds below grow this same array and could move its storage.
  const wxString text = m_arrFields[0];
  if (m_chSep == 0) {
    m_arrFields.Add(text);
    m_nCount = 1;
    return;
  }
  const wxUniChar sep(m_chSep);
  // A text that ends in the separator, or is empty, needs a final empty field that the loop never
  // reaches: "a,b," gives "a", "b", "" (count 3), and "" gives one empty field.
  const bool trailingEmpty = text.empty() || text.Last() == sep;

  const size_t len = text.length();
  size_t pos = 0;  // start of the rest of the text
  while (pos < len) {
    wxString field;
    const size_t nextSep = text.find(sep, pos);
    // With no separator left, the rest of the text is the last field, even when it starts with a
    // quote.
    if (nextSep == wxString::npos) {
      field = text.Mid(pos);
      pos = len;
    } else if (m_chQuote != 0 && text[pos] == wxUniChar(m_chQuote)) {
      // A field that opens with the quote runs to its closing quote and then on to the next
      // separator. So `"x,y",z` gives `"x,y"` (quotes kept) and `z`, and an unclosed quote takes
      // the rest of the text.
      const wxUniChar quote(m_chQuote);
      size_t i = pos;
      field += text[i++];  // the opening quote
      while (i < len) {  // up to and including the closing quote
        const wxUniChar c = text[i++];
        field += c;
        if (c == quote) break;
      }
      while (i < len && text[i] != sep) field += text[i++];
      pos = i < len ? i + 1 : len;  // skip the separator that ends the field
    } else {
      field = text.Mid(pos, nextSep - pos);
      pos = nextSep + 1;
    }
    m_arrFields.Add(field);
    ++m_nCount;
  }
  if (trailingEmpty) {
    m_arrFields.Add(wxString());
    ++m_nCount;
  }
}

wxString CQStringParser::GetField(int n, bool bStrip) const {
  // Field 0, the original text, is allowed here; the error text comes back as if it were a field.
  if (n < 0 || n > m_nCount) return "ERROR: Array index out of range.";
  wxString field = m_arrFields[n];
  if (bStrip && m_chQuote != 0) field.Replace(wxString(wxUniChar(m_chQuote)), wxString());
  return field;
}

void CQStringParser::AddField(const wxString& field) {
  m_arrFields.Add(field);
  ++m_nCount;
}

bool CQStringParser::InsertField(int n, const wxString& field) {
  // n may be one past the last field, which appends; position 0 can never be taken by an inserted
  // field.
  if (n < 1 || n > m_nCount + 1) return false;
  m_arrFields.Insert(field, n);
  ++m_nCount;
  return true;
}

bool CQStringParser::DeleteField(int n) {
  if (n < 1 || n > m_nCount) return false;
  m_arrFields.RemoveAt(n);
  --m_nCount;
  return true;
}

bool CQStringParser::SetField(int n, const wxString& field) {
  if (n < 1 || n > m_nCount) return false;
  m_arrFields[n] = field;
  return true;
}

wxString CQStringParser::RebuildOriginalString() {
  wxString text;
  for (int i = 1; i <= m_nCount; ++i) {
    // With separator 0 the fields are joined with nothing between them.
    if (i > 1 && m_chSep != 0) text += wxUniChar(m_chSep);
    text += m_arrFields[i];
  }
  m_arrFields[0] = text;
  return text;
}

int CQStringParser::Find(const wxString& text, bool bCaseSensitive) const {
  const wxString wanted = bCaseSensitive ? text : text.Lower();
  for (int i = 1; i <= m_nCount; ++i) {
    const wxString field = bCaseSensitive ? m_arrFields[i] : m_arrFields[i].Lower();
    // A field matches when it contains the text; when case does not count, both sides are
    // lower-cased first.
    if (field.find(wanted) != wxString::npos) return i;
  }
  return 0;
}

int CQStringParser::FindExact(const wxString& text, bool bCaseSensitive) const {
  for (int i = 1; i <= m_nCount; ++i) {
    if (m_arrFields[i].IsSameAs(text, bCaseSensitive)) return i;
  }
  return 0;
}
