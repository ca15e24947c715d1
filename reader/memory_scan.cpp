#include "reader/memory_scan.hpp"

#include <cerrno>
#include <cstring>
#include <memory>

#include "reader/cancellation.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

constexpr std::uint64_t kChunk = RemoteMemory::kMaximumRead;
constexpr std::uint64_t kPattern = 16;

// Two words as one vector register of four halves (a GCC and Clang extension): 32-bit
// lane compares are what every x86-64 has.
using HalfWords = std::uint32_t __attribute__((vector_size(16)));
using Words = std::uint64_t __attribute__((vector_size(16)));

std::uint64_t loadWord(const std::byte* at) {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

// A read that failed because the process is gone or refuses to be read: every later read
// would fail the same way.
bool endsTheWalk(const ReaderError& error) {
    switch (error.kind()) {
    case ReaderError::Kind::gameNotRunning:
    case ReaderError::Kind::processAccess: return true;
    case ReaderError::Kind::memoryRead:
        return error.number() == ESRCH || error.number() == EPERM || error.number() == EACCES;
    default: return false;
    }
}

}  // namespace

std::optional<std::uint64_t> nextAlignedPair(std::span<const std::byte> bytes, std::uint64_t address, std::uint64_t from,
                                             std::uint64_t first, std::uint64_t second) {
    const std::byte* data = bytes.data();
    const std::uint64_t size = bytes.size();
    const auto matchesAt = [&](std::uint64_t p) { return loadWord(data + p) == first && loadWord(data + p + 8) == second; };
    std::uint64_t p = from + (8 - (address + from) % 8) % 8;
    // Blocks of 16 words are tested for the first word two words at a time, without a
    // branch per word; nearly every block holds no match at all.
    constexpr std::uint64_t kBlock = 16 * 8;
    const auto low = static_cast<std::uint32_t>(first), high = static_cast<std::uint32_t>(first >> 32);
    const HalfWords wanted = {low, high, low, high};
    for (; p + kBlock + 8 <= size; p += kBlock) {
        Words any = {0, 0};
        for (std::uint64_t k = 0; k < kBlock; k += sizeof(HalfWords)) {
            HalfWords words;
            std::memcpy(&words, data + p + k, sizeof words);
            const auto equal = reinterpret_cast<Words>(words == wanted);
            // A word matches when both of its halves do.
            any |= equal & (equal >> 32);
        }
        if ((any[0] | any[1]) != 0)
            for (std::uint64_t k = 0; k < kBlock; k += 8)
                if (matchesAt(p + k)) return address + p + k;
    }
    for (; p + kPattern <= size; p += 8)
        if (matchesAt(p)) return address + p;
    return std::nullopt;
}

bool scanWritableMemory(const RemoteMemory& memory, const std::vector<ProcessMemoryRegion>& regions,
                        const std::stop_token& stop, const MemoryScanLimits& limits, const std::string& exceeded,
                        const std::function<bool(std::uint64_t address, std::span<const std::byte> bytes)>& visit) {
    const MemoryScanLimits::Clock::time_point deadline = limits.now() + limits.time;
    std::uint64_t bytesRead = 0;
    std::unique_ptr<std::byte[]> buffer;
    for (const ProcessMemoryRegion& region : regions) {
        if (!region.readable || !region.writable || region.executable) continue;
        for (std::uint64_t offset = 0;;) {
            throwIfCancelled(stop);
            if (limits.now() >= deadline || bytesRead >= limits.bytes) throw ReaderError::runtime(exceeded);
            const std::uint64_t remaining = region.size - offset;
            const std::uint64_t length = std::min(remaining, kChunk);
            const std::uint64_t address = region.address + offset;
            if (!buffer) buffer = std::make_unique_for_overwrite<std::byte[]>(kChunk);
            const std::span<std::byte> chunk(buffer.get(), length);
            bool readable = true;
            try {
                memory.read(address, chunk);
            } catch (const ReaderError& error) {
                if (endsTheWalk(error)) throw;
                readable = false;
            }
            if (readable && visit(address, chunk)) return true;
            bytesRead += length;
            if (remaining < kPattern + 1) break;
            offset += length - kPattern;
        }
    }
    return false;
}

}  // namespace raid::reader
