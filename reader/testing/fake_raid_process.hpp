// Runs fake_raid as the game: a copy of its binary at "<folder>/RAID Shadow Legends.app/
// Contents/MacOS/Raid" with its Info.plist and metadata in the bundle (or as "Raid.exe"
// beside Raid_Data/ for the Windows build), until the object goes away.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/testing/fake_game.hpp"

namespace raid::reader::fake {

class FakeRaidProcess {
public:
    enum class Layout { macBundle, windowsBuild };

    // `version`: the bundle's short version string; none leaves it out of the Info.plist.
    FakeRaidProcess(const FakeImage& image, const std::filesystem::path& folder, Layout layout = Layout::macBundle,
                    std::optional<std::string> version = "9.40.0");
    ~FakeRaidProcess();
    FakeRaidProcess(const FakeRaidProcess&) = delete;
    FakeRaidProcess& operator=(const FakeRaidProcess&) = delete;

    pid_t pid() const { return pid_; }
    const std::filesystem::path& metadataPath() const { return metadata_; }
    const std::filesystem::path& executablePath() const { return executable_; }

    // Writes bytes into the fake's memory, as the game changes its own, and waits until done.
    void poke(std::uint64_t address, const std::vector<std::uint8_t>& bytes);

    // Ends the fake (end of its standard input) and waits for it.
    void stop();

private:
    pid_t pid_ = -1;
    int input_ = -1;   // our end of the fake's standard input; closing it ends the fake
    int output_ = -1;  // our end of its standard output
    std::filesystem::path metadata_;
    std::filesystem::path executable_;
};

}  // namespace raid::reader::fake
