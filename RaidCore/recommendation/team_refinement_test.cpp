/*
 * Tests the engine's swap-based team refinement, its summary ranking scores and its varied team
 * choice. Fixture owns fake Clan Boss scorers with per-id weights, a store of champions, and an
 * engine and rubric wired to those scorers. add registers a champion with its weight, and scored
 * wraps a team in a RankedTeam carrying its search score. swap and refine call bestSingleSwap and
 * refineBySwaps, leaving the extra arguments empty. Tests compare the resulting team keys, which
 * in these expectations are the sorted ids joined by "|".
 */
#include <gmock/gmock.h>
#include <deque>
#include <gtest/gtest.h>

#include "recommendation/ranked_team.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace team_refinement_test {

using WeightedClanBoss = testing::WeightedClanBossScorers;

struct Fixture {
    WeightedClanBoss scorers;
    // A deque keeps references to existing elements valid across emplace_back, so pointers
    // returned by add stay usable as more champions are added; a vector could reallocate and leave
    // them dangling.
    std::deque<Champion> champions;
    // scorers is declared before engine, so it is already constructed when the engine receives it.
    RecommendationEngine engine{ClanBossDifficulty::ultraNightmare, true, true, DungeonDifficulty::normal,
                                ArenaStrategy::speed, EncounterContext{}, true, {}, scorers};
    Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);

    const Champion* add(const std::string& id, double weight, Role role = Role::support) {
        Champion c = testing::champion(id, id, {testing::skill("Strike", SkillTarget::enemySingle)});
        c.role = role;
        // Every fixture champion gets the same equipped stats, so only role and weight set them
        // apart.
        c.equippedStats = EquippedStats{20000, 1000, 1000, 150, 15, 50, 40, 40};
        scorers.weights[id] = weight;
        return &champions.emplace_back(std::move(c));
    }
    // searchScore takes champion values while RankedTeam keeps pointers, so the members are copied
    // into values only for scoring.
    RankedTeam scored(const TeamView& members) {
        std::vector<Champion> values;
        for (const Champion* c : members) values.push_back(*c);
        return {members, engine.searchScore(values, rubric, {}, {}, {}, nullptr, false, true), teamKeyOf(members)};
    }
    RankedTeam swap(const RankedTeam& start, const TeamView& pool, const ChampionIDSet& locked = {}) {
        return engine.bestSingleSwap(start, pool, locked, rubric, {}, {}, {}, nullptr, false, nullptr);
    }
    RankedTeam refine(const RankedTeam& start, const TeamView& pool, const ChampionIDSet& locked = {}) {
        return engine.refineBySwaps(start, pool, locked, rubric, {}, {}, {}, nullptr);
    }
};

TEST(TeamRefinement, SwapsTakeTheBestReplacementAndKeepLocks) {
    Fixture f;
    // Five starting members of weight 1 and three outsiders: x and y weigh 3, z weighs 2.
    const TeamView team{f.add("a", 1), f.add("b", 1), f.add("c", 1), f.add("d", 1), f.add("e", 1)};
    const TeamView pool{f.add("x", 3), f.add("y", 3), f.add("z", 2)};
    const RankedTeam start = f.scored(team);

    // Equal scores go to the smaller key.
    EXPECT_EQ(f.swap(start, pool).key, "a|b|c|d|x");
    // Trace: refinement brings in x and y, then z by a single swap, so c, d and e all leave the
    // team.
    EXPECT_EQ(f.refine(start, pool).key, "a|b|x|y|z");   // the pair first, then single swaps
    // Locking every starting member leaves nothing to swap out, so both searches return the start
    // unchanged.
    const ChampionIDSet all{"a", "b", "c", "d", "e"};
    EXPECT_EQ(f.swap(start, pool, all).key, start.key);
    EXPECT_EQ(f.refine(start, pool, all).key, start.key);
    // One outsider: no pair to try.
    EXPECT_EQ(f.refine(start, {pool[0]}).key, start.key);
}

// Many Clan Boss teams are ranked on summaries and only the kept ones written out; both must
// agree with the whole evaluation to the bit, or the ranking would change.
TEST(TeamRefinement, RankingSummariesAgreeWithSearchScoresAndCompleteToThem) {
    const RecommendationEngine engine{ClanBossDifficulty::ultraNightmare, true, true, DungeonDifficulty::normal,
                                      ArenaStrategy::speed, EncounterContext{}, true, {}};
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal,
                                       ArenaStrategy::speed);
    // Six champions a to f: the first three attack, the rest support.
    std::vector<Champion> pool;
    for (int i = 0; i < 6; ++i) {
        Champion c = testing::champion(std::string(1, static_cast<char>('a' + i)), "Name",
                                       {testing::skill("Strike", SkillTarget::enemySingle)});
        c.role = i < 3 ? Role::attack : Role::support;
        // f (index 5) gets no equipped stats at all.
        if (i != 5) c.equippedStats = EquippedStats{20000, 1500 + 100.0 * i, 1000, 150 + i, 60, 150, 40, 200};
        // b and e carry different auras, giving the first case two leader options.
        if (i == 1) c.aura = Aura{AuraStat::critRate, 20, AuraArea::all, {}, {}, {}};
        if (i == 4) c.aura = Aura{AuraStat::atk, 25, AuraArea::all, {}, {}, {}};
        pool.push_back(std::move(c));
    }
    const struct {
        const char* name;
        std::vector<std::size_t> members;
        bool summary;
    } cases[] = {
        {"two aura options", {0, 1, 2, 3, 4}, true},
        {"a member without stats", {1, 2, 3, 4, 5}, true},
        {"nobody with stats", {5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Champion> values;
        TeamView members;
        for (std::size_t i : c.members) {
            values.push_back(pool[i]);
            members.push_back(&pool[i]);
        }
        // The same extra arguments go to searchScore, rankingScore and complete, so their results
        // are comparable.
        const auto full = engine.searchScore(values, rubric, {"b"}, {}, {{"c", 1.5}}, nullptr, false, true);
        RankedTeam entry{members, engine.rankingScore(values, rubric, {"b"}, {}, {{"c", 1.5}}, nullptr, false, true),
                         teamKeyOf(members)};
        // The first two teams are ranked from a summary; the team of only f has no stats and gets
        // a full evaluation directly.
        EXPECT_EQ(entry.evaluation.summary, c.summary);
        EXPECT_EQ(entry.evaluation.score, full.score);
        EXPECT_EQ(entry.evaluation.leaderID, full.leaderID);
        // complete fills in the rest of the summary entry, which must then equal the full
        // evaluation field for field.
        engine.complete(entry, rubric, {"b"}, {}, {{"c", 1.5}}, nullptr, false, true);
        EXPECT_EQ(entry.evaluation, full);
    }
}

// Two attack-role members and three supports, with one heavy support outside the team.
TEST(TeamRefinement, SingleSwapsKeepTwoDamageSlotsForABalancedGoal) {
    Fixture f;
    const TeamView team{f.add("zd1", 1, Role::attack), f.add("zd2", 1, Role::attack), f.add("c", 1), f.add("d", 1),
                        f.add("e", 1)};
    const TeamView pool{f.add("s", 9)};
    // Exchanging a dealer would give the smaller key at the same score.
    EXPECT_EQ(f.swap(f.scored(team), pool).key, "c|d|s|zd1|zd2");
}

TEST(TeamRefinement, VariedChoiceFillsUpWithoutRepeatingATeam) {
    Fixture f;
    TeamView six;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) six.push_back(f.add(id, 1));
    std::vector<RankedTeam> ranked;
    // Each team leaves out one champion and scores 10 minus that index, from 10 without a down to
    // 5 without f.
    for (std::size_t left = 0; left < six.size(); ++left) {
        TeamView team;
        for (std::size_t i = 0; i < six.size(); ++i)
            if (i != left) team.push_back(six[i]);
        RankedTeam entry{team, {}, teamKeyOf(team)};
        entry.evaluation.score = 10.0 - static_cast<double>(left);
        ranked.push_back(entry);
    }
    // After the insert, ranked is [without a, without b, without b, without c, ...], so ranked[3]
    // is the team without c, scoring 8.
    ranked.insert(ranked.begin() + 2, ranked[1]);   // the second team listed twice

    // Every two teams share four champions: one team passes the variety passes, the fill
    // pass adds the next best, each once.
    const auto chosen = f.engine.diverseTeams(ranked, 3, 5, GameContent::dragon);
    std::vector<std::string> keys;
    for (const auto& c : chosen) keys.push_back(c.key);
    // The duplicate at index 2 is skipped, so the third team chosen is ranked[3].
    EXPECT_THAT(keys, ::testing::ElementsAre(ranked[0].key, ranked[1].key, ranked[3].key));
}

}  // namespace team_refinement_test
}  // namespace raid
