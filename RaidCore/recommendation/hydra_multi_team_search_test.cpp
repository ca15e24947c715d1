#include "recommendation/hydra_multi_team_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace hydra_multi_team_search_test {

// Team scores are the sum of the members' values, so every move's effect is plain.
struct MultiTeam {
    std::map<std::string, double> value;
    std::vector<Champion> roster;
    int detailedEvaluations = 0;
    testing::FakeContentScorers scorers;
    std::set<ChampionIDSet> rejected;

    MultiTeam() {
        scorers.hydraEvaluation = [this](const std::vector<Champion>& team, bool detail) {
            HydraTeamScoring::Evaluation e;
            for (const Champion& c : team) e.score += value.at(c.id);
            if (detail) ++detailedEvaluations;
            return e;
        };
    }

    // Adds champion id with the given value to the roster.
    Champion add(const std::string& id, double v) {
        value[id] = v;
        roster.push_back(testing::champion(id, id));
        return roster.back();
    }

    TeamRecommendation greedy(const std::vector<std::string>& ids) const {
        TeamRecommendation r;
        for (const std::string& id : ids) r.members.push_back({testing::champion(id, id), TeamRole::flex, false});
        return r;
    }

    std::vector<TeamRecommendation> run(const std::vector<std::vector<std::string>>& teams,
                                        const ChampionIDSet& locked = {}) {
        RecommendationEngine engine(ClanBossDifficulty::ultraNightmare, false, false, DungeonDifficulty::normal,
                                    ArenaStrategy::speed, EncounterContext{}, false, rejected, scorers);
        std::vector<TeamRecommendation> input;
        for (const auto& ids : teams) input.push_back(greedy(ids));
        return HydraTeamScoring::recommendTeams(input, roster, {}, locked, {}, engine);
    }
};

std::vector<std::string> ids(const TeamRecommendation& team) {
    std::vector<std::string> out;
    for (const TeamMember& m : team.members) out.push_back(m.champion.id);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(HydraMultiTeamSearch, OneTeamTakesTheBenchButNeverMovesALockedMember) {
    MultiTeam m;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) m.add(id, 1);
    m.add("x", 5);
    m.add("y", 4);
    const auto result = m.run({{"a", "b", "c", "d", "e", "f"}}, {"a"});
    ASSERT_EQ(result.size(), 1u);
    // Each pass takes the first best move: x replaces the first unlocked member, then y the next.
    EXPECT_EQ(ids(result[0]), (std::vector<std::string>{"a", "d", "e", "f", "x", "y"}));
    EXPECT_DOUBLE_EQ(result[0].score, 13);
    EXPECT_TRUE(result[0].planningAssessment) << "every returned team carries a planning assessment";
    EXPECT_EQ(m.detailedEvaluations, 1);
}

TEST(HydraMultiTeamSearch, AllLockedKeepsTheGreedyTeams) {
    MultiTeam m;
    ChampionIDSet locked;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        m.add(id, 1);
        locked.insert(id);
    }
    m.add("x", 9);
    const auto result = m.run({{"f", "e", "d", "c", "b", "a"}}, locked);
    EXPECT_EQ(ids(result[0]), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_DOUBLE_EQ(result[0].score, 6);
    EXPECT_EQ(m.detailedEvaluations, 1);
}

TEST(HydraMultiTeamSearch, ExchangeThatLiftsTheWeakestTeam) {
    // A move that keeps the sum is taken when it raises the weakest team; objective
    // sum + 0.5 x min goes from 16 + 2 to 16 + 4.
    MultiTeam m;
    for (const char* id : {"a1", "a2", "a3", "a4", "a5"}) m.add(id, 2);
    m.add("a6", 2);   // team one: 12
    for (const char* id : {"b1", "b2", "b3", "b4", "b5", "b6"}) m.add(id, 0);
    m.value["b1"] = 4;   // team two: 4
    auto result = m.run({{"a1", "a2", "a3", "a4", "a5", "a6"}, {"b1", "b2", "b3", "b4", "b5", "b6"}});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_DOUBLE_EQ(result[0].score + result[1].score, 16);
    EXPECT_GT(std::min(result[0].score, result[1].score), 4);

    // An exchange between equal members changes nothing and is never taken.
    MultiTeam same;
    for (const char* id : {"a1", "a2", "a3", "a4", "a5", "a6", "b1", "b2", "b3", "b4", "b5", "b6"}) same.add(id, 1);
    result = same.run({{"a1", "a2", "a3", "a4", "a5", "a6"}, {"b1", "b2", "b3", "b4", "b5", "b6"}});
    EXPECT_EQ(ids(result[0]), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6"}));
}

TEST(HydraMultiTeamSearch, RejectedLineupIsNeverFormed) {
    MultiTeam m;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) m.add(id, 1);
    m.add("x", 5);
    m.rejected = {{"b", "c", "d", "e", "f", "x"}};
    const auto result = m.run({{"a", "b", "c", "d", "e", "f"}});
    EXPECT_EQ(ids(result[0]), (std::vector<std::string>{"a", "c", "d", "e", "f", "x"}));
}

TEST(HydraMultiTeamSearch, AtMostEightMoves) {
    MultiTeam m;
    std::vector<std::vector<std::string>> teams(3);
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 6; ++i) {
            const std::string id = "t" + std::to_string(t) + "_" + std::to_string(i);
            m.add(id, 0);
            teams[static_cast<std::size_t>(t)].push_back(id);
        }
    for (int i = 0; i < 20; ++i) m.add("z" + std::to_string(10 + i), 10 + i);
    const auto result = m.run(teams);
    int benchedIn = 0;
    for (const auto& team : result)
        for (const std::string& id : ids(team)) benchedIn += id[0] == 'z';
    EXPECT_EQ(benchedIn, 8);
    // Disjoint teams.
    std::set<std::string> seen;
    for (const auto& team : result)
        for (const std::string& id : ids(team)) EXPECT_TRUE(seen.insert(id).second) << id;
}

}  // namespace hydra_multi_team_search_test
}  // namespace raid
