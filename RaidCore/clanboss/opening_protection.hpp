// The protection a Clan Boss lineup's equipment gives before the first boss turn: team Shields
// from complete Shield sets, Divine self Shields, Volcardiac Heart Magma Shields, shield-strength
// stones and Pinpoint Intercept stacks, read from the captured copies alone. Pure functions; the
// rotation setup copies the results into its members.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "account/account_champion.hpp"

namespace raid::ClanBossOpeningProtection {

inline constexpr std::int64_t kShieldSetID = 17;
inline constexpr std::int64_t kDivineSetIDs[] = {31, 32, 33, 34};
inline constexpr std::int64_t kPinpointSetID = 62;
inline constexpr std::int64_t kVolcardiacHeartTypeID = 20;
inline constexpr std::int64_t kShieldStrengthStoneTypeID = 11;
inline constexpr const char* kCasterMastery = "raid-mastery:500322";      // shields the copy gives
inline constexpr const char* kRecipientMastery = "raid-mastery:500222";   // shields the copy receives

// One lineup member: its captured copy and its maximum HP in the Clan Boss stat scope, when known.
struct Build {
    AccountChampion copy;
    std::optional<double> hp;
};

struct Opening {
    std::map<std::string, double> artifactShieldHPByCopy;   // team Shield plus the copy's Divine self Shield
    std::map<std::string, double> magmaShieldHPByCopy;
    std::set<std::string> artifactAfterMagmaCopyIDs;        // the artifact layer goes on after the Magma Shield
    std::vector<std::string> notes;                          // assumption sentences for the report

    friend bool operator==(const Opening&, const Opening&) = default;
};

// Pieces of the set outside the accessory slots (ring, amulet, banner: `isAccessory`).
int artifactSetPieceCount(const AccountChampion& copy, std::int64_t setID);
// 4 for nine Pinpoint pieces, 2 for six to eight, 1 for four or five, accessories included.
int pinpointInterceptStacks(const AccountChampion& copy);
// The level of every Volcardiac Heart, in the order of the copy's relics.
std::vector<std::int64_t> volcardiacHeartLevels(const AccountChampion& copy);
// 0.1 for each socketed shield-strength stone over all the copy's relics.
double shieldGemBonus(const AccountChampion& copy);

// Without `reviewedEquipmentRules` no value is produced, only a note when there was something to
// review. Fails with AccountSnapshotError "Opening shields require the wearer's scoped HP." when
// a Shield or Heart wearer, or a Divine wearer, has no `hp`; nothing partial is returned.
Opening openingShields(const std::vector<Build>& builds, bool reviewedEquipmentRules);

}  // namespace raid::ClanBossOpeningProtection
