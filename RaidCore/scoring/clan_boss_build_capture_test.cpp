#include <gtest/gtest.h>

#include "account/account_champion.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "account/q32.hpp"
#include "scoring/clan_boss_build_capture.hpp"
#include "testing/capture_fixtures.hpp"

namespace raid {
namespace clan_boss_build_capture_test {

constexpr std::int64_t kOne = Q32::kOneRaw;

// A copy whose Clan Boss stat calculation succeeds: rank 6, level 60, multipliers 1, an area
// bonus of +20 % DEF and one leader aura.
AccountChampion capturedCopy() {
    AccountChampion copy = testing::plainCalculatedCopy();
    copy.stats = {15000, 1000, 500, 100, 15, 50, 30, 0};
    EquippedStatInputs& inputs = *copy.statInputs;
    CapturedClanBossStats clanBoss;
    clanBoss.affinityID = 2;
    clanBoss.factionID = 7;
    clanBoss.areaModifiers = {{ChampionStat::defense, kOne / 5, true}};
    clanBoss.leaderAuras = {{{ChampionStat::speed, 20 * kOne, true}, std::nullopt, std::nullopt, std::nullopt}};
    inputs.clanBoss = clanBoss;
    return copy;
}

TEST(ClanBossBuildCapture, BuildsFromTheClanBossCalculationWithItsIdsAndTurnMeterBonus) {
    AccountChampion copy = capturedCopy();
    copy.relics = std::vector<AccountRelic>{{"raid-relic:1", 5, 1, 1, {{1, "raid-relic-stone:9", 17}, {2, {}, {}}}}};
    const auto build = makeClanBossBuild(copy);
    ASSERT_TRUE(build);
    const auto calculated = EquippedStatsCalculator::calculate(copy, StatCalculationScope::clanBoss);
    EXPECT_TRUE(build->areaCaptured);
    EXPECT_EQ(build->stats, calculated.totals);
    EXPECT_NEAR(build->stats.defense.value_or(0), 600, 1e-6);   // the area bonus is in
    EXPECT_EQ(build->baseStats, calculated.baseTotals);
    EXPECT_EQ(build->staticDataRevision, 3);
    EXPECT_EQ(build->affinityID, 2);
    EXPECT_EQ(build->factionID, 7);
    EXPECT_EQ(build->rarityID, std::nullopt);
    EXPECT_EQ(build->leaderAuras, copy.statInputs->clanBoss->leaderAuras);
    EXPECT_DOUBLE_EQ(build->receivedTurnMeterMultiplier, 1.1);
}

TEST(ClanBossBuildCapture, IncompleteStatsGiveNoBuildAndAFailedCalculationFallsBackToTheCapture) {
    AccountChampion copy = capturedCopy();
    copy.stats.accuracy.reset();
    EXPECT_EQ(makeClanBossBuild(copy), std::nullopt);

    copy = capturedCopy();
    copy.statInputs->clanBoss.reset();   // the calculation refuses a Clan Boss scope without its area
    copy.maximumSkillLevels = SkillLevels{{"raid-skill:1", 3}};
    copy.skillLevels = {{"raid-skill:1", 3}};
    const auto build = makeClanBossBuild(copy);
    ASSERT_TRUE(build);
    ClanBossBuild expected;
    expected.stats = copy.stats;
    expected.areaCaptured = false;
    expected.receivedTurnMeterMultiplier = 1;
    expected.fullyUpgradedSkills = true;
    EXPECT_EQ(*build, expected);
}

TEST(ClanBossBuildCapture, FullyUpgradedSkillsComparesLevelsWithTheirMaximum) {
    struct Case {
        const char* what;
        const char* championID;
        std::optional<SkillLevels> maximum;
        SkillLevels levels;
        std::optional<bool> full;
    };
    const Case cases[] = {
        {"no maximum levels", "kael", std::nullopt, {{"raid-skill:1", 3}}, std::nullopt},
        {"empty maximum outside the reviewed table", "kael", SkillLevels{}, {}, std::nullopt},
        {"every level at its maximum", "kael", SkillLevels{{"raid-skill:1", 3}, {"raid-skill:2", 5}},
         {{"raid-skill:1", 3}, {"raid-skill:2", 5}}, true},
        {"one level short", "kael", SkillLevels{{"raid-skill:1", 3}, {"raid-skill:2", 5}},
         {{"raid-skill:1", 3}, {"raid-skill:2", 4}}, false},
        {"a level above its maximum", "kael", SkillLevels{{"raid-skill:1", 3}}, {{"raid-skill:1", 4}}, false},
        {"a level missing", "kael", SkillLevels{{"raid-skill:1", 3}}, {}, std::nullopt},
        {"reviewed champion judged on its reviewed skills only", "acrizia",
         SkillLevels{{"raid-skill:47201", 4}, {"raid-skill:47202", 4}, {"raid-skill:47203", 4}, {"raid-skill:9", 5}},
         {{"raid-skill:47201", 4}, {"raid-skill:47202", 4}, {"raid-skill:47203", 4}, {"raid-skill:9", 1}}, true},
        {"reviewed skill missing from the levels", "acrizia",
         SkillLevels{{"raid-skill:47201", 4}, {"raid-skill:47202", 4}, {"raid-skill:47203", 4}},
         {{"raid-skill:47201", 4}, {"raid-skill:47202", 4}}, std::nullopt},
    };
    for (const Case& c : cases) {
        AccountChampion copy = capturedCopy();
        copy.championID = c.championID;
        copy.maximumSkillLevels = c.maximum;
        copy.skillLevels = c.levels;
        EXPECT_EQ(makeClanBossBuild(copy)->fullyUpgradedSkills, c.full) << c.what;
    }
}

}  // namespace clan_boss_build_capture_test
}  // namespace raid
