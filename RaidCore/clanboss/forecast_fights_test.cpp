/*
 * Tests `forecastFights` and `Fight`: repeatability by seed, the JSON round trip, the order in
 * which bad input and bad builds are refused, and the fixed summation order of `totalDamage`.
 * Every test uses a three-member magic team from the rotation fixtures, with identical builds
 * carrying one single-hit skill of id 101.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "clanboss/forecast_fights.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace forecast_fights_test {

using namespace testing::rotation;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// HP is the field `forecastFights` requires; the rest is a minimal playable build with one skill
// whose id is 101.
ClanBossOutcome::Build build(double hp) {
    ClanBossOutcome::Build b;
    b.affinity = Affinity::magic;
    b.stats.hp = hp;
    b.stats.defense = 800;
    b.stats.criticalRate = 50;
    b.skillIDs = {101};
    ClanBossFormulas::Skill a1;
    a1.hits = {{1.0, 0, 0, 0, 2}};
    b.skills = {a1};
    return b;
}

Input magicTeam() {
    Input in = input({member("a", 180), member("b", 170), member("c", 160)});
    in.affinity = Affinity::magic;
    in.bossSpeed = 190;
    return in;
}

TEST(ForecastFights, SameSeedSameFightAndDifferentSeedsDiffer) {
    const Input in = magicTeam();
    const std::vector<ClanBossOutcome::Build> builds{build(30000), build(30000), build(30000)};
    // Seeds 5, 5 and 6: the equal pair must give equal records and byte-equal JSON, and the third
    // must differ in damage.
    const auto fights = forecastFights(in, builds, {5, 5, 6});
    ASSERT_EQ(fights.size(), 3u);
    EXPECT_EQ(fights[0], fights[1]);
    EXPECT_EQ(json::write(encode(fights[0])), json::write(encode(fights[1])));
    EXPECT_NE(fights[0].totalDamage(), fights[2].totalDamage());
    EXPECT_EQ(fights[2].seed, 6u);

    // The fight goes on until nobody lives: every copy dies, the last at the end.
    for (const auto& f : fights) {
        EXPECT_TRUE(f.wiped);
        EXPECT_EQ(f.deaths.size(), 3u);
        // Cast keys are skill ids as text, so skill 101 is looked up as "101".
        EXPECT_GT(f.castsByCopyAndSkill.at("a").at("101"), 0);
    }
    // Its record reads back as it was written.
    EXPECT_EQ(ClanBossOutcome::decodeFight(json::asObject(json::parse(json::write(encode(fights[0]))))), fights[0]);
}

TEST(ForecastFights, ChecksTheInputAndTheBuildsFirst) {
    const Input in = magicTeam();
    const std::vector<ClanBossOutcome::Build> three{build(30000), build(30000), build(30000)};
    // A valid input with no seeds plays nothing and returns an empty list.
    EXPECT_TRUE(forecastFights(in, three, {}).empty());

    Input bad = in;
    // A zero boss-turn horizon fails `validate`. Even with no seeds, this throws, which shows the
    // checks run before the loop.
    bad.bossTurns = 0;
    EXPECT_THAT([&] { forecastFights(bad, three, {}); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Invalid rotation team, horizon or encounter settings.")));

    const char* sentence = "Every forecast member needs a damage build with its HP.";
    // Two builds for three members trip the size check.
    EXPECT_THAT([&] { forecastFights(in, {build(30000), build(30000)}, {1}); },
                ThrowsMessage<AccountSnapshotError>(StrEq(sentence)));
    std::vector<ClanBossOutcome::Build> noHP = three;
    noHP[2].stats.hp.reset();
    EXPECT_THAT([&] { forecastFights(in, noHP, {1}); }, ThrowsMessage<AccountSnapshotError>(StrEq(sentence)));

    // A build past the members only reaches the bookkeeping.
    std::vector<ClanBossOutcome::Build> four = three;
    four.push_back(build(1));
    // A fourth build, with only 1 HP, changes no fight, and `startingHP` stops at the three
    // members.
    EXPECT_EQ(forecastFights(in, four, {9}), forecastFights(in, three, {9}));
    EXPECT_EQ(startingHP(in.members, four).size(), 3u);
}

TEST(ForecastFights, TotalDamageAddsInAFixedOrder) {
    ClanBossOutcome::Fight f;
    // The maps sort their keys, so the order written here does not matter: "a" comes before "b",
    // and skill 1 comes before skill 2.
    f.damageByCopyAndSkill = {{"b", {{2, 1e16}, {1, 1.0}}}, {"a", {{7, 1.0}}}};
    // a:7, then b:1, then b:2: (1 + 1) + 1e16, not (1e16 + 1) + 1
    EXPECT_EQ(f.totalDamage(), 1e16 + 2);
}

}  // namespace forecast_fights_test
}  // namespace raid::ClanBossRotation
