// The comment pane's two line breakers, apart from any window: they take the width of
// a text as a measuring function, so they run without a display. Both walk the
// Unicode characters of the text and append the lines to `lines`; the caller draws them.
// Pure functions; any thread.
#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/string.h>

// The width in pixels of a text as it will be drawn.
using TextMeasure = std::function<int(const wxString& text)>;

// Any-character rule (every language but English): each line grows one character at a
// time until its measured width reaches `width` - 10 (unsigned: below 10 the limit
// wraps and the whole text is one line), so a line may end one character past the
// limit. Returns 0.
int BreakCommentAtAnyCharacter(const wxString& text, wxArrayString& lines, unsigned width,
                               const TextMeasure& measure);

// English rule: lines grow as above; when a line stopped at the limit with both its last
// character and the next one letters (wxIsalpha) and it holds at least two characters,
// its last character goes back to the next line and is replaced by "-" when the
// character before it is a letter, else by a blank. Returns 0.
int BreakCommentEnglish(const wxString& text, wxArrayString& lines, unsigned width,
                        const TextMeasure& measure);
