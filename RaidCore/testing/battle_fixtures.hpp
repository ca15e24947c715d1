// Battle teams and battle records for tests: a synced Clan Boss team that passes every check,
// and a completed attempt with it.
#pragma once

#include <string>

#include "battle/team_battle_evidence.hpp"

namespace raid::testing {

// A member named `id` with complete stats, captured from `account` as instance "copy-<id>"
// with an empty gear list (captured copy ids follow the catalogue id before any "#copy").
TeamBattleMember syncedMember(const std::string& id, const std::string& account = "raid:account-a");

// Five synced members "m1" ... "m5" of one account, "m1" leading, Nightmare, magic boss,
// catalogue "2025.08", the default encounter. Valid and without caveats.
TeamBattleSetup clanBossSetup();

// A completed, confirmed attempt with clanBossSetup(): damage, duration, boss turns, notes.
TeamBattleEvidence completedAttempt();

}  // namespace raid::testing
