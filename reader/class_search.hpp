// Finding a game class's record in memory when nothing points to it yet: a bounded scan of
// the game's read-write memory for the pair of metadata string addresses (name, then
// namespace) that a live class record holds 16 bytes into itself.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string_view>
#include <vector>

#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/memory_scan.hpp"
#include "reader/process/process_memory_region.hpp"

namespace raid::reader {

using ClassSearchLimits = MemoryScanLimits;

// The validated record of the class named `fullName` ("Namespace.Name"). Regions are
// scanned in list order, only those readable, writable and not executable, in reads of at
// most 4 MiB that overlap by 16 bytes; unreadable chunks and candidates that fail
// validation are skipped, but a read that finds the game exited or refusing ends the search
// with its error (scanWritableMemory). Fails with ReaderError::runtime "missing game type X" when the
// metadata has no such type, "account class is not initialized; wait for RAID to finish
// loading" when no region holds it, "account class search exceeded its limit" when the
// time or byte limit is reached first; with ReaderError::invalidRead when the pattern
// cannot be formed; with Cancelled when `stop` is requested (tested before each chunk).
const IL2CPPRuntime::Class& findClass(std::string_view fullName, IL2CPPRuntime& runtime,
                                      const std::vector<ProcessMemoryRegion>& regions,
                                      const std::stop_token& stop = {}, const ClassSearchLimits& limits = {});

}  // namespace raid::reader
