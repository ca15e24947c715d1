#include "champion_fields.hpp"
#include "damage_multiplier.hpp"

#include <gtest/gtest.h>

namespace catgen {
namespace champion_fields_test {

TEST(ChampionFields, IdsAreFoldedSnakeCase) {
    EXPECT_EQ(championId("Frozen Banshee"), "frozen_banshee");
    EXPECT_EQ(championId("Ma\xE2\x80\x99Shalled"), "mashalled");
    EXPECT_EQ(championId("Big \xE2\x80\x98Un"), "big_un");
    EXPECT_EQ(championId("Bad-el-Kazar"), "bad_el_kazar");
    EXPECT_EQ(championId("Th\xC3\xA9od\xC3\xB8r  the  Bold"), "theodor_the_bold");
}

TEST(ChampionFields, ClassValuesMapToRawValues) {
    EXPECT_EQ(factionRaw("The Sacred Order"), "sacred_order");
    EXPECT_EQ(factionRaw("Knight Revenant"), "knights_revenant");
    EXPECT_EQ(factionRaw("Undead Hordes"), "undead_hordes");
    EXPECT_EQ(factionRaw("Space Pirates"), std::nullopt);
    EXPECT_EQ(rarityRaw("Legendary"), "legendary");
    EXPECT_EQ(affinityRaw("void"), "void");
    EXPECT_EQ(roleRaw("hp"), "hp");
    EXPECT_EQ(roleRaw("healer"), std::nullopt);
}

TEST(ChampionFields, ReadsAuraSentencesAndShortForms) {
    const struct {
        const char* text;
        const char* stat;
        double amount;
        const char* area;
        const char* affinity;
    } cases[] = {
        {"Increases Ally ACC in all Battles by 35.", "accuracy", 35, "all", ""},
        {"Increases Ally ATK in Faction Crypts by 34%.", "atk", 34, "faction_wars", ""},
        {"Increases Magic Ally SPD in all Battles by 15%", "speed", 15, "all", "magic"},
        {"Increases Ally CNRATE in the Arena by 10 %.", "crit_rate", 10, "arena", ""},
        {"Increases Ally RESIST in Doom Tower battles by 50", "resistance", 50, "doom_tower", ""},
        {"Increases Ally HP in Dungeon by 20%.", "hp", 20, "dungeons", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = readAuraSentence(c.text);
        ASSERT_TRUE(reading.aura);
        EXPECT_EQ(reading.aura->stat, c.stat);
        EXPECT_EQ(reading.aura->amount, c.amount);
        EXPECT_EQ(reading.aura->area, c.area);
        EXPECT_EQ(reading.aura->affinity.value_or(""), c.affinity);
    }
    const auto campaign = readAuraSentence("Increases Ally ATK in Campaign Battles by 20%.");
    EXPECT_FALSE(campaign.aura);
    EXPECT_TRUE(campaign.outsideAreas);
    EXPECT_FALSE(readAuraSentence("Increases Ally Luck in all Battles by 5%.").readable);

    const auto shortForm = readAuraShortForm("SPD - All (magic) - 24%");
    ASSERT_TRUE(shortForm.aura);
    EXPECT_EQ(*shortForm.aura, (AuraFields{"speed", 24, "all", "magic"}));
}

TEST(DamageMultiplier, ReadsPlainSumsOnly) {
    const auto coldheart = parseDamageMultiplier("1.7 ATK + 0.1 ENEMY MAX HP");
    ASSERT_TRUE(coldheart);
    EXPECT_EQ(coldheart->attack, 1.7);
    EXPECT_EQ(coldheart->enemyMaxHp, 0.1);
    EXPECT_EQ(parseDamageMultiplier("3 DEF + ATK"), (DamageMultiplier{1, 3, std::nullopt, std::nullopt}));
    EXPECT_EQ(parseDamageMultiplier("0.28 HP")->hp, 0.28);
    for (const char* formula : {"(1 + SPD/100) ATK", "?", "", "1 ATK x (2 + SPD/100)", "0.99 Current HP", "4.2 TK"})
        EXPECT_EQ(parseDamageMultiplier(formula), std::nullopt) << formula;
}

}  // namespace champion_fields_test
}  // namespace catgen
