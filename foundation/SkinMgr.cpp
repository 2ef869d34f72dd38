#include "foundation/SkinMgr.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/log.h>

#include "foundation/SkinItem.h"

CSkinMgr g_skinMgr;

void CSkinMgr::SetSkinLibPath(const wxString& path) {
  m_strSkinLibPath = path;
  m_arrItems.clear();
}

bool CSkinMgr::AddItem(CSkinItem* item) {
  if (FindItem(item) >= 0) return false;
  m_arrItems.push_back(item);
  return true;
}

bool CSkinMgr::RemoveItem(CSkinItem* item) {
  auto it = std::find(m_arrItems.begin(), m_arrItems.end(), item);
  if (it == m_arrItems.end()) return false;
  m_arrItems.erase(it);
  return true;
}

int CSkinMgr::FindItem(CSkinItem* item) const {
  auto it = std::find(m_arrItems.begin(), m_arrItems.end(), item);
  return it == m_arrItems.end() ? -1 : static_cast<int>(it - m_arrItems.begin());
}

bool CSkinMgr::LoadSkin(const wxString& folder) {
  m_strSkinPath = folder;
  // The walk goes over the items registered when it began. An item may leave the
  // registry while it runs (a panel destroyed by another panel's reload): such an
  // item is skipped, and every item still registered gets its reload once.
  const SkinItemArray items = m_arrItems;
  for (CSkinItem* item : items) {
    if (FindItem(item) < 0) continue;
    if (!item->LoadSkin(folder)) return false;
  }
  return true;
}

int CSkinMgr::LoadSkinList() {
  wxLogNull quiet;  // a missing library lists as empty, without a message
  wxDir dir;
  if (wxDir::Exists(m_strSkinLibPath)) dir.Open(m_strSkinLibPath);
  wxString name;
  bool found = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
  if (!found) {
    m_arrSkinPaths.Add(wxEmptyString);
    return GetSkinCount();
  }
  // The file system gives its own order; what this call appends is sorted by name, as
  // the language list is.
  wxArrayString added;
  while (found) {
    added.Add(m_strSkinLibPath + "/" + name);
    found = dir.GetNext(&name);
  }
  added.Sort();
  WX_APPEND_ARRAY(m_arrSkinPaths, added);
  return GetSkinCount();
}

wxString CSkinMgr::GetSkinPath(int i) const {
  if (i < 0 || i >= GetSkinCount()) return wxEmptyString;
  return m_arrSkinPaths[i];
}
