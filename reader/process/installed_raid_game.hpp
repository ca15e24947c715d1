// Finding the one running copy of the game and reading its metadata file.
//
// A process is the game when its executable is Contents/MacOS/<CFBundleExecutable> of a
// bundle whose XML Info.plist names "com.plarium.raidlegends", or when it is the game's
// Windows build under Wine or Proton ("Raid.exe" with Raid_Data/il2cpp_data/Metadata/
// global-metadata.dat beside it). Both count toward "exactly one running copy". A game in
// another mount namespace is found, and its files read, through /proc/<pid>/root.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace raid::reader {

inline constexpr const char* kGameBundleIdentifier = "com.plarium.raidlegends";

struct InstalledRaidGame {
    std::uint32_t pid = 0;
    std::string version;  // the bundle's short version string, or "unknown"
    std::filesystem::path metadataURL;
    std::filesystem::path executableURL;
    // The process's start time as discovery saw it; the memory is opened only while the
    // pid still names that process.
    std::uint64_t startTime = 0;

    // The one running copy. None or several is ReaderError::gameNotRunning; a single copy
    // whose process refuses inspection (another user's game) is processAccess(EACCES).
    static InstalledRaidGame running(const std::filesystem::path& procRoot = "/proc");

    // The metadata file's bytes, read whole with read(2) (never mapped: a game update that
    // truncates a mapped file would kill the reader). See readMetadataFile().
    std::vector<std::uint8_t> readMetadata(std::vector<std::uint8_t> buffer = {}) const {
        return readMetadataFile(metadataURL, std::move(buffer));
    }

    // A regular file of 380 bytes to 128 MiB, else invalidMetadata "file type or size is
    // unsupported"; a file replaced, resized or modified while it was read is
    // changingAccount; open and stat errors pass through as std::system_error.
    // `buffer` is memory to read into, such as the last capture's metadata bytes
    // (IL2CPPMetadata::takeBytes): filling pages the process already has costs far less
    // than fresh ones, which are most of the time of a read from the page cache.
    // `beforeCheck` runs between the read and the second look (for tests).
    static std::vector<std::uint8_t> readMetadataFile(const std::filesystem::path& path,
                                                      std::vector<std::uint8_t> buffer = {},
                                                      const std::function<void()>& beforeCheck = nullptr);
};

// The game a bundle executable belongs to: version and metadata location, or nothing.
// `executable` is the path the process itself sees; `root`, when not empty, is the folder
// through which this process reaches that process's files (/proc/<pid>/root), and the
// locations given are under it.
std::optional<InstalledRaidGame> identifyBundleExecutable(const std::filesystem::path& executable,
                                                          const std::filesystem::path& root = {});

// The game's Windows build: the mapped "Raid.exe" of a process named "Raid.exe" with its
// metadata beside it, or nothing; its version is the executable's version resource's.
// `root` as above.
std::optional<InstalledRaidGame> identifyWindowsBuild(const std::filesystem::path& raidExe,
                                                      const std::filesystem::path& root = {});

}  // namespace raid::reader
