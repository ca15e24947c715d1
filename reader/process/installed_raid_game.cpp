#include "reader/process/installed_raid_game.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "reader/common/read_up_to.hpp"
#include "reader/common/unique_fd.hpp"
#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/process/info_plist.hpp"
#include "reader/process/proc_files.hpp"
#include "reader/process/proc_maps.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBundleMetadata = "Contents/Resources/Data/il2cpp_data/Metadata/global-metadata.dat";
constexpr const char* kWindowsMetadata = "Raid_Data/il2cpp_data/Metadata/global-metadata.dat";

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isWindowsExecutableName(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const auto slash = path.rfind('/');
    return lowercase(slash == std::string::npos ? path : path.substr(slash + 1)) == "raid.exe";
}

std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

enum class Inspection { notTheGame, game, refused };

struct Candidate {
    Inspection inspection = Inspection::notTheGame;
    std::optional<InstalledRaidGame> game;
};

bool refusal(int error) { return error == EACCES || error == EPERM; }

// Whether a process we may not inspect still says it is the game, by its name or command line.
bool namesTheGame(const fs::path& process) {
    try {
        if (trimmedLine(readProcFile(process / "comm", 256)) == "Raid.exe") return true;
        const std::string commandLine = readProcFile(process / "cmdline", 65536);
        const std::string first = commandLine.substr(0, commandLine.find('\0'));
        if (isWindowsExecutableName(first)) return true;
        return identifyBundleExecutable(first).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

Candidate inspect(const fs::path& process) {
    std::error_code error;
    const fs::path executable = fs::read_symlink(process / "exe", error);
    if (error) {
        if (refusal(error.value()) && namesTheGame(process)) return {Inspection::refused, std::nullopt};
        return {};
    }
    if (auto game = identifyBundleExecutable(executable)) return {Inspection::game, std::move(game)};
    std::string comm;
    try {
        comm = trimmedLine(readProcFile(process / "comm", 256));
    } catch (const std::exception&) {
        return {};
    }
    if (comm != "Raid.exe") return {};
    std::vector<ProcessMemoryRegion> regions;
    try {
        regions = parseProcMaps(readProcFile(process / "maps", 64 * 1024 * 1024));
    } catch (const std::system_error& failure) {
        if (refusal(failure.code().value())) return {Inspection::refused, std::nullopt};
        return {};
    } catch (const std::exception&) {
        return {};
    }
    for (const auto& region : regions)
        if (isWindowsExecutableName(region.mappedFile))
            if (auto game = identifyWindowsBuild(region.mappedFile)) return {Inspection::game, std::move(game)};
    return {};
}

}  // namespace

std::optional<InstalledRaidGame> identifyBundleExecutable(const fs::path& executable) {
    const fs::path macOS = executable.parent_path();
    if (macOS.filename() != "MacOS" || macOS.parent_path().filename() != "Contents") return std::nullopt;
    const fs::path bundle = macOS.parent_path().parent_path();
    const auto plist = readInfoPlist(bundle / "Contents" / "Info.plist");
    if (!plist) return std::nullopt;
    const auto identifier = plist->find("CFBundleIdentifier");
    const auto name = plist->find("CFBundleExecutable");
    if (identifier == plist->end() || identifier->second != kGameBundleIdentifier || name == plist->end() ||
        name->second != executable.filename().string())
        return std::nullopt;
    InstalledRaidGame game;
    const auto version = plist->find("CFBundleShortVersionString");
    game.version = version != plist->end() ? version->second : "unknown";
    game.metadataURL = bundle / kBundleMetadata;
    game.executableURL = executable;
    return game;
}

std::optional<InstalledRaidGame> identifyWindowsBuild(const fs::path& raidExe) {
    const fs::path metadata = raidExe.parent_path() / kWindowsMetadata;
    std::error_code error;
    if (!fs::is_regular_file(metadata, error)) return std::nullopt;
    InstalledRaidGame game;
    game.version = "unknown";
    game.metadataURL = metadata;
    game.executableURL = raidExe;
    return game;
}

InstalledRaidGame InstalledRaidGame::running(const fs::path& procRoot) {
    std::vector<InstalledRaidGame> found;
    int refused = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(procRoot, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (pid == ::getpid()) continue;
        const auto startBefore = processStartTime(pid, procRoot);
        if (!startBefore) continue;
        Candidate candidate = inspect(entry.path());
        // Most processes are not the game and leave nothing to count, so only a finding pays
        // for the second look: what was inspected belongs to one process only if the pid
        // still names it.
        if (candidate.inspection == Inspection::notTheGame) continue;
        if (processStartTime(pid, procRoot) != startBefore) continue;
        if (candidate.inspection == Inspection::refused) ++refused;
        if (candidate.inspection != Inspection::game) continue;
        candidate.game->pid = static_cast<std::uint32_t>(pid);
        candidate.game->startTime = *startBefore;
        found.push_back(std::move(*candidate.game));
    }
    if (found.size() == 1 && refused == 0) return std::move(found.front());
    if (found.empty() && refused == 1) throw ReaderError::processAccess(EACCES);
    throw ReaderError::gameNotRunning();
}

std::vector<std::uint8_t> InstalledRaidGame::readMetadataFile(const fs::path& path, std::vector<std::uint8_t> buffer,
                                                              const std::function<void()>& beforeCheck) {
    // Non-blocking, so a FIFO at the path cannot hang the reader before fstat refuses it.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) throw std::system_error(errno, std::generic_category(), path.string());
    struct stat first {};
    if (::fstat(fd.get(), &first) != 0) throw std::system_error(errno, std::generic_category(), path.string());
    if (!S_ISREG(first.st_mode) || first.st_size < static_cast<off_t>(IL2CPPMetadata::kHeaderSize) ||
        first.st_size > static_cast<off_t>(IL2CPPMetadata::kMaximumFileSize))
        throw ReaderError::invalidMetadata("file type or size is unsupported");
    // One byte more than the size, so a file that grew is noticed.
    std::vector<std::uint8_t> bytes = std::move(buffer);
    bytes.resize(static_cast<std::size_t>(first.st_size) + 1);
    const std::size_t used = readUpTo(fd.get(), bytes.data(), bytes.size(), path);
    if (beforeCheck) beforeCheck();
    struct stat second {};
    if (::stat(path.c_str(), &second) != 0) throw std::system_error(errno, std::generic_category(), path.string());
    if (used != static_cast<std::size_t>(first.st_size) || second.st_dev != first.st_dev || second.st_ino != first.st_ino ||
        second.st_size != first.st_size || second.st_mtim.tv_sec != first.st_mtim.tv_sec ||
        second.st_mtim.tv_nsec != first.st_mtim.tv_nsec)
        throw ReaderError::changingAccount();
    bytes.resize(used);
    return bytes;
}

}  // namespace raid::reader
