// The Clan Boss damage formula table: per champion, the damage of each active skill and a few
// champion-specific rules, shipped as the resource "clan_boss_formulas.json". Read once per
// process; absent when the file is missing or does not pass the checks, never an error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clanboss/rotation_records.hpp"

namespace raid {

struct ClanBossFormulas {
    static constexpr std::string_view formatID = "velquarine_clan_boss_formulas";
    static constexpr std::int64_t supportedSchemaVersion = 1;
    static constexpr std::string_view resourceName = "clan_boss_formulas.json";
    // A larger file, or a hit count outside 0 to 100, makes the whole table absent.
    static constexpr std::uintmax_t maxFileBytes = 16u * 1024 * 1024;
    static constexpr std::int64_t maxHitCount = 100;

    // One group of identical hits: each hit's damage is the sum of the coefficients times the
    // caster's ATK, DEF and maximum HP and the target's maximum HP.
    struct Hit {
        double attack = 0;
        double defense = 0;
        double hp = 0;
        double targetMaxHP = 0;
        std::int64_t count = 1;

        friend bool operator==(const Hit&, const Hit&) = default;
    };

    // The Shield a skill places holds the caster's `stat` times `multiplier`.
    struct Shield {
        ClanBossRotation::ShieldStat stat = ClanBossRotation::ShieldStat::maxHP;
        double multiplier = 0;

        friend bool operator==(const Shield&, const Shield&) = default;
    };

    struct Skill {
        std::vector<Hit> hits;   // empty for a skill that deals no damage
        std::optional<double> destroyDefense;
        std::optional<double> lifesteal;
        std::optional<Shield> shield;
        std::optional<double> removeBuffChance;   // 0 to 1
        std::optional<std::vector<std::string>> notes;

        friend bool operator==(const Skill&, const Skill&) = default;
    };

    struct Rules {
        // Sizes the Shield of one rotation action ("a2") from its critical hits instead of the
        // skill's own `shield`.
        struct CritShield {
            std::string action;
            double maxHPPerCriticalHit = 0;

            friend bool operator==(const CritShield&, const CritShield&) = default;
        };
        struct BurnReflect {
            std::int64_t skillID = 0;
            double allyDamageReduction = 0;
            double selfDamageReduction = 0;
            double bonusHitChance = 0;

            friend bool operator==(const BurnReflect&, const BurnReflect&) = default;
        };

        std::optional<double> aoeDamageTakenMultiplier;
        std::optional<CritShield> critShield;
        std::optional<BurnReflect> burnReflect;

        friend bool operator==(const Rules&, const Rules&) = default;
    };

    struct Champion {
        std::optional<std::vector<std::int64_t>> skillIDs;   // main-form active skills, "a1" first
        // Keyed by the game skill id in plain decimal ("48801"): no sign, leading zero or space.
        std::map<std::string, Skill, std::less<>> skills;
        std::optional<std::vector<std::int64_t>> passiveIDs;
        std::optional<Rules> rules;

        const Skill* skill(std::string_view skillKey) const;   // null for none
        const Skill* skill(std::int64_t skillID) const;

        friend bool operator==(const Champion&, const Champion&) = default;
    };

    std::string format;
    std::int64_t schemaVersion = 0;
    std::string gameVersion;   // informational
    std::map<std::string, Champion, std::less<>> champions;   // by catalogue champion id

    const Champion* champion(std::string_view championID) const;   // null for none

    // The process-wide table, loaded on first use from the resource folder; null when it is
    // absent. Thread-safe; a failed load is not retried.
    static const ClanBossFormulas* loaded();

    // The table a file holds, or nothing for a missing, unreadable, oversized, undecodable or
    // unsupported file. Never throws.
    static std::optional<ClanBossFormulas> load(const std::filesystem::path& file);
    // The same checks on text already in memory.
    static std::optional<ClanBossFormulas> parse(std::string_view text);

    friend bool operator==(const ClanBossFormulas&, const ClanBossFormulas&) = default;
};

}  // namespace raid
