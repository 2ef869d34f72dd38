// Typed access to the keys of config.ini: one getter (and setter where the program
// writes the key) per key, with its group, key and default on one line. Add new keys
// here, never as key strings in windows. GUI thread only, like the store itself.
#pragma once

#include <cstdlib>

#include <wx/string.h>

#include "foundation/AppPref.h"

namespace settings {

// Groups of config.ini.
inline const char* const kPreferences = "Preferences";
inline const char* const kSettings = "SETTINGS";
inline const char* const kArch = "ARCH";
inline const char* const kApplication = "Application";
inline const char* const kBrisklet = "Brisklet";

// --- Start-up and language menu
// The interface language's name; the default is given by the caller (the toolkit's
// name of the system language).
inline wxString Language(const wxString& def) { return g_pref.GetString("language", kPreferences, def); }
inline bool SetLanguage(const wxString& name) { return g_pref.PutString("language", name, kPreferences); }

// --- Product name (title of small dialogs and message boxes)
inline wxString Package() { return g_pref.GetString("Package", kApplication, "Morrowclip"); }

// --- Product information, read once by InitAppInfo
inline wxString CompanyLongName() { return g_pref.GetString("CompanyLongName", kBrisklet, ""); }
inline wxString CompanyUrl() { return g_pref.GetString("CompanyUrl", kBrisklet, ""); }
inline wxString SupportEMail() { return g_pref.GetString("SupportEMail", kBrisklet, ""); }
inline wxString FeedBack() { return g_pref.GetString("FeedBack", kBrisklet, ""); }
inline wxString CopyRight() { return g_pref.GetString("CopyRight", kBrisklet, ""); }
inline wxString ProductVersion() { return g_pref.GetString("ProductVersion", kBrisklet, ""); }
inline wxString HtmlHelp() { return g_pref.GetString("HtmlHelp", kBrisklet, ""); }

// --- Media list
// The job limit as text, read as a decimal integer by its user.
inline wxString ProgressNum() { return g_pref.GetString("ProgressNum", kPreferences, "2"); }
inline bool SetProgressNum(const wxString& text) { return g_pref.PutString("ProgressNum", text, kPreferences); }
// The job limit: the leading decimal digits of "ProgressNum", 0 without any.
inline int MaxProgressNum() { return static_cast<int>(std::strtol(ProgressNum().utf8_str().data(), nullptr, 10)); }
inline bool Overwrite() { return g_pref.GetInt("Overwrite", kPreferences, 0) != 0; }
inline bool SetOverwrite(bool on) { return g_pref.PutInt("Overwrite", on ? 1 : 0, kPreferences); }
inline wxString LastOpenPath() { return g_pref.GetString("last_openpath", kPreferences, ""); }
inline bool SetLastOpenPath(const wxString& folder) { return g_pref.PutString("last_openpath", folder, kPreferences); }

// --- Job start
// The destination folder; empty means DefaultOutputFolder (foundation/UserFolders.h).
inline wxString OutputDir() { return g_pref.GetString("OutputDir", kPreferences, ""); }
inline bool SetOutputDir(const wxString& folder) { return g_pref.PutString("OutputDir", folder, kPreferences); }

// --- Snapshots (preview player and the preferences' snapshot page)
// The snapshot folder; empty means DefaultSnapshotFolder (foundation/UserFolders.h).
inline wxString SnapPath() { return g_pref.GetString("SnapPath", kPreferences, ""); }
inline bool SetSnapPath(const wxString& folder) { return g_pref.PutString("SnapPath", folder, kPreferences); }
// The run architecture: "i386" reports an encoder's end from its exit waiter.
inline wxString RunArch() { return g_pref.GetString("RunArch", kArch, "ppc"); }

// --- Main window: skin folder and window position
// The current skin's folder; "" means the default skin of the bundle.
inline wxString LastSkin() { return g_pref.GetString("last_skin", kPreferences, ""); }
inline bool SetLastSkin(const wxString& folder) { return g_pref.PutString("last_skin", folder, kPreferences); }
// The window's saved top-left corner; both 0 means none saved (the window is centred).
inline int WinX() { return g_pref.GetInt("WinX", kPreferences, 0); }
inline int WinY() { return g_pref.GetInt("WinY", kPreferences, 0); }
inline bool SetWinX(int x) { return g_pref.PutInt("WinX", x, kPreferences); }
inline bool SetWinY(int y) { return g_pref.PutInt("WinY", y, kPreferences); }

// --- Profile side bar
// The plain name of the last chosen profile; empty reads as the default profile.
inline wxString LastProfile() { return g_pref.GetString("last_profile", kPreferences, ""); }
inline bool SetLastProfile(const wxString& name) { return g_pref.PutString("last_profile", name, kPreferences); }

}  // namespace settings
