// Output profiles: an output format plus values for some options of the encoder
// option table. A profile turns its values into the encoder's options and answers
// start, duration, frame size and frame rate; the static list operations read and
// set one option over several profiles at once. Profiles are used on the GUI thread.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "conversion/ArgOption.h"
#include "conversion/SharedArray.h"

// One option of a profile.
struct _ArgOptionVal {
  wxString strName;     // option name, as in the option table
  uint32_t nFlags = 0;  // only AO_READONLY is ever set here
  wxString strDefault;  // the value that counts as "not set" for this profile
  wxString strValue;    // current value
  // Offered values (at most AO_LIST_SLOTS), used up to the first empty one. Never
  // edited: the copies of a profile share one list (a change goes to a private copy).
  SharedArray<wxArrayString> szList;
};

// The profile's options in table order; the array owns its elements.
using ArgOptionValArray = std::vector<_ArgOptionVal>;

// Leading decimal number of `text` in the C locale (blanks and a "+" skipped), 0 when
// the text does not begin with one: "29.97" gives 29.97, "Auto" gives 0.
double LeadingDouble(const wxString& text);

// True when a switch value sets the switch: "true" or "yes" in any case.
bool IsTrueWord(const wxString& value);

class CProfile;
// Lists of profiles that point to profiles without owning them.
using ProfileList = std::list<CProfile*>;
using ProfileArray = std::vector<CProfile*>;
// Texts handed out by the list operations; the receiver owns them.
using wxStringLst = std::list<wxString>;

class CProfile {
 public:
  CProfile();
  virtual ~CProfile();

  // Display name: with bDefault the default name, else the current language's one.
  virtual wxString GetProfileName(bool bDefault) const = 0;
  // Short name shown in the media list; here the format upper-cased.
  virtual wxString GetProfileShortName() const;
  // The encoder's output format and the target extension without the dot.
  virtual wxString GetFormatString() const = 0;
  virtual wxString GetDefExt() const = 0;
  // A new profile of the same kind; the caller owns it.
  virtual CProfile* Clone() const = 0;
  // Always false.
  virtual bool IsEqual(const CProfile* profile) const;

  virtual bool HasOption(const wxString& name) const;
  // The profile's option named `name` (case-sensitive), or null.
  virtual _ArgOptionVal* GetArgOptionVal(const wxString& name);
  const _ArgOptionVal* GetArgOptionVal(const wxString& name) const;
  // Value, default and flags of an option; empty texts and 0 when the profile lacks it.
  virtual wxString GetVal(const wxString& name) const;
  virtual wxString GetDefVal(const wxString& name) const;
  virtual uint32_t GetFlags(const wxString& name) const;
  virtual bool HasFlag(const wxString& name, uint32_t mask) const;
  // Sets a value; false (and nothing added) when the profile lacks the option.
  virtual bool SetVal(const wxString& name, const wxString& value);
  // Appends the option's list values to `out`; returns the number of items in `out`.
  virtual int GetListVal(const wxString& name, wxStringLst& out) const;

  // The profile's part of the encoder command line; refreshes the parsed start,
  // duration, frame size and frame rate.
  virtual wxString GetOptionString();
  // Microseconds of "ss" and "t" (0 for "Full" and "00:00:00"), after a refresh.
  virtual int64_t GetStartTime();
  virtual int64_t GetDuration();
  // Frame size of "s" after a refresh (0 x 0 when it does not parse).
  virtual void GetSize(int& width, int& height);
  // Frame size as last parsed, without refreshing.
  virtual void GetSizeDirect(int& width, int& height) const;
  // Frame rate of "r" after a refresh (0 when it is not a number).
  virtual double GetFrameRate();
  virtual bool IsSysProfile() const;
  // Path of the profile file; empty here.
  virtual wxString GetFilename() const;
  virtual bool Reload();
  // Asked by ListSetVal before each change; a profile may refuse it with false.
  virtual bool OnOptionValChanged(const wxString& name, const wxString& value);

  // Sets the parsed values to 0.
  void InitVals();

  // True when every profile has the option (true for an empty list).
  static bool ListHasOption(const ProfileList& list, const wxString& name);
  // bAll: every profile's HasFlag (true when empty); else at least one (false when empty).
  static bool ListHasFlag(const ProfileList& list, const wxString& name, uint32_t mask, bool bAll);
  // Sets the value on each profile that agrees; false at the first profile lacking
  // the option (the profiles before it keep the new value).
  static bool ListSetVal(const ProfileList& list, const wxString& name, const wxString& value);
  // The first profile's list values appended to `out`; the number of items in `out`,
  // or 0 when the first profile is null or the list is empty.
  static int ListGetListVal(const ProfileList& list, const wxString& name, wxStringLst& out);
  // The non-empty texts of ListGetListVal added to `out`; always true.
  static bool ListGetArrayVal(const ProfileList& list, const wxString& name, wxArrayString& out);
  // The common value of the option over all profiles (empty values skipped), or empty.
  static wxString ListGetVal(const ProfileList& list, const wxString& name);

  wxString m_strName;  // output base name; set by the media list on a row's copy
  ArgOptionValArray m_arrVals;
  int64_t m_llStartTime;  // microseconds, from "ss"
  int64_t m_llDuration;   // microseconds, from "t"
  int m_nWidth;           // from "s"
  int m_nHeight;
  double m_dFrameRate;    // from "r"
};
