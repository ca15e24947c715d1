#include "reader/process/remote_memory.hpp"

#include "reader/reader_error.hpp"

namespace raid::reader {

void RemoteMemory::read(std::uint64_t address, std::span<std::byte> into) const {
    const std::uint64_t count = into.size();
    if (count == 0 || count > kMaximumRead || address < kLowestAddress || address > UINT64_MAX - count)
        throw ReaderError::invalidRead();
    readChecked(address, into);
}

std::vector<std::uint8_t> RemoteMemory::read(std::uint64_t address, std::uint64_t count) const {
    if (count == 0 || count > kMaximumRead) throw ReaderError::invalidRead();
    std::vector<std::uint8_t> bytes(count);
    read(address, std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

}  // namespace raid::reader
