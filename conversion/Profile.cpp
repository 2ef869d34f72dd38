/*
 * Output profiles keep an ordered vector of option values, and looking up an option by name is a
 * linear scan over it. GetOptionString rebuilds the encoder's command-line fragment from those
 * values and, while doing so, parses "ss", "t", "s" and "r" into the member fields. GetStartTime,
 * GetDuration, GetSize and GetFrameRate therefore call it first, so each of them performs a full
 * rebuild. The static List functions combine one option across several profiles, and each treats a
 * null or missing profile in its own way.
 */
#include "conversion/Profile.h"

#include <charconv>

#include "foundation/Utils.h"

// std::from_chars always reads in the C locale, whatever the current locale is, and it rejects a
// leading "+", which is why that sign is stepped over first. Parsing stops at the first character
// that cannot belong to the number, so "25 fps" gives 25.
double LeadingDouble(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const char* p = utf8.data();
  const char* end = p + utf8.length();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (p < end && *p == '+') ++p;
  double value = 0;
  if (std::from_chars(p, end, value).ec != std::errc()) return 0;
  return value;
}

// Comparison ignores case; "1" and "on" do not count as true.
bool IsTrueWord(const wxString& value) {
  return value.IsSameAs("true", false) || value.IsSameAs("yes", false);
}

CProfile::CProfile() { InitVals(); }

CProfile::~CProfile() = default;

void CProfile::InitVals() {
  m_llStartTime = 0;
  m_llDuration = 0;
  m_nWidth = 0;
  m_nHeight = 0;
  m_dFrameRate = 0;
}

wxString CProfile::GetProfileShortName() const { return GetFormatString().Upper(); }

bool CProfile::IsEqual(const CProfile*) const { return false; }

// The scan stops at the first option with an empty name, whereas GetArgOptionVal scans the whole
// array.
bool CProfile::HasOption(const wxString& name) const {
  for (const _ArgOptionVal& v : m_arrVals) {
    if (v.strName.empty()) break;
    if (v.strName == name) return true;
  }
  return false;
}

const _ArgOptionVal* CProfile::GetArgOptionVal(const wxString& name) const {
  for (const _ArgOptionVal& v : m_arrVals) {
    if (v.strName == name) return &v;
  }
  return nullptr;
}

_ArgOptionVal* CProfile::GetArgOptionVal(const wxString& name) {
  // The non-const overload reuses the const search and casts away constness on the result.
  return const_cast<_ArgOptionVal*>(static_cast<const CProfile*>(this)->GetArgOptionVal(name));
}

wxString CProfile::GetVal(const wxString& name) const {
  const _ArgOptionVal* v = GetArgOptionVal(name);
  return v ? v->strValue : wxString();
}

wxString CProfile::GetDefVal(const wxString& name) const {
  const _ArgOptionVal* v = GetArgOptionVal(name);
  return v ? v->strDefault : wxString();
}

uint32_t CProfile::GetFlags(const wxString& name) const {
  const _ArgOptionVal* v = GetArgOptionVal(name);
  return v ? v->nFlags : 0;
}

bool CProfile::HasFlag(const wxString& name, uint32_t mask) const {
  const _ArgOptionVal* v = GetArgOptionVal(name);
  return v && (v->nFlags & mask) != 0;
}

bool CProfile::SetVal(const wxString& name, const wxString& value) {
  _ArgOptionVal* v = GetArgOptionVal(name);
  if (!v) return false;
  v->strValue = value;
  return true;
}

int CProfile::GetListVal(const wxString& name, wxStringLst& out) const {
  const _ArgOptionVal* v = GetArgOptionVal(name);
  if (v) {
    // Reading stops at AO_LIST_SLOTS items or at the first empty text. Nothing in `out` is
    // cleared, so the returned count includes items that were already there.
    for (size_t i = 0; i < v->szList.GetCount() && i < size_t(AO_LIST_SLOTS); ++i) {
      if (v->szList[i].empty()) break;
      out.push_back(v->szList[i]);
    }
  }
  return int(out.size());
}

wxString CProfile::GetOptionString() {
  // Every refresh starts from 0, so an option whose value was emptied reads as 0
  // rather than keeping what an earlier value gave.
  InitVals();
  wxString result;
  for (_ArgOptionVal& v : m_arrVals) {
    // Switch and command-line behaviour follow the option table's flags, not the profile's own
    // nFlags.
    const _ArgOptionDef* def = CArgOption::GetArgOption(v.strName);
    const uint32_t tableFlags = def ? def->nFlags : 0;
    if (!v.strValue.empty() && !(tableFlags & AO_NO_CMDLINE)) {
      if (tableFlags & AO_SWITCH) {
        // A switch writes only its name when its value is "true" or "yes", and writes nothing
        // otherwise.
        if (IsTrueWord(v.strValue)) result += "-" + v.strName;
      } else {
        bool write = true;
        // "ss", "t" and "r" are only parsed into fields and are never written; "s" is written only
        // when both dimensions are at least 1.
        if (v.strName.IsSameAs("ss", false)) {
          m_llStartTime = Utils::parse_date(v.strValue, true);
          write = false;
        } else if (v.strName.IsSameAs("t", false)) {
          m_llDuration = Utils::parse_date(v.strValue, true);
          write = false;
        } else if (v.strName.IsSameAs("s", false)) {
          int width = 0, height = 0;
          if (Utils::parse_image_size(&width, &height, v.strValue) < 0) width = height = 0;
          m_nWidth = width;
          m_nHeight = height;
          write = width >= 1 && height >= 1;
        } else if (v.strName.IsSameAs("r", false)) {
          m_dFrameRate = LeadingDouble(v.strValue);
          write = false;
        }
        const bool caseSensitive = (tableFlags & AO_CASE_SENSITIVE) != 0;
        // A value equal to the default is skipped; case counts only for options that have
        // AO_CASE_SENSITIVE.
        if (write && !v.strValue.IsSameAs(v.strDefault, caseSensitive)) {
          // Trimming changes the stored value itself, not just the copy that is written out.
          v.strValue.Trim(true);
          wxString value = v.strValue;
          // A double quote inside the value becomes the character 0x0B, so the quotes written
          // around the value are the only ones.
          value.Replace("\"", wxString(wxUniChar(0x0B)));
          // The command line is split with the backslash as escape character, so a
          // backslash of the value travels doubled (a single one at the end would
          // swallow the closing quote and shift every later argument).
          value.Replace("\\", "\\\\");
          if (!caseSensitive) value.MakeLower();
          // Example: "vcodec" with value "H264" and an empty default writes `-vcodec "h264" `
          // unless the option is case-sensitive.
          result += "-" + v.strName + " \"" + value + "\" ";
        }
      }
    }
    // Once anything has been written, every later option adds a blank, even an option that wrote
    // nothing.
    if (!result.empty()) result += " ";
  }
  return result;
}

int64_t CProfile::GetStartTime() {
  GetOptionString();
  return m_llStartTime;
}

int64_t CProfile::GetDuration() {
  GetOptionString();
  return m_llDuration;
}

void CProfile::GetSize(int& width, int& height) {
  GetOptionString();
  GetSizeDirect(width, height);
}

void CProfile::GetSizeDirect(int& width, int& height) const {
  width = m_nWidth;
  height = m_nHeight;
}

double CProfile::GetFrameRate() {
  GetOptionString();
  return m_dFrameRate;
}

bool CProfile::IsSysProfile() const { return true; }

wxString CProfile::GetFilename() const { return wxString(); }

bool CProfile::Reload() { return true; }

bool CProfile::OnOptionValChanged(const wxString&, const wxString&) { return true; }

// A null profile makes the answer false.
bool CProfile::ListHasOption(const ProfileList& list, const wxString& name) {
  for (const CProfile* p : list) {
    if (!p || !p->HasOption(name)) return false;
  }
  return true;
}

// Example: with bAll false, the list {null, a profile having the flag} gives true.
bool CProfile::ListHasFlag(const ProfileList& list, const wxString& name, uint32_t mask,
                           bool bAll) {
  for (const CProfile* p : list) {
    const bool has = p && p->HasFlag(name, mask);
    if (bAll && !has) return false;
    if (!bAll && has) return true;
  }
  return bAll;
}

bool CProfile::ListSetVal(const ProfileList& list, const wxString& name, const wxString& value) {
  for (CProfile* p : list) {
    if (!p || !p->HasOption(name)) return false;
    // A refusal skips that profile but does not stop the loop or change the result.
    if (p->OnOptionValChanged(name, value)) p->SetVal(name, value);
  }
  return true;
}

int CProfile::ListGetListVal(const ProfileList& list, const wxString& name, wxStringLst& out) {
  // Only the first profile's list is consulted.
  if (list.empty() || !list.front()) return 0;
  return list.front()->GetListVal(name, out);
}

bool CProfile::ListGetArrayVal(const ProfileList& list, const wxString& name, wxArrayString& out) {
  wxStringLst texts;
  ListGetListVal(list, name, texts);
  for (const wxString& t : texts) {
    if (!t.empty()) out.Add(t);
  }
  return true;
}

// ListHasOption has already rejected null profiles, so the loop below dereferences each one.
wxString CProfile::ListGetVal(const ProfileList& list, const wxString& name) {
  if (!ListHasOption(list, name)) return wxString();
  wxString common;
  bool found = false;
  for (const CProfile* p : list) {
    const wxString value = p->GetVal(name);
    // Empty values are skipped only until the first non-empty one: "", "mp4", "mp4" gives "mp4",
    // but "mp4", "" gives empty.
    if (!found) {
      if (value.empty()) continue;
      common = value;
      found = true;
    } else if (value != common) {
      return wxString();
    }
  }
  return common;
}
