/*
 * Turns the option table and a list of profiles into the rows the option list shows, each with its
 * category, title, comment, editor style, value and choice entries. BuildOptionRows walks the
 * table in order through CArgOption, picks each row's category with CategoryOfOption, its texts
 * with TextOr and its choices with ListChoices and MatchingChoice. The category title and comment
 * text numbers come from a small table searched by FindCategory. ChangesTrim is a separate test on
 * an accepted value.
 */
#include "conversion/AdvPropRules.h"

#include "conversion/ArgOption.h"
#include "conversion/PropfileSetRules.h"

const char* const kSwitchTrue = "True";
const char* const kSwitchFalse = "False";

namespace {

struct CategoryTexts {
  OptionCategory category;
  uint32_t title;
  uint32_t comment;
};
// NotListed has no entry, so both id functions give 0 for it.
constexpr CategoryTexts kCategoryTexts[] = {
    {OptionCategory::General, 707, 731},
    {OptionCategory::Video, 708, 732},
    {OptionCategory::Audio, 709, 733},
    {OptionCategory::Metadata, 710, 734},
};

const CategoryTexts* FindCategory(OptionCategory category) {
  for (const CategoryTexts& texts : kCategoryTexts) {
    if (texts.category == category) return &texts;
  }
  return nullptr;
}

// Ids of 0 or below are never looked up. Example: the table gives "qprd" comment id 0, so its
// row's comment is the name "qprd"; an id whose text is empty falls back the same way.
wxString TextOr(const TextLookup& text, int id, const wxString& fallback) {
  const wxString found = id > 0 ? text(static_cast<uint32_t>(id)) : wxString();
  return found.empty() ? fallback : found;
}

// The list option's choices: every non-empty list value as a fixed entry.
std::unique_ptr<wxComboBoxData> ListChoices(const ProfileList& profiles, const wxString& name,
                                            wxArrayString& names) {
  // names is an out parameter: the caller keeps the raw list values to match the profile's value
  // against them.
  CProfile::ListGetArrayVal(profiles, name, names);
  auto choices = std::make_unique<wxComboBoxData>();
  for (const wxString& entry : names) choices->AppendItemData(entry, wxString(), 0, kChoiceFixed);
  return choices;
}

}  // namespace

uint32_t CategoryTitleId(OptionCategory category) {
  const CategoryTexts* texts = FindCategory(category);
  return texts ? texts->title : 0;
}

uint32_t CategoryCommentId(OptionCategory category) {
  const CategoryTexts* texts = FindCategory(category);
  return texts ? texts->comment : 0;
}

OptionCategory CategoryOfOption(uint32_t flags) {
  // The tests run in this order and the first that holds wins: "id3v1" (switch, metadata) is
  // Metadata, "pix_fmt" (expert, video, list) fails the video test and ends NotListed, and
  // "copyts" or "v", with no category flag, are General.
  if ((flags & AO_VIDEO) && !(flags & AO_EXPERT)) return OptionCategory::Video;
  if (flags & AO_AUDIO) return OptionCategory::Audio;
  if (flags & AO_GENERAL) return OptionCategory::General;
  if (flags & AO_METADATA) return OptionCategory::Metadata;
  if (flags & AO_EXPERT) return OptionCategory::NotListed;
  return OptionCategory::General;
}

wxString MatchingChoice(const wxArrayString& choices, const wxString& value) {
  // The exact pass runs over all entries first, so an exact entry wins over an earlier entry with
  // a label.
  for (const wxString& entry : choices) {
    if (entry == value) return entry;
  }
  for (const wxString& entry : choices) {
    // Second pass: "352x288" matches "352x288 (cif)" because the text before " (" equals it; an
    // entry without " (" cannot match here.
    const int label = entry.Find(" (");
    if (label != wxNOT_FOUND && entry.Left(static_cast<size_t>(label)) == value) return entry;
  }
  return wxString();
}

bool ChangesTrim(const wxString& name, const wxString& value) {
  // For "ss" any value counts; for "t" every value but "Full" does.
  return name == "ss" || (name == "t" && value != "Full");
}

std::vector<OptionRow> BuildOptionRows(const ProfileList& profiles, const TextLookup& text) {
  std::vector<OptionRow> rows;
  if (profiles.empty() || !profiles.front()) return rows;
  const CProfile& first = *profiles.front();

  // GetOptionName returns an empty name past the table's last option, which ends the loop.
  for (int i = 0;; ++i) {
    const wxString name = CArgOption::GetOptionName(i);
    if (name.empty()) break;
    const _ArgOptionDef* def = CArgOption::GetArgOption(name);
    // Options unknown to the table, or for which CProfile::ListHasOption fails for these profiles,
    // get no row.
    if (!def || !CProfile::ListHasOption(profiles, name)) continue;
    const OptionCategory category = CategoryOfOption(def->nFlags);
    if (category == OptionCategory::NotListed) continue;

    OptionRow row;
    row.option = name;
    row.category = category;
    row.title = TextOr(text, def->nTitleID, name);
    row.comment = TextOr(text, def->nCommentID, name);
    wxString value = first.GetVal(name);
    // The table default fills an empty value here; the switch and text branches below read GetVal
    // again, so they never show the default.
    if (value.empty()) value = first.GetDefVal(name);

    if (def->nFlags & AO_SWITCH) {
      row.choices = std::make_unique<wxComboBoxData>();
      row.choices->AppendItemData(kSwitchTrue, wxString(), 0, kChoiceFixed);
      row.choices->AppendItemData(kSwitchFalse, wxString(), 0, kChoiceFixed);
      row.style = wxCTRL_STYLE_CHOICE;
      // Only the first profile's own value decides, and the profile is left unchanged.
      value = IsTrueWord(first.GetVal(name)) ? kSwitchTrue : kSwitchFalse;
      row.display = value;
    } else if (def->nFlags & (AO_LIST_CUSTOM | AO_LIST)) {
      wxArrayString names;
      row.choices = ListChoices(profiles, name, names);
      row.display = value;
      if (def->nFlags & AO_LIST_CUSTOM) {
        // Example with the "s" list: "352x288" becomes "352x288 (cif)" as both value and display;
        // an empty value stays empty and the plain custom entry is appended.
        const wxString match = value.empty() ? wxString() : MatchingChoice(names, value);
        if (value.empty() || !match.empty()) {
          value = match;
          row.display = match;
          row.choices->AppendItemData(kCustomQualityEntry, wxString(), 0, kChoiceCustom);
        } else {
          // A value of its own: the custom entry holds it, so the opened editor shows it.
          row.display = wxString(kCustomQualityEntry).BeforeFirst('(') + "(" + value + ")";
          row.choices->AppendItemData(row.display, value, 0, kChoiceCustom);
        }
        row.style = wxCTRL_STYLE_CUSTOM;
      } else {
        row.style = wxCTRL_STYLE_CHOICE;
      }
    } else {
      value = first.GetVal(name);
      row.style = wxCTRL_STYLE_TEXT;
      row.display = value;
    }
    // Checked last so it overrides every style set above; the choice list built for the row is
    // kept.
    if (CProfile::ListHasFlag(profiles, name, AO_READONLY, false)) row.style = wxCTRL_STYLE_NONE;
    row.value = value;
    rows.push_back(std::move(row));
  }
  return rows;
}
