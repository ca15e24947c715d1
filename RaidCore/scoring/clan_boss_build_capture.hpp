// How Clan Boss scoring reads a captured copy's build: from the copy's Clan Boss stat
// calculation, its relic Turn Meter bonus and its skill levels.
#pragma once

#include <optional>

#include "catalogue/clan_boss_build.hpp"

namespace raid {

struct AccountChampion;

// The build of a captured copy: its Clan Boss stat calculation when that succeeds, its
// captured stats otherwise (areaCaptured false). Nothing unless all eight captured stats are
// present. Never throws.
std::optional<ClanBossBuild> makeClanBossBuild(const AccountChampion& copy);

}  // namespace raid
