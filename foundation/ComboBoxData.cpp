/*
 * Holds combo choices as heap records in a pointer array that the list deletes on destruction,
 * found by linear search over names or values. Also converts a count of seconds to and from
 * "h:m:s" text.
 */
#include "foundation/ComboBoxData.h"

namespace {

// A part of "h:m:s": digits after an optional sign; no digits counts 0.
bool ReadTimePart(const wxString& part, long* value) {
  size_t i = 0;
  bool negative = false;
  if (i < part.length() && (part[i] == '+' || part[i] == '-')) {
    negative = part[i] == '-';
    ++i;
  }
  long v = 0;
  for (; i < part.length(); ++i) {
    const wxUniChar c = part[i];
    if (c < '0' || c > '9') return false;
    // "-12" gives -12, "" or "+" gives 0, and "1a" fails.
    v = v * 10 + (c.GetValue() - '0');
  }
  *value = negative ? -v : v;
  return true;
}

}  // namespace

wxString wxEditComboBoxItemData::LongToTime(long seconds) {
  // Hours are not wrapped: 3725 gives "01:02:05", 90000 gives "25:00:00".
  return wxString::Format("%02ld:%02ld:%02ld", seconds / 3600, (seconds % 3600) / 60,
                          seconds % 60);
}

long wxEditComboBoxItemData::TimeToLong(const wxString& text) {
  // Exactly two colons are required, so "1:2" and "1:2:3:4" both give -1.
  if (text.Freq(':') != 2) return -1;
  const size_t a = text.find(':');
  const size_t b = text.find(':', a + 1);
  long h = 0, m = 0, s = 0;
  if (!ReadTimePart(text.substr(0, a), &h) || !ReadTimePart(text.substr(a + 1, b - a - 1), &m) ||
      !ReadTimePart(text.substr(b + 1), &s))
    return -1;
  // Parts are not range-checked: "1:90:-5" gives 3600 + 5400 - 5 = 8995.
  return h * 3600 + m * 60 + s;
}

wxComboBoxData::~wxComboBoxData() {
  // The array holds raw pointers, so each record is deleted here.
  for (wxEditComboBoxItemData* item : m_arrItems) delete item;
}

void wxComboBoxData::AppendItemData(const wxString& name, const wxString& value, long data,
                                    long flags) {
  m_arrItems.Add(new wxEditComboBoxItemData(name, value, data, flags));
}

void wxComboBoxData::AppendItemData(const wxString& name, long number, long extra, long data,
                                    long flags) {
  auto* item = new wxEditComboBoxItemData(name, wxString::Format("%ld", number), data, flags);
  item->m_lExtra = extra;
  m_arrItems.Add(item);
}

wxArrayString wxComboBoxData::GetNameArray() const {
  wxArrayString names;
  for (const wxEditComboBoxItemData* item : m_arrItems) names.Add(item->m_strName);
  return names;
}

wxArrayString wxComboBoxData::GetValueArray() const {
  wxArrayString values;
  for (const wxEditComboBoxItemData* item : m_arrItems) values.Add(item->m_strValue);
  return values;
}

wxEditComboBoxItemData* wxComboBoxData::FindItemByName(const wxString& name) const {
  // Among duplicate names, the first record appended is returned.
  for (wxEditComboBoxItemData* item : m_arrItems)
    if (item->m_strName == name) return item;
  return nullptr;
}

wxEditComboBoxItemData* wxComboBoxData::FindItemByValue(const wxString& value) const {
  for (wxEditComboBoxItemData* item : m_arrItems)
    if (item->m_strValue == value) return item;
  return nullptr;
}
