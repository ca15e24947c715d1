#include "reader/process/installed_raid_game.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <system_error>
#include <variant>

#include "reader/common/read_up_to.hpp"
#include "reader/common/unique_fd.hpp"
#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/process/info_plist.hpp"
#include "reader/process/proc_files.hpp"
#include "reader/process/proc_maps.hpp"
#include "reader/process/windows_version_resource.hpp"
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

enum class Inspection { notTheGame, game, refused };

struct Candidate {
    Inspection inspection = Inspection::notTheGame;
    std::optional<InstalledRaidGame> game;
};

bool refusal(int error) { return error == EACCES || error == EPERM; }

// Whether a process we may not inspect still says it is the game, by its name or command line.
bool namesTheGame(const fs::path& process, const std::string& name) {
    if (name == "Raid.exe") return true;
    try {
        const std::string commandLine = readProcFile(process / "cmdline", 65536);
        const std::string first = commandLine.substr(0, commandLine.find('\0'));
        if (isWindowsExecutableName(first)) return true;
        return identifyBundleExecutable(first).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

// The target of /proc/<pid>/exe with one readlink(2) (std::filesystem's asks lstat first);
// the errno of a failure.
std::variant<fs::path, int> executableOf(const fs::path& process) {
    const fs::path link = process / "exe";
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) < sizeof target) return fs::path(std::string(target, static_cast<std::size_t>(length)));
    std::error_code error;  // a target this long is rare; let the library size it
    fs::path executable = fs::read_symlink(link, error);
    if (error) return error.value();
    return executable;
}

// Where this process sees the files of another: through its root when it lives in another
// mount namespace (a sandboxed Wine front-end, a container runtime), whose paths mean
// something else here or nothing at all; directly when both see the same mounts.
fs::path filesRootOf(const fs::path& process) {
    std::error_code theirsFailed, oursFailed;
    const fs::path theirs = fs::read_symlink(process / "ns" / "mnt", theirsFailed);
    const fs::path ours = fs::read_symlink("/proc/self/ns/mnt", oursFailed);
    if (!theirsFailed && !oursFailed && theirs == ours) return {};
    return process / "root";
}

// `name` is the process's command name, read with its start time.
Candidate inspect(const fs::path& process, const std::string& name) {
    const auto executable = executableOf(process);
    if (const int* error = std::get_if<int>(&executable)) {
        if (refusal(*error) && namesTheGame(process, name)) return {Inspection::refused, std::nullopt};
        return {};
    }
    const fs::path& path = std::get<fs::path>(executable);
    // Only a process that may be the game pays for the look at its mount namespace.
    const bool bundleShaped = path.parent_path().filename() == "MacOS";
    if (!bundleShaped && name != "Raid.exe") return {};
    const fs::path root = filesRootOf(process);
    if (bundleShaped) {
        if (auto game = identifyBundleExecutable(path, root)) return {Inspection::game, std::move(game)};
    }
    if (name != "Raid.exe") return {};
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
            if (auto game = identifyWindowsBuild(region.mappedFile, root)) return {Inspection::game, std::move(game)};
    return {};
}

// A path of the process's own file system as this process reaches it.
fs::path seenThrough(const fs::path& root, const fs::path& path) {
    return root.empty() ? path : root / path.relative_path();
}

}  // namespace

std::optional<InstalledRaidGame> identifyBundleExecutable(const fs::path& executable, const fs::path& root) {
    const fs::path macOS = executable.parent_path();
    if (macOS.filename() != "MacOS" || macOS.parent_path().filename() != "Contents") return std::nullopt;
    const fs::path bundle = seenThrough(root, macOS.parent_path().parent_path());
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
    game.executableURL = seenThrough(root, executable);
    return game;
}

std::optional<InstalledRaidGame> identifyWindowsBuild(const fs::path& raidExe, const fs::path& root) {
    const fs::path executable = seenThrough(root, raidExe);
    const fs::path metadata = executable.parent_path() / kWindowsMetadata;
    std::error_code error;
    if (!fs::is_regular_file(metadata, error)) return std::nullopt;
    InstalledRaidGame game;
    game.version = windowsProductVersion(executable).value_or("unknown");
    game.metadataURL = metadata;
    game.executableURL = executable;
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
        const auto before = processStat(pid, procRoot);
        if (!before) continue;
        const std::uint64_t startBefore = before->startTime;
        Candidate candidate = inspect(entry.path(), before->name);
        // Most processes are not the game and leave nothing to count, so only a finding pays
        // for the second look: what was inspected belongs to one process only if the pid
        // still names it.
        if (candidate.inspection == Inspection::notTheGame) continue;
        if (processStartTime(pid, procRoot) != startBefore) continue;
        if (candidate.inspection == Inspection::refused) ++refused;
        if (candidate.inspection != Inspection::game) continue;
        candidate.game->pid = static_cast<std::uint32_t>(pid);
        candidate.game->startTime = startBefore;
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
