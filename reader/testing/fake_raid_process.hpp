// Runs fake_raid as the game: a copy of its binary at "<folder>/RAID Shadow Legends.app/
// Contents/MacOS/Raid" with its Info.plist and metadata in the bundle, or, for the Windows
// build, as Wine runs it: a process named "Raid.exe" that maps <folder>/Raid/Raid.exe (a PE
// image with a version resource) with Raid_Data/ beside it. It runs until the object goes away.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "reader/testing/fake_game.hpp"

namespace raid::reader::fake {

// The machine lets no private mount namespace be made (neither as root nor in a user
// namespace); tests that need one skip.
class PrivateMountsUnavailable : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FakeRaidProcess {
public:
    enum class Layout { macBundle, windowsBuild };
    // privateNamespace: the game's files exist only in a mount namespace of its own, as in a
    // sandboxed Wine front-end or a container: outside it their paths are an empty folder.
    enum class Mounts { shared, privateNamespace };

    // `version`: the bundle's short version string, or the Windows executable's product
    // version; none leaves it out (the Windows executable then has no version resource).
    FakeRaidProcess(const FakeImage& image, const std::filesystem::path& folder, Layout layout = Layout::macBundle,
                    std::optional<std::string> version = "9.40.0", Mounts mounts = Mounts::shared);
    ~FakeRaidProcess();
    FakeRaidProcess(const FakeRaidProcess&) = delete;
    FakeRaidProcess& operator=(const FakeRaidProcess&) = delete;

    pid_t pid() const { return pid_; }
    // As the fake itself sees them (in its own mount namespace).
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
