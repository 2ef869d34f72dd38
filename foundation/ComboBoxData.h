// The choices of an in-place combo editor: each a shown name, the value it stands
// for and two caller-given numbers (the option editor uses the second as the kind
// of choice: 16 a fixed choice, 64 the entry that asks for a custom value).
// GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxEditComboBoxItemData {
 public:
  wxEditComboBoxItemData(const wxString& name, const wxString& value, long data, long flags)
      : m_strName(name), m_strValue(value), m_lData(data), m_lFlags(flags) {}
  virtual ~wxEditComboBoxItemData() = default;

  wxString GetValue() const { return m_strValue; }
  bool SetValue(const wxString& value) {
    m_strValue = value;
    return true;
  }

  // "%02ld:%02ld:%02ld" of a count of seconds.
  static wxString LongToTime(long seconds);
  // "h:m:s" as seconds; -1 unless the text has exactly two ":" and each part is
  // only digits after an optional sign (a part without digits counts 0).
  static long TimeToLong(const wxString& text);

  wxString m_strName;   // shown in the combo box
  wxString m_strValue;  // the value the choice stands for
  long m_lData;
  long m_lFlags;
  long m_lExtra = 0;
};

WX_DEFINE_ARRAY_PTR(wxEditComboBoxItemData*, wxEditComboBoxItemArray);

// An ordered list of choices that owns its records.
class wxComboBoxData {
 public:
  wxComboBoxData() = default;
  ~wxComboBoxData();
  wxComboBoxData(const wxComboBoxData&) = delete;
  wxComboBoxData& operator=(const wxComboBoxData&) = delete;

  void AppendItemData(const wxString& name, const wxString& value, long data, long flags);
  // A record whose value is the decimal text of `number` and whose m_lExtra is `extra`.
  void AppendItemData(const wxString& name, long number, long extra, long data, long flags);

  wxArrayString GetNameArray() const;
  wxArrayString GetValueArray() const;
  // The first record whose name (value) equals the argument exactly, or nullptr.
  wxEditComboBoxItemData* FindItemByName(const wxString& name) const;
  wxEditComboBoxItemData* FindItemByValue(const wxString& value) const;

  wxEditComboBoxItemArray m_arrItems;  // in append order; owned
};
