// The fake game's memory inside the test process: reads served from the image, counted,
// with a patch applied after a chosen read so a test can change the "game" mid-read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "reader/process/process_memory.hpp"
#include "reader/testing/fake_game.hpp"

namespace raid::reader::fake {

class FakeRemoteMemory final : public ProcessMemory {
public:
    // The metadata is mapped read-only at the image's metadata base under `metadataPath`.
    explicit FakeRemoteMemory(FakeImage image,
                              std::string metadataPath = "/games/Raid.app/Contents/Resources/Data/il2cpp_data/"
                                                         "Metadata/global-metadata.dat");

    std::uint64_t readCount() const { return reads_; }
    void resetReadCount() { reads_ = 0; }

    // Writes `bytes` at `address` right after the read numbered `afterRead` (counting from 1
    // since the last reset) has been served.
    void patchAfterRead(std::uint64_t afterRead, std::uint64_t address, std::vector<std::uint8_t> bytes);
    void patch64AfterRead(std::uint64_t afterRead, std::uint64_t address, std::uint64_t value);
    // Writes now, as the game would between two reads.
    void poke(std::uint64_t address, const void* bytes, std::size_t count);
    void poke64(std::uint64_t address, std::uint64_t value) { poke(address, &value, 8); }
    void poke32(std::uint64_t address, std::uint32_t value) { poke(address, &value, 4); }
    void poke16(std::uint64_t address, std::uint16_t value) { poke(address, &value, 2); }
    void poke8(std::uint64_t address, std::uint8_t value) { poke(address, &value, 1); }
    std::uint64_t peek64(std::uint64_t address) const;
    // Called after each read with its number and address, as a game changing its memory
    // while it is read.
    void setAfterRead(std::function<void(std::uint64_t read, std::uint64_t address)> hook) { afterRead_ = std::move(hook); }

    std::vector<ProcessMemoryRegion> regions() const override;

protected:
    // An unmapped start is memoryRead(EFAULT); a range that runs off its segment is a short
    // read, invalidRead — as process_vm_readv would report them.
    void readChecked(std::uint64_t address, std::span<std::byte> into) const override;

private:
    struct Patch {
        std::uint64_t afterRead;
        std::uint64_t address;
        std::vector<std::uint8_t> bytes;
    };
    Segment* segmentContaining(std::uint64_t address) const;

    mutable std::vector<Segment> segments_;
    std::string metadataPath_;
    mutable std::uint64_t reads_ = 0;
    mutable std::vector<Patch> patches_;
    std::function<void(std::uint64_t, std::uint64_t)> afterRead_;
};

}  // namespace raid::reader::fake
