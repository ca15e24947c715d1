// The fake game in the real game's place for the live reader: in this process, through a
// FakeRemoteMemory the test can change between reads, as a running game of a chosen pid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reader/game_connection.hpp"
#include "reader/testing/fake_memory.hpp"

namespace raid::reader::fake {

class FakeGameConnection final : public GameConnection {
public:
    explicit FakeGameConnection(const FakeImage& image, std::uint32_t pid = 4242, std::string version = "9.40.0");
    // The metadata file mapped under another path.
    FakeGameConnection(const FakeImage& image, std::string metadataPath);

    InstalledRaidGame findGame() override;
    std::vector<std::uint8_t> readMetadata(const InstalledRaidGame& game, std::vector<std::uint8_t> buffer) override;
    std::shared_ptr<const ProcessMemory> openMemory(const InstalledRaidGame& game) override;

    FakeRemoteMemory& memory() { return *memory_; }
    // The game restarted: the same image under another pid, with fresh memory.
    void restart(const FakeImage& image, std::uint32_t pid);
    // Whether a game is running at all.
    bool running = true;
    // What the reader asked for: memory openings, and the room of the buffer it offered the
    // last metadata read.
    int opens = 0;
    std::size_t offeredCapacity = 0;

private:
    std::uint32_t pid_;
    std::string version_;
    std::vector<std::uint8_t> metadata_;
    std::string metadataPath_ = "/games/Raid.app/Contents/Resources/Data/il2cpp_data/Metadata/global-metadata.dat";
    std::shared_ptr<FakeRemoteMemory> memory_;
};

}  // namespace raid::reader::fake
