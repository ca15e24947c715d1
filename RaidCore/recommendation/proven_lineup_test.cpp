#include "recommendation/proven_lineup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/json.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace proven_lineup_test {

using ProvenLineup::Choice;
using ProvenLineup::Record;
using Ids = std::set<std::string>;

const Ids A{"a1", "a2"}, B{"b1", "b2"}, C{"c1", "c2"};

Record damage(const Ids& ids, double amount, double at = 0) { return {ids, std::nullopt, amount, at}; }
Record verdict(const Ids& ids, std::int64_t value, double at = 0) { return {ids, value, std::nullopt, at}; }

TEST(ProvenLineupChoice, PicksByVerdictAndRecordedDamage) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<Record> records;
        std::optional<Choice> expected;
    } cases[] = {
        {"no records", {}, std::nullopt},
        {"one lineup with damage is not enough", {damage(A, 100), damage(A, 300)}, std::nullopt},
        {"the higher of two damages leads", {damage(A, 100), damage(B, 200)}, Choice{B, 200}},
        {"a failed lineup never leads, and one damage left is not enough",
         {damage(A, 100), damage(B, 200), verdict(B, -1, 5)}, std::nullopt},
        {"a positive verdict alone is a candidate", {verdict(A, 1)}, Choice{A, std::nullopt}},
        {"recorded damage beats a verdict without damage",
         {verdict(C, 1, 9), damage(A, 100), damage(B, 200)}, Choice{B, 200}},
        {"a verdict of 0 after a failure leaves the failure in force", {verdict(A, -1, 1), verdict(A, 0, 2)},
         std::nullopt},
        {"a later success lifts an earlier failure", {verdict(A, -1, 1), verdict(A, 1, 2)}, Choice{A, std::nullopt}},
        {"at the same time the later record wins", {verdict(A, 1, 3), verdict(A, -1, 3)}, std::nullopt},
        {"unusable damages are ignored",
         {damage(A, 0), damage(B, -5), damage(C, inf), damage(C, nan), verdict(A, 1)}, Choice{A, std::nullopt}},
        {"equal damage: the more recent lineup", {damage(A, 200, 1), damage(B, 200, 2)}, Choice{B, 200}},
        {"equal damage and time: the smaller key", {damage(B, 200, 1), damage(A, 200, 1)}, Choice{A, 200}},
        {"an empty lineup is skipped", {damage({}, 500), damage(A, 100)}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ProvenLineup::choice(c.records), c.expected) << c.name;
}

RecommendationEngine makeEngine(std::set<ChampionIDSet> rejected = {}) {
    return RecommendationEngine(ClanBossDifficulty::ultraNightmare, false, false, DungeonDifficulty::normal,
                                ArenaStrategy::speed, EncounterContext{}, false, std::move(rejected));
}

Ids idsOf(const TeamRecommendation& team) {
    Ids ids;
    for (const TeamMember& m : team.members) ids.insert(m.champion.id);
    return ids;
}

std::string text(const RecommendationResult& result) { return json::write(encode(result)); }

TEST(ProvenLineupSearch, PinnedLineupLeadsAndTheRestStaysTheEnginesOwn) {
    const auto roster = testing::syntheticChampions(10);
    const auto engine = makeEngine();
    const auto full = engine.recommend(roster, GameContent::dragon, std::nullopt, 3, {}, {}, {}, {});
    ASSERT_EQ(full.teams.size(), 3u);
    const Ids pinned = idsOf(full.teams[1]);

    const auto result =
        engine.recommendWithProvenLineup(roster, GameContent::dragon, std::nullopt, 3, {}, {}, {}, {}, pinned);
    ASSERT_EQ(result.teams.size(), 3u);
    EXPECT_EQ(idsOf(result.teams[0]), pinned);
    EXPECT_EQ(result.teams[1], full.teams[0]);   // the full search's copy of the lineup is left out
    EXPECT_EQ(result.teams[2], full.teams[2]);
    EXPECT_EQ(text(RecommendationResult{GameContent::dragon, {}, result.rosterAdvice, std::nullopt}),
              text(RecommendationResult{GameContent::dragon, {}, full.rosterAdvice, std::nullopt}));
}

TEST(ProvenLineupSearch, LineupsThatCannotApplyGiveOnePlainSearch) {
    const auto roster = testing::syntheticChampions(10);
    Ids five;
    for (int i = 0; i < 5; ++i) five.insert(roster[static_cast<std::size_t>(i)].id);
    Ids missing = five;
    missing.erase(missing.begin());
    missing.insert("not_owned");
    Ids four = five;
    four.erase(four.begin());

    const struct {
        const char* name;
        Ids pinned;
        Ids locked;
        std::set<ChampionIDSet> rejected;
    } cases[] = {
        {"a member missing from the roster", missing, {}, {}},
        {"a lineup of the wrong size", four, {}, {}},
        {"a lock outside the lineup", five, {roster[7].id}, {}},
        {"a rejected lineup", five, {}, {five}},
    };
    for (const auto& c : cases) {
        const auto engine = makeEngine(c.rejected);
        EXPECT_EQ(text(engine.recommendWithProvenLineup(roster, GameContent::dragon, std::nullopt, 3, {}, c.locked, {},
                                                        {}, c.pinned)),
                  text(engine.recommend(roster, GameContent::dragon, std::nullopt, 3, {}, c.locked, {}, {})))
            << c.name;
    }

    // Several Hydra teams: the lineup takes the place of the locks.
    const auto hydraRoster = testing::syntheticChampions(13);
    Ids six;
    for (int i = 4; i < 10; ++i) six.insert(hydraRoster[static_cast<std::size_t>(i)].id);
    const auto engine = makeEngine();
    const auto hydra =
        engine.recommendWithProvenLineup(hydraRoster, GameContent::hydra, std::nullopt, 3, {}, {}, {}, {}, six);
    EXPECT_EQ(text(hydra), text(engine.recommend(hydraRoster, GameContent::hydra, std::nullopt, 3, {}, six, {}, {})));
    ASSERT_FALSE(hydra.teams.empty());
    EXPECT_EQ(idsOf(hydra.teams[0]), six);
}

}  // namespace proven_lineup_test
}  // namespace raid
