// Starting the desktop's opener, `xdg-open`, with one argument (an address or a
// folder), the way both the browser and the folder openers do it: the program is
// looked up on $PATH and started detached (never waited for, never left as a zombie),
// the argument handed over as it stands, without a shell. Any thread.
#pragma once

#include <string>

// Starts `xdg-open argument`. False only when no opener could be started (no
// `xdg-open` on the search path, or the process could not be created); what the
// opener then does is not reported.
bool StartDesktopOpener(const std::string& argument);
