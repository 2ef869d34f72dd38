// The language manager's operations on windows and menus (window library).
#include <wx/menu.h>
#include <wx/window.h>

#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"

namespace {

// Menu texts of the first five menu titles, by position in the bar.
const uint32_t kMenuTitleIds[] = {0x7000, 0x6FFF, 0x7004, 0x7001, 0x7002};

void RelabelMenu(const HyrLanguage& language, wxMenu* menu) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->GetId() < 0) continue;  // separators and items without an id of ours, with all below
    const int id = ids::MenuCommand(item->GetId());
    const wxString text = language.GetSubMenuItem(static_cast<uint32_t>(id));
    const bool languageItem = id >= ids::ID_LANGUAGE_FIRST && id <= ids::ID_LANGUAGE_LAST;
    if (!text.empty() && !languageItem) item->SetItemLabel(text);
    if (wxMenu* sub = item->GetSubMenu()) RelabelMenu(language, sub);
  }
}

}  // namespace

void HyrLanguage::SetMenuBar(wxMenuBar* menuBar) {
  if (!menuBar) return;
  const size_t count = menuBar->GetMenuCount();
  for (size_t i = 0; i < count; ++i) {
    // Menus beyond the fifth keep their titles.
    if (i < WXSIZEOF(kMenuTitleIds)) menuBar->SetMenuLabel(i, GetSubMenuItem(kMenuTitleIds[i]));
    RelabelMenu(*this, menuBar->GetMenu(i));
  }
}

void HyrLanguage::InitDialogStrings(wxWindow* window, int id) {
  if (!window) return;
  const wxString text = GetString(static_cast<uint32_t>(window->GetId()));
  if (!text.empty()) window->SetLabel(text);
  for (wxWindow* child : window->GetChildren()) InitDialogStrings(child, child->GetId());
}
