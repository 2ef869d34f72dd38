#include "conversion/CommentBreakers.h"

#include <wx/wxcrt.h>

namespace {

// Grows a line from character `begin` while its width is below `limit` and characters
// remain; returns the number of characters taken and whether the width stopped it.
size_t GrowLine(const wxString& text, size_t begin, unsigned limit, const TextMeasure& measure,
                bool& stoppedByWidth) {
  const size_t n = text.length();
  size_t k = 0;
  unsigned w = 0;
  while (w < limit && begin + k < n) {
    ++k;
    w = static_cast<unsigned>(measure(text.Mid(begin, k)));
  }
  stoppedByWidth = w >= limit;
  return k;
}

bool IsLetter(wxUniChar c) { return wxIsalpha(c) != 0; }

// Both rules: lines grow to the limit; the English one carries a cut word's letter over.
int BreakLines(const wxString& text, wxArrayString& lines, unsigned width,
               const TextMeasure& measure, bool english) {
  const unsigned limit = width - 10;
  const size_t n = text.length();
  for (size_t b = 0; b < n;) {
    bool stopped = false;
    size_t k = GrowLine(text, b, limit, measure, stopped);
    wxString line = text.Mid(b, k);
    if (english && stopped && b + k < n && k >= 2 && IsLetter(text[b + k - 1]) &&
        IsLetter(text[b + k])) {
      line[k - 1] = IsLetter(text[b + k - 2]) ? wxUniChar('-') : wxUniChar(' ');
      --k;  // the replaced letter starts the next line
    }
    lines.Add(line);
    b += k;
  }
  return 0;
}

}  // namespace

int BreakCommentAtAnyCharacter(const wxString& text, wxArrayString& lines, unsigned width,
                               const TextMeasure& measure) {
  return BreakLines(text, lines, width, measure, false);
}

int BreakCommentEnglish(const wxString& text, wxArrayString& lines, unsigned width,
                        const TextMeasure& measure) {
  return BreakLines(text, lines, width, measure, true);
}
