/*
 * Keeps settings in config.ini under the bundle's Resources folder. Reads go through one shared
 * ini::ReadCache; each write goes through a ConfigAccess that opens the file, sets one key and
 * saves the whole file. Every path, including the config file's, is rebuilt from m_strAppName and
 * the working directory, which is re-read at each call, so the name must be set before any setting
 * is used. InitAppInfo fills the global record from settings and hands g_pref a copy.
 */
#include "foundation/AppPref.h"

#include <memory>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include "foundation/IniFile.h"
#include "foundation/Settings.h"
#include "platform/BundleInfo.h"

// Built during static initialisation; its constructor reads the working directory once.
CAppPref g_pref;
_AppInfo appinfo;

namespace {

// One access of the store: the file is read when the object is made; Write changes
// the value and writes the whole file back at once.
class ConfigAccess {
 public:
  ConfigAccess(const wxString& path, const wxString& group)
      : m_path(path), m_config(ini::Open(path, false)) {
    m_config->SetPath("/" + group);
  }
  wxFileConfig* operator->() { return m_config.get(); }
  // True when the value was set and the file written.
  bool Write(const wxString& key, const wxString& value) {
    // Short-circuit: the file is saved only when the value was set.
    return m_config->Write(key, value) && ini::Save(*m_config, m_path);
  }

 private:
  wxString m_path;
  std::unique_ptr<wxFileConfig> m_config;
};

// The reads of the store: start-up alone reads dozens of values from the unchanged file.
ini::ReadCache& Reads() {
  // One object for the whole process, made on first use.
  static ini::ReadCache cache(false);
  return cache;
}

}  // namespace

CAppPref::CAppPref() { ReadWorkingDir(); }

CAppPref::~CAppPref() = default;

void CAppPref::ReadWorkingDir() {
  // No fixed-size buffer: a deep working directory must not send the store to "/".
  m_strAppDir = wxGetCwd();
}

wxString CAppPref::ConfigPath() { return GetAppBuddleDir() + "/config.ini"; }

wxString CAppPref::GetString(const wxString& key, const wxString& group, const wxString& def) {
  wxString value;
  // An empty stored text is treated like a missing key and gives def.
  if (!Reads().Read(ConfigPath(), group, key, &value) || value.empty()) return def;
  return value;
}

long CAppPref::GetDWord(const wxString& key, const wxString& group, long def) {
  wxString text;
  long value = 0;
  // ToLong needs the whole text to be a number, so "12abc" gives def.
  if (!Reads().Read(ConfigPath(), group, key, &text) || !text.ToLong(&value)) return def;
  return value;
}

int CAppPref::GetInt(const wxString& key, const wxString& group, int def) {
  // Narrowed by a cast, so a stored value beyond int's range does not come back intact.
  return static_cast<int>(GetDWord(key, group, def));
}

double CAppPref::GetDouble(const wxString& key, const wxString& group, double def) {
  wxString text;
  double value = 0;
  // Parsed in the C locale: "12.5" reads, "12,5" gives def.
  if (!Reads().Read(ConfigPath(), group, key, &text) || !text.ToCDouble(&value)) return def;
  return value;
}

bool CAppPref::PutString(const wxString& key, const wxString& value, const wxString& group) {
  // Each put opens, changes and saves the file on its own, so several puts mean several full
  // rewrites.
  ConfigAccess config(ConfigPath(), group);
  return config.Write(key, value);
}

bool CAppPref::PutInt(const wxString& key, int value, const wxString& group) {
  return PutString(key, wxString::Format("%d", value), group);
}

bool CAppPref::PutDWord(const wxString& key, long value, const wxString& group) {
  return PutString(key, wxString::Format("%ld", value), group);
}

bool CAppPref::PutDouble(const wxString& key, double value, const wxString& group) {
  return PutString(key, wxString::FromCDouble(value), group);
}

int CAppPref::GetBinary(const wxString& key, const wxString& group, void* out) {
  ConfigAccess config(ConfigPath(), group);
  return 0;
}

bool CAppPref::PutBinary(const wxString& key, const char* data, int length,
                         const wxString& group) {
  wxString value = wxString::FromUTF8(data ? data : "");
  // FromUTF8 gives empty text for bytes that are not valid UTF-8; non-empty data is then taken as
  // Latin-1, one character per byte.
  if (value.empty() && data && *data) value = wxString(data, wxConvISO8859_1);
  return PutString(key, value, group);
}

char* CAppPref::AllocBinary(size_t n) { return new char[n]; }

void CAppPref::ReleaseBinay(char* buffer) { delete[] buffer; }

wxString CAppPref::GetAppBuddleDir() {
  ReadWorkingDir();
  // With an empty m_strAppName this becomes "<cwd>/.app/Contents/Resources".
  return m_strAppDir + "/" + m_strAppName + ".app/Contents/Resources";
}

wxString CAppPref::GetAppRunDir() {
  ReadWorkingDir();
  return m_strAppDir + "/" + m_strAppName + ".app/Contents/MacOS";
}

wxString CAppPref::GetAppHelpDir() { return GetAppBuddleDir() + "/help"; }
wxString CAppPref::GetAppSkinDir() { return GetAppBuddleDir() + "/skin"; }
wxString CAppPref::GetAppProfileDir() { return GetAppBuddleDir() + "/profile"; }
wxString CAppPref::GetAppLangDir() { return GetAppBuddleDir() + "/lang"; }

void InitAppInfo() {
  appinfo.strCompanyLongName = settings::CompanyLongName();
  appinfo.strCompanyUrl = settings::CompanyUrl();
  appinfo.strSupportEMail = settings::SupportEMail();
  appinfo.strFeedBack = settings::FeedBack();
  appinfo.strCopyRight = settings::CopyRight();
  appinfo.strProductVersion = settings::ProductVersion();
  appinfo.strHtmlHelp = settings::HtmlHelp();
  // Read from g_pref, so start-up must set the display name before this call.
  appinfo.strDisplayName = g_pref.m_strDisplayName;
  // g_pref keeps its own copy; later changes to appinfo do not reach it.
  g_pref.SetAppInfo(appinfo);
}

wxString GetDisplayName() {
  // The toolkit names the language with its region, e.g. "Japanese (Japan)".
  wxString language = wxLocale::GetLanguageName(wxLocale::GetSystemLanguage());
  // BeforeFirst drops the region and Trim the trailing space: "Japanese (Japan)" becomes
  // "Japanese", then compared ignoring case.
  language = language.BeforeFirst('(').Trim();
  if (language.IsSameAs("Japanese", false)) {
    const wxString name = platform::BundleInfoValue("BundleDisplayName");
    if (!name.empty()) return name;
  }
  return g_pref.m_strAppName;
}
