// The one way the reader reads game memory: a bounded read of another address space. The
// live process and the test fakes implement readChecked(); the bounds are checked once, here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace raid::reader {

class RemoteMemory {
public:
    // The largest single read (4 MiB).
    static constexpr std::uint64_t kMaximumRead = 4194304;
    // Addresses below one page are never read: a small value is a null or a corrupt pointer.
    static constexpr std::uint64_t kLowestAddress = 4096;

    virtual ~RemoteMemory() = default;

    // Fills `into` with the bytes at `address`, all of them or none: an empty or oversized
    // request, an address below one page or a range past the top of the address space
    // fails with ReaderError::invalidRead before anything is read.
    void read(std::uint64_t address, std::span<std::byte> into) const;

    std::vector<std::uint8_t> read(std::uint64_t address, std::uint64_t count) const;

    // One range of several to read at once.
    struct Range {
        std::uint64_t address = 0;
        std::span<std::byte> into;
    };

    // Reads many ranges, in one system call where the memory allows it, each as read() would
    // and each checked as read() checks it. A range that cannot be read is only marked so:
    // whoever needs it reads it on its own and meets its error there. For each range,
    // whether it was read whole.
    std::vector<bool> readEach(std::span<const Range> ranges) const;

    // A little-endian value of a trivially copyable type.
    template <class T>
    T readValue(std::uint64_t address) const {
        T value;
        read(address, std::as_writable_bytes(std::span(&value, 1)));
        return value;
    }

protected:
    // Called with a range that passed the checks; a read that cannot be completed throws
    // ReaderError (memoryRead with errno, or invalidRead for a short read).
    virtual void readChecked(std::uint64_t address, std::span<std::byte> into) const = 0;
    // Called with ranges that passed the checks; sets done[i] for each range read whole. By
    // default one readChecked() each.
    virtual void readEachChecked(std::span<const Range> ranges, std::vector<bool>& done) const;
};

}  // namespace raid::reader
