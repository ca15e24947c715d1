// Stand-in for the damage formula table's decoded record while the table's loader is being
// written: the fields the outcome forecast reads, shaped as the file describes them. Removed
// when the table lands; nothing here loads or checks a file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clanboss/rotation_records.hpp"

namespace raid {

struct ClanBossFormulas {
    struct Hit {
        double attack = 0;
        double defense = 0;
        double hp = 0;
        double targetMaxHP = 0;
        std::int64_t count = 1;
        friend bool operator==(const Hit&, const Hit&) = default;
    };
    struct Shield {
        ClanBossRotation::ShieldStat stat = ClanBossRotation::ShieldStat::defense;
        double multiplier = 0;
    };
    struct Skill {
        std::vector<Hit> hits;
        std::optional<double> destroyDefense;
        std::optional<double> lifesteal;
        std::optional<Shield> shield;
        std::optional<double> removeBuffChance;
        std::optional<std::vector<std::string>> notes;
    };
    struct Rules {
        struct CritShield {
            std::string action;   // rotation skill id, "a2"
            double maxHPPerCriticalHit = 0;
        };
        struct BurnReflect {
            std::int64_t skillID = 0;
            double allyDamageReduction = 0;
            double selfDamageReduction = 0;
            double bonusHitChance = 0;
        };
        std::optional<double> aoeDamageTakenMultiplier;
        std::optional<CritShield> critShield;
        std::optional<BurnReflect> burnReflect;
    };
    struct Champion {
        std::optional<std::vector<std::int64_t>> skillIDs;
        std::map<std::string, Skill> skills;   // by game skill id as decimal text
        std::optional<std::vector<std::int64_t>> passiveIDs;
        std::optional<Rules> rules;
    };

    std::string format;
    std::int64_t schemaVersion = 0;
    std::string gameVersion;
    std::map<std::string, Champion> champions;   // by catalogue champion id
};

}  // namespace raid
