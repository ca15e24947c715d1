// Hit points for the turn model: a shield scenario gives starting shields, the HP of skill
// shields, growth, a cap and the net damage per boss turn; the replay records what every
// boss attack did to shields and HP.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clanboss/rotation_input.hpp"

namespace raid::ClanBossRotation {

struct ShieldScenario {
    struct OpeningShield {
        double hp = 0;
        std::int64_t turns = 0;

        friend bool operator==(const OpeningShield&, const OpeningShield&) = default;
    };

    // When present, replaces every member's own opening artifact shield; unlisted members get none.
    std::optional<std::map<std::string, OpeningShield>> openingShieldsByCopy;
    std::map<std::string, std::map<std::string, double>> skillShieldHPByCaster;   // caster → skill id → HP
    std::optional<double> growthPercent;   // replaces the effects' own growth formula
    double shieldHPCap = 0;
    std::vector<std::map<std::string, double>> incomingDamage;   // row n-1 for boss turn n
    std::string evidence;

    // Checks the scenario against a checked input and the starting HP of every member. Fails
    // with AccountSnapshotError carrying the sentence of the first broken rule.
    void validate(const Input& input, const std::map<std::string, double>& startingHPByCopy) const;

    friend bool operator==(const ShieldScenario&, const ShieldScenario&) = default;
};

struct ShieldReplay {
    struct Hit {
        std::string copyID;
        double incomingDamage = 0;
        std::map<std::string, double> shieldHPBefore;   // status source → shield HP
        std::map<std::string, double> shieldHPAfter;
        double hpBefore = 0;
        double hpAfter = 0;
        std::optional<double> magmaDamageReturned;

        friend bool operator==(const Hit&, const Hit&) = default;
    };

    struct BossAttack {
        std::int64_t bossTurn = 0;
        std::vector<Hit> hits;   // member order; one per copy the turn's row names

        friend bool operator==(const BossAttack&, const BossAttack&) = default;
    };

    ShieldScenario scenario;
    std::map<std::string, double> startingHPByCopy;
    std::vector<BossAttack> attacks;
    std::optional<std::int64_t> firstDeathBossTurn;
    std::string validationStatus;

    friend bool operator==(const ShieldReplay&, const ShieldReplay&) = default;
};

}  // namespace raid::ClanBossRotation
