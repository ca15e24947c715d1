// The runs of the outcome forecast's fights: one full forecast-mode simulation per seed, each
// with fresh bookkeeping, sharing one checked input, one fixed shield scenario and one map of
// starting HP. A fight's record depends only on its seed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "clanboss/outcome_state.hpp"
#include "clanboss/rotation_input.hpp"
#include "json/json.hpp"

namespace raid::ClanBossOutcome {

// One played fight.
struct Fight {
    std::uint64_t seed = 0;
    std::map<std::string, std::map<std::int64_t, double>> damageByCopyAndSkill;
    std::int64_t engineTurns = 0;
    std::int64_t bossTurns = 0;
    std::map<std::string, std::int64_t> deaths;
    bool wiped = false;
    std::int64_t ticks = 0;
    std::map<std::string, std::map<std::string, std::int64_t>> castsByCopyAndSkill;
    std::map<std::string, std::int64_t> lostTurnsByCopy;

    // Copies ascending, then skill ids ascending, added one by one from 0: a fixed order, so
    // the total is the same bits on every run.
    double totalDamage() const;

    friend bool operator==(const Fight&, const Fight&) = default;
};

json::Value encode(const Fight& fight);
Fight decodeFight(const json::Object& object);   // throws json::DecodeError

}  // namespace raid::ClanBossOutcome

namespace raid::ClanBossRotation {

// The pairs (member id, HP of the build at the same position) for the shorter of the lists.
std::map<std::string, double> startingHP(const std::vector<Member>& members,
                                         const std::vector<ClanBossOutcome::Build>& builds);

// Checks the input, then plays one fight per seed, in seed order. Refuses, before any fight,
// an input that fails its check and a member without a build carrying HP.
std::vector<ClanBossOutcome::Fight> forecastFights(const Input& input, const std::vector<ClanBossOutcome::Build>& builds,
                                                   const std::vector<std::uint64_t>& seeds);

}  // namespace raid::ClanBossRotation
