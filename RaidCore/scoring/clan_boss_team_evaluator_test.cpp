/*
 * Checks the evaluator's gate on captured stats, its leader choice and tie rule, fixed leaders and
 * member ordering. Every scenario also runs `expectRankAgrees`, which holds `rank` and
 * `rankUnderEach` to the same answer as `evaluate`. All calls use Ultra Nightmare, no boss
 * affinity and a damage-slot minimum of 2.
 */
#include "scoring/clan_boss_team_evaluator.hpp"

#include <gtest/gtest.h>

#include "testing/catalogue_fixtures.hpp"

namespace raid::ClanBossTeamScoring {
namespace clan_boss_team_evaluator_test {

using raid::testing::champion;
using raid::testing::skill;

// Each member has one single-target Strike; `withStats` gives it the same equipped stats as the
// assessor tests' defaults.
Champion member(std::string id, bool withStats, std::optional<Aura> aura = std::nullopt) {
    Champion c = champion(id, "Name " + id, {skill("Strike", SkillTarget::enemySingle)});
    if (withStats) c.equippedStats = EquippedStats{45000.0, 4000.0, 3500.0, 190.0, 50.0, 100.0, 50.0, 250.0};
    c.aura = aura;
    return c;
}

std::optional<Evaluation> evaluateTeam(const std::vector<Champion>& team, const ClanBossProfiles* cache = nullptr,
                              const std::optional<std::string>& leader = std::nullopt) {
    return evaluate(team, ClanBossDifficulty::ultraNightmare, std::nullopt, cache, leader,
                    ClanBossScoringAssumptions::baseline(), 2);
}

// Ranking many teams relies on rank deciding exactly what evaluate decides.
void expectRankAgrees(const std::vector<Champion>& team, const ClanBossProfiles* cache = nullptr,
                      const std::optional<std::string>& leader = std::nullopt) {
    const auto full = evaluateTeam(team, cache, leader);
    const auto ranking = rank(team, ClanBossDifficulty::ultraNightmare, std::nullopt, cache, leader,
                              ClanBossScoringAssumptions::baseline(), 2);
    // Both must give nothing together before their scores can be compared.
    ASSERT_EQ(full.has_value(), ranking.has_value());
    // Ranking under several assumptions at once agrees with ranking under each alone.
    if (!leader) {
        std::vector<const Champion*> pointers;
        for (const Champion& c : team) pointers.push_back(&c);
        const auto& cases = ClanBossScoringAssumptions::diagnostics();
        const auto each = rankUnderEach(pointers, ClanBossDifficulty::ultraNightmare, std::nullopt, cache, cases, 2);
        ASSERT_EQ(each.has_value(), ranking.has_value());
        // Each diagnostic case run through `rankUnderEach` must equal a separate `rank` call with
        // that case, leader id as well as score.
        for (std::size_t i = 0; each && i < cases.size(); ++i) {
            const auto alone = rank(team, ClanBossDifficulty::ultraNightmare, std::nullopt, cache, std::nullopt,
                                    cases[i], 2);
            EXPECT_EQ((*each)[i], *alone) << cases[i].id;
        }
    }
    if (!full) return;
    // Scores are compared exactly, with no tolerance.
    EXPECT_EQ(ranking->score, full->score);
    EXPECT_EQ(ranking->leaderID, full->leaderID);
}

TEST(ClanBossEvaluate, ScoresOnlyWhenTheTeamOrTheAccountHasCapturedStats) {
    const std::vector<Champion> blind{member("a", false), member("b", false)};
    EXPECT_FALSE(evaluateTeam(blind));
    EXPECT_FALSE(evaluateTeam({}));

    // A cached profile without stats does not count; adding one with stats lets the blind team be
    // evaluated, at score 0.
    ClanBossProfiles cache;
    cache.emplace("x", contentScorers().clanBossProfile(member("x", false), true));
    EXPECT_FALSE(evaluateTeam(blind, &cache));
    expectRankAgrees(blind, &cache);
    cache.emplace("y", contentScorers().clanBossProfile(member("y", true), true));
    const auto e = evaluateTeam(blind, &cache);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->score, 0);
    EXPECT_EQ(e->assessment.members.size(), 2u);

    // A cached profile stands for its member as it is.
    cache.emplace("a", contentScorers().clanBossProfile(member("a", true), true));
    // With a stat-complete cached profile for a, one of the two members now counts as captured.
    EXPECT_EQ(evaluateTeam(blind, &cache)->assessment.capturedMemberCount(), 1);
}

TEST(ClanBossEvaluate, PicksTheBestLeaderAndLeaderlessWinsTies) {
    const Aura crit{AuraStat::critRate, 20, AuraArea::all, {}, {}, {}};
    const Aura speed{AuraStat::speed, 20, AuraArea::all, {}, {}, {}};
    const Aura arena{AuraStat::critRate, 20, AuraArea::arena, {}, {}, {}};
    const struct {
        const char* name;
        std::vector<Champion> team;
        std::optional<std::string> leader;
    } cases[] = {
        {"no aura", {member("a", true), member("b", true)}, std::nullopt},
        {"arena aura only", {member("a", true), member("b", true, arena)}, std::nullopt},
        {"aura that changes nothing", {member("a", true), member("b", true, speed)}, std::nullopt},
        {"crit aura", {member("b", true, speed), member("c", true, crit)}, "c"},
        {"equal crit auras: smaller id", {member("d", true, crit), member("c", true, crit)}, "c"},
    };
    // The speed aura leaves the scoped stats unchanged, so it ties the leaderless score and loses;
    // the arena aura is never tried; equal crit auras go to the smaller id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = evaluateTeam(c.team);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->leaderID, c.leader);
        expectRankAgrees(c.team);
    }
}

TEST(ClanBossEvaluate, FixedLeaderAndMemberOrder) {
    const Aura speed{AuraStat::speed, 20, AuraArea::all, {}, {}, {}};
    const std::vector<Champion> team{member("b", true), member("a", true, speed), member("c", false)};
    // An id outside the team gives nothing rather than a leaderless result.
    EXPECT_FALSE(evaluateTeam(team, nullptr, std::string("z")));
    const auto fixed = evaluateTeam(team, nullptr, std::string("b"));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->leaderID, "b");   // b has no aura, but a fixed leader is assessed as given
    expectRankAgrees(team, nullptr, std::string("z"));
    expectRankAgrees(team, nullptr, std::string("b"));

    // Members are reported in id order, and a shuffled input gives an equal evaluation.
    const auto forward = evaluateTeam(team);
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->assessment.members[0].instanceID, "a");
    EXPECT_EQ(evaluateTeam({team[2], team[0], team[1]}), forward);
}

}  // namespace clan_boss_team_evaluator_test
}  // namespace raid::ClanBossTeamScoring
