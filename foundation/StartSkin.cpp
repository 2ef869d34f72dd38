/*
 * Picks the start-up skin: a folder counts only when it loads as a skin and its "Main" gives
 * positive "Width" and "Height".
 */
#include "foundation/StartSkin.h"

#include "foundation/SkinInfo.h"

bool IsUsableSkin(const wxString& folder) {
  if (folder.empty()) return false;
  CSkinInfo info;
  if (!info.Load(folder)) return false;
  return info.GetInt("Width", 0, "Main") > 0 && info.GetInt("Height", 0, "Main") > 0;
}

wxString UsableSkinFolder(const wxString& stored, const wxString& fallback) {
  if (IsUsableSkin(stored)) return stored;
  if (IsUsableSkin(fallback)) return fallback;
  return wxEmptyString;
}
