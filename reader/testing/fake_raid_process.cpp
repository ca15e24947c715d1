#include "reader/testing/fake_raid_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace raid::reader::fake {

namespace fs = std::filesystem;

namespace {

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
    if (version) text += "  <key>CFBundleShortVersionString</key>\n  <string>" + *version + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

}  // namespace

FakeRaidProcess::FakeRaidProcess(const FakeImage& image, const fs::path& folder, Layout layout,
                                 std::optional<std::string> version) {
    if (layout == Layout::macBundle) {
        const fs::path bundle = folder / "RAID Shadow Legends.app";
        executable_ = bundle / "Contents" / "MacOS" / "Raid";
        metadata_ = bundle / "Contents" / "Resources" / "Data" / "il2cpp_data" / "Metadata" / "global-metadata.dat";
        std::ofstream((fs::create_directories(bundle / "Contents"), bundle / "Contents" / "Info.plist")) << infoPlist(version);
    } else {
        executable_ = folder / "Raid" / "Raid.exe";
        metadata_ = folder / "Raid" / "Raid_Data" / "il2cpp_data" / "Metadata" / "global-metadata.dat";
    }
    writeFile(metadata_, image.metadata);
    fs::create_directories(executable_.parent_path());
    // A copy, not a link: the process's executable must be the file inside the bundle.
    fs::copy_file(VQ_FAKE_RAID, executable_, fs::copy_options::overwrite_existing);
    const fs::path imagePath = folder / "image.bin";
    writeImageFile(image, imagePath.string());

    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    const std::string program = executable_.string(), imageArgument = imagePath.string(), metadataArgument = metadata_.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(imageArgument.c_str()),
                    const_cast<char*>(metadataArgument.c_str()), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only the fake holds its ends; every descriptor here is close-on-exec, so no other
    // child can keep the fake alive by inheriting its input.
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    if (spawned != 0) {
        ::close(output[0]);
        pid_ = -1;
        throw std::runtime_error("could not start fake_raid");
    }
    output_ = output[0];
    std::string line;
    char c;
    while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
    if (line != "ready " + std::to_string(pid_)) {
        stop();
        throw std::runtime_error("fake_raid did not start: " + line);
    }
}

void FakeRaidProcess::poke(std::uint64_t address, const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char head[32];
    std::snprintf(head, sizeof head, "w %llx ", static_cast<unsigned long long>(address));
    std::string command = head;
    for (std::uint8_t b : bytes) {
        command += kDigits[b >> 4];
        command += kDigits[b & 15];
    }
    command += '\n';
    if (::write(input_, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
        throw std::runtime_error("fake_raid did not take the write");
    std::string answer;
    char c;
    while (::read(output_, &c, 1) == 1 && c != '\n') answer += c;
    if (answer != "ok") throw std::runtime_error("fake_raid did not write");
}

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
