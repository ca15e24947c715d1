/*
 * Builds captured-account fixtures and reads test data files. plainCalculatedCopy gives a copy
 * with raw stat inputs and no captured stats. smallCapture gives a two-copy snapshot: one with
 * most optional account fields filled and one with only rank, level, HP and speed. readFile and
 * testDataPath load files from the source tree's testing data folder.
 */
#include "testing/capture_fixtures.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "account/q32.hpp"
#include "testing/testing.hpp"

namespace raid::testing {

AccountChampion plainCalculatedCopy() {
    // Raw base values are Q32 fixed point, so each whole number is multiplied by kOneRaw.
    constexpr std::int64_t kOne = Q32::kOneRaw;
    AccountChampion copy;
    copy.instanceID = "raid-hero:1";
    copy.championID = "kael";
    copy.rank = 6;
    copy.level = 60;
    copy.gear.emplace();
    EquippedStatInputs inputs;
    inputs.staticDataRevision = 3;
    inputs.baseRaw = {1000 * kOne, 1000 * kOne, 500 * kOne, 100 * kOne, 15 * kOne, 50 * kOne, 30 * kOne, 0};
    inputs.rankMultiplier = 1;
    inputs.levelMultiplier = 1;
    inputs.maximumLevel = 60;
    // Every stat source has a group, each left empty, with multipliers of 1.
    for (auto source : kAllStatSources) inputs.groups.push_back({source, {}});
    copy.statInputs = inputs;
    return copy;
}

AccountSnapshot smallCapture() {
    AccountChampion mikage;
    mikage.instanceID = "raid-hero:1204";
    mikage.championID = "lady_mikage";
    mikage.rank = 6;
    mikage.level = 60;
    // Full stats here, unlike the second copy, which sets only HP and speed.
    mikage.stats = {41235, 2810, 1507, 221, 100, 183, 62, 211};
    mikage.equipmentSets = {"Lifesteal", "Speed"};
    mikage.skillLevels = {{"raid-skill:69601", 6}, {"raid-skill:69602", 4}, {"raid-skill:69603", 3}};
    mikage.masteries = {"raid-mastery:500111", "raid-mastery:500112"};
    AccountGear weapon;
    weapon.instanceID = "raid-artifact:88001";
    weapon.slot = GearSlot::weapon;
    weapon.rank = 6;
    weapon.level = 16;
    weapon.rarity = GearRarity::legendary;
    weapon.setID = 5;
    weapon.setName = "Lifesteal";
    weapon.ascensionLevel = 2;
    weapon.mainStat = GearStat{"attack", 265, false, {}, {}};
    // The two substats fill different optional fields, so both positions are exercised.
    weapon.substats = {GearStat{"criticalRate", 12, true, 3, {}}, GearStat{"speed", 18.5, false, {}, 2}};
    // A negative ascension bonus is kept as given.
    weapon.ascensionBonus = GearStat{"damageDealtBoss", -1.5, true, {}, {}};
    AccountGear ring;
    ring.instanceID = "raid-artifact:88002";
    ring.slot = GearSlot::ring;
    ring.rank = 5;
    ring.level = 12;
    ring.rarity = GearRarity::epic;
    // The ring has no set, so set data appears on one item only.
    mikage.gear = std::vector<AccountGear>{weapon, ring};
    mikage.maximumSkillLevels = SkillLevels{{"raid-skill:69601", 6}, {"raid-skill:69602", 5}, {"raid-skill:69603", 3}};
    mikage.masteryLimit = 15;
    mikage.awakening = AccountAwakening{3, 12};
    mikage.empowerLevel = 2;
    mikage.relics = std::vector<AccountRelic>{
        {"raid-relic:771", 1004, 5, 10, {{2, "raid-relic-stone:9001", 310}, {3, {}, {}}}},
    };
    mikage.mainFormActiveSkillIDs = std::vector<std::int64_t>{69601, 69602};

    AccountChampion geomancer;
    geomancer.instanceID = "raid-hero:1377";
    geomancer.championID = "geomancer";
    geomancer.rank = 5;
    geomancer.level = 50;
    // A fractional HP checks that stats are not rounded.
    geomancer.stats.hp = 30120.5;
    geomancer.stats.speed = 180;

    AccountSnapshot snapshot;
    snapshot.accountID = "raid:5d41402abc4b2a76b9719d911017c592b7e2e4f5d1c0a9a3f1b2c3d4e5f60718";
    snapshot.accountName = "Kelvar";
    snapshot.revision = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    snapshot.capturedAt = 1754000000.25;
    snapshot.source = "Velquarine 1.0 / RAID 11.90.1 / metadata v39";
    snapshot.isSample = false;
    snapshot.isComplete = true;
    snapshot.champions = {mikage, geomancer};
    // Two bonus-upgrade systems with different values.
    snapshot.bonusUpgrades = std::vector<AccountBonusUpgrade>{
        {AccountBonusUpgrade::System::greatHallAffinity, 1, 1, 10},
        {AccountBonusUpgrade::System::greatHallArea, 0, 4, 3},
    };
    return snapshot;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Fails loudly when the file cannot be opened, rather than returning an empty string.
    if (!in) throw std::runtime_error("cannot open " + path);
    // Binary mode and stream-buffer iterators read the file byte for byte.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the path only; the file's existence is checked later by readFile.
std::string testDataPath(const std::string& name) { return sourceDir() + "/RaidCore/testing/data/" + name; }

}  // namespace raid::testing
