/*
 * Applies RemoteMemory's bounds once, before any subclass's readChecked() sees a request.
 * readEach() drops ranges that fail them, passes the rest to readEachChecked() and maps the
 * results back to the caller's order.
 */
#include "reader/process/remote_memory.hpp"

#include "reader/reader_error.hpp"

namespace raid::reader {

void RemoteMemory::read(std::uint64_t address, std::span<std::byte> into) const {
    const std::uint64_t count = into.size();
    // The wrap test subtracts instead of adding so it cannot overflow: address UINT64_MAX - 3 with
    // count 8 fails, as it exceeds UINT64_MAX - 8.
    if (count == 0 || count > kMaximumRead || address < kLowestAddress || address > UINT64_MAX - count)
        throw ReaderError::invalidRead();
    readChecked(address, into);
}

std::vector<bool> RemoteMemory::readEach(std::span<const Range> ranges) const {
    std::vector<bool> done(ranges.size(), false);
    std::vector<Range> valid;
    std::vector<std::size_t> positions;
    valid.reserve(ranges.size());
    positions.reserve(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Range& range = ranges[i];
        const std::uint64_t count = range.into.size();
        if (count == 0 || count > kMaximumRead || range.address < kLowestAddress || range.address > UINT64_MAX - count)
            continue;
        valid.push_back(range);
        positions.push_back(i);
    }
    std::vector<bool> read(valid.size(), false);
    readEachChecked(valid, read);
    // positions[i] is the caller's index of valid[i], so refused ranges stay false: with range 1
    // of three refused, positions is {0, 2}.
    for (std::size_t i = 0; i < valid.size(); ++i) done[positions[i]] = read[i];
    return done;
}

void RemoteMemory::readEachChecked(std::span<const Range> ranges, std::vector<bool>& done) const {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        try {
            readChecked(ranges[i].address, ranges[i].into);
            done[i] = true;
        } catch (const ReaderError&) {
        }
    }
}

std::vector<std::uint8_t> RemoteMemory::read(std::uint64_t address, std::uint64_t count) const {
    // Checked before the vector is allocated, so an oversized count throws rather than allocating
    // it.
    if (count == 0 || count > kMaximumRead) throw ReaderError::invalidRead();
    std::vector<std::uint8_t> bytes(count);
    read(address, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

}  // namespace raid::reader
