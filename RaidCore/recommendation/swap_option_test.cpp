#include "recommendation/swap_option.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recommendation/recommendation_engine.hpp"
#include "teams/team_key.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace swap_option_test {

RecommendationEngine swapEngine(EncounterContext encounter = {}, bool captured = false,
                                const ContentScorers& scorers = contentScorers()) {
    return RecommendationEngine(ClanBossDifficulty::ultraNightmare, captured, captured, DungeonDifficulty::normal,
                                ArenaStrategy::speed, std::move(encounter), captured, {}, scorers);
}

std::vector<std::string> replacements(const std::vector<SwapOption>& options) {
    std::vector<std::string> ids;
    for (const auto& o : options) ids.push_back(o.replacement.id);
    return ids;
}

std::vector<SwapOption> swaps(const RecommendationEngine& engine, const std::vector<Champion>& team,
                              const std::vector<Champion>& roster, GameContent content, std::int64_t limit = 8,
                              const std::string& member = "", const std::set<std::string>& excluded = {},
                              bool singleCarry = false) {
    return SwapOption::options(member.empty() ? team.front().id : member, team, roster, content, std::nullopt, {}, {}, {},
                               excluded, singleCarry, limit, engine);
}

TEST(SwapOptions, BestReplacementsFirstUpToTheLimit) {
    const auto all = testing::syntheticChampions(25);
    const std::vector<Champion> team(all.begin(), all.begin() + 5);
    const auto engine = swapEngine();

    const auto options = swaps(engine, team, all, GameContent::dragon);
    ASSERT_EQ(options.size(), 8u);   // 20 candidates
    const double current = options[0].team.score - options[0].scoreChange;
    for (std::size_t i = 0; i < options.size(); ++i) {
        EXPECT_NEAR(options[i].team.score - options[i].scoreChange, current, 1e-9);
        EXPECT_EQ(options[i].team.members[0].champion.id, options[i].replacement.id);   // the place is kept
        if (i > 0) {
            const auto& before = options[i - 1];
            EXPECT_TRUE(before.team.score > options[i].team.score ||
                        (before.team.score == options[i].team.score && before.replacement.id < options[i].replacement.id));
        }
    }
    EXPECT_FALSE(options[0].team.turnOrder.empty());
    EXPECT_FALSE(options[0].clanBossSurvival);
}

TEST(SwapOptions, NothingToOffer) {
    const auto all = testing::syntheticChampions(8);
    const std::vector<Champion> team(all.begin(), all.begin() + 5);
    std::set<std::string> rest;
    for (std::size_t i = 5; i < all.size(); ++i) rest.insert(all[i].id);
    EncounterContext stageZero;
    stageZero.stage = 0;
    const auto engine = swapEngine();

    EXPECT_TRUE(swaps(engine, team, {}, GameContent::dragon).empty());
    EXPECT_TRUE(swaps(engine, team, all, GameContent::dragon, 8, "", rest).empty());
    EXPECT_TRUE(swaps(engine, team, all, GameContent::dragon, 0).empty());
    EXPECT_TRUE(swaps(engine, team, all, GameContent::dragon, 8, "stranger").empty());
    EXPECT_TRUE(swaps(swapEngine(stageZero), team, all, GameContent::dragon).empty());
    EXPECT_TRUE(swaps(engine, team, all, GameContent::dragon, 8, "", {}, true).empty());
    EXPECT_EQ(swaps(engine, team, all, GameContent::dragon).size(), 3u);
}

// Clan Boss scores by member weights; a swap that brings in "risky" reduces the survival margin.
struct RiskyClanBoss : testing::FakeContentScorers {
    std::map<std::string, double> weights;

    RiskyClanBoss() {
        clanBossEvaluation = [this](const std::vector<Champion>& team) {
            ClanBossTeamScoring::Evaluation evaluation;
            for (const Champion& c : team) {
                evaluation.score += weights.at(c.id);
                evaluation.reasons.push_back(Reason{Reason::Kind::coverage, c.id, c.name, std::nullopt, std::nullopt});
            }
            evaluation.assessment.modelVersion = teamKey(team);
            return std::optional(evaluation);
        };
    }
    std::optional<ClanBossSwapSurvival> compareSwapSurvival(const std::optional<ClanBossTeamAssessment>&,
                                                            const std::optional<ClanBossTeamAssessment>&,
                                                            const std::vector<Reason>&,
                                                            const std::vector<Reason>& after) const override {
        const bool risky = std::any_of(after.begin(), after.end(), [](const Reason& r) { return r.label == "risky"; });
        return ClanBossSwapSurvival{risky ? ClanBossSwapSurvival::Risk::reducedMargin
                                          : ClanBossSwapSurvival::Risk::noDetectedLoss,
                                    {}};
    }
    using Engine = RecommendationEngine;
};

Champion withStats(std::string id, Role role) {
    Champion c = testing::champion(id, id, {testing::skill("Strike", SkillTarget::enemySingle)});
    c.role = role;
    c.equippedStats = EquippedStats{20000, 1000, 1000, 150, 15, 50, 40, 40};
    return c;
}

TEST(SwapOptions, SurvivalRiskOrdersUnlessTheGoalIsDamage) {
    RiskyClanBoss scorers;
    std::vector<Champion> team;
    for (const char* id : {"a", "b", "c", "d", "e"}) team.push_back(withStats(id, Role::support));
    const std::vector<Champion> roster{withStats("risky", Role::support), withStats("safe", Role::support),
                                       withStats("weak", Role::support)};
    scorers.weights = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"risky", 9}, {"safe", 5}, {"weak", 0}};

    EncounterContext balanced, damage;
    damage.goal = SelectionGoal::damage;
    EXPECT_THAT(replacements(swaps(swapEngine(balanced, true, scorers), team, roster, GameContent::clanBoss)),
                ::testing::ElementsAre("safe", "weak", "risky"));
    const auto byScore = swaps(swapEngine(damage, true, scorers), team, roster, GameContent::clanBoss);
    EXPECT_THAT(replacements(byScore), ::testing::ElementsAre("risky", "safe", "weak"));
    EXPECT_GT(byScore[0].scoreChange, 0);   // weighted by the damage goal
    EXPECT_LT(byScore[2].scoreChange, 0);
    ASSERT_TRUE(byScore[0].clanBossSurvival);
    EXPECT_EQ(byScore[0].clanBossSurvival->risk, ClanBossSwapSurvival::Risk::reducedMargin);
}

TEST(SwapOptions, KeepsTheLastDamageSlotWithCapturedBuilds) {
    RiskyClanBoss scorers;
    std::vector<Champion> team{withStats("dealer", Role::attack)};
    for (const char* id : {"b", "c", "d", "e"}) team.push_back(withStats(id, Role::support));
    const std::vector<Champion> roster{withStats("helper", Role::support), withStats("hitter", Role::attack)};
    scorers.weights = {{"dealer", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"helper", 50}, {"hitter", 2}};
    EncounterContext reliability;
    reliability.goal = SelectionGoal::reliability;

    EXPECT_THAT(replacements(swaps(swapEngine(reliability, true, scorers), team, roster, GameContent::clanBoss)),
                ::testing::ElementsAre("hitter"));
    // Without captured builds the rule does not apply.
    EXPECT_EQ(swaps(swapEngine(reliability, false, scorers), team, roster, GameContent::clanBoss).size(), 2u);
}

TEST(SwapOptions, LineChangesNameTheGroupsOnlyOneSideShows) {
    const Reason poison{Reason::Kind::coverage, "poison_damage", "A", "Venom", EffectKind::poison};
    const Reason defense{Reason::Kind::coverage, "decrease_def", "B", "Crack", EffectKind::decreaseDef};
    const Reason gap{Reason::Kind::gap, "sustain", std::nullopt, std::nullopt, std::nullopt};

    EXPECT_EQ(SwapOption::lineChanges({poison, defense}, {poison, defense}), SwapOption::LineChanges{});
    const auto changes = SwapOption::lineChanges({poison, gap}, {poison, defense});
    ASSERT_EQ(changes.gained.size(), 1u);
    EXPECT_TRUE(changes.lost.empty());
}

}  // namespace swap_option_test
}  // namespace raid
