// The skin manager: the skin library folder, the skins found in it, the current skin
// folder and the registry of skinnable objects to which a skin change is fanned out.
// One process-wide instance, g_skinMgr. The registry does not own its items; every
// item leaves it before it is destroyed (skinned panels do so in their base
// destructor), so it only ever holds live objects. GUI thread only.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class CSkinItem;

using SkinItemArray = std::vector<CSkinItem*>;

class CSkinMgr {
 public:
  CSkinMgr() = default;
  virtual ~CSkinMgr() = default;

  // Sets the library folder and empties the registry. Start-up calls it once, before
  // any skinned window exists.
  void SetSkinLibPath(const wxString& path);
  const wxString& GetSkinLibPath() const { return m_strSkinLibPath; }

  // Appends `item` to the registry; false (and no change) when it is already there.
  bool AddItem(CSkinItem* item);
  // Removes `item`; false when it is not registered.
  bool RemoveItem(CSkinItem* item);
  // Registry position of `item`, or -1.
  int FindItem(CSkinItem* item) const;
  size_t GetItemCount() const { return m_arrItems.size(); }

  // Makes `folder` the current skin and calls LoadSkin(folder) of every registered
  // item in registration order, over the items registered when the walk began; the
  // walk stops at the first item that returns false. True when none did.
  bool LoadSkin(const wxString& folder);

  // Appends the full paths of the library's visible entries (files and folders, also
  // names without a dot; names beginning with "." are left out) to the list, plus one
  // empty entry when the library has none; the entries appended are sorted by name.
  // Returns the list's count afterwards; the list is not emptied first (see Clear).
  int LoadSkinList();
  void Clear() { m_arrSkinPaths.Clear(); }
  // Entry i of the list (0 to count - 1); "" outside it.
  wxString GetSkinPath(int i) const;
  int GetSkinCount() const { return static_cast<int>(m_arrSkinPaths.GetCount()); }

  // Sets the current skin folder without loading anything.
  void SetSkinPath(const wxString& folder) { m_strSkinPath = folder; }

  wxArrayString m_arrSkinPaths;  // entries of the library, full paths
  wxString m_strSkinLibPath;     // the library folder
  wxString m_strSkinPath;        // the current skin folder; the skinned windows read it
  SkinItemArray m_arrItems;      // registration order, no duplicates, not owned
};

extern CSkinMgr g_skinMgr;
