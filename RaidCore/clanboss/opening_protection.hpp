// Protection that equipment places on the five members before the first boss turn: team and
// Divine Shields in the artifact layer, Volcardiac Heart Magma Shields, shield-strength stones
// and Pinpoint Intercept stacks, read from the captured builds of a Clan Boss lineup.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "account/account_champion.hpp"

namespace raid::ClanBossOpeningProtection {

struct Build {
    AccountChampion copy;
    std::optional<double> hp;   // the copy's Clan Boss scoped HP, when known
};

struct Opening {
    std::map<std::string, double> artifactShieldHPByCopy;
    std::map<std::string, double> magmaShieldHPByCopy;
    std::set<std::string> artifactAfterMagmaCopyIDs;
    std::vector<std::string> notes;
};

// Without `reviewedEquipmentRules` no amount is produced. Fails with AccountSnapshotError
// "Opening shields require the wearer's scoped HP." when a wearer's HP is needed and absent.
Opening openingShields(const std::vector<Build>& builds, bool reviewedEquipmentRules);

// Intercept stacks from the Pinpoint set.
int pinpointInterceptStacks(const AccountChampion& copy);

// 0.1 per filled shield-strength relic socket.
double shieldGemBonus(const AccountChampion& copy);

}  // namespace raid::ClanBossOpeningProtection
