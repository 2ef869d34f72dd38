// Reader of one skin's INI file. The file is "skin_imac_<code>.ini" of the bound skin
// folder when it exists for the current language code, otherwise "skin_imac.ini"; the
// choice is made afresh for every read, and every read opens the file afresh (nothing
// is cached, nothing is ever written). An empty section name means "Main".
// GUI thread only.
#pragma once

#include <wx/string.h>

class HyrLanguage;

// Margins and spacings of one skin section, in pixels.
struct _SpacingInfo {
  int nTopMargin = 0;
  int nBottomMargin = 0;
  int nLeftMargin = 0;
  int nRightMargin = 0;
  int nVSpacing = 0;
  int nHSpacing = 0;
};

// The range of the integers a skin gives, in pixels.
inline constexpr long kMinSkinInt = 0;
inline constexpr long kMaxSkinInt = 10000;

class CSkinInfo {
 public:
  CSkinInfo() = default;
  explicit CSkinInfo(const wxString& folder);
  virtual ~CSkinInfo() = default;

  // Binds the reader to `folder` when that folder exists and returns whether its
  // "Main"/"Name" is not empty. A folder that does not exist returns false and leaves
  // the reader bound as it was.
  bool Load(const wxString& folder);
  // "Main"/"Name", the skin's display name; "" when missing.
  wxString GetName() const;
  // The value of `key`, or `def` when the key is missing (a key stored empty reads "").
  wxString GetString(const wxString& key, const wxString& def, const wxString& section) const;
  // The integer value of `key`; 0 when the key is missing, not an integer or outside
  // kMinSkinInt to kMaxSkinInt (every skin number is a size, margin, spacing or mode,
  // and a skin is outside input). `def` is not consulted: a missing integer key reads
  // 0 whatever the caller passes.
  int GetInt(const wxString& key, int def, const wxString& section) const;
  // Fills the six fields from `section` with GetInt.
  void GetSpacingInfo(_SpacingInfo& spacing, const wxString& section) const;

  // The language whose code picks the INI file; null means g_language.
  void SetLanguage(HyrLanguage* language) { m_pLanguage = language; }
  // The INI file the next read would use.
  wxString IniPath() const;

  wxString m_strFolder;              // bound skin folder; empty until the first Load
  bool m_bLoaded = false;            // the bound skin has a non-empty "Name"
  HyrLanguage* m_pLanguage = nullptr;
};
