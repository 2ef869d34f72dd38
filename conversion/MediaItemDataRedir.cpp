// The runner's side of a row record: how a row releases its job runner.
#include "conversion/HyrRedir.h"
#include "conversion/MediaItemData.h"

// The runner kills a child that still runs and waits for its reader before it goes.
void ReleaseHyrRedir(HyrRedir* redir) { delete redir; }
