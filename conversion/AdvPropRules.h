// The advanced option editor's rules that need no window: under which category an
// option is listed, which editor its row gets, the value it shows and the entries of
// its choice list, and which accepted values may change a row's trimming. The option
// list (CDRMListCtrl) turns these rows into tree rows. GUI thread (profiles are).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "conversion/Profile.h"
#include "foundation/ComboBoxData.h"

// The in-place editor of an option row.
enum wxCtrlStyle : int {
  wxCTRL_STYLE_NONE = -1,    // no editor: category rows and read-only options
  wxCTRL_STYLE_TEXT = 0,     // a text field
  wxCTRL_STYLE_CHOICE = 1,   // a choice list
  wxCTRL_STYLE_CUSTOM = 2,   // a choice list whose last entry asks for a value of its own
};

// The kind of a choice-list entry (wxEditComboBoxItemData::m_lFlags).
enum : long {
  kChoiceFixed = 16,   // stands for its own text
  kChoiceCustom = 64,  // asks for a value of its own
};

// The switch choices.
extern const char* const kSwitchTrue;   // "True"
extern const char* const kSwitchFalse;  // "False"

// Category rows, in the order the list shows them.
enum class OptionCategory { General, Video, Audio, Metadata, NotListed };

// Text numbers of a category row's title (707..710) and comment (731..734).
uint32_t CategoryTitleId(OptionCategory category);
uint32_t CategoryCommentId(OptionCategory category);

// The category of an option with the table flags `flags`: AO_VIDEO without AO_EXPERT
// is video; else AO_AUDIO audio; else AO_GENERAL general; else AO_METADATA metadata;
// else AO_EXPERT is not listed; else general.
OptionCategory CategoryOfOption(uint32_t flags);

// One option row of the list.
struct OptionRow {
  wxString option;   // command-line name
  OptionCategory category = OptionCategory::General;
  wxString title;    // column 0 and the comment pane's title
  wxString comment;  // the comment pane's explanation
  wxCtrlStyle style = wxCTRL_STYLE_NONE;
  wxString value;    // shown in column 1 and edited
  wxString display;  // the choice-list entry the opened editor shows
  std::unique_ptr<wxComboBoxData> choices;  // for choice lists; null for text options
};

// Interface text number -> text ("" when the language has none).
using TextLookup = std::function<wxString(uint32_t id)>;

// The rows for the edited `profiles` (pointers; values and choice lists come from the
// first), in option-table order: every option of the table that all of them have.
// An empty title or comment becomes the option name. No profiles, or a null first
// one, give no rows.
// - A switch shows "True" when the first profile's value sets it (IsTrueWord), else
//   "False"; the profile is not changed.
// - A list option offers the first profile's non-empty list values; one that also
//   takes a value of its own shows the entry equal to its value, else the first entry
//   whose text before " (" equals it ("320x240" shows "320x240 (QVGA)"), else the
//   value itself, and ends with the entry "Custom (...)"; such a value of its own is
//   that entry's value and the entry reads "Custom (" + value + ")".
// - Any other option is a text field showing the first profile's value.
// - An option that one of the profiles marks read-only gets no editor.
std::vector<OptionRow> BuildOptionRows(const ProfileList& profiles, const TextLookup& text);

// The entry of `choices` that a list value `value` shows (see BuildOptionRows), or ""
// when none matches.
wxString MatchingChoice(const wxArrayString& choices, const wxString& value);

// True when a value accepted for option `name` may change the trimming: "ss", or "t"
// with anything but "Full".
bool ChangesTrim(const wxString& name, const wxString& value);
