// One hero of the account as one captured champion copy: its own progression read here, its
// gear, relics, awakening and stat inputs from the readers of the attempt, and its stats
// computed from those inputs.
#pragma once

#include <string>

#include "account/account_champion.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/readers/equipment_reader.hpp"
#include "reader/readers/relic_reader.hpp"
#include "reader/readers/stat_input_reader.hpp"

namespace raid::reader {

// `hero` and `heroType` are views of the hero and its type read for this pass. The same
// unchanged hero always gives an equal copy, which is what the second pass relies on.
AccountChampion readChampion(IL2CPPRuntime& runtime, const IL2CPPRuntime::Object& hero,
                             const IL2CPPRuntime::Object& heroType, const std::string& championID,
                             RaidEquipmentReader& equipment, RaidRelicReader& relics, RaidStatInputReader& stats);

}  // namespace raid::reader
