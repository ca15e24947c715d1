// What reading the game needs of the machine: find the running game, read its metadata
// file, open its memory. The live reader goes through this interface, so its tests can put
// the fake game, in this process or as a process of its own, in the real game's place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "reader/process/installed_raid_game.hpp"
#include "reader/process/process_memory.hpp"

namespace raid::reader {

class GameConnection {
public:
    virtual ~GameConnection() = default;

    // The one running game, or ReaderError::gameNotRunning.
    virtual InstalledRaidGame findGame() = 0;
    // Its metadata file, read into `buffer` when that has room (the last read's bytes).
    virtual std::vector<std::uint8_t> readMetadata(const InstalledRaidGame& game, std::vector<std::uint8_t> buffer) = 0;
    // Its memory, opened for reading.
    virtual std::shared_ptr<const ProcessMemory> openMemory(const InstalledRaidGame& game) = 0;
};

// The game as Linux shows it: /proc, its files and process_vm_readv.
class LinuxGameConnection final : public GameConnection {
public:
    explicit LinuxGameConnection(std::filesystem::path procRoot = "/proc") : procRoot_(std::move(procRoot)) {}

    InstalledRaidGame findGame() override;
    std::vector<std::uint8_t> readMetadata(const InstalledRaidGame& game, std::vector<std::uint8_t> buffer) override;
    std::shared_ptr<const ProcessMemory> openMemory(const InstalledRaidGame& game) override;

private:
    std::filesystem::path procRoot_;
};

}  // namespace raid::reader
