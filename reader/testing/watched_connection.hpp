// The machine's game (/proc and process_vm_readv) with every memory read counted and a hook
// after each one, so tests can act as a game that changes, or quits, while it is read, and
// benchmarks can count the reads a capture makes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reader/game_connection.hpp"

namespace raid::reader::fake {

class WatchedConnection final : public GameConnection {
public:
    InstalledRaidGame findGame() override;
    std::vector<std::uint8_t> readMetadata(const InstalledRaidGame& game, std::vector<std::uint8_t> buffer) override;
    std::shared_ptr<const ProcessMemory> openMemory(const InstalledRaidGame& game) override;

    // Called after each read with its number since `reads` was last set.
    std::function<void(std::uint64_t read)> afterRead;
    std::uint64_t reads = 0;

private:
    LinuxGameConnection linux_;
};

}  // namespace raid::reader::fake
