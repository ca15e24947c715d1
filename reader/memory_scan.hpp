// The bounded walk over the game's read-write memory that the class search and the
// displayed-stats search share: regions in list order, reads of at most 4 MiB overlapping by
// 16 bytes (a 16-byte pattern across a chunk border is still seen), a time and a byte limit
// and cancellation tested before every read.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "reader/process/process_memory_region.hpp"
#include "reader/process/remote_memory.hpp"

namespace raid::reader {

struct MemoryScanLimits {
    using Clock = std::chrono::steady_clock;

    Clock::duration time = std::chrono::seconds(30);
    std::uint64_t bytes = 8589934592;  // read in total, 8 GiB
    // The clock the time limit is measured by; tests step it by hand.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
};

// Visits each chunk of the readable, writable and not executable regions; `visit` gets the
// chunk's address and bytes and returns true to end the walk early (the function then returns
// true). A chunk that cannot be read is skipped, unless the read says the game has exited or
// refused access: then that error ends the walk, since no later chunk can be read either.
// Fails with ReaderError::runtime(`exceeded`) once the time or the byte limit is reached
// (the bytes of unreadable chunks count too), with Cancelled when `stop` is requested.
bool scanWritableMemory(const RemoteMemory& memory, const std::vector<ProcessMemoryRegion>& regions,
                        const std::stop_token& stop, const MemoryScanLimits& limits, const std::string& exceeded,
                        const std::function<bool(std::uint64_t address, std::span<const std::byte> bytes)>& visit);

// The address of the first 8-byte aligned occurrence of the 16-byte pattern (first, second)
// in `bytes` (which start at `address`) at or after offset `from`, or nothing.
std::optional<std::uint64_t> nextAlignedPair(std::span<const std::byte> bytes, std::uint64_t address, std::uint64_t from,
                                             std::uint64_t first, std::uint64_t second);

}  // namespace raid::reader
