// Window tests of the shell: a bundle with the source resources in `dir`, made the
// working directory, with the English texts and the skin library loaded from it.
#pragma once

#include <unistd.h>

#include <string>

#include "foundation/AppPref.h"
#include "foundation/HyrLanguage.h"
#include "foundation/SkinMgr.h"
#include "support/TestSupport.h"

namespace mctest {

// Returns the bundle's Resources folder, or "" when `dir` could not be entered.
inline std::string EnterShellBundle(const std::string& dir) {
  const std::string resources = MakeBundle(dir);
  if (chdir(dir.c_str()) != 0) return std::string();
  g_pref.m_strAppName = "Morrowclip";
  g_language.Init(resources, "English");
  g_skinMgr.SetSkinLibPath(resources + "/skin");
  return resources;
}

}  // namespace mctest
