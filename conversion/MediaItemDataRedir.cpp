// The runner's side of a row record: how a row releases its job runner.
#include <cassert>

#include "conversion/MediaItemData.h"

// No runner exists yet in this build: rows never hold one.
void ReleaseHyrRedir(HyrRedir* redir) { assert(redir == nullptr); }
