#include "clanboss/clan_boss_formulas.hpp"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "clanboss/clan_boss_formula_skills.hpp"
#include "clanboss/rotation_skill_identities.hpp"
#include "testing/testing.hpp"

namespace raid {
namespace clan_boss_formulas_test {

using Formulas = ClanBossFormulas;

constexpr std::string_view kHeader = R"("format": "velquarine_clan_boss_formulas", "schemaVersion": 1, "gameVersion": "11.90.1")";

// A table of one champion whose skill 48801 has the given body; the other skills stay valid.
std::string tableWithSkill(std::string_view skill, std::string_view header = kHeader) {
    return "{" + std::string(header) + R"(, "champions": {"frozen_banshee": {
        "skillIDs": [48801, 48802], "passiveIDs": [48803],
        "skills": {"48801": )" + std::string(skill) + R"(, "48802": {"hits": []}},
        "rules": {"aoeDamageTakenMultiplier": 0.8,
                  "critShield": {"action": "a2", "maxHPPerCriticalHit": 0.05},
                  "burnReflect": {"skillID": 48802, "allyDamageReduction": 0.1, "selfDamageReduction": 0.2, "bonusHitChance": 0.3}},
        "unknownKey": true}}})";
}

TEST(ClanBossFormulas, DecodesEveryFieldAndFindsSkillsByIdText) {
    const auto table = Formulas::parse(tableWithSkill(R"({
        "hits": [{"attack": 1.7, "targetMaxHP": 0.1, "count": 2}, {}],
        "destroyDefense": 0.05, "lifesteal": 0.3, "removeBuffChance": 0.5,
        "shield": {"stat": "defense", "multiplier": 2.5}, "notes": ["Poison not modelled."]})"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->gameVersion, "11.90.1");
    const Formulas::Champion* banshee = table->champion("frozen_banshee");
    ASSERT_NE(banshee, nullptr);
    EXPECT_EQ(table->champion("Frozen_Banshee"), nullptr);
    EXPECT_EQ(banshee->skillIDs, (std::vector<std::int64_t>{48801, 48802}));
    EXPECT_EQ(banshee->passiveIDs, (std::vector<std::int64_t>{48803}));

    const Formulas::Skill* a1 = banshee->skill(48801);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1, banshee->skill("48801"));
    EXPECT_EQ(banshee->skill(48803), nullptr);
    // An empty hit is one hit of no damage.
    EXPECT_EQ(a1->hits, (std::vector<Formulas::Hit>{{1.7, 0, 0, 0.1, 2}, {0, 0, 0, 0, 1}}));
    EXPECT_EQ(a1->destroyDefense, 0.05);
    EXPECT_EQ(a1->lifesteal, 0.3);
    EXPECT_EQ(a1->removeBuffChance, 0.5);
    EXPECT_EQ(a1->shield, (Formulas::Shield{ClanBossRotation::ShieldStat::defense, 2.5}));
    EXPECT_EQ(a1->notes, std::vector<std::string>{"Poison not modelled."});
    EXPECT_TRUE(banshee->skill(48802)->hits.empty());

    ASSERT_TRUE(banshee->rules);
    EXPECT_EQ(banshee->rules->aoeDamageTakenMultiplier, 0.8);
    EXPECT_EQ(banshee->rules->critShield, (Formulas::Rules::CritShield{"a2", 0.05}));
    EXPECT_EQ(banshee->rules->burnReflect, (Formulas::Rules::BurnReflect{48802, 0.1, 0.2, 0.3}));
}

TEST(ClanBossFormulas, OptionalFieldsMayBeAbsent) {
    const auto table = Formulas::parse("{" + std::string(kHeader) + R"(, "champions": {"kael": {"skills": {}}}})");
    ASSERT_TRUE(table);
    const Formulas::Champion* kael = table->champion("kael");
    ASSERT_NE(kael, nullptr);
    EXPECT_FALSE(kael->skillIDs);
    EXPECT_FALSE(kael->passiveIDs);
    EXPECT_FALSE(kael->rules);
    // An empty table loads too; every lookup then finds nothing.
    EXPECT_TRUE(Formulas::parse("{" + std::string(kHeader) + R"(, "champions": {}})"));
}

TEST(ClanBossFormulas, AnyFaultMakesTheWholeTableAbsent) {
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"valid", tableWithSkill(R"({"hits": [{"attack": 1}]})"), true},
        {"other format", tableWithSkill(R"({"hits": []})", R"("format": "x", "schemaVersion": 1, "gameVersion": "1")"), false},
        {"schema 2", tableWithSkill(R"({"hits": []})", R"("format": "velquarine_clan_boss_formulas", "schemaVersion": 2, "gameVersion": "1")"), false},
        {"no game version", tableWithSkill(R"({"hits": []})", R"("format": "velquarine_clan_boss_formulas", "schemaVersion": 1)"), false},
        {"skill without hits", tableWithSkill(R"({"lifesteal": 0.3})"), false},
        {"hit count 0", tableWithSkill(R"({"hits": [{"count": 0}]})"), true},
        {"hit count 100", tableWithSkill(R"({"hits": [{"count": 100}]})"), true},
        {"hit count 101", tableWithSkill(R"({"hits": [{"count": 101}]})"), false},
        {"hit count -1", tableWithSkill(R"({"hits": [{"count": -1}]})"), false},
        {"hit count 1.5", tableWithSkill(R"({"hits": [{"count": 1.5}]})"), false},
        {"shield stat atk", tableWithSkill(R"({"hits": [], "shield": {"stat": "attack", "multiplier": 1}})"), false},
        {"shield without multiplier", tableWithSkill(R"({"hits": [], "shield": {"stat": "maxHP"}})"), false},
        {"attack as text", tableWithSkill(R"({"hits": [{"attack": "1.7"}]})"), false},
        {"notes not text", tableWithSkill(R"({"hits": [], "notes": [1]})"), false},
        {"crit shield without action",
         "{" + std::string(kHeader) + R"(, "champions": {"a": {"skills": {}, "rules": {"critShield": {"maxHPPerCriticalHit": 1}}}}})", false},
        {"skill key with leading zero", "{" + std::string(kHeader) + R"(, "champions": {"a": {"skills": {"048801": {"hits": []}}}}})", false},
        {"negative skill key", "{" + std::string(kHeader) + R"(, "champions": {"a": {"skills": {"-5": {"hits": []}}}}})", false},
        {"champion without skills", "{" + std::string(kHeader) + R"(, "champions": {"a": {"skillIDs": [1]}}})", false},
        {"not json", "{", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Formulas::parse(c.text).has_value(), c.loads);
    }
}

TEST(ClanBossFormulas, FileLargerThanSixteenMebibytesIsAbsent) {
    testing::TemporaryDirectory folder;
    const std::string table = tableWithSkill(R"({"hits": []})");
    {
        std::ofstream out(folder / "small.json", std::ios::binary);
        out << table;
    }
    // Refused on its size alone, before anything is read or parsed (the tail reads as zeros).
    std::filesystem::copy_file(folder / "small.json", folder / "over.json");
    std::filesystem::resize_file(folder / "over.json", Formulas::maxFileBytes + 1);
    EXPECT_TRUE(Formulas::load(folder / "small.json"));
    EXPECT_FALSE(Formulas::load(folder / "over.json"));
    EXPECT_FALSE(Formulas::load(folder / "missing.json"));
    EXPECT_FALSE(Formulas::load(folder.path()));   // a folder is no file
}

TEST(ClanBossFormulas, ShippedTableIsLoadedOnceAndAgreesWithTheReviewedSkills) {
    const Formulas* table = Formulas::loaded();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Formulas::loaded(), table);
    // The skill mapping falls back to the table; for the reviewed team both must name the same skills.
    for (const std::string& id : reviewedRotationChampionIDs()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(formulaTableSkillIDs(id), *reviewedMainFormSkillIDs(id));
    }
}

}  // namespace clan_boss_formulas_test
}  // namespace raid
