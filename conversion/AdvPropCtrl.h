// The side bar's advanced option pane. For now an empty panel that keeps the profiles
// it is given and the lock flag the side bar sets while a conversion runs; the option
// list and the comment pane are placed in it later. Created once by the side bar and
// kept for its lifetime. GUI thread only.
#pragma once

#include <wx/panel.h>

#include "conversion/Profile.h"

class CAdvPropCtrl : public wxPanel {
 public:
  explicit CAdvPropCtrl(wxWindow* parent);

  virtual void CreateChildren() {}
  virtual void PlaceChildren() {}

  // Shows one profile (null shows nothing). The pane points to it, owning nothing.
  void SetProfile(CProfile* profile);
  // Shows the common options of `list` (copied; null or empty shows nothing).
  void RefreshProfileList(const ProfileList* list);
  void RefreshLanguage() {}

  // While locked (a conversion runs) no option can be edited.
  void SetLocked(bool locked) { m_bLocked = locked; }
  bool IsLocked() const { return m_bLocked; }

  // The profiles shown, first one first.
  const ProfileList& GetProfiles() const { return m_lstProfiles; }

 private:
  ProfileList m_lstProfiles;
  bool m_bLocked = false;
};
