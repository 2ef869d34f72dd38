// The configuration store: every setting lives in "config.ini" in the bundle's
// Resources folder, and every read or write opens that file afresh, so nothing is
// cached and a write is on disk when it returns. Also the bundle paths, built from
// the working directory and the application name, and the application-information
// record filled at start-up. GUI thread only; no lock is taken.
#pragma once

#include <cstddef>

#include <wx/string.h>

// The product information read from group "Brisklet" at start-up. Every field is
// empty after construction.
struct _AppInfo {
  wxString strSupportEMail;
  wxString strFeedBack;
  wxString strCopyRight;
  wxString strCompanyLongName;
  wxString strCompanyUrl;
  wxString strDisplayName;
  wxString strProductVersion;
  wxString strHtmlHelp;
};

class CAppPref {
 public:
  CAppPref();
  virtual ~CAppPref();

  // Typed reads take (key, group, default). A missing key, an empty stored string or
  // a value that is not a number of the asked type gives the default.
  wxString GetString(const wxString& key, const wxString& group, const wxString& def = wxString());
  int GetInt(const wxString& key, const wxString& group, int def = 0);
  long GetDWord(const wxString& key, const wxString& group, long def = 0);
  double GetDouble(const wxString& key, const wxString& group, double def = 0.0);

  // Typed writes take (key, value, group), create the file when missing and keep
  // every other group and key. True when the value was stored and written back.
  // Numbers are written in the C locale ("12.5", never "12,5").
  bool PutString(const wxString& key, const wxString& value, const wxString& group);
  bool PutInt(const wxString& key, int value, const wxString& group);
  bool PutDWord(const wxString& key, long value, const wxString& group);
  bool PutDouble(const wxString& key, double value, const wxString& group);

  // Opens the store and selects the group but reads nothing: returns 0 and leaves
  // `out` untouched.
  int GetBinary(const wxString& key, const wxString& group, void* out);
  // Stores the bytes of `data` up to their terminating zero as a string value;
  // `length` is not consulted.
  bool PutBinary(const wxString& key, const char* data, int length, const wxString& group);
  // A buffer of n bytes owned by the caller, to be freed with ReleaseBinay.
  static char* AllocBinary(size_t n);
  static void ReleaseBinay(char* buffer);  // ignores a null pointer

  // Bundle folders, without a trailing "/". Each call re-reads the working
  // directory, so the paths follow a change of directory.
  wxString GetAppBuddleDir();   // <cwd>/<AppName>.app/Contents/Resources
  wxString GetAppRunDir();      // <cwd>/<AppName>.app/Contents/MacOS
  wxString GetAppHelpDir();     // Resources + "/help"
  wxString GetAppSkinDir();     // Resources + "/skin"
  wxString GetAppProfileDir();  // Resources + "/profile"
  wxString GetAppLangDir();     // Resources + "/lang"

  wxString GetAppDir() const { return m_strAppDir; }  // the working directory as last read
  void PutAppDir() {}
  wxString GetInstallDir() { return wxString(); }

  _AppInfo* GetAppInfo() { return &m_AppInfo; }
  void SetAppInfo(const _AppInfo& info) { m_AppInfo = info; }

  wxString m_strAppDir;       // working directory as last read
  _AppInfo m_AppInfo;         // the store's copy of the application information
  wxString m_strAppName;      // set by start-up before any bundle path is built
  wxString m_strDisplayName;  // set by start-up right after the application name

 private:
  wxString ConfigPath();
  void ReadWorkingDir();
};

// The process-wide store and application information, built by static initialisation.
extern CAppPref g_pref;
extern _AppInfo appinfo;

// Fills `appinfo` from group "Brisklet" and the display name of g_pref, then copies
// it into g_pref. Called once by start-up after the display name is set.
void InitAppInfo();

// The window title and about-box name: on a Japanese system the bundle's
// "BundleDisplayName" value (when the bundle has one), otherwise the application name.
wxString GetDisplayName();
