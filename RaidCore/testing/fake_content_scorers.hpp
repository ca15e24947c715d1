// Content scorers for tests: each operation answers as the build's own scorers do unless the
// test sets an answer of its own for it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "scoring/content_scorers.hpp"
#include "teams/reason.hpp"

namespace raid::testing {

// Except for rankClanBoss, each override whose hook member is set calls that hook. Otherwise, and
// for every override without a hook, it forwards the call unchanged to base.
class FakeContentScorers : public ContentScorers {
public:
    // Receives only the team. Difficulty, affinity, profiles, leader, assumptions and the last
    // number are dropped, so one answer serves every setting.
    std::function<std::optional<ClanBossTeamScoring::Evaluation>(const std::vector<Champion>&)> clanBossEvaluation;
    // Replaces survivalPlansFromProfiles. Unlike plans, it is handed the profile pointers rather
    // than champions.
    std::function<std::vector<ClanBossSurvival::Plan>(std::span<const ClanBossSurvival::Profile* const>)> plansFromProfiles;
    std::function<std::vector<ClanBossSurvival::Plan>(const std::vector<Champion>&)> plans;
    // Replaces playOut; the playout assumptions are not passed.
    std::function<ClanBossPlayout::Report(const std::vector<Champion>&)> playout;
    // Replaces damagePotential. The difficulty is not passed, so a champion gets one answer at
    // every difficulty.
    std::function<std::optional<double>(const Champion&)> potential;
    // Replaces evaluateHydra. It is given the team and the detail flag, but not the profiles or
    // the captured flag.
    std::function<HydraTeamScoring::Evaluation(const std::vector<Champion>&, bool detail)> hydraEvaluation;
    // Replaces hydraFitScore and receives the profile that would have been scored.
    std::function<double(const HydraTeamScoring::Profile&)> hydraFit;
    // Replaces hydraProfile; the captured flag is not passed.
    std::function<HydraTeamScoring::SharedProfile(const Champion&)> hydra;

    // The build's scorers, looked up once when the fake is made. Every unset hook falls back to
    // them.
    const ContentScorers& base = contentScorers();

    ClanBossTeamScoring::Profile clanBossProfile(const Champion& c, bool boss) const override {
        return base.clanBossProfile(c, boss);
    }
    std::optional<ClanBossTeamScoring::Evaluation> evaluateClanBoss(
        const std::vector<Champion>& team, ClanBossDifficulty d, std::optional<Affinity> a, const ClanBossProfiles* p,
        const std::optional<std::string>& leader, const ClanBossScoringAssumptions& s, std::int64_t m) const override {
        return clanBossEvaluation ? clanBossEvaluation(team) : base.evaluateClanBoss(team, d, a, p, leader, s, m);
    }
    std::optional<ClanBossTeamScoring::Ranking> rankClanBoss(
        const std::vector<Champion>& team, ClanBossDifficulty d, std::optional<Affinity> a, const ClanBossProfiles* p,
        const std::optional<std::string>& leader, const ClanBossScoringAssumptions& s, std::int64_t m) const override {
        // With an evaluation hook set, ranking runs the ContentScorers implementation on this
        // object, so any virtual call it makes reaches these overrides rather than base's. Without
        // the hook, it is base's ranking.
        return clanBossEvaluation ? ContentScorers::rankClanBoss(team, d, a, p, leader, s, m)
                                  : base.rankClanBoss(team, d, a, p, leader, s, m);
    }
    // This override and the others without a hook always answer as the build's scorers do.
    bool isSingleCarry(const std::vector<Champion>& team) const override { return base.isSingleCarry(team); }
    std::int64_t dedicatedDamageSlotCount(const std::vector<Champion>& c) const override {
        return base.dedicatedDamageSlotCount(c);
    }
    bool hasCompleteStats(const std::optional<EquippedStats>& s) const override { return base.hasCompleteStats(s); }
    std::optional<double> damagePotential(const Champion& c, ClanBossDifficulty d) const override {
        return potential ? potential(c) : base.damagePotential(c, d);
    }
    ClanBossSurvival::Profile survivalProfile(const Champion& c) const override { return base.survivalProfile(c); }
    std::vector<ClanBossSurvival::Plan> survivalPlans(const std::vector<Champion>& c) const override {
        return plans ? plans(c) : base.survivalPlans(c);
    }
    std::vector<ClanBossSurvival::Plan> survivalPlansFromProfiles(
        std::span<const ClanBossSurvival::Profile* const> p) const override {
        return plansFromProfiles ? plansFromProfiles(p) : base.survivalPlansFromProfiles(p);
    }
    std::vector<Reason> survivalPlanReasons(ClanBossSurvival::Plan::Kind k,
                                            const std::vector<ClanBossSurvival::Source>& s) const override {
        return base.survivalPlanReasons(k, s);
    }
    std::vector<ClanBossStrategySearch::Core> strategyCores(const std::vector<Champion>& r) const override {
        return base.strategyCores(r);
    }
    std::vector<ClanBossStrategySearch::Candidate> strategyCandidates(const std::vector<Champion>& r,
                                                                      const std::vector<ClanBossStrategySearch::Core>& c,
                                                                      const std::set<std::string>& l) const override {
        return base.strategyCandidates(r, c, l);
    }
    std::string strategyCoreKey(ClanBossSurvival::Plan::Kind k, const std::set<std::string>& m) const override {
        return base.strategyCoreKey(k, m);
    }
    ClanBossPlayout::Report playOut(const std::vector<Champion>& team,
                                    const ClanBossPlayout::Assumptions& a) const override {
        return playout ? playout(team) : base.playOut(team, a);
    }
    std::optional<ClanBossSwapSurvival> compareSwapSurvival(const std::optional<ClanBossTeamAssessment>& b,
                                                            const std::optional<ClanBossTeamAssessment>& a,
                                                            const std::vector<Reason>& rb,
                                                            const std::vector<Reason>& ra) const override {
        return base.compareSwapSurvival(b, a, rb, ra);
    }
    HydraTeamScoring::SharedProfile hydraProfile(const Champion& c, bool captured) const override {
        return hydra ? hydra(c) : base.hydraProfile(c, captured);
    }
    HydraTeamScoring::Evaluation evaluateHydra(const std::vector<Champion>& team, const HydraProfiles* p, bool captured,
                                               bool detail) const override {
        return hydraEvaluation ? hydraEvaluation(team, detail) : base.evaluateHydra(team, p, captured, detail);
    }
    double hydraFitScore(const HydraTeamScoring::Profile& p) const override {
        return hydraFit ? hydraFit(p) : base.hydraFitScore(p);
    }
};

// Clan Boss scores set per champion, so that the ranking is known: each team scores the sum
// of its members' weights.
struct WeightedClanBossScorers : FakeContentScorers {
    // Looked up by champion id when a team is evaluated. It can be filled after construction,
    // because the hook reads it through this.
    std::map<std::string, double> weights;

    WeightedClanBossScorers() {
        clanBossEvaluation = [this](const std::vector<Champion>& team) {
            ClanBossTeamScoring::Evaluation evaluation;
            // weights.at throws std::out_of_range for a champion without a weight. With weights
            // {a: 1, b: 2.5}, the team a, b adds 3.5 onto a default-constructed evaluation's
            // score.
            for (const Champion& c : team) evaluation.score += weights.at(c.id);
            // Always a value, never an empty optional.
            return std::optional(evaluation);
        };
    }
};

}  // namespace raid::testing
