// Moves the old single lock flag of roster rows into per-content locks, once.
#pragma once

namespace vq {

class RosterStore;

// The rows whose old flag is set get every content whose team holds that many locked
// champions (1-4 rows: all, 5: all but the arenas, 6: Hydra, more: none) and lose the flag.
// A flagged row holding a value the store could not read is counted among them but left as it
// stands, flag and all: saving it would write what the row object holds in place of that value.
// Saves; a failed save is rolled back silently and the flags stay for the next attempt.
void migrateLegacyLocks(RosterStore& store);

}  // namespace vq
