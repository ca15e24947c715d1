#include "ui/app_version.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace app_version_test {

TEST(AppVersion, MissingEntriesReadAsZeroAndTheLineNamesProductBuildAndSystem) {
    EXPECT_EQ(versionOrDefault(std::nullopt), "0.0.0");
    EXPECT_EQ(versionOrDefault(""), "0.0.0");
    EXPECT_EQ(buildOrDefault(std::nullopt), "0");
    EXPECT_EQ(versionOrDefault("1.4.0"), "1.4.0");
    EXPECT_EQ(productVersionLine("1.2.3", "45", "Debian 12"), "Velquarine 1.2.3 (Build 45) \u00B7 Linux Debian 12");
    // The project's own version reaches the program.
    EXPECT_NE(appVersion(), "0.0.0");
    EXPECT_FALSE(operatingSystemVersionString().empty());
}

}  // namespace app_version_test
}  // namespace vq
