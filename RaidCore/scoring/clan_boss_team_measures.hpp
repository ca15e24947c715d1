// The measures a Clan Boss team is rated from: debuff coverage on the boss, buff uptime on a
// member, what the team supplies per boss turn, damage reduction, durability, retaliation,
// ally-attack recipients, stats under the leader's aura and the growing-shield picture.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/champion.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_shield_assessment.hpp"
#include "scoring/clan_boss_survival.hpp"
#include "scoring/clan_boss_team_scoring.hpp"
#include "teams/effect_kind_set.hpp"

namespace raid::ClanBossTeamScoring {

// One team as the measures see it; every span holds one entry per member, in team order.
// `turns` is the members' turns per boss turn: base (SPD alone) or effective (with speed
// buffs and Turn Meter), whichever the caller's measure calls for.
struct Team {
    std::span<const Profile* const> profiles;   // not owned
    std::span<const std::optional<EquippedStats>> stats;   // scoped stats; absent: incomplete
    std::span<const double> turns;
    ClanBossDifficulty difficulty = ClanBossDifficulty::nightmare;
    std::optional<Affinity> bossAffinity;
    const ClanBossScoringAssumptions* assumptions = nullptr;   // null reads as the baseline
    // The effect kinds each member's profile holds, when the caller has them: the scans then
    // pass over members without the kind. Empty: every member is read.
    std::span<const EffectKindSet> effectKinds;

    std::size_t size() const { return profiles.size(); }
    bool mayHave(std::size_t m, EffectKind kind) const { return effectKinds.empty() || effectKinds[m].contains(kind); }
};

// The effect kinds of a profile's effects.
EffectKindSet effectKindsOf(const Profile& profile);

enum class Supply { allyCooldownReduction, turnMeter, buffExtension, burnActivation, healing };

// Uses of one effect entry per boss turn by a member with `turns`: a passive counts by its
// trigger (every own turn, 2/3 per boss turn when hit, never otherwise), an active skill by
// its frequency.
double usesPerBossTurn(const Profile::Effect& entry, double turns);

// 0 to 1: accuracy against the difficulty's reference, times 0.65 when weak to the boss.
double landingChance(const Team& team, std::size_t m);

// Share of boss turns under debuff `kind`, capped at 1.
double debuffCoverage(const Team& team, EffectKind kind);

// Coverage in which stronger sources fill the boss's turns first, each weighted by its
// potency: 0 to 1.25.
double weightedDebuffCoverage(const Team& team, EffectKind kind);

// Share of member h's turns under buff `kind`; with `subtract`, h's turns are lowered by the
// extension supply x first (never below 0.2).
double buffUptime(const Team& team, EffectKind kind, std::size_t h, bool subtract, double x);

// Largest amount of buff `kind` that reaches member h; 0 when none does.
double strongestBuff(const Team& team, EffectKind kind, std::size_t h);

// What member m's entries of one kind supply per boss turn.
double teamSupply(const Team& team, Supply supply, std::size_t m);

// Poison stacks member m places per boss turn, a 5% poison counting fully.
double poisonPlacement(const Team& team, std::size_t m);

// Largest permanent passive damage reduction reaching member m, as a fraction below 1.
double damageReduction(const Team& team, std::size_t m);

// Share of member m's turns under Block Damage or Unkillable.
double protectionCoverage(const Team& team, std::size_t m);

// 0 to 2; 0 without stats. damageReductions: one per member.
double durability(const Team& team, std::size_t m, std::span<const double> damageReductions, double x);

// Worth of burn-retaliation member a: its own burn uptime, lowered by every other burn.
double retaliationValue(const Team& team, std::size_t a);

// Who joins member a's ally attack: one weight per member (0 for a and for non-candidates),
// and how many candidates there were.
struct AllyAttackRecipients {
    std::vector<double> weights;
    std::size_t candidates = 0;
};
AllyAttackRecipients allyAttackWeights(const Team& team, std::size_t a, const AllyAttack& attack);

// A member's complete stats under the leader's aura: the leader's captured Clan Boss auras
// when both builds come from the same static data, else its catalogue aura if it covers all
// areas. All eight values are present in the result.
EquippedStats scopedStats(const EquippedStats& stats, const Profile& member, const Profile& leader);

// The growing-shield picture of a team. `team` carries the base turns; extensionSupply and
// fastestTurns are on effective turns. survival: one profile per member.
ClanBossShieldAssessment shieldAssessment(const Team& team, const ClanBossSurvival::Plan& plan,
                                          std::span<const double> damageReductions,
                                          std::span<const ClanBossSurvival::Profile> survival, double extensionSupply,
                                          double fastestTurns);

}  // namespace raid::ClanBossTeamScoring
