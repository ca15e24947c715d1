// The scorers of this build: every operation runs its real model.
// The small rules the engine's own records rely on (complete stats, dealers and damage
// slots, survival sources, plan reasons, core keys) are the models' real rules.
#include "scoring/content_scorers.hpp"

#include <algorithm>
#include <cmath>

#include "scoring/clan_boss_champion_profile.hpp"
#include "scoring/clan_boss_team_evaluator.hpp"
#include "teams/reason.hpp"

namespace raid {

namespace {

// Holds no members, and each override passes its arguments unchanged to a free function of
// ClanBossTeamScoring, ClanBossSurvival, ClanBossStrategySearch, ClanBossPlayout,
// ClanBossSwapSurvival or HydraTeamScoring, or to a member of a Hydra profile. Its results
// therefore depend only on those models, and one instance can serve every caller.
class ModelScorers final : public ContentScorers {
public:
    ClanBossTeamScoring::Profile clanBossProfile(const Champion& champion, bool bossEncounter) const override {
        // The trailing 0 is the same value HydraTeamScoring::Profile::init passes to makeProfile,
        // so a Clan Boss profile made here and the skills and frequencies Hydra borrows come from
        // the same call shape.
        return ClanBossTeamScoring::makeProfile(champion, bossEncounter, 0);
    }

    std::optional<ClanBossTeamScoring::Evaluation> evaluateClanBoss(
        const std::vector<Champion>& team, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
        const ClanBossProfiles* profiles, const std::optional<std::string>& leaderID,
        const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) const override {
        return ClanBossTeamScoring::evaluate(team, difficulty, bossAffinity, profiles, leaderID, assumptions,
                                             damageSlotMinimum);
    }

    // Overrides the base-class default so ranking goes straight to the model's rank. The default
    // would build the full evaluation, with its assessment, reasons and gaps, only to throw it
    // away.
    std::optional<ClanBossTeamScoring::Ranking> rankClanBoss(
        const std::vector<Champion>& team, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
        const ClanBossProfiles* profiles, const std::optional<std::string>& leaderID,
        const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) const override {
        return ClanBossTeamScoring::rank(team, difficulty, bossAffinity, profiles, leaderID, assumptions,
                                         damageSlotMinimum);
    }

    bool isSingleCarry(const std::vector<Champion>& team) const override { return ClanBossTeamScoring::isSingleCarry(team); }

    std::int64_t dedicatedDamageSlotCount(const std::vector<Champion>& champions) const override {
        return ClanBossTeamScoring::dedicatedDamageSlotCount(champions);
    }

    bool hasCompleteStats(const std::optional<EquippedStats>& stats) const override {
        return ClanBossTeamScoring::hasCompleteStats(stats);
    }

    std::optional<double> damagePotential(const Champion& champion, ClanBossDifficulty difficulty) const override {
        return ClanBossTeamScoring::damagePotential(champion, difficulty);
    }

    ClanBossSurvival::Profile survivalProfile(const Champion& champion) const override {
        return ClanBossSurvival::makeProfile(champion);
    }

    std::vector<ClanBossSurvival::Plan> survivalPlans(const std::vector<Champion>& champions) const override {
        return ClanBossSurvival::plan(champions);
    }

    std::vector<ClanBossSurvival::Plan> survivalPlansFromProfiles(
        std::span<const ClanBossSurvival::Profile* const> profiles) const override {
        return ClanBossSurvival::planFromProfiles(profiles);
    }

    std::vector<Reason> survivalPlanReasons(ClanBossSurvival::Plan::Kind kind,
                                            const std::vector<ClanBossSurvival::Source>& sources) const override {
        return ClanBossSurvival::reasons(kind, sources);
    }

    std::vector<ClanBossStrategySearch::Core> strategyCores(const std::vector<Champion>& rankedRoster) const override {
        // The lambda captures this and sends each champion through survivalProfile, so cores sees
        // exactly the profiles that survivalProfile returns to other callers.
        return ClanBossStrategySearch::cores(rankedRoster, [this](const Champion& c) { return survivalProfile(c); });
    }

    std::vector<ClanBossStrategySearch::Candidate> strategyCandidates(
        const std::vector<Champion>& rankedRoster, const std::vector<ClanBossStrategySearch::Core>& cores,
        const std::set<std::string>& lockedIDs) const override {
        return ClanBossStrategySearch::candidates(rankedRoster, cores, lockedIDs);
    }

    std::string strategyCoreKey(ClanBossSurvival::Plan::Kind kind, const std::set<std::string>& memberIDs) const override {
        return ClanBossStrategySearch::coreKey(kind, memberIDs);
    }

    ClanBossPlayout::Report playOut(const std::vector<Champion>& team,
                                    const ClanBossPlayout::Assumptions& assumptions) const override {
        // Builds a fresh playout from the given assumptions on every call, so no playout state
        // carries from one team to the next.
        return ClanBossPlayout{assumptions}.run(team);
    }

    std::optional<ClanBossSwapSurvival> compareSwapSurvival(const std::optional<ClanBossTeamAssessment>& before,
                                                            const std::optional<ClanBossTeamAssessment>& after,
                                                            const std::vector<Reason>& reasonsBefore,
                                                            const std::vector<Reason>& reasonsAfter) const override {
        return ClanBossSwapSurvival::compare(before, after, reasonsBefore, reasonsAfter);
    }

    HydraTeamScoring::SharedProfile hydraProfile(const Champion& champion, bool useCapturedBuilds) const override {
        // The profile goes into a shared pointer to const, so a cache and any number of
        // evaluations can hold the same profile and none of them can change it.
        return std::make_shared<const HydraTeamScoring::Profile>(HydraTeamScoring::Profile::init(champion, useCapturedBuilds));
    }

    HydraTeamScoring::Evaluation evaluateHydra(const std::vector<Champion>& team, const HydraProfiles* profiles,
                                               bool useCapturedBuilds, bool detail) const override {
        HydraTeamScoring::Calculation calculation = HydraTeamScoring::evaluate(team, profiles, useCapturedBuilds, detail);
        // When the calculation carries details, its whole record is moved out as the result.
        if (calculation.details) return std::move(*calculation.details);
        // Without details the result is a default Evaluation holding only the score: its reasons,
        // gaps and assessment stay at their defaults.
        HydraTeamScoring::Evaluation evaluation;
        evaluation.score = calculation.score;
        return evaluation;
    }

    double hydraFitScore(const HydraTeamScoring::Profile& profile) const override { return profile.fitScore(); }
};

}  // namespace

// Default ranking: runs the full evaluation and keeps only its score and leader. An absent
// evaluation (no captured data, or an unknown leader) gives an absent ranking. The leader id can
// be moved because the evaluation is local.
std::optional<ClanBossTeamScoring::Ranking> ContentScorers::rankClanBoss(
    const std::vector<Champion>& team, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
    const ClanBossProfiles* profiles, const std::optional<std::string>& leaderID,
    const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) const {
    auto evaluation = evaluateClanBoss(team, difficulty, bossAffinity, profiles, leaderID, assumptions, damageSlotMinimum);
    if (!evaluation) return std::nullopt;
    return ClanBossTeamScoring::Ranking{evaluation->score, std::move(evaluation->leaderID)};
}

const ContentScorers& contentScorers() {
    // A function-local static is built on the first call, and that initialisation is thread-safe
    // since C++11. Every later call returns the same object, which lives until the program ends.
    static const ModelScorers scorers;
    return scorers;
}

}  // namespace raid
