#include <gtest/gtest.h>

#include "account/account_snapshot.hpp"
#include "json/json.hpp"
#include "testing/capture_fixtures.hpp"

namespace raid {
namespace account_records_test {

TEST(AccountRecords, AbsentOptionalsStayAbsentAndNullReadsAsAbsent) {
    const auto copy = decodeAccountChampion(json::parse(R"({"instanceID":"raid-hero:1","championID":"x","rank":1,
        "level":1,"stats":{},"equipmentSets":[],"skillLevels":{},"masteries":[],"gear":null,"relics":null,
        "awakening":null,"extra":[1,2]})")
                                                .object());
    EXPECT_FALSE(copy.gear || copy.relics || copy.awakening || copy.statInputs || copy.maximumSkillLevels ||
                 copy.masteryLimit || copy.empowerLevel || copy.mainFormActiveSkillIDs);
    EXPECT_EQ(json::write(encode(copy)),
              R"({"instanceID":"raid-hero:1","championID":"x","rank":1,"level":1,"stats":{},)"
              R"("equipmentSets":[],"skillLevels":{},"masteries":[]})");
}

TEST(AccountRecords, GearReadsEmptySubstatsAndIgnoresUnknownKeys) {
    const auto gear = decodeAccountGear(json::parse(R"({"instanceID":"g","slot":"banner","rank":6,"level":0,
        "rarity":"mythical","setID":0,"substats":[],"sparkle":true})")
                                            .object());
    EXPECT_EQ(gear.slot, GearSlot::banner);
    EXPECT_EQ(gear.rarity, GearRarity::mythical);
    EXPECT_TRUE(gear.substats.empty());
    EXPECT_FALSE(gear.mainStat || gear.ascensionBonus || gear.setName || gear.ascensionLevel);
}

TEST(AccountRecords, SyncedCopyRoundTrips) {
    const SyncedCopy copy{3, testing::smallCapture().champions[0], true};
    EXPECT_EQ(decodeSyncedCopy(json::parse(json::write(encode(copy))).object()), copy);
}

TEST(AccountRecords, DisplayNames) {
    const struct {
        const char* stat;
        const char* label;
    } labels[] = {
        {"hp", "HP"},
        {"Hp", "Other bonus"},
        {"criticalDamage", "Critical damage"},
        {"damageDealtDungeons", "Dungeon damage dealt"},
        {"damageTakenPvp", "PvP damage taken"},
        {"ignoreDefense", "Ignore defense"},
        {"raid-stat:19", "Other bonus"},
        {"", "Other bonus"},
    };
    for (const auto& l : labels) {
        const GearStat line{l.stat, 0, false, {}, {}};
        EXPECT_EQ(line.displayName(), l.label) << l.stat;
    }

    std::string names;
    int accessories = 0;
    for (const auto& [slot, raw] : kGearSlotRaw.entries) {
        names += displayName(slot) + " ";
        accessories += isAccessory(slot);
    }
    EXPECT_EQ(names, "Weapon Helmet Shield Gloves Chest Boots Ring Amulet Banner ");
    EXPECT_EQ(accessories, 3);
    EXPECT_TRUE(isAccessory(GearSlot::banner));
    EXPECT_FALSE(isAccessory(GearSlot::boots));
}

}  // namespace account_records_test
}  // namespace raid
