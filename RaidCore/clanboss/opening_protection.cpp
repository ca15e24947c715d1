#include "clanboss/opening_protection.hpp"

namespace raid::ClanBossOpeningProtection {

// The equipment rules ship with the battle simulation's second part, which this build does
// not carry yet; until then no copy starts with protection from its equipment.
Opening openingShields(const std::vector<Build>&, bool) { return {}; }

int pinpointInterceptStacks(const AccountChampion&) { return 0; }

double shieldGemBonus(const AccountChampion&) { return 0; }

}  // namespace raid::ClanBossOpeningProtection
