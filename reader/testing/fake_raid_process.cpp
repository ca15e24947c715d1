/*
 * Lays out a fake game on disk and runs the fake_raid program as its process, then talks to it
 * over two pipes. The constructor writes the bundle or Windows-style folder, the memory image and
 * the metadata, forks, and in isolated mode has the child enter a private mount namespace before
 * exec. It then blocks until the fake prints "ready <pid>". poke() sends one write command and
 * waits for "ok". stop(), also run by the destructor, closes both pipes and reaps the child, and
 * may be called more than once.
 */
#include "reader/testing/fake_raid_process.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "reader/testing/windows_executable.hpp"
#include "testing/private_namespaces.hpp"

extern char** environ;

namespace raid::reader::fake {

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders and replaces an existing file; a failed open or write shows
// up in the stream state checked last.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + path.string());
}

std::string infoPlist(const std::optional<std::string>& version) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "  <key>CFBundleExecutable</key>\n  <string>Raid</string>\n"
        "  <key>CFBundleIdentifier</key>\n  <string>com.plarium.raidlegends</string>\n";
    // With no version the key is left out entirely, so the bundle then has no short version
    // string.
    if (version) text += "  <key>CFBundleShortVersionString</key>\n  <string>" + *version + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

}  // namespace

FakeRaidProcess::FakeRaidProcess(const FakeImage& image, const fs::path& folder, Layout layout,
                                 std::optional<std::string> version, Mounts mounts) {
    const bool isolated = mounts == Mounts::privateNamespace;
    // Files are written where this process can; the fake sees them at `visible`.
    const fs::path written = isolated ? folder / "inside" : folder;
    const fs::path visible = isolated ? folder / "game" : folder;
    // Only the empty mount point is made here; its contents appear only inside the child's
    // namespace, after the bind mount.
    if (isolated) fs::create_directories(visible);
    fs::path program;  // as the fake sees it
    std::vector<std::string> arguments;
    if (layout == Layout::macBundle) {
        const fs::path bundle = fs::path("RAID Shadow Legends.app");
        const fs::path relativeExecutable = bundle / "Contents" / "MacOS" / "Raid";
        const fs::path relativeMetadata = bundle / "Contents" / "Resources" / "Data" / "il2cpp_data" / "Metadata" / "global-metadata.dat";
        fs::create_directories(written / bundle / "Contents");
        std::ofstream(written / bundle / "Contents" / "Info.plist") << infoPlist(version);
        writeFile(written / relativeMetadata, image.metadata);
        fs::create_directories((written / relativeExecutable).parent_path());
        // A copy, not a link: the process's executable must be the file inside the bundle.
        fs::copy_file(VQ_FAKE_RAID, written / relativeExecutable, fs::copy_options::overwrite_existing);
        executable_ = visible / relativeExecutable;
        metadata_ = visible / relativeMetadata;
        program = executable_;
    } else {
        const fs::path relativeExecutable = fs::path("Raid") / "Raid.exe";
        const fs::path relativeMetadata = fs::path("Raid") / "Raid_Data" / "il2cpp_data" / "Metadata" / "global-metadata.dat";
        writeFile(written / relativeMetadata, image.metadata);
        // When executables can't be built here, the version argument has no effect on the file
        // written.
        if (canBuildWindowsExecutables()) {
            buildWindowsExecutable(written / relativeExecutable,
                                   version ? std::optional<VersionResource>(VersionResource{*version}) : std::nullopt);
        } else {
            writeFile(written / relativeExecutable, {'M', 'Z'});  // no version to find in it
        }
        // Wine's loader is the process; the game's executable is a file it maps.
        fs::create_directories(written / "wine");
        fs::copy_file(VQ_FAKE_RAID, written / "wine" / "wine64-preloader", fs::copy_options::overwrite_existing);
        executable_ = visible / relativeExecutable;
        metadata_ = visible / relativeMetadata;
        program = visible / "wine" / "wine64-preloader";
        // These follow the three fixed arguments, so the fake receives its image path, its
        // metadata path, then --windows and the executable's path.
        arguments = {"--windows", executable_.string()};
    }
    const fs::path imagePath = written / "image.bin";
    // Written through the writable path, but the fake is handed the visible path to the same file.
    writeImageFile(image, imagePath.string());

    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> words{program.string(), (visible / "image.bin").string(), metadata_.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings held by words, so words must not grow or change until execve
    // has run.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string inside = written.string(), outside = visible.string();
    const raid::testing::NamespaceUserMaps maps = raid::testing::currentUserMaps();

    pid_ = ::fork();
    // The child exits with kNoPrivateNamespaces when the namespace or bind mount fails, and with
    // 127 when execve fails; the parent tells these apart only through the readiness check below.
    if (pid_ == 0) {
        // In its own mount namespace `inside` appears at `visible`, which stays empty outside.
        if (isolated && (!raid::testing::enterPrivateNamespaces(CLONE_NEWNS, maps) ||
                         ::mount(inside.c_str(), outside.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0))
            ::_exit(raid::testing::kNoPrivateNamespaces);
        ::dup2(input[0], 0);
        ::dup2(output[1], 1);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    // Only the fake holds its ends; every descriptor here is close-on-exec, so no other
    // child can keep the fake alive by inheriting its input.
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    // After a failed fork the child's ends are already closed, so only the read end of the output
    // pipe is left to release here.
    if (pid_ < 0) {
        ::close(output[0]);
        throw std::runtime_error("could not start fake_raid");
    }
    output_ = output[0];
    // The fake's first line must be exactly "ready " followed by its pid; end of file, as when the
    // child has exited, stops the read early with a shorter line.
    std::string line;
    char c;
    while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
    if (line != "ready " + std::to_string(pid_)) {
        int status = 0;
        ::close(std::exchange(input_, -1));
        ::close(std::exchange(output_, -1));
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        // A child that exited with the namespace code means the machine cannot isolate, not that
        // the fake failed, so a distinct exception lets tests skip.
        if (WIFEXITED(status) && WEXITSTATUS(status) == raid::testing::kNoPrivateNamespaces)
            throw PrivateMountsUnavailable("this machine lets no private mount namespace be made");
        throw std::runtime_error("fake_raid did not start: " + line);
    }
}

void FakeRaidProcess::poke(std::uint64_t address, const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char head[32];
    // Builds "w <hex address> <hex bytes>\n"; for example, address 0x1000 with bytes {0xAB, 0x05}
    // gives "w 1000 ab05\n". The 32-byte head holds the prefix even for a 16-digit address.
    std::snprintf(head, sizeof head, "w %llx ", static_cast<unsigned long long>(address));
    std::string command = head;
    for (std::uint8_t b : bytes) {
        command += kDigits[b >> 4];
        command += kDigits[b & 15];
    }
    command += '\n';
    // A short write is treated as failure. The reply is read a byte at a time up to the newline,
    // and only an exact "ok" counts, so each poke is finished before the next begins.
    if (::write(input_, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
        throw std::runtime_error("fake_raid did not take the write");
    std::string answer;
    char c;
    while (::read(output_, &c, 1) == 1 && c != '\n') answer += c;
    if (answer != "ok") throw std::runtime_error("fake_raid did not write");
}

// Closing input first lets the fake see the end of its input and exit, so the following waitpid
// can return. Each field is reset, so a second call or the destructor does nothing more.
void FakeRaidProcess::stop() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (output_ >= 0) ::close(output_);
    output_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

FakeRaidProcess::~FakeRaidProcess() { stop(); }

}  // namespace raid::reader::fake
