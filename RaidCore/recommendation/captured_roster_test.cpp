/*
 * Checks capturedRoster with a two-champion catalogue and four captured copies. The copy of an
 * unknown champion is dropped. The two Kael copies become kael#copy1 and kael#copy2, each with a
 * numbered name, its own captured HP and the catalogue's skills, while the single Athel copy keeps
 * its plain name. A second capture gives the first copy a full stat line and checks that its Clan
 * Boss build equals makeClanBossBuild for that copy.
 */
#include "recommendation/captured_roster.hpp"

#include <gtest/gtest.h>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_dataset.hpp"
#include "scoring/clan_boss_build_capture.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace captured_roster_test {

EquippedStats withHP(double hp) {
    EquippedStats stats;
    stats.hp = hp;
    return stats;
}

// Only HP is set, so these copies carry incomplete stats.
AccountChampion copy(std::string instance, std::string champion, double hp) {
    AccountChampion c;
    c.instanceID = std::move(instance);
    c.championID = std::move(champion);
    c.stats.hp = hp;
    return c;
}

TEST(CapturedRoster, OneChampionPerCopyNumberedPerChampionInCaptureOrder) {
    ChampionDataset catalogue;
    catalogue.champions = {testing::champion("kael", "Kael"), testing::champion("athel", "Athel")};
    // The catalogue HP of 1 differs from every captured HP, so the equality checks show that
    // captured stats replace it.
    catalogue.champions[0].equippedStats = withHP(1);   // the catalogue's own numbers give way

    AccountSnapshot snapshot;
    snapshot.champions = {copy("raid-hero:1", "kael", 100), copy("raid-hero:2", "athel", 200),
                          copy("raid-hero:3", "unknown_hero", 300), copy("raid-hero:4", "kael", 400)};

    const std::vector<Champion> roster = capturedRoster(snapshot, catalogue);
    ASSERT_EQ(roster.size(), 3u);
    EXPECT_EQ(roster[0].id, "kael#copy1");
    EXPECT_EQ(roster[0].name, "Kael #1");
    EXPECT_EQ(roster[0].equippedStats, withHP(100));
    EXPECT_EQ(roster[1].id, "athel#copy1");
    EXPECT_EQ(roster[1].name, "Athel");   // a single copy keeps the plain name
    EXPECT_EQ(roster[2].id, "kael#copy2");
    EXPECT_EQ(roster[2].name, "Kael #2");
    EXPECT_EQ(roster[2].equippedStats, withHP(400));
    EXPECT_EQ(roster[2].skills, catalogue.champions[0].skills);
    EXPECT_FALSE(roster[2].clanBossBuild);   // the copy's stats are incomplete

    // The first Kael copy gets a full eight-value stat line, so a build is expected for it.
    snapshot.champions[0].stats = EquippedStats{20000, 1000, 1000, 150, 15, 50, 40, 40};
    const auto built = capturedRoster(snapshot, catalogue);
    ASSERT_TRUE(built[0].clanBossBuild);
    EXPECT_EQ(built[0].clanBossBuild, makeClanBossBuild(snapshot.champions[0]));
}

}  // namespace captured_roster_test
}  // namespace raid
