// A game process opened for reading: its memory and its list of mapped regions. The live
// process on Linux and the test fakes implement it; everything above reads through it.
#pragma once

#include <vector>

#include "reader/process/process_memory_region.hpp"
#include "reader/process/remote_memory.hpp"

namespace raid::reader {

class ProcessMemory : public RemoteMemory {
public:
    // The mapped regions in ascending address order.
    virtual std::vector<ProcessMemoryRegion> regions() const = 0;
};

}  // namespace raid::reader
