// fake_raid: a stand-in for the running game. It maps the metadata file read-only and
// file-backed, and the memory image read-write, at the fixed addresses the image was built
// for, prints "ready <pid>", and lives until its standard input ends or its parent dies.
// Meanwhile it changes its memory as a game would when told: a line "w ADDRESS BYTES" (both
// hexadecimal) writes the bytes there and answers "ok".
// With --windows RAID_EXE it stands for the Windows build under Wine: it names itself
// "Raid.exe" and maps that executable, as Wine's loader does.
// Usage: fake_raid IMAGE METADATA [--windows RAID_EXE]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "reader/testing/fake_game.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fake_raid: %s: %s\n", what, std::strerror(errno));
    std::_Exit(2);
}

std::uint64_t pageUp(std::uint64_t size) { return (size + 4095) / 4096 * 4096; }

void mapImage(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) fail("image");
    const auto get = [&] {
        std::uint64_t value = 0;
        if (std::fread(&value, 8, 1, file) != 1) fail("image read");
        return value;
    };
    char magic[8];
    if (std::fread(magic, 8, 1, file) != 1 || std::memcmp(magic, "VQFAKE01", 8) != 0) fail("image magic");
    const std::uint64_t count = get();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t base = get(), size = get(), stored = get(), fill = get();
        void* at = ::mmap(reinterpret_cast<void*>(base), pageUp(size), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (at != reinterpret_cast<void*>(base)) fail("segment mapping");
        if (stored > 0 && std::fread(at, stored, 1, file) != 1) fail("segment bytes");
        // Touch every page, as a live heap would have.
        std::memset(static_cast<char*>(at) + stored, static_cast<int>(fill), pageUp(size) - stored);
    }
    std::fclose(file);
}

void mapMetadata(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("metadata");
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail("metadata size");
    void* at = ::mmap(reinterpret_cast<void*>(raid::reader::fake::kMetadataBase), static_cast<std::size_t>(info.st_size),
                      PROT_READ, MAP_PRIVATE | MAP_FIXED_NOREPLACE, fd, 0);
    if (at != reinterpret_cast<void*>(raid::reader::fake::kMetadataBase)) fail("metadata mapping");
    ::close(fd);
}

void mapWindowsExecutable(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("windows executable");
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail("windows executable size");
    if (::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0) == MAP_FAILED)
        fail("windows executable mapping");
    ::close(fd);
    ::prctl(PR_SET_NAME, "Raid.exe");
}

}  // namespace

int main(int argc, char** argv) {
    const bool windows = argc == 5 && std::strcmp(argv[3], "--windows") == 0;
    if (argc != 3 && !windows) {
        std::fprintf(stderr, "usage: fake_raid IMAGE METADATA [--windows RAID_EXE]\n");
        return 2;
    }
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) return 1;  // the parent died before the signal was armed
    // Under Yama's ptrace_scope 1 only a parent may read a process; the fake is read by
    // programs that did not start it, as the game is (start-fake-raid, the tool's tests).
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    mapImage(argv[1]);
    mapMetadata(argv[2]);
    if (windows) mapWindowsExecutable(argv[4]);
    std::printf("ready %d\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned long long address = 0;
        char bytes[4000];
        if (std::sscanf(line, "w %llx %3999s", &address, bytes) != 2) continue;
        auto* at = reinterpret_cast<unsigned char*>(address);
        for (std::size_t i = 0; bytes[2 * i] != '\0' && bytes[2 * i + 1] != '\0'; ++i) {
            unsigned value = 0;
            std::sscanf(bytes + 2 * i, "%2x", &value);
            at[i] = static_cast<unsigned char>(value);
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}
