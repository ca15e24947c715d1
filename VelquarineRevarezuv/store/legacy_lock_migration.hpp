// Moves the old single lock flag of roster rows into per-content locks, once.
#pragma once

namespace vq {

class RosterStore;

// The rows whose old flag is set get every content whose team holds that many locked
// champions (1-4 rows: all, 5: all but the arenas, 6: Hydra, more: none) and lose the flag.
// Saves; a failed save is rolled back silently and the flags stay for the next attempt.
void migrateLegacyLocks(RosterStore& store);

}  // namespace vq
