// The program's default folders in the user's desktop folders: converted files go
// to the videos folder, snapshots to the pictures folder, each in a folder named
// after the program. The desktop folders follow the XDG user-dirs settings; when they
// name nothing better than the home folder, home + "/Videos" or "/Pictures" is used.
// Nothing is created here. Safe to call from any thread that does not change HOME.
#pragma once

#include <wx/string.h>

// The desktop's videos (or pictures) folder, without a trailing "/".
wxString UserVideosFolder();
wxString UserPicturesFolder();

// UserVideosFolder() (or UserPicturesFolder()) + "/" + `appName`.
wxString DefaultOutputFolder(const wxString& appName);
wxString DefaultSnapshotFolder(const wxString& appName);

// The snapshot folder: `configured` as it stands, or when it is empty
// DefaultSnapshotFolder(`appName`). Created with every missing parent (mode 0777)
// unless something of that name exists already (a plain file is left alone).
wxString PrepareSnapshotFolder(const wxString& configured, const wxString& appName);
