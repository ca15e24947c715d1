/*
 * Serves a test's reads of the fake game from in-process copies of the image's segments, with the
 * metadata put first as a read-only segment. Each read bumps a counter; after its bytes are
 * copied, any patch set for that read number is written and dropped, then the optional hook runs,
 * so a change lands between two reads. poke and peek64 touch the same bytes without counting a
 * read.
 */
#include "reader/testing/fake_memory.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "reader/reader_error.hpp"

namespace raid::reader::fake {

FakeRemoteMemory::FakeRemoteMemory(FakeImage image, std::string metadataPath)
    : segments_(std::move(image.segments)), metadataPath_(std::move(metadataPath)) {
    const std::uint64_t size = image.metadata.size();
    segments_.insert(segments_.begin(), Segment{image.metadataBase, size, std::move(image.metadata), 0, false});
    // Pads each segment's stored bytes with its fill up to its full size, so every offset below
    // size can be copied from directly.
    for (Segment& segment : segments_) segment.bytes.resize(segment.size, segment.fill);
}

// The first segment whose half-open range holds the address wins; the subtraction avoids
// overflowing base plus size.
Segment* FakeRemoteMemory::segmentContaining(std::uint64_t address) const {
    for (Segment& segment : segments_)
        if (address >= segment.base && address - segment.base < segment.size) return &segment;
    return nullptr;
}

void FakeRemoteMemory::readChecked(std::uint64_t address, std::span<std::byte> into) const {
    ++reads_;
    const Segment* segment = segmentContaining(address);
    if (segment == nullptr) throw ReaderError::memoryRead(EFAULT);
    // Compares against the bytes left before the segment's end: with base 0x1000 and size 0x100,
    // an 8-byte read at 0x10fc has 4 bytes left and is rejected.
    if (into.size() > segment->size - (address - segment->base)) throw ReaderError::invalidRead();
    std::memcpy(into.data(), segment->bytes.data() + (address - segment->base), into.size());
    // Patches run after the copy, so the read numbered afterRead still sees the old bytes and the
    // next read sees the new ones.
    for (auto patch = patches_.begin(); patch != patches_.end();) {
        if (patch->afterRead == reads_) {
            Segment* target = segmentContaining(patch->address);
            if (target == nullptr) throw std::out_of_range("patch outside the fake memory");
            std::memcpy(target->bytes.data() + (patch->address - target->base), patch->bytes.data(), patch->bytes.size());
            patch = patches_.erase(patch);
        } else {
            ++patch;
        }
    }
    if (afterRead_) afterRead_(reads_, address);
}

void FakeRemoteMemory::patchAfterRead(std::uint64_t afterRead, std::uint64_t address, std::vector<std::uint8_t> bytes) {
    patches_.push_back({afterRead, address, std::move(bytes)});
}

void FakeRemoteMemory::patch64AfterRead(std::uint64_t afterRead, std::uint64_t address, std::uint64_t value) {
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    patchAfterRead(afterRead, address, std::move(bytes));
}

void FakeRemoteMemory::poke(std::uint64_t address, const void* bytes, std::size_t count) {
    Segment* target = segmentContaining(address);
    if (target == nullptr || count > target->size - (address - target->base))
        throw std::out_of_range("poke outside the fake memory");
    std::memcpy(target->bytes.data() + (address - target->base), bytes, count);
}

std::uint64_t FakeRemoteMemory::peek64(std::uint64_t address) const {
    const Segment* source = segmentContaining(address);
    if (source == nullptr || 8 > source->size - (address - source->base))
        throw std::out_of_range("peek outside the fake memory");
    std::uint64_t value;
    std::memcpy(&value, source->bytes.data() + (address - source->base), 8);
    return value;
}

std::vector<ProcessMemoryRegion> FakeRemoteMemory::regions() const {
    std::vector<ProcessMemoryRegion> regions;
    // Every region is readable and not executable; only read-only ones carry the metadata path, as
    // a file-backed mapping would.
    for (const Segment& segment : segments_)
        regions.push_back({segment.base, segment.size, true, segment.writable, false,
                           segment.writable ? std::string() : metadataPath_});
    return regions;
}

}  // namespace raid::reader::fake
