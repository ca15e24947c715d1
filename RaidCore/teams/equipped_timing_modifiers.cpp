/*
 * Reads a captured copy's relics and gear for effects on timing. turnMeterFill walks each relic's
 * sockets in order, writes a line for each stone of the invigorated type that has an instance id,
 * and gives 10 per line. hasMercilessSet counts gear items with the Merciless set id.
 */
#include "teams/equipped_timing_modifiers.hpp"

#include <algorithm>

#include "account/account_champion.hpp"

namespace raid::EquippedTimingModifiers {

namespace {

constexpr std::int64_t kInvigoratedStoneType = 17;
constexpr std::int64_t kMercilessSetID = 59;

}  // namespace

TurnMeterFill turnMeterFill(const AccountChampion& copy) {
    TurnMeterFill fill;
    if (!copy.relics) return fill;
    for (const auto& relic : *copy.relics)
        for (const auto& socket : relic.sockets) {
            // A socket that has the stone type but no instance id adds nothing.
            if (socket.stoneTypeID != kInvigoratedStoneType || !socket.stoneInstanceID) continue;
            fill.sources.push_back("Invigorated \u00b7 " + *socket.stoneInstanceID + " in " + relic.instanceID +
                                   " \u00b7 +10% received Turn Meter fill (skill 4000016, effect 40000161)");
        }
    // The bonus comes from the line count, so two stones give 20.
    fill.bonusPercent = 10.0 * static_cast<double>(fill.sources.size());
    return fill;
}

bool hasMercilessSet(const AccountChampion& copy) {
    if (!copy.gear) return false;
    return std::count_if(copy.gear->begin(), copy.gear->end(),
                         [](const auto& item) { return item.setID == kMercilessSetID; }) >= 4;
}

}  // namespace raid::EquippedTimingModifiers
