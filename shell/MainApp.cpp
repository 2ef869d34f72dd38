#include "shell/MainApp.h"

#include <wx/image.h>
#include <wx/intl.h>

#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/SkinMgr.h"
#include "medialib/medialib.h"
#include "shell/MainFrame.h"

bool CMainApp::CheckSkin() {
  if (!CMainFrame::SkinFolder().empty()) return true;
  ShowMessageBox(wxString::Format("No usable skin was found: the skin folder \"%s\" is missing "
                                  "or broken.",
                                  CMainFrame::DefaultSkinFolder()),
                 "Message", wxOK | wxICON_ERROR, nullptr);
  return false;
}

// GUI thread, once, before the event loop. Every bundle path is built from the
// working directory and the application name, so the names come first; the
// language is loaded before the main window builds its menus and panels.
bool CMainApp::OnInit() {
  // On Linux the toolkit would take the executable's file name.
  SetAppName(kApplicationName);
  g_pref.m_strAppName = GetAppName();
  g_pref.m_strDisplayName = GetDisplayName();
  InitAppInfo();

  const wxString resources = g_pref.GetAppBuddleDir();
  const wxString systemLanguage = wxLocale::GetLanguageName(wxLocale::GetSystemLanguage());
  g_language.Init(resources, settings::Language(systemLanguage));
  settings::SetLanguage(g_language.GetLanguage());

  g_skinMgr.SetSkinLibPath(resources + "/skin");

  wxInitAllImageHandlers();
  medialib::ml_register_all();

  // Without a usable skin the window would run invisible: OnInit's failure ends the
  // program with a non-zero status.
  if (!CheckSkin()) return false;

  CMainFrame* frame = new CMainFrame(g_pref.m_strDisplayName);
  frame->Show(true);
  return true;
}
