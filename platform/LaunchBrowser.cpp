/*
 * Sends each address to the installed hook when there is one, otherwise to xdg-open; an empty
 * address is refused only when no hook is set.
 */
#include "platform/LaunchBrowser.h"

#include "platform/DesktopOpener.h"

namespace {

BrowserHook& Hook() {
  static BrowserHook hook;
  return hook;
}

}  // namespace

bool LaunchBrowser(const wxString& url) {
  if (Hook()) return Hook()(url);
  if (url.empty()) return true;  // nothing to open: no opener is started
  return StartDesktopOpener(std::string(url.utf8_str()));
}

void SetLaunchBrowserHook(BrowserHook hook) { Hook() = std::move(hook); }
