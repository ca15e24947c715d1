// The eight stat totals the running game shows for one champion, read from its open stats
// views (the Total Stats tab, or for equipment totals the heroes dialog's equipment panel)
// and bound to an account capture as an equipped-stats validation record.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "account/equipped_stat_inputs.hpp"
#include "account/equipped_stats.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/memory_scan.hpp"
#include "reader/reader_context.hpp"
#include "research/equipped_stats_validation.hpp"

namespace raid::reader {

namespace RaidDisplayedStatsReader {

struct Reference {
    std::string instanceID;  // "raid-hero:" and the hero id
    EquippedStats stats;     // all eight present
    std::string source;      // which view was read
    std::optional<double> areaIgnoreDefense;  // the Total Stats tab in the Clan Boss scope only

    friend bool operator==(const Reference&, const Reference&) = default;
};

// The one usable view among the objects of the tab class (and of the panel class, when
// given) found in the game's read-write memory: a ready Total Stats tab wins over panels,
// panels count only in the equipment scope, and none or several is ReaderError::runtime
// with the scope's request to the player. The chosen view is read twice.
Reference read(IL2CPPRuntime& runtime, const IL2CPPRuntime::Class& tabClass,
               const std::vector<ProcessMemoryRegion>& regions, const IL2CPPRuntime::Class* panelClass,
               StatCalculationScope scope, const std::stop_token& stop = {}, const MemoryScanLimits& limits = {});

// Whether the object is an enabled tab with a hero, an area filter and a form switch; never throws.
bool isTotalStatsTabReady(IL2CPPRuntime& runtime, std::uint64_t object);
Reference readTotalStatsTab(IL2CPPRuntime& runtime, std::uint64_t object, StatCalculationScope scope);
Reference readEquipmentPanel(IL2CPPRuntime& runtime, std::uint64_t object);
// Stat kind value → stat name, from the metadata's StatKindId literals.
std::map<std::int64_t, std::string> statKindTable(const IL2CPPMetadata& metadata);
EquippedStats equippedStats(const std::map<std::string, double>& totals);

}  // namespace RaidDisplayedStatsReader

// The record for the stats shown now, with the account read before and after the search.
EquippedStatsValidation readDisplayedStats(const ReaderContext& context, StatCalculationScope scope,
                                           const std::stop_token& stop = {});

}  // namespace raid::reader
