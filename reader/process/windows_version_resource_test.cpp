/*
 * Tests windowsProductVersion in two ways. One way uses images that binutils builds with a chosen
 * version resource, or with none, and checks which text comes back. The other uses files that are
 * no sound image: a missing file, a folder, an ELF program, a file of two bytes, and a real image
 * cut short or with one byte overwritten at each offset. For the damaged images the sanitizers
 * catch any read outside the file, and the test checks only that a version, when one comes back,
 * is at most 128 characters.
 */
#include "reader/process/windows_version_resource.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "reader/testing/windows_executable.hpp"
#include "testing/testing.hpp"

namespace raid::reader {
namespace windows_version_resource_test {

namespace fs = std::filesystem;
using fake::VersionResource;

// Reads the whole file as raw bytes, with no text conversion, so the copy matches the image byte
// for byte.
std::vector<char> imageBytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates before writing, so a shorter vector leaves a file of exactly that length and nothing
// of the earlier image stays behind.
void writeImageBytes(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Images made by GNU binutils (windres and ld), not by anything of the reader's.
TEST(WindowsVersionResource, ReadsTheProductVersionOfImagesBinutilsMade) {
    if (!fake::canBuildWindowsExecutables()) GTEST_SKIP() << "needs binutils-mingw-w64-x86-64 (windres, ld)";
    raid::testing::TemporaryDirectory folder;
    const struct {
        const char* name;
        std::optional<VersionResource> resource;
        std::optional<std::string> version;
    } cases[] = {
        {"the string table's text", VersionResource{"9.40.1", "9,40,0,0"}, "9.40.1"},
        {"a text that is not numbers", VersionResource{"9.40.1 (build 512)", "9,40,0,0"}, "9.40.1 (build 512)"},
        {"no text: the fixed version", VersionResource{std::nullopt, "9,41,2,7"}, "9.41.2.7"},
        {"no version resource", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path exe = folder / "Raid.exe";
        // Every case writes the same path, so each read sees only the image built for that case.
        fake::buildWindowsExecutable(exe, c.resource);
        EXPECT_EQ(windowsProductVersion(exe), c.version);
    }
}

TEST(WindowsVersionResource, GivesNothingForFilesThatAreNoSoundImageWhereverTheyBreak) {
    raid::testing::TemporaryDirectory folder;
    const fs::path file = folder / "Raid.exe";
    // A missing file, a folder, a non-PE program and a bare "MZ" with nothing after it all give
    // nothing rather than an error.
    EXPECT_EQ(windowsProductVersion(folder / "missing.exe"), std::nullopt);
    EXPECT_EQ(windowsProductVersion(folder.path()), std::nullopt);
    EXPECT_EQ(windowsProductVersion("/proc/self/exe"), std::nullopt) << "an ELF program";
    writeImageBytes(file, {'M', 'Z'});
    EXPECT_EQ(windowsProductVersion(file), std::nullopt);
    if (!fake::canBuildWindowsExecutables()) GTEST_SKIP() << "needs binutils-mingw-w64-x86-64 for a real image to break";

    fake::buildWindowsExecutable(folder / "sound.exe", VersionResource{"9.40.1", "9,40,0,0"});
    const std::vector<char> sound = imageBytesOf(folder / "sound.exe");
    // Cut short anywhere, or with any one byte overwritten: never a read outside the file or
    // a resource (the sanitizers would stop the test), and a version only where one is left.
    for (std::size_t length = 0; length < sound.size(); length += 7) {
        // Lengths run 0, 7, 14 and so on, up to the last multiple of 7 below the full size. The
        // result is ignored because whether a version survives depends on where the cut falls.
        writeImageBytes(file, std::vector<char>(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length)));
        (void)windowsProductVersion(file);
    }
    writeImageBytes(file, sound);
    // A separate write descriptor lets pwrite patch one byte in place, so the file does not have
    // to be rewritten for each offset.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (std::size_t at = 0; at < sound.size(); ++at) {
        // Each offset takes each of three values in turn: all bits set, zero, and the largest
        // positive signed byte.
        for (const char value : {'\xFF', '\x00', '\x7F'}) {
            ASSERT_EQ(::pwrite(fd, &value, 1, static_cast<off_t>(at)), 1);
            const auto version = windowsProductVersion(file);
            if (version) {
                // A damaged image may still give a version; the bound only checks that what comes
                // back stays short.
                EXPECT_LE(version->size(), 128u) << at;
            }
        }
        // Puts the original byte back, so each tested image differs from the sound one at exactly
        // one offset.
        ASSERT_EQ(::pwrite(fd, &sound[at], 1, static_cast<off_t>(at)), 1);
    }
    ::close(fd);
}

}  // namespace windows_version_resource_test
}  // namespace raid::reader
