/*
 * Runs RecommendationEngine::recommend end to end on synthetic or hand-built rosters and checks
 * both the returned teams and the RecommendationSearchAudit it fills. makeEngine and run fix most
 * engine and call arguments so each test varies only the encounter, rejected lineups, scorers,
 * roster, content, team count, locks or audit. memberIDsOf, keyOf and idsOf turn teams and rosters
 * into IDs or keys for comparison. The tests cover refusals and roster advice, pool and
 * combination limits, how much shown teams differ, disjoint hydra teams, duplicate suppression
 * after a rejected lineup, and each clan boss search stage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "recommendation/ranked_team.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/recommendation_search_audit.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace recommendation_run_test {

// The one captured flag fills three boolean constructor arguments, so a test turns them all on or
// off together; any encounter, rejected set or scorers passed in replace the defaults.
RecommendationEngine makeEngine(EncounterContext encounter = {}, std::set<ChampionIDSet> rejected = {},
                                bool captured = false, const ContentScorers& scorers = contentScorers()) {
    return RecommendationEngine(ClanBossDifficulty::ultraNightmare, captured, captured, DungeonDifficulty::normal,
                                ArenaStrategy::speed, std::move(encounter), captured, std::move(rejected), scorers);
}

std::vector<std::string> memberIDsOf(const TeamRecommendation& team) {
    std::vector<std::string> ids;
    for (const TeamMember& m : team.members) ids.push_back(m.champion.id);
    return ids;
}

// The TeamView holds pointers into team.members, so it is only valid while team lives; the
// resulting keys look like "a|b|c|d|f", as the asserts further down show.
std::string keyOf(const TeamRecommendation& team) {
    TeamView members;
    for (const TeamMember& m : team.members) members.push_back(&m.champion);
    return teamKeyOf(members);
}

// Duplicate IDs collapse, because the result is a set.
ChampionIDSet idsOf(const std::vector<Champion>& champions) {
    ChampionIDSet ids;
    for (const Champion& c : champions) ids.insert(c.id);
    return ids;
}

// Passes nullopt and empty containers for the unnamed arguments and true for both flags;
// ClanBossAuditFollowsEveryStage calls recommend directly with both flags false for comparison.
RecommendationResult run(const RecommendationEngine& engine, const std::vector<Champion>& roster, GameContent content,
                         std::int64_t teamCount = 3, const ChampionIDSet& locked = {},
                         RecommendationSearchAudit* audit = nullptr) {
    return engine.recommend(roster, content, std::nullopt, teamCount, {}, locked, {}, {}, true, true, audit);
}

TEST(RecommendationRun, AnsweredEdgesComeBackAsRosterAdvice) {
    const auto roster = testing::syntheticChampions(20);
    const RecommendationEngine plain = makeEngine();

    EncounterContext stageZero;
    stageZero.stage = 0;
    const auto refused = run(makeEngine(stageZero), roster, GameContent::clanBoss);
    EXPECT_TRUE(refused.teams.empty());
    ASSERT_EQ(refused.rosterAdvice.size(), 1u);
    EXPECT_EQ(refused.rosterAdvice[0],
              (Reason{Reason::Kind::rosterAdvice, "invalid_encounter_context", std::nullopt,
                      std::string(kEncounterCheckSentence), std::nullopt}));

    const auto empty = run(plain, {}, GameContent::clanBoss);
    EXPECT_TRUE(empty.teams.empty());
    ASSERT_FALSE(empty.rosterAdvice.empty());
    EXPECT_EQ(empty.rosterAdvice[0].label, "roster_too_small");

    // Three champions for a five-champion content: one team of all three, in fit order.
    const std::vector<Champion> three(roster.begin(), roster.begin() + 3);
    const auto small = run(plain, three, GameContent::clanBoss);
    EXPECT_EQ(small.rosterAdvice[0].label, "roster_too_small");
    ASSERT_EQ(small.teams.size(), 1u);
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    std::vector<std::pair<double, std::string>> fits;
    // Fit is negated so that an ascending sort puts the highest fit first, with ties broken by ID.
    for (const Champion& c : three) fits.emplace_back(-plain.fit(c, rubric, {}, {}, {}), c.id);
    std::sort(fits.begin(), fits.end());
    EXPECT_THAT(memberIDsOf(small.teams[0]),
                ::testing::ElementsAre(fits[0].second, fits[1].second, fits[2].second));

    const std::vector<Champion> eight(roster.begin(), roster.begin() + 8);
    // Six of the eight are locked, which is more than a five-member clan boss team holds, so no
    // team is built and the advice is the last entry.
    const auto tooMany = run(plain, eight, GameContent::clanBoss, 3, idsOf({roster.begin(), roster.begin() + 6}));
    EXPECT_TRUE(tooMany.teams.empty());
    ASSERT_FALSE(tooMany.rosterAdvice.empty());
    EXPECT_EQ(tooMany.rosterAdvice.back().label, "locked_team_too_large");

    // Five locks fill the team; a lock naming no owned champion is ignored.
    ChampionIDSet five = idsOf({roster.begin() + 3, roster.begin() + 8});
    // "nobody" is not in the roster; because it is ignored, the five real locks fill the team and
    // leave exactly one combination.
    five.insert("nobody");
    RecommendationSearchAudit audit;
    const auto locked = run(plain, roster, GameContent::clanBoss, 3, five, &audit);
    EXPECT_EQ(audit.primaryCombinationCount, 1);
    ASSERT_FALSE(locked.teams.empty());
    const auto ids = memberIDsOf(locked.teams[0]);
    EXPECT_EQ(ChampionIDSet(ids.begin(), ids.end()), idsOf({roster.begin() + 3, roster.begin() + 8}));
}

TEST(RecommendationRun, PoolLimitBoundsThePrimaryCombinations) {
    const auto roster = testing::syntheticChampions(40);
    const RecommendationEngine engine = makeEngine();
    const struct {
        GameContent content;
        std::size_t pool;
        // The expected counts are choosing 5 of 16 (4368), 4 of 24 (10626) and 4 of 16 (1820),
        // which matches five-member dragon teams and four-member arena teams.
        std::int64_t combinations;
    } cases[] = {
        {GameContent::dragon, 16, 4368},
        {GameContent::arenaOffense, 24, 10626},
        {GameContent::arenaDefense, 16, 1820},
    };
    for (const auto& c : cases) {
        RecommendationSearchAudit audit;
        const auto result = run(engine, roster, c.content, 3, {}, &audit);
        EXPECT_EQ(audit.candidatePoolIDs.size(), c.pool) << rawValue(c.content);
        EXPECT_EQ(audit.primaryCombinationCount, c.combinations) << rawValue(c.content);
        // Rubric scoring may see more combinations than the primary enumeration, but never fewer.
        EXPECT_GE(audit.rubricCombinationCount, c.combinations) << rawValue(c.content);
        EXPECT_EQ(audit.playoutFrontierCount, 0);
        EXPECT_TRUE(audit.strategyRecommendations.empty());
        EXPECT_EQ(result.teams.size(), 3u) << rawValue(c.content);
    }
}

TEST(RecommendationRun, ShownTeamsDifferInAtLeastTwoMembers) {
    const auto roster = testing::syntheticChampions(30);
    const auto result = run(makeEngine(), roster, GameContent::dragon, 3);
    ASSERT_EQ(result.teams.size(), 3u);
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t b = a + 1; b < 3; ++b) {
            const auto x = memberIDsOf(result.teams[a]), y = memberIDsOf(result.teams[b]);
            const auto shared = std::count_if(x.begin(), x.end(), [&](const std::string& id) {
                return std::find(y.begin(), y.end(), id) != y.end();
            });
            // These are five-member dragon teams, so sharing at most three members means every
            // pair differs in at least two.
            EXPECT_LE(shared, 3) << a << " and " << b;
        }
    // Teams come back in order of non-increasing score.
    EXPECT_GE(result.teams[0].score, result.teams[1].score);
    EXPECT_GE(result.teams[1].score, result.teams[2].score);
}

TEST(RecommendationRun, SeveralHydraTeamsComeFromWhatEarlierTeamsLeft) {
    const auto roster = testing::syntheticChampions(14);
    const auto result = run(makeEngine(), roster, GameContent::hydra, 3);
    EXPECT_EQ(result.content, GameContent::hydra);
    // 14 champions in teams of six: 6 + 6 = 12 are used, which leaves 2, too few for a third team.
    ASSERT_EQ(result.teams.size(), 2u);   // the third round has two champions left
    ChampionIDSet seen;
    for (const auto& team : result.teams) {
        EXPECT_EQ(team.members.size(), 6u);
        for (const auto& id : memberIDsOf(team)) EXPECT_TRUE(seen.insert(id).second) << id;
    }
    EXPECT_FALSE(result.singleCarryAlternative);
}

using WeightedClanBoss = testing::WeightedClanBossScorers;

// Every champion gets a one-letter ID starting at "a" and the same role, skill and stats, so only
// scorer weights tell them apart.
std::vector<Champion> supportsWithCapturedStats(int count) {
    std::vector<Champion> roster;
    for (int i = 0; i < count; ++i) {
        Champion c = testing::champion(std::string(1, static_cast<char>('a' + i)), "Support",
                                       {testing::skill("Tap", SkillTarget::enemySingle)});
        c.role = Role::support;
        c.equippedStats = EquippedStats{20000, 1000, 1000, 150, 15, 50, 40, 40};
        roster.push_back(std::move(c));
    }
    return roster;
}

TEST(RecommendationRun, NoTeamIsShownTwiceWhenTheImprovedTeamWasRankedAlready) {
    // The lineup a..e was turned down. The best team the search may start from is a, b, c
    // with f and g; its swaps lead to a, b, c, d, f, which the search ranked already and
    // which must still be shown once only.
    WeightedClanBoss scorers;
    const auto roster = supportsWithCapturedStats(7);
    // Each weight exceeds the sum of all smaller ones (64 > 32 + 16 + 8 + 4 + 2 + 1 = 63), which
    // gives the strict order a to g.
    const double weight[] = {64, 32, 16, 8, 4, 2, 1};
    for (int i = 0; i < 7; ++i) scorers.weights[roster[static_cast<std::size_t>(i)].id] = weight[i];
    const auto engine = makeEngine({}, {{"a", "b", "c", "d", "e"}}, true, scorers);

    // Seven champions give C(7,5) = 21 five-member teams, or 20 once a..e is rejected: 10 hold
    // three of a..e plus both f and g, and 10 hold four of a..e plus one of f or g.
    const auto result = run(engine, roster, GameContent::clanBoss, 12);
    std::set<std::string> keys;
    // A second insert of the same key fails, which would reveal a team shown twice.
    for (const auto& team : result.teams) EXPECT_TRUE(keys.insert(keyOf(team)).second) << keyOf(team);
    ASSERT_EQ(result.teams.size(), 12u);
    // Ten teams hold three of the turned-down five; then the two closest ones follow.
    EXPECT_EQ(keyOf(result.teams[10]), "a|b|c|d|f");
    EXPECT_EQ(keyOf(result.teams[11]), "a|b|c|d|g");
}

TEST(RecommendationRun, ClanBossAuditFollowsEveryStage) {
    WeightedClanBoss scorers;
    auto roster = supportsWithCapturedStats(8);
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // Indices 0 to 2 are "a", "b" and "c".
        if (i < 3) roster[i].role = Role::attack;   // three dedicated damage dealers
        scorers.weights[roster[i].id] = static_cast<double>(i + 1);
    }
    const auto engine = makeEngine({}, {}, true, scorers);

    // This lineup has two dealers (a, b), so it meets the damage minimum, which fits
    // targetReachedPlayoutFrontier being true.
    RecommendationSearchAudit audit({"a", "b", "d", "e", "f"});
    // Engaging the optional asks the run to record the teams generated before the damage filter;
    // the plain run further down leaves it disengaged.
    audit.generatedTeamIDsBeforeDamageFilter.emplace();
    const auto result = run(engine, roster, GameContent::clanBoss, 3, {}, &audit);
    EXPECT_EQ(result.teams.size(), 3u);
    for (const TeamRecommendation& team : result.teams) EXPECT_TRUE(team.clanBossAssessment);   // written out in full
    EXPECT_EQ(audit.candidatePoolIDs.size(), 8u);
    // C(8,5) = 56 combinations from the full pool of eight.
    EXPECT_EQ(audit.primaryCombinationCount, 56);
    EXPECT_EQ(audit.generatedTeamIDsBeforeDamageFilter->size(), 56u);
    // Teams with fewer than two of the dealers: one with none, fifteen with one.
    EXPECT_EQ(audit.damageSlotMinimum, 2);
    // Teams with no dealer: C(5,5) = 1; with one: 3 × C(5,4) = 15; 16 in total, leaving 56 − 16 =
    // 40 for rubric scoring.
    EXPECT_EQ(audit.damageSlotExcludedCombinationCount, 16);
    EXPECT_EQ(audit.rubricCombinationCount, 40);
    EXPECT_EQ(audit.playoutFrontierCount, 40);
    EXPECT_TRUE(audit.targetRubricRank.has_value());
    EXPECT_TRUE(audit.targetReachedPlayoutFrontier);
    EXPECT_FALSE(audit.targetGeneratedByStrategySearch);
    EXPECT_THAT(audit.strategyRecommendations, ::testing::SizeIs(1));
    EXPECT_TRUE(audit.strategyRecommendations.contains(std::string(kStrategyUnverifiedSurvival)));
    // The nested control audit records its own 56 combinations but has no control audit of its own
    // and no pre-filter list.
    ASSERT_TRUE(audit.controlResult && audit.controlAudit);
    EXPECT_EQ(audit.controlAudit->primaryCombinationCount, 56);
    EXPECT_FALSE(audit.controlAudit->controlAudit);
    EXPECT_FALSE(audit.controlAudit->generatedTeamIDsBeforeDamageFilter);

    RecommendationSearchAudit plain;
    // With both flags false, no strategy cores are counted and no control run is made, yet
    // strategy recommendations are still produced.
    engine.recommend(roster, GameContent::clanBoss, std::nullopt, 3, {}, {}, {}, {}, false, false, &plain);
    EXPECT_EQ(plain.strategyCoreCount, 0);
    EXPECT_FALSE(plain.controlResult || plain.controlAudit);
    EXPECT_FALSE(plain.strategyRecommendations.empty());
    EXPECT_FALSE(plain.generatedTeamIDsBeforeDamageFilter);
}

}  // namespace recommendation_run_test
}  // namespace raid
