#include "catalogue/clan_boss_build.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"

namespace raid {
namespace clan_boss_build_test {

TEST(ClanBossBuild, MinimalDocumentReadsWithEveryOptionalAbsentAndWritesBackTheSameKeys) {
    const std::string text = R"({"areaCaptured":false,"receivedTurnMeterMultiplier":1,"stats":{"hp":40000}})";
    const ClanBossBuild build = decodeClanBossBuild(json::parse(text).object());
    EXPECT_EQ(build.stats.hp, 40000.0);
    EXPECT_FALSE(build.baseStats || build.staticDataRevision || build.affinityID || build.leaderAuras ||
                 build.fullyUpgradedSkills);
    EXPECT_EQ(json::write(encode(build), {.sortKeys = true}), text);
}

TEST(ClanBossBuild, MissingRequiredFieldFailsAndNullOptionalReadsAbsent) {
    EXPECT_THROW(decodeClanBossBuild(json::parse(R"({"stats":{},"areaCaptured":true})").object()), json::DecodeError);
    const auto build = decodeClanBossBuild(
        json::parse(R"({"stats":{},"areaCaptured":true,"receivedTurnMeterMultiplier":1.1,"rarityID":null,"leaderAuras":null})")
            .object());
    EXPECT_FALSE(build.rarityID.has_value());
    EXPECT_FALSE(build.leaderAuras.has_value());
}

TEST(ClanBossBuild, EmptyAuraListDiffersFromAbsentInEqualityAndHash) {
    ClanBossBuild a;
    ClanBossBuild b = a;
    b.leaderAuras.emplace();
    EXPECT_NE(a, b);
    EXPECT_NE(hashValue(a), hashValue(b));
    ClanBossBuild c = a;
    c.receivedTurnMeterMultiplier = 0.0;
    ClanBossBuild d = a;
    d.receivedTurnMeterMultiplier = -0.0;
    EXPECT_EQ(c, d);
    EXPECT_EQ(hashValue(c), hashValue(d));
}

}  // namespace clan_boss_build_test
}  // namespace raid
