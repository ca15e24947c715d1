// One read of the game: its memory, the parsed metadata, the runtime over both, the memory
// regions as listed when the read began, the two classes everything is reached from, the
// champion catalogue and the game's version. Made by RaidLiveReader for one operation and
// dropped when that operation returns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/champion_dataset.hpp"
#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/memory_scan.hpp"
#include "reader/process/process_memory.hpp"

namespace raid::reader {

struct ReaderContext {
    // Declared before the runtime, which reads through it, so that it outlives it.
    std::shared_ptr<const ProcessMemory> memory;
    std::shared_ptr<IL2CPPMetadata> metadata;
    std::unique_ptr<IL2CPPRuntime> runtime;
    std::vector<ProcessMemoryRegion> regions;
    const IL2CPPRuntime::Class* appClass = nullptr;  // Client.Model.AppModel
    const IL2CPPRuntime::Class* resolver = nullptr;  // the artifact storage resolver
    ChampionDataset catalog;
    std::string version;
    // The wall clock captures are dated and validated by (seconds since 1970).
    std::function<double()> now;
    // The limits of the searches through the game's memory.
    MemoryScanLimits searchLimits;
};

}  // namespace raid::reader
