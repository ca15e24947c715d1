/*
 * Tests the version and build defaults, the product line's layout, and that the system text names
 * Linux and the kernel once. Fixed distribution names cover each branch, and the live machine's
 * line is checked too.
 */
#include "ui/app_version.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace app_version_test {

TEST(AppVersion, MissingEntriesReadAsZeroAndTheLineNamesProductBuildAndSystem) {
    EXPECT_EQ(versionOrDefault(std::nullopt), "0.0.0");
    EXPECT_EQ(versionOrDefault(""), "0.0.0");
    EXPECT_EQ(buildOrDefault(std::nullopt), "0");
    EXPECT_EQ(versionOrDefault("1.4.0"), "1.4.0");
    EXPECT_EQ(productVersionLine("1.2.3", "45", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64"),
              "Velquarine 1.2.3 (Build 45) \u00B7 Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64");
    // The project's own version reaches the program.
    EXPECT_NE(appVersion(), "0.0.0");
    EXPECT_FALSE(operatingSystemVersionString().empty());
}

TEST(AppVersion, TheSystemTextNamesLinuxOnce) {
    const struct { const char* distribution; const char* text; } cases[] = {
        {"Debian GNU/Linux 12 (bookworm)", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64"},
        {"Fedora Linux 40 (Workstation Edition)", "Fedora Linux 40 (Workstation Edition), kernel 6.1.0-18-amd64"},
        {"Ubuntu 24.04 LTS", "Ubuntu 24.04 LTS, Linux kernel 6.1.0-18-amd64"},
        {"", "Linux kernel 6.1.0-18-amd64"},   // no os-release
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distribution);
        EXPECT_EQ(operatingSystemVersionString(c.distribution, "6.1.0-18-amd64"), c.text);
    }
    const std::string line = productVersionLine();
    // Counts each match of `word` in the live line; the search restarts one past each hit.
    const auto count = [&](const std::string& word) {
        std::size_t n = 0;
        for (auto at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) ++n;
        return n;
    };
    // Whichever branch the running machine's distribution takes, the product line must name Linux
    // and the kernel once each.
    EXPECT_EQ(count("Linux"), 1u) << line;
    EXPECT_EQ(count("kernel"), 1u) << line;
}

}  // namespace app_version_test
}  // namespace vq
