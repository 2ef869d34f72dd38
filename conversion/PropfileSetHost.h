// What the profile side bar needs of the windows around it: the media list's current
// profile and the profiles of its selected rows. The main window implements it (the
// side bar's parent); the side bar finds it with a dynamic cast of its parent, so a
// side bar without such a parent hands its profiles to nobody. GUI thread only.
#pragma once

#include "conversion/Profile.h"

class CPropfileSetHost {
 public:
  virtual ~CPropfileSetHost() = default;

  // Makes `profile` (owned by the side bar, which outlives the media list's use of
  // it) the media list's current profile and gives each selected row whose profile
  // has another localised name a copy of it.
  virtual void SetProfile(CProfile* profile) = 0;
  // Appends the profiles of the selected rows (owned by the rows) to `list`.
  virtual void GetProfileList(ProfileList& list) = 0;
};
