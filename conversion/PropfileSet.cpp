#include "conversion/PropfileSet.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dir.h>

#include "conversion/MediaListWnd.h"
#include "conversion/ProfileFromFile.h"
#include "foundation/AppPref.h"
#include "foundation/SkinMgr.h"

CPropfileSet::CPropfileSet(wxWindow* parent) : CSkinPanel(parent, 1062) {
  g_skinMgr.AddItem(this);
  // The first profile file (in name order) whose name starts with the last chosen
  // profile's name ("iPod" by default), else the first one.
  const wxString wanted = g_pref.GetString("last_profile", "Preferences", "iPod");
  wxArrayString files;
  wxDir::GetAllFiles(g_pref.GetAppBuddleDir() + "/profile", &files, "*.pf", wxDIR_FILES);
  files.Sort();
  for (const wxString& file : files) {
    auto profile = std::make_unique<CProfileFromFile>(file);
    if (profile->GetProfileName(true).empty()) continue;
    if (!m_pProfile || profile->GetProfileName(true).StartsWith(wanted)) {
      const bool match = profile->GetProfileName(true).StartsWith(wanted);
      m_pProfile = std::move(profile);
      if (match) break;
    }
  }
  if (!m_pProfile || !parent) return;
  for (wxWindow* sibling : parent->GetChildren())
    if (auto* list = dynamic_cast<CMediaListWnd*>(sibling)) list->SetProfile(m_pProfile.get());
}

void CPropfileSet::DrawBackGround(wxDC& dc) {
  if (!ShouldDrawBackground()) return;
  const wxSize client = GetClientSize();
  DrawSkinBlits(dc, *m_pBitmap,
                NineSlicePlan(client.x, client.y, m_pBitmap->GetWidth(), m_pBitmap->GetHeight(), 5),
                true);
}
