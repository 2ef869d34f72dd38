#include "conversion/ProfileFromFile.h"

#include <memory>
#include <mutex>

#include <wx/fileconf.h>

#include "conversion/ProfileFileCache.h"
#include "conversion/QStringParser.h"
#include "foundation/HyrLanguage.h"

namespace {

// Field n of a split field part with its quotes removed and blanks trimmed; a field
// the text does not have reads as empty.
wxString CleanField(const CQStringParser& fields, int n) {
  if (n > fields.GetCount()) return wxString();
  wxString field = fields.GetField(n, true);
  field.Trim(true).Trim(false);
  return field;
}

// The table's list of option `index`, made once and shared by every profile that
// takes it (a list of 126 genre names would otherwise be copied into each row).
const SharedArray<wxArrayString>& TableList(int index) {
  static std::once_flag made;
  static std::vector<SharedArray<wxArrayString>> lists;
  std::call_once(made, [] {
    lists.resize(AO_OPTION_COUNT);
    for (int i = 0; i < AO_OPTION_COUNT; ++i) {
      wxArrayString list;
      const _ArgOptionDef& def = _arg_opt[i];
      for (int k = 0; k < AO_LIST_SLOTS && def.szList[k] && def.szList[k][0]; ++k) {
        list.Add(wxString::FromUTF8(def.szList[k]));
      }
      lists[size_t(i)] = std::move(list);
    }
  });
  return lists[size_t(index)];
}

}  // namespace

wxString CProfileFromFile::ReadKey(const wxFileConfig& cfg, const wxString& section,
                                   const wxString& key) {
  wxString value;
  if (!cfg.Read("/" + section + "/" + key, &value)) value.clear();
  return value;
}

CProfileFromFile::CProfileFromFile() = default;

CProfileFromFile::CProfileFromFile(const wxString& path) { SetProfileFile(path); }

CProfileFromFile::~CProfileFromFile() { Cleanup(); }

wxString CProfileFromFile::GetString(const wxString& section, const wxString& key,
                                     const wxString& def) const {
  const std::shared_ptr<const ProfileFileContent> content = ProfileFileCache::Get(m_strFile);
  if (!content) return def;
  const wxString value = content->Read(section, key);
  return value.empty() ? def : value;
}

wxString CProfileFromFile::GetProfileName(bool bDefault) const {
  const std::shared_ptr<const ProfileFileContent> content = ProfileFileCache::Get(m_strFile);
  return content ? content->ProfileName(bDefault) : wxString();
}

wxString CProfileFromFile::ProfileNameIn(const wxFileConfig& cfg, bool bDefault) {
  if (!bDefault) {
    const wxString name = ReadKey(cfg, "Main", HyrLanguage::MakeLangString(g_language, "name"));
    if (!name.empty()) return name;
  }
  return ReadKey(cfg, "Main", "Name");
}

wxString CProfileFromFile::GetProfileShortName() const {
  const wxString shortName = GetString("Main", "SName");
  return shortName.empty() ? GetFormatString().Upper() : shortName;
}

wxString CProfileFromFile::GetFormatString() const { return GetString("Main", "Format"); }

wxString CProfileFromFile::GetDefExt() const { return GetString("Main", "ExtName"); }

CProfile* CProfileFromFile::Clone() const { return new CProfileFromFile(m_strFile); }

bool CProfileFromFile::IsSysProfile() const {
  const wxString value = GetString("Main", "IsSysProfile");
  return value.IsSameAs("yes", false) || value.IsSameAs("true", false);
}

wxString CProfileFromFile::GetFilename() const { return m_strFile; }

bool CProfileFromFile::Reload() {
  Cleanup();
  return SetProfileFile(m_strFile);
}

void CProfileFromFile::Cleanup() {
  m_pFileVals.clear();
  m_arrVals.clear();
}

bool CProfileFromFile::SetProfileFile(const wxString& path) {
  Cleanup();
  m_strFile = path;
  // A row's profile copy binds the file again, once per added file: the file is parsed
  // once while it stays unchanged.
  const std::shared_ptr<const ProfileFileContent> content = ProfileFileCache::Get(m_strFile);
  if (!content || content->ProfileName(false).empty()) return false;
  LoadVals(*content);
  return true;
}

uint32_t CProfileFromFile::ParseFlags(const wxString& field) {
  uint32_t flags = 0;
  const CQStringParser words(field, '|', 0);
  for (int i = 1; i <= words.GetCount(); ++i) {
    wxString word = words.GetField(i);
    word.Trim(true);
    if (word.IsSameAs("readonly", false)) flags |= AO_READONLY;
  }
  return flags;
}

wxArrayString CProfileFromFile::ParseList(const wxString& listPart) {
  wxString inner = listPart.AfterFirst('{');
  const int close = inner.Find('}');
  if (close != wxNOT_FOUND) inner.Truncate(size_t(close));
  const CQStringParser items(inner, ',', '"');
  wxArrayString list;
  for (int i = 1; i <= items.GetCount() && i <= AO_LIST_SLOTS; ++i) {
    wxString item = items.GetField(i, true);
    item.Trim(true).Trim(false);
    list.Add(item);
  }
  return list;
}

void CProfileFromFile::LoadVals() {
  if (const std::shared_ptr<const ProfileFileContent> content = ProfileFileCache::Get(m_strFile))
    LoadVals(*content);
}

void CProfileFromFile::LoadVals(const ProfileFileContent& content) {
  // The file's records are shared when none were read before; the completed values
  // are copied, so every profile has values of its own.
  if (m_pFileVals.empty())
    m_pFileVals = content.FileVals();
  else
    for (const _ArgOptionVal& read : content.FileVals()) m_pFileVals.push_back(read);
  m_arrVals.insert(m_arrVals.end(), content.CompletedVals().begin(), content.CompletedVals().end());
}

void CProfileFromFile::ReadVals(const wxFileConfig& cfg, std::vector<_ArgOptionVal>& fileVals,
                                std::vector<_ArgOptionVal>& completedVals) {
  for (int i = 0; i < AO_OPTION_COUNT; ++i) {
    const _ArgOptionDef& def = _arg_opt[i];
    const wxString name = wxString::FromUTF8(def.szName);
    const wxString text = ReadKey(cfg, "Parameter", name);

    // The value is cut at its last "{": fields before it, the list from it on.
    const int brace = text.Find('{', true);
    const wxString fieldPart = brace == wxNOT_FOUND ? text : text.Left(size_t(brace));
    if (fieldPart.empty()) continue;  // no key, or no fields: not part of the profile

    const CQStringParser fields(fieldPart, ',', '"');
    _ArgOptionVal read;
    read.strName = name;
    read.nFlags = ParseFlags(CleanField(fields, 1));
    read.strDefault = CleanField(fields, 2);
    read.strValue = CleanField(fields, 3);
    if (brace != wxNOT_FOUND) read.szList = ParseList(text.Mid(size_t(brace)));
    fileVals.push_back(read);

    // Completion: the table's default and list stand in for what the file leaves out.
    _ArgOptionVal val = read;
    if (val.strDefault.empty() && def.szDefault) val.strDefault = wxString::FromUTF8(def.szDefault);
    if (val.strValue.empty()) val.strValue = val.strDefault;
    if (brace == wxNOT_FOUND) val.szList = TableList(i);
    completedVals.push_back(val);
  }
}
