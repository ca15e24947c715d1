// The Clan Boss view of one captured champion copy: its stats as they stand in the Clan Boss
// fight, the game ids its stat calculation used, the Turn Meter it receives and whether its
// skills are fully upgraded. Carried by a catalogue Champion that stands for an owned copy;
// Clan Boss scoring makes it from the capture (scoring/clan_boss_build_capture.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "account/equipped_stat_inputs.hpp"
#include "account/equipped_stats.hpp"

namespace json {
class Object;
class Value;
}  // namespace json

namespace raid {

struct ClanBossBuild {
    EquippedStats stats;                              // in the Clan Boss fight
    std::optional<EquippedStats> baseStats;           // the calculation's base totals
    std::optional<std::int64_t> staticDataRevision;
    std::optional<std::int64_t> affinityID;           // the game's ids, from the Clan Boss inputs
    std::optional<std::int64_t> factionID;
    std::optional<std::int64_t> rarityID;
    std::optional<std::vector<CapturedClanBossAura>> leaderAuras;
    bool areaCaptured = false;                        // stats come from the Clan Boss calculation
    double receivedTurnMeterMultiplier = 1;           // 1 without a bonus
    std::optional<bool> fullyUpgradedSkills;          // absent when it cannot be told

    friend bool operator==(const ClanBossBuild&, const ClanBossBuild&) = default;
};

// Over the ten fields in order, optionals as presence then value; 0 and -0 hash alike.
std::size_t hashValue(const ClanBossBuild& build);

ClanBossBuild decodeClanBossBuild(const json::Object& object);   // throws json::DecodeError
json::Value encode(const ClanBossBuild& build);

}  // namespace raid
