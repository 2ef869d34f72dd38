// Opening a web, "mailto:" or "file://" address in the user's browser. The real
// opener starts the desktop's `xdg-open` with the address as its one argument and
// does not wait for it; nothing is shown when that fails. Tests replace the opener
// with a hook and check the address it was given. GUI thread only.
#pragma once

#include <functional>

#include <wx/string.h>

// Opens `url`. False only when no opener could be started (no `xdg-open` on the
// search path, or the process could not be created); whether the browser then shows
// the address is not reported. An empty address starts nothing and gives true.
bool LaunchBrowser(const wxString& url);

// Replaces the opener: every later LaunchBrowser call hands its address to `hook`
// and returns its result. An empty hook restores the desktop's opener.
using BrowserHook = std::function<bool(const wxString& url)>;
void SetLaunchBrowserHook(BrowserHook hook);
