// Which skin the main window is built in. The window takes its size from the skin's
// "Main" section, so a folder that gives no size (gone, not a skin, or broken) must
// never be used: it would give a window of 1 x 1 pixels. GUI thread only (it reads
// through CSkinInfo with the current language).
#pragma once

#include <wx/string.h>

// True when `folder` is a skin (CSkinInfo::Load accepts it: the folder exists and its
// "Main" has a "Name") whose "Main" gives a "Width" and a "Height" above 0.
bool IsUsableSkin(const wxString& folder);

// The skin folder to start in: `stored` when it is usable, else `fallback` when that
// is, else "" (no window can be built). An empty `stored` means "not chosen".
wxString UsableSkinFolder(const wxString& stored, const wxString& fallback);
