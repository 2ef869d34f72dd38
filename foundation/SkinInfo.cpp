#include "foundation/SkinInfo.h"

#include <wx/filename.h>

#include "foundation/HyrLanguage.h"
#include "foundation/IniFile.h"

namespace {

// Reads one value; false when the key is missing. The file is only read: nothing is
// written back.
bool ReadValue(const wxString& path, const wxString& section, const wxString& key,
               wxString* value) {
  if (!wxFileName::FileExists(path)) return false;
  // A window reads hundreds of values from the same file while it is skinned.
  static ini::ReadCache cache(false);
  return cache.Read(path, section.empty() ? wxString("Main") : section, key, value);
}

}  // namespace

CSkinInfo::CSkinInfo(const wxString& folder) { Load(folder); }

bool CSkinInfo::Load(const wxString& folder) {
  if (!wxFileName::DirExists(folder)) return false;
  m_strFolder = folder;
  m_bLoaded = !GetName().empty();
  return m_bLoaded;
}

wxString CSkinInfo::IniPath() const {
  const HyrLanguage& language = m_pLanguage ? *m_pLanguage : g_language;
  const wxString localised = m_strFolder + "/skin_imac_" + language.GetLangCode() + ".ini";
  if (wxFileName::FileExists(localised)) return localised;
  return m_strFolder + "/skin_imac.ini";
}

wxString CSkinInfo::GetName() const { return GetString("Name", wxEmptyString, "Main"); }

wxString CSkinInfo::GetString(const wxString& key, const wxString& def,
                              const wxString& section) const {
  wxString value;
  if (!ReadValue(IniPath(), section, key, &value)) return def;
  return value;
}

int CSkinInfo::GetInt(const wxString& key, int def, const wxString& section) const {
  wxString text;
  if (!ReadValue(IniPath(), section, key, &text)) return 0;
  text.Trim(true).Trim(false);
  long value = 0;
  if (!text.ToCLong(&value)) return 0;
  // Skin numbers are outside input: a value out of range reads like a missing key.
  if (value < kMinSkinInt || value > kMaxSkinInt) return 0;
  return static_cast<int>(value);
}

void CSkinInfo::GetSpacingInfo(_SpacingInfo& spacing, const wxString& section) const {
  spacing.nLeftMargin = GetInt("LeftMargin", 0, section);
  spacing.nRightMargin = GetInt("RightMargin", 0, section);
  spacing.nTopMargin = GetInt("TopMargin", 0, section);
  spacing.nBottomMargin = GetInt("BottomMargin", 0, section);
  spacing.nVSpacing = GetInt("VSpacing", 0, section);
  spacing.nHSpacing = GetInt("HSpacing", 0, section);
}
