// Showing a folder in the desktop's file browser. The real opener starts the
// desktop's `xdg-open` with the folder's absolute path as its one argument and does
// not wait for it; nothing is shown when that fails. Only a folder that exists is
// handed on: nothing is created. Tests replace the opener with a hook and check the
// folder it was given. GUI thread only.
#pragma once

#include <functional>

#include <wx/string.h>

// Shows `folder` (made absolute against the working directory, so that it never
// reads as an option of the opener). False, with nothing started and the hook not
// called, when `folder` is not an existing folder; otherwise the hook's result, or
// false when no opener could be started.
bool ShowFolder(const wxString& folder);

// Replaces the opener: every later ShowFolder call of an existing folder hands its
// absolute path to `hook` and returns its result. An empty hook restores the
// desktop's opener.
using ShowFolderHook = std::function<bool(const wxString& folder)>;
void SetShowFolderHook(ShowFolderHook hook);
