// The main window's menu bar: building it in the current language, the encode item's
// label while rows are at work, and the live change of the interface language.
// GUI thread only.
#include <wx/menu.h>

#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "foundation/Settings.h"
#include "conversion/MediaListWnd.h"
#include "shell/MainFrame.h"

namespace {

// Menu texts of the five menu titles, in bar order.
constexpr int kMenuFile = 28672;
constexpr int kMenuEdit = 28671;
constexpr int kMenuConvert = 28676;
constexpr int kMenuOptions = 28673;
constexpr int kMenuHelp = 28674;
// Menu texts of items whose ids are the toolkit's or whose label changes.
constexpr int kTextPreferences = 33003;
constexpr int kTextAboutPrefix = 32903;  // followed directly by the display name
constexpr int kTextPauseConverting = 32787;
// Positions of the menus that handlers look into.
constexpr size_t kConvertMenuPos = 2;
constexpr size_t kOptionsMenuPos = 3;

wxString MenuText(int id) { return g_language.GetSubMenuItem(static_cast<uint32_t>(id)); }

// An item of command `command`, labelled with the command's own menu text.
void AppendCommand(wxMenu* menu, int command) {
  menu->Append(ids::MenuItemId(command), MenuText(command));
}

wxString AboutLabel() { return MenuText(kTextAboutPrefix) + g_pref.m_strDisplayName; }

// The menu at `pos` of the window's bar, or null.
wxMenu* MenuAt(wxFrame* frame, size_t pos) {
  wxMenuBar* bar = frame->GetMenuBar();
  return bar && bar->GetMenuCount() > pos ? bar->GetMenu(pos) : nullptr;
}

// The about and preferences items carry the toolkit's ids, under which the language
// files name no texts of these menus: label them as the bar is built.
void LabelStandardItems(wxMenuBar* bar) {
  if (wxMenuItem* item = bar->FindItem(wxID_PREFERENCES)) item->SetItemLabel(MenuText(kTextPreferences));
  if (wxMenuItem* item = bar->FindItem(wxID_ABOUT)) item->SetItemLabel(AboutLabel());
}

}  // namespace

wxMenuBar* CMainFrame::CreateMenuBar() {
  using namespace ids;
  auto* file = new wxMenu;
  AppendCommand(file, ID_FILE_ADD);
  file->AppendSeparator();
  AppendCommand(file, ID_FILE_INFO);

  auto* edit = new wxMenu;
  AppendCommand(edit, ID_FILE_REMOVE);
  AppendCommand(edit, ID_FILE_CLEAR);

  auto* convert = new wxMenu;
  AppendCommand(convert, ID_FILE_ENCODE);
  AppendCommand(convert, ID_FILE_STOP);
  convert->AppendSeparator();
  AppendCommand(convert, ID_FILE_TRIM);

  // One radio group of every language found; only the first 14 reach the handler.
  auto* languages = new wxMenu;
  const int count = static_cast<int>(g_language.m_arrLanguages.GetCount());
  for (int i = 0; i < count; ++i) {
    const wxString name = g_language.GetLanguageString(i);
    wxMenuItem* item = languages->AppendRadioItem(MenuItemId(ID_LANGUAGE_FIRST + i), name);
    if (name == g_language.GetLanguage()) item->Check();
  }
  auto* options = new wxMenu;
  options->Append(MenuItemId(ID_LANGUAGE_MENU), MenuText(ID_LANGUAGE_MENU), languages);
  options->Append(wxID_PREFERENCES, MenuText(kTextPreferences));

  auto* help = new wxMenu;
  AppendCommand(help, ID_HELP_HELP);
  help->AppendSeparator();
  AppendCommand(help, ID_HELP_FEEDBACK);
  help->Append(wxID_ABOUT, AboutLabel());

  auto* bar = new wxMenuBar;
  bar->Append(file, MenuText(kMenuFile));
  bar->Append(edit, MenuText(kMenuEdit));
  bar->Append(convert, MenuText(kMenuConvert));
  bar->Append(options, MenuText(kMenuOptions));
  bar->Append(help, MenuText(kMenuHelp));
  return bar;
}

void CMainFrame::OnUpdateFileEncode(wxUpdateUIEvent& event) {
  if (m_pMediaListWnd) m_pMediaListWnd->OnUpdateFileEncode(event);
  RelabelEncodeItem(event.GetId());
}

void CMainFrame::RelabelEncodeItem(int id) {
  wxMenu* menu = MenuAt(this, kConvertMenuPos);
  if (id == 0 || !menu) return;
  wxMenuItem* item = menu->FindItem(id);
  if (!item) return;
  const bool busy = m_pMediaListWnd && m_pMediaListWnd->IsEncoding(true);
  const wxString label = MenuText(busy ? kTextPauseConverting : ids::ID_FILE_ENCODE);
  if (item->GetItemLabel() != label) item->SetItemLabel(label);
}

void CMainFrame::OnLanguageSelection(wxCommandEvent& event) {
  const int id = event.GetId();
  wxMenu* menu = MenuAt(this, kOptionsMenuPos);
  if (id == 0 || !menu) return;
  wxMenuItem* item = menu->FindItem(id);
  const int index = ids::MenuCommand(id) - ids::ID_LANGUAGE_FIRST;
  if (!item || index < 0 || index >= static_cast<int>(g_language.m_arrLanguages.GetCount())) return;
  if (item->IsCheckable()) item->Check();
  g_language.SetLanguage(g_language.m_arrLanguages[index]);
  g_language.SetMenuBar(GetMenuBar());
  LabelStandardItems(GetMenuBar());
  RelabelEncodeItem(ids::MenuItemId(ids::ID_FILE_ENCODE));  // the relabelling wrote "start"
  RefreshLanguage();
  settings::SetLanguage(g_language.GetLanguage());
}
