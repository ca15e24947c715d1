// Strict decoding of catalogue champions: one bad value at any depth refuses the record.
#include "catalogue/champion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace raid {
namespace champion_json_test {

constexpr const char* kFullChampion = R"({
  "id": "stag_knight", "name": "Stag Knight", "faction": "banner_lords", "rarity": "rare",
  "affinity": "void", "role": "defense",
  "aura": {"stat": "def", "amount": 24, "area": "dungeons", "faction": "banner_lords", "affinity": null},
  "skills": [
    {"name": "Shield Bash", "target": "enemy_single", "hits": 1,
     "effects": [{"type": "debuff", "effect": "decrease_def", "chance": 0.4, "duration": 2, "amount": 60}]},
    {"name": "Battle Cry", "target": "enemy_all", "cooldown": 4,
     "effects": [{"type": "buff", "effect": "shield", "target": "ally_all", "duration": 2, "stacks": 1}],
     "allyAttack": {"selection": "highestCriticalDamage", "count": 2, "faction": "banner_lords"},
     "combat": {"attackCoefficient": 3.2, "reducesAction": 1, "source": "skill text", "checked": "2024-05"},
     "execution": {"disabled": false, "priority": 2, "opener": true, "opportunity": 0.5},
     "kind": "active", "alternateForm": false, "changesForm": null},
    {"name": "Steadfast", "target": "self", "passiveTrigger": "hit_received", "effects": []}
  ],
  "tags": ["tank", "dungeon_staple"], "traits": ["shield_scaler"],
  "equippedStats": {"hp": 40000, "speed": 180},
  "clanBossBuild": {"stats": {"hp": 41000}, "areaCaptured": true, "receivedTurnMeterMultiplier": 1.2,
                    "fullyUpgradedSkills": null},
  "futureKey": {"anything": [1, 2, 3]}
})";

using Step = std::variant<const char*, int>;
using Path = std::vector<Step>;

json::Value& at(json::Value& root, const Path& path) {
    json::Value* v = &root;
    for (const Step& step : path) {
        if (std::holds_alternative<int>(step)) {
            v = &v->array().at(static_cast<std::size_t>(std::get<int>(step)));
        } else {
            bool found = false;
            for (auto& [key, member] : v->object().members())
                if (key == std::get<const char*>(step)) {
                    v = &member;
                    found = true;
                    break;
                }
            if (!found) {
                v->object().add(std::get<const char*>(step), json::Value());
                v = &v->object().members().back().second;
            }
        }
    }
    return *v;
}

void removeKey(json::Value& root, Path path) {
    const char* key = std::get<const char*>(path.back());
    path.pop_back();
    auto& members = at(root, path).object().members();
    std::erase_if(members, [&](const auto& m) { return m.first == key; });
}

Champion decodeText(const std::string& text) { return decodeChampion(json::parse(text).object()); }

TEST(ChampionJson, FullRecordRoundTrips) {
    const Champion c = decodeText(kFullChampion);
    EXPECT_EQ(c.affinity, Affinity::void_);
    ASSERT_TRUE(c.aura);
    EXPECT_FALSE(c.aura->affinity);   // null reads as absent
    EXPECT_EQ(c.aura->faction, Faction::bannerLords);
    ASSERT_EQ(c.skills.size(), 3u);
    EXPECT_EQ(c.skills[1].allyAttack->selection, AllyAttack::Selection::highestCriticalDamage);
    EXPECT_EQ(c.skills[1].combat->reducesAction, 1);
    EXPECT_FALSE(c.skills[1].combat->hpCoefficient);
    EXPECT_FALSE(c.skills[1].changesForm);
    EXPECT_EQ(c.skills[1].execution->opportunity, 0.5);
    EXPECT_EQ(c.skills[2].passiveTrigger, PassiveTrigger::hitReceived);
    EXPECT_EQ(c.traitsOrEmpty(), std::vector<SynergyTrait>{SynergyTrait::shieldScaler});
    EXPECT_EQ(c.equippedStats->speed, 180);
    ASSERT_TRUE(c.clanBossBuild);
    EXPECT_EQ(c.clanBossBuild->receivedTurnMeterMultiplier, 1.2);
    EXPECT_FALSE(c.clanBossBuild->fullyUpgradedSkills);

    const Champion again = decodeChampion(encode(c).object());
    EXPECT_EQ(again, c);
    EXPECT_EQ(hashValue(again), hashValue(c));
    Champion otherBuild = c;
    otherBuild.clanBossBuild->areaCaptured = false;   // champions differing only in their build differ
    EXPECT_NE(otherBuild, c);
    EXPECT_NE(hashValue(otherBuild), hashValue(c));
    // Absent optionals are left out when writing.
    EXPECT_EQ(json::write(encode(c.skills[2])),
              R"({"name":"Steadfast","target":"self","effects":[],"passiveTrigger":"hit_received"})");
}

TEST(ChampionJson, MinimalRecordHasEveryOptionalAbsent) {
    const Champion c = decodeText(
        R"({"id":"a","name":"A","faction":"orcs","rarity":"epic","affinity":"magic","role":"hp","skills":[],"tags":[]})");
    EXPECT_FALSE(c.aura);
    EXPECT_FALSE(c.traits);
    EXPECT_TRUE(c.traitsOrEmpty().empty());
    EXPECT_FALSE(c.equippedStats);
    EXPECT_FALSE(c.clanBossBuild);
}

TEST(ChampionJson, RefusesAnyBadValueAtAnyDepth) {
    const struct {
        const char* name;
        Path path;
        json::Value value;   // replaces the value at path; a "drop" marker removes the key
        bool drop = false;
    } cases[] = {
        {"faction differs in case", {"faction"}, "Banner_Lords"},
        {"rarity unknown", {"rarity"}, "ancient"},
        {"affinity mistyped", {"affinity"}, 3},
        {"name missing", {"name"}, {}, true},
        {"name null", {"name"}, json::Value()},
        {"skills not a list", {"skills"}, json::Object()},
        {"aura area unknown", {"aura", "area"}, "everywhere"},
        {"aura rarity unknown", {"aura", "rarity"}, "Epic"},
        {"aura amount missing", {"aura", "amount"}, {}, true},
        {"skill target unknown", {"skills", 0, "target"}, "enemy"},
        {"effects missing", {"skills", 0, "effects"}, {}, true},
        {"effect kind unknown", {"skills", 0, "effects", 0, "effect"}, "stunn"},
        {"effect type null", {"skills", 0, "effects", 0, "type"}, json::Value()},
        {"effect target camel case", {"skills", 1, "effects", 0, "target"}, "allyAll"},
        {"duration with a fraction", {"skills", 0, "effects", 0, "duration"}, 1.5},
        {"chance as text", {"skills", 0, "effects", 0, "chance"}, "40%"},
        {"ally attack in snake case", {"skills", 1, "allyAttack", "selection"}, "highest_critical_damage"},
        {"ally attack faction unknown", {"skills", 1, "allyAttack", "faction"}, "elves"},
        {"combat without checked", {"skills", 1, "combat", "checked"}, {}, true},
        {"combat integer with fraction", {"skills", 1, "combat", "reducesAction"}, 1.25},
        {"execution without opener", {"skills", 1, "execution", "opener"}, {}, true},
        {"execution disabled as text", {"skills", 1, "execution", "disabled"}, "false"},
        {"skill kind unknown", {"skills", 1, "kind"}, "Active"},
        {"alternate form as text", {"skills", 1, "alternateForm"}, "no"},
        {"passive trigger unknown", {"skills", 2, "passiveTrigger"}, "turn_start"},
        {"tag unknown", {"tags", 1}, "support"},
        {"trait unknown", {"traits", 0}, "shield"},
        {"tags holding a number", {"tags", 0}, 1},
        {"equipped stat as text", {"equippedStats", "hp"}, "lots"},
        {"build without area flag", {"clanBossBuild", "areaCaptured"}, {}, true},
        {"build multiplier as text", {"clanBossBuild", "receivedTurnMeterMultiplier"}, "1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json::Value doc = json::parse(kFullChampion);
        if (c.drop)
            removeKey(doc, c.path);
        else
            at(doc, c.path) = c.value;
        EXPECT_THROW(decodeChampion(doc.object()), json::DecodeError);
    }
}

TEST(ChampionJson, ErrorNamesTheKeyAndTheText) {
    json::Value doc = json::parse(kFullChampion);
    at(doc, {"skills", 0, "effects", 0, "effect"}) = "stunn";
    try {
        decodeChampion(doc.object());
        FAIL();
    } catch (const json::DecodeError& e) {
        EXPECT_STREQ(e.what(), "\"effect\" has an unknown value \"stunn\".");
    }
}

TEST(SkillRecords, EqualityIsFieldByField) {
    SkillCombatMechanics a{.attackCoefficient = 1, .source = "text", .checked = "v1"};
    SkillCombatMechanics b = a;
    b.source = "wiki";
    EXPECT_NE(a, b);
    SkillEffect zero{.chance = 0.0}, negativeZero{.chance = -0.0};
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(hashValue(zero), hashValue(negativeZero));
}

}  // namespace champion_json_test
}  // namespace raid
