// The main window's event table and its command handlers: the file commands go to the
// media list unchanged; help, feedback, about and file information are the main
// window's own (preferences: MainFramePreferences.cpp). GUI thread only.
#include <wx/menu.h>

#include "conversion/MediaListWnd.h"
#include "foundation/AppPref.h"
#include "foundation/Ids.h"
#include "platform/LaunchBrowser.h"
#include "shell/About.h"
#include "shell/ChooseDlg.h"
#include "shell/InfoDlg.h"
#include "shell/MainFrame.h"

using ids::MenuItemId;

// The project's ids pass through MenuItemId, while About and Preferences use the stock ids.
// EVT_MENU_RANGE sends every language item from ID_LANGUAGE_MENU to ID_LANGUAGE_LAST to one
// handler. The file-info and feedback commands have no update-UI handler, so their items keep the
// toolkit's default state.
wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
  EVT_SIZE(CMainFrame::OnSize)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_ADD), CMainFrame::OnUpdateFileAdd)
  EVT_MENU(MenuItemId(ids::ID_FILE_ADD), CMainFrame::OnFileAdd)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_REMOVE), CMainFrame::OnUpdateFileRemove)
  EVT_MENU(MenuItemId(ids::ID_FILE_REMOVE), CMainFrame::OnFileRemove)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_CLEAR), CMainFrame::OnUpdateFileClear)
  EVT_MENU(MenuItemId(ids::ID_FILE_CLEAR), CMainFrame::OnFileClear)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_ENCODE), CMainFrame::OnUpdateFileEncode)
  EVT_MENU(MenuItemId(ids::ID_FILE_ENCODE), CMainFrame::OnFileEncode)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_TRIM), CMainFrame::OnUpdateFileTrim)
  EVT_MENU(MenuItemId(ids::ID_FILE_TRIM), CMainFrame::OnFileTrim)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_STOP), CMainFrame::OnUpdateFileStop)
  EVT_MENU(MenuItemId(ids::ID_FILE_STOP), CMainFrame::OnFileStop)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_ENCODE_SELECTED), CMainFrame::OnUpdateFileEncodeSelected)
  EVT_MENU(MenuItemId(ids::ID_FILE_ENCODE_SELECTED), CMainFrame::OnFileEncodeSelected)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_PAUSE_SELECTED), CMainFrame::OnUpdateFilePauseSelected)
  EVT_MENU(MenuItemId(ids::ID_FILE_PAUSE_SELECTED), CMainFrame::OnFilePauseSelected)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_STOP_SELECTED), CMainFrame::OnUpdateFileStopSelected)
  EVT_MENU(MenuItemId(ids::ID_FILE_STOP_SELECTED), CMainFrame::OnFileStopSelected)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_EXIT), CMainFrame::OnUpdateFileExit)
  EVT_MENU(MenuItemId(ids::ID_FILE_EXIT), CMainFrame::OnFileExit)
  EVT_UPDATE_UI(MenuItemId(ids::ID_CHANGE_SKIN), CMainFrame::OnUpdateChangeSkin)
  EVT_MENU(MenuItemId(ids::ID_CHANGE_SKIN), CMainFrame::OnChangeSkin)
  EVT_MENU_RANGE(MenuItemId(ids::ID_LANGUAGE_MENU), MenuItemId(ids::ID_LANGUAGE_LAST),
                 CMainFrame::OnLanguageSelection)
  EVT_UPDATE_UI(MenuItemId(ids::ID_HELP_HELP), CMainFrame::OnUpdateHelpContents)
  EVT_MENU(MenuItemId(ids::ID_HELP_HELP), CMainFrame::OnHelpContents)
  EVT_UPDATE_UI(wxID_ABOUT, CMainFrame::OnUpdateHelpAbout)
  EVT_MENU(wxID_ABOUT, CMainFrame::OnHelpAbout)
  EVT_UPDATE_UI(MenuItemId(ids::ID_FILE_PROPERTIES), CMainFrame::OnUpdateFileProperties)
  EVT_MENU(MenuItemId(ids::ID_FILE_PROPERTIES), CMainFrame::OnFileProperties)
  EVT_UPDATE_UI(wxID_PREFERENCES, CMainFrame::OnUpdateSettingsPreferences)
  EVT_MENU(wxID_PREFERENCES, CMainFrame::OnSettingsPreferences)
  EVT_MENU(MenuItemId(ids::ID_FILE_INFO), CMainFrame::OnShowInfomation)
  EVT_MENU(MenuItemId(ids::ID_HELP_FEEDBACK), CMainFrame::OnFeedBack)
  EVT_BUTTON(ids::IDC_LOG_BUTTON, CMainFrame::OnLogButton)
  EVT_CLOSE(CMainFrame::OnClose)
  EVT_IDLE(CMainFrame::OnIdle)
  EVT_MOVE(CMainFrame::OnMove)
wxEND_EVENT_TABLE()

// --- The file commands, answered by the media list

void CMainFrame::OnUpdateFileAdd(wxUpdateUIEvent& event) {
  // Each file handler passes the event itself to the media list, which sets the item's state.
  // Without a media list the event is left untouched.
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileAdd(event);
}

void CMainFrame::OnFileAdd(wxCommandEvent& event) {
  // Menu commands reuse the media list's button handlers, which receive the menu's command event
  // as the click.
  if (m_pMediaListWnd) m_pMediaListWnd->OnBnClickedAdd(event);
}

void CMainFrame::OnUpdateFileRemove(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileRemove(event);
}

void CMainFrame::OnFileRemove(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnBnClickedRemove(event);
}

void CMainFrame::OnUpdateFileClear(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileClear(event);
}

void CMainFrame::OnFileClear(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnBnClickedClear(event);
}

void CMainFrame::OnFileEncode(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnBnClickedEncode(event);
}

void CMainFrame::OnUpdateFileTrim(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileTrim(event);
}

void CMainFrame::OnFileTrim(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnBnClickedTrim(event);
}

void CMainFrame::OnUpdateFileStop(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileStop(event);
}

void CMainFrame::OnFileStop(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnBnClickedStop(event);
}

void CMainFrame::OnUpdateFileEncodeSelected(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileEncodeSelected(event);
}

void CMainFrame::OnFileEncodeSelected(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnFileEncodeSelected(event);
}

void CMainFrame::OnUpdateFilePauseSelected(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFilePauseSelected(event);
}

void CMainFrame::OnFilePauseSelected(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnFilePauseSelected(event);
}

void CMainFrame::OnUpdateFileStopSelected(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileStopSelected(event);
}

void CMainFrame::OnFileStopSelected(wxCommandEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnFileStopSelected(event);
}

void CMainFrame::OnUpdateFileProperties(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileProperties(event);
}

// --- The main window's own commands

void CMainFrame::OnUpdateFileExit(wxUpdateUIEvent& event) { event.Enable(true); }

// Close(false) sends a close event that can be vetoed, so OnClose can still ask while rows are
// busy.
void CMainFrame::OnFileExit(wxCommandEvent&) { Close(false); }

// Runs the skin chooser modally; no menu item or control sends the command.
void CMainFrame::OnChangeSkin(wxCommandEvent&) {
  // The dialog lives on the stack and is destroyed when ShowModal returns. Skins are applied while
  // it is open, not here.
  CChooseDlg dialog(this);
  dialog.ShowModal();
}

wxString CMainFrame::HelpAddress(const wxString& resources) {
  wxString folder = resources;
  folder.Replace("%", "%25");  // first, so the escapes below stay as written
  folder.Replace(" ", "%20");
  folder.Replace("#", "%23");
  folder.Replace("?", "%3F");
  return "file://" + folder + "/readme.htm";
}

void CMainFrame::OnHelpContents(wxCommandEvent&) {
  // Opens the readme of the bundle folder in the browser.
  LaunchBrowser(HelpAddress(g_pref.GetAppBuddleDir()));
}

// Passes the feedback address from the app info as stored, without the encoding HelpAddress
// applies.
void CMainFrame::OnFeedBack(wxCommandEvent&) { LaunchBrowser(g_pref.GetAppInfo()->strFeedBack); }

// A fresh box per opening, gone when its modal run ends.
void CMainFrame::OnHelpAbout(wxCommandEvent&) {
  CAbout about(this);
  about.ShowModal();
}

void CMainFrame::OnShowInfomation(wxCommandEvent&) {
  // Only makes the modeless dialog visible. Its text is filled elsewhere through its CFileInfoView
  // calls, and a missing dialog makes the command do nothing.
  if (m_pInfoDlg) m_pInfoDlg->Show(true);
}
