// The bookkeeping of one seeded forecast fight: its generator, the copies' forecast builds and
// the tables the turn model fills while the fight runs (damage, deaths, casts, lost turns).
// The turn model reads and updates it; the outcome forecast fills in the builds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/champion_enums.hpp"
#include "clanboss/clan_boss_formulas.hpp"
#include "clanboss/rotation_records.hpp"

namespace raid::ClanBossOutcome {

// SplitMix64: every random draw of a forecast fight comes from one of these.
struct Random {
    std::uint64_t state = 0;

    std::uint64_t next() {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [0, 1): the top 53 bits of the next output.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

// One member's damage build in a forecast fight, paired with the member by position: its
// scoped stats, its formulas in action order and what its masteries, relics and blessing add.
struct Build {
    std::string championID;
    EquippedStats stats;
    Affinity affinity = Affinity::magic;
    std::vector<std::int64_t> skillIDs;          // game skill ids, in action order
    std::vector<ClanBossFormulas::Skill> skills;   // the formula of each action, same order
    std::optional<ClanBossFormulas::Rules> rules;
    bool cycleOfMagic = false;
    bool arcaneCelerity = false;
    bool warmaster = false;
    bool giantSlayer = false;
    double brimstoneChance = 0;
    double damageTaken = 1;
    double aoeDamageTaken = 1;
    bool delayDeath = false;
    double buffStealChance = 0;
    double damageBonus = 0;
    bool heartOfGlory = false;
    bool methodical = false;
    double ignoreDefense = 0;
};

}  // namespace raid::ClanBossOutcome

namespace raid::ClanBossRotation {

struct OutcomeState {
    struct Burn {
        int owner = 0;               // member index
        std::int64_t skillID = 0;   // game skill id
    };
    struct Smite {
        int owner = 0;
        std::int64_t remaining = 0;
    };

    OutcomeState(std::vector<ClanBossOutcome::Build> builds, std::uint64_t seed)
        : builds(std::move(builds)), random{seed} {}

    std::vector<ClanBossOutcome::Build> builds;
    ClanBossOutcome::Random random;
    std::map<std::string, std::map<std::int64_t, double>> damage;   // copy → game skill id → damage
    std::map<std::string, std::int64_t> deaths;                      // copy → turn of death
    std::map<StatusKind, int> debuffOwner;                           // boss debuff → member index
    std::map<std::string, std::map<std::string, std::int64_t>> casts;   // copy → game skill id → casts
    std::map<std::string, std::int64_t> lostTurns;
    std::map<int, std::int64_t> criticalHits;   // member index → critical hits since its crit Shield
    std::map<int, std::int64_t> bossHitsTaken;
    double destroyedBossDefense = 0;
    std::optional<Burn> burn;
    std::optional<Smite> smite;
    std::map<int, std::int64_t> warmasterTurnByMember;
    std::map<int, std::int64_t> defaultSkillUses;
};

}  // namespace raid::ClanBossRotation
