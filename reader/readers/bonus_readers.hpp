// Account progress that is not gear: the Great Hall upgrades of the whole account and one
// hero's double ascension.
#pragma once

#include <cstdint>
#include <vector>

#include "account/account_bonus_upgrade.hpp"
#include "account/account_champion.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"

namespace raid::reader {

// Both Great Hall tables of the user game data `gameData`, affinity upgrades before area
// upgrades, then by scope and stat. Reading twice and comparing is how a purchase during a
// capture is noticed.
std::vector<AccountBonusUpgrade> readBonusUpgrades(IL2CPPRuntime& runtime, std::uint64_t gameData);

// Grade 0 and no blessing when the hero has no double-ascension data.
AccountAwakening readAwakening(IL2CPPRuntime& runtime, const IL2CPPRuntime::Object& hero);

}  // namespace raid::reader
