// What the profile side bar needs of the windows around it: the media list's current
// profile and the profiles of its selected rows, and a way to tell the media list that
// the rows' trimming may have changed. The main window implements it (the side bar's
// parent); the side bar and its option list find it with a dynamic cast of their
// ancestors, so without such a window they reach nobody. GUI thread only.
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
  // Queues wxEVT_TRIM_STATE_CHANGED (id 0, integer 0) on the media list, when there is
  // one: option "ss" or "t" of the edited profiles was given a new value.
  virtual void PostTrimStateChanged() {}
};
