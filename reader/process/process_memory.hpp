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

    // Proves that every byte read so far came from the process that was opened. Reads do not
    // prove it one by one: what a reading step has read is used only after this check.
    // Fails with ReaderError::memoryRead(ESRCH) once the process has ended, when its pid may
    // already name another.
    virtual void confirmSameProcess() const {}
};

}  // namespace raid::reader
