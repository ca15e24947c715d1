// The Hydra and Clan Boss scorers as the recommendation engine sees them: one service whose
// operations the engine, the encounter presets and the swap options call. The engine holds
// a reference to one; contentScorers() is the process-wide one every engine starts with.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/champion.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/clan_boss_playout.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_strategy_search.hpp"
#include "scoring/clan_boss_survival.hpp"
#include "scoring/clan_boss_swap_survival.hpp"
#include "scoring/clan_boss_team_assessment.hpp"
#include "scoring/clan_boss_team_scoring.hpp"
#include "scoring/hydra_team_assessment.hpp"
#include "scoring/hydra_team_scoring.hpp"
#include "teams/reason.hpp"

namespace raid {

// Per-search caches keyed by champion id.
using ClanBossProfiles = std::unordered_map<std::string, ClanBossTeamScoring::Profile>;
using HydraProfiles = HydraTeamScoring::ProfileCache;

// Every operation is a pure function of its arguments and never throws; one instance is
// shared by concurrent searches.
class ContentScorers {
public:
    virtual ~ContentScorers() = default;

    // --- Clan Boss team scoring ---

    // bossEncounter: whether boss-only cooldown effects count (false only for the arenas).
    virtual ClanBossTeamScoring::Profile clanBossProfile(const Champion& champion, bool bossEncounter) const = 0;

    // Nothing when there is no captured data to score with, or leaderID names no member.
    // profiles: the search's cache, or null to profile every member.
    virtual std::optional<ClanBossTeamScoring::Evaluation> evaluateClanBoss(
        const std::vector<Champion>& team, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
        const ClanBossProfiles* profiles, const std::optional<std::string>& leaderID,
        const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) const = 0;

    // The score and leader evaluateClanBoss gives for the same arguments, without the record
    // behind them: for ranking many teams. By default taken from evaluateClanBoss.
    virtual std::optional<ClanBossTeamScoring::Ranking> rankClanBoss(
        const std::vector<Champion>& team, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
        const ClanBossProfiles* profiles, const std::optional<std::string>& leaderID,
        const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) const;

    // Exactly one member deals boss damage.
    virtual bool isSingleCarry(const std::vector<Champion>& team) const = 0;

    // Each boss-damage dealer counts once; all burn-retaliation dealers together count once.
    virtual std::int64_t dedicatedDamageSlotCount(const std::vector<Champion>& champions) const = 0;

    // All eight values present, finite and not negative; HP and SPD above 0.
    virtual bool hasCompleteStats(const std::optional<EquippedStats>& stats) const = 0;

    // The champion's Clan Boss damage estimate; nothing without complete stats.
    virtual std::optional<double> damagePotential(const Champion& champion, ClanBossDifficulty difficulty) const = 0;

    // --- Clan Boss survival ---

    virtual ClanBossSurvival::Profile survivalProfile(const Champion& champion) const = 0;

    // The plans the champions' skills support: at most one of each kind, a protected
    // rotation first; empty when none.
    virtual std::vector<ClanBossSurvival::Plan> survivalPlans(const std::vector<Champion>& champions) const = 0;
    // profiles: the members' profiles in champion-id order.
    virtual std::vector<ClanBossSurvival::Plan> survivalPlansFromProfiles(
        std::span<const ClanBossSurvival::Profile* const> profiles) const = 0;

    // One coverage reason per source, in source order, labelled with the kind's raw value.
    virtual std::vector<Reason> survivalPlanReasons(ClanBossSurvival::Plan::Kind kind,
                                                    const std::vector<ClanBossSurvival::Source>& sources) const = 0;

    // --- Clan Boss strategy search ---

    virtual std::vector<ClanBossStrategySearch::Core> strategyCores(const std::vector<Champion>& rankedRoster) const = 0;
    virtual std::vector<ClanBossStrategySearch::Candidate> strategyCandidates(
        const std::vector<Champion>& rankedRoster, const std::vector<ClanBossStrategySearch::Core>& cores,
        const std::set<std::string>& lockedIDs) const = 0;
    // The kind's raw value, ":", the ids sorted ascending joined by "|".
    virtual std::string strategyCoreKey(ClanBossSurvival::Plan::Kind kind, const std::set<std::string>& memberIDs) const = 0;

    // --- Clan Boss playout and swap survival ---

    virtual ClanBossPlayout::Report playOut(const std::vector<Champion>& team,
                                            const ClanBossPlayout::Assumptions& assumptions) const = 0;

    // Nothing when both assessments are absent.
    virtual std::optional<ClanBossSwapSurvival> compareSwapSurvival(
        const std::optional<ClanBossTeamAssessment>& before, const std::optional<ClanBossTeamAssessment>& after,
        const std::vector<Reason>& reasonsBefore, const std::vector<Reason>& reasonsAfter) const = 0;

    // --- Hydra ---

    virtual HydraTeamScoring::SharedProfile hydraProfile(const Champion& champion, bool useCapturedBuilds) const = 0;

    // profiles: the search's cache, or null. Reasons, gaps and assessment only with detail.
    virtual HydraTeamScoring::Evaluation evaluateHydra(const std::vector<Champion>& team, const HydraProfiles* profiles,
                                                       bool useCapturedBuilds, bool detail) const = 0;

    // The single-champion Hydra fit by which the roster is ranked.
    virtual double hydraFitScore(const HydraTeamScoring::Profile& profile) const = 0;
};

// The scorers of this build, made once and shared by every search.
const ContentScorers& contentScorers();

}  // namespace raid
