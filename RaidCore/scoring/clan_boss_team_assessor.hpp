// Rates one Clan Boss team under one leader option: the score of its captured builds, the
// assessment behind it and the reasons and gaps that explain it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_shield_assessment.hpp"
#include "scoring/clan_boss_survival.hpp"
#include "scoring/clan_boss_team_measures.hpp"
#include "scoring/clan_boss_team_scoring.hpp"
#include "teams/effect_kind_set.hpp"

namespace raid::ClanBossTeamScoring {

// One team rated under several leader options. What no leader changes (a rotation rebuilt for
// cooldown reduction, damage dealers, survival plans) is worked out once; `score` gives an
// option's score alone, exactly as `assess` would, without writing the record, warnings and
// reasons, so options can be compared cheaply and only the winner written out. What a leader
// option sets up without the assumptions' scales (stats under its aura, turns, buffs, supplies,
// survival) is laid once per option on first use and reused under every later assumption set.
// Holds `profiles` and `assumptions` by reference: both must outlive it.
class TeamAssessor {
public:
    TeamAssessor(std::span<const Profile* const> profiles, ClanBossDifficulty difficulty,
                 std::optional<Affinity> bossAffinity, const ClanBossScoringAssumptions& assumptions,
                 std::int64_t damageSlotMinimum);
    TeamAssessor(const TeamAssessor&) = delete;
    TeamAssessor& operator=(const TeamAssessor&) = delete;

    double score(std::optional<std::int64_t> leaderIndex) const;
    // Rates the same team under other assumptions from here on: nothing the constructor works
    // out depends on them. They must outlive the assessor.
    void useAssumptions(const ClanBossScoringAssumptions& assumptions) { assumptions_ = &assumptions; }
    Evaluation assess(std::optional<std::int64_t> leaderIndex) const;

private:
    // A member's strike factors under its buffs.
    struct Strike {
        double critRate = 0, critDamage = 0, crit = 0, roleStat = 0, statBuff = 0;
    };
    // One allied attack skill: who joins it, how often, and whether its user strikes too.
    struct AllyAttackShare {
        std::size_t member = 0;
        std::vector<double> weights;   // one per member
        std::optional<double> randomShare;   // only when recipients are picked at random
        double uses = 0;
        bool alsoOwnStrike = false;
    };
    // Everything one leader option yields that no assumption scale enters.
    struct Groundwork {
        std::vector<std::optional<EquippedStats>> scoped;
        std::vector<double> baseTurns, effectiveTurns;
        std::size_t k = 0;   // members with stats
        double extension = 0, amplifier = 0;
        std::vector<Strike> strikes;
        std::vector<AllyAttackShare> allyAttacks;
        std::vector<std::size_t> unrecordedAllyAttacks;   // members whose ally attack names no recipients
        std::vector<double> counterattackUptime;
        double poisonBurn = 0;
        double minimumReduction = 0, extensionSupply = 0, protection = 0, durable = 0;
        double credit = 0, sustain = 0, attackDebuff = 0;
        std::optional<ClanBossShieldAssessment> shield;
    };

    Groundwork layGroundwork(std::optional<std::size_t> leader) const;
    const Groundwork& groundwork(std::optional<std::size_t> leader) const;
    Team team(const Groundwork& g, std::span<const double> turns) const;
    // The score; the whole evaluation too when `record` is given.
    double rate(std::optional<std::int64_t> leaderIndex, Evaluation* record) const;

    ClanBossDifficulty difficulty_;
    std::optional<Affinity> bossAffinity_;
    const ClanBossScoringAssumptions* assumptions_;
    std::int64_t damageSlotMinimum_;
    std::vector<Profile> rebuilt_;   // only when allies shorten cooldowns
    std::vector<const Profile*> rebuiltPointers_;
    std::span<const Profile* const> profiles_;   // the given ones or the rebuilt ones
    std::vector<EffectKindSet> effectKinds_;   // per member of profiles_
    std::vector<char> dealer_;
    std::int64_t dedicated_ = 0;
    std::vector<ClanBossSurvival::Profile> survival_;
    std::vector<ClanBossSurvival::Plan> plans_;
    const ClanBossSurvival::Plan* shieldPlan_ = nullptr;
    const ClanBossSurvival::Plan* rotationPlan_ = nullptr;
    // One slot per leader position and a last one for no leader; filled on first use, so an
    // assessor is not shared between threads.
    mutable std::vector<std::optional<Groundwork>> groundwork_;
};

// profiles: the team in its order. leaderIndex: position of the member whose aura leads; a
// position outside the team is read as no leader. Never throws.
Evaluation assess(std::span<const Profile* const> profiles, std::optional<std::int64_t> leaderIndex,
                  ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
                  const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum);

Evaluation assess(std::span<const Profile> profiles, std::optional<std::int64_t> leaderIndex,
                  ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
                  const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum);

}  // namespace raid::ClanBossTeamScoring
