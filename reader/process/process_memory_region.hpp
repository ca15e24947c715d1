// One mapped region of the game's address space, as /proc/<pid>/maps lists it.
#pragma once

#include <cstdint>
#include <string>

namespace raid::reader {

struct ProcessMemoryRegion {
    std::uint64_t address = 0;
    std::uint64_t size = 0;  // never 0
    bool readable = false;
    bool writable = false;
    bool executable = false;
    // The mapped file's path; empty for anonymous memory and pseudo-regions such as [heap].
    // A file replaced on disk keeps the kernel's " (deleted)" suffix.
    std::string mappedFile;

    friend bool operator==(const ProcessMemoryRegion&, const ProcessMemoryRegion&) = default;
};

}  // namespace raid::reader
