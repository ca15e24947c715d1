#include "catalogue/game_content.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace game_content_test {

TEST(GameContent, RawValuesAreExact) {
    EXPECT_EQ(kGameContentRaw.parse("clan_boss"), GameContent::clanBoss);
    EXPECT_EQ(kArenaStrategyRaw.parse("go_second"), ArenaStrategy::goSecond);
    for (const char* text : {"Clan Boss", "clanBoss", "Clan_Boss", " clan_boss", "ice-golem", ""})
        EXPECT_FALSE(kGameContentRaw.parse(text)) << text;
    EXPECT_FALSE(kArenaStrategyRaw.parse("goSecond"));
    EXPECT_FALSE(kDungeonDifficultyRaw.parse("Hard"));
    EXPECT_EQ(rawValue(GameContent::iceGolem), "ice_golem");
    for (GameContent c : kAllGameContents) EXPECT_EQ(kGameContentRaw.parse(rawValue(c)), c);
}

TEST(GameContent, PerContentFacts) {
    const struct {
        GameContent content;
        std::int64_t teamSize;
        bool dungeon, bossAffinity;
    } cases[] = {
        {GameContent::clanBoss, 5, false, true},      {GameContent::hydra, 6, false, false},
        {GameContent::dragon, 5, true, true},         {GameContent::iceGolem, 5, true, true},
        {GameContent::spider, 5, true, true},         {GameContent::fireKnight, 5, true, true},
        {GameContent::sandDevil, 5, false, true},     {GameContent::arenaOffense, 4, false, false},
        {GameContent::arenaDefense, 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.content));
        EXPECT_EQ(teamSize(c.content), c.teamSize);
        EXPECT_EQ(hasDungeonDifficulty(c.content), c.dungeon);
        EXPECT_EQ(hasBossAffinity(c.content), c.bossAffinity);
        EXPECT_EQ(isHydra(c.content), c.content == GameContent::hydra);
        for (DungeonDifficulty d : kAllDungeonDifficulties)
            EXPECT_EQ(dungeonNote(c.content, d).empty(), !c.dungeon);
        EXPECT_FALSE(title(c.content).empty());
        EXPECT_FALSE(tagline(c.content).empty());
    }
    EXPECT_NE(dungeonNote(GameContent::dragon, DungeonDifficulty::normal),
              dungeonNote(GameContent::dragon, DungeonDifficulty::hard));
    EXPECT_EQ(title(ArenaStrategy::goSecond), "Go second");
}

}  // namespace game_content_test
}  // namespace raid
