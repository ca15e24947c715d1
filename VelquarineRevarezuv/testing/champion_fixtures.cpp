/*
 * Builds one fully equipped captured champion: fixed rank, level, stats, awakening, empowerment,
 * two relics and a gear list. The gear list holds one legendary Speed item for each slot. Each
 * call returns a fresh copy with identical values.
 */
#include "testing/champion_fixtures.hpp"

namespace vq::testing {

raid::AccountChampion fullyBuiltCopy() {
    raid::AccountChampion copy;
    copy.instanceID = "raid-hero:1";
    copy.championID = "gallery_0";
    copy.rank = 6;
    copy.level = 60;
    copy.stats = {45123.5, 3120, 2244, 187.6, 100, 212.5, 48, 250};
    copy.awakening = raid::AccountAwakening{3, std::nullopt};
    copy.empowerLevel = 2;
    copy.relics = std::vector<raid::AccountRelic>{{"r1", 4, 5, 10, {}}, {"r2", 9, 6, 20, {}}};
    copy.gear.emplace();
    // One item per slot table entry; its instance ID is the slot's raw name, so IDs never repeat.
    for (const auto& [slot, raw] : raid::kGearSlotRaw.entries) {
        raid::AccountGear item;
        item.instanceID = std::string(raw);
        item.slot = slot;
        item.rank = 6;
        item.level = 16;
        item.rarity = raid::GearRarity::legendary;
        item.setName = "Speed";
        item.mainStat = raid::GearStat{"speed", 45, false, std::nullopt, std::nullopt};
        // The last two values of the four substats cover each case: both set, both zero, only the
        // second, only the first.
        item.substats = {raid::GearStat{"criticalRate", 5.25, true, 2.0, 1.5}, raid::GearStat{"attack", 12, false, 0.0, 0.0},
                         raid::GearStat{"hp", 400, false, std::nullopt, 60.0},
                         raid::GearStat{"accuracy", 10, false, 8.0, std::nullopt}};
        copy.gear->push_back(item);
    }
    return copy;
}

}  // namespace vq::testing
