#include "common/resources.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "testing/testing.hpp"

namespace raid {
namespace resources_test {

TEST(ReadFileAtMost, ReadsUpToTheLimitAndRefusesTheRest) {
    testing::TemporaryDirectory folder;
    std::ofstream(folder / "ten.txt", std::ios::binary) << "0123456789";
    std::ofstream(folder / "empty.txt", std::ios::binary) << "";
    EXPECT_EQ(readFileAtMost(folder / "ten.txt", 10), "0123456789");
    EXPECT_EQ(readFileAtMost(folder / "ten.txt", 9), std::nullopt);
    EXPECT_EQ(readFileAtMost(folder / "empty.txt", 0), "");
    EXPECT_EQ(readFileAtMost(folder / "missing.txt", 10), std::nullopt);
    EXPECT_EQ(readFileAtMost(folder.path(), 1 << 20), std::nullopt);   // a folder is no file
}

// Installed, the data and the helpers are found from bin under the prefix; in the build tree
// (no share/velquarine or libexec/velquarine next to the program's folder) beside the program.
TEST(ShippedFiles, FoundAsInstalledUnderAnyPrefixOtherwiseBesideTheProgram) {
    testing::TemporaryDirectory folder;
    const std::filesystem::path installed = folder / "opt/vq", built = folder / "build/tools";
    std::filesystem::create_directories(installed / "bin");
    std::filesystem::create_directories(installed / "share/velquarine");
    std::filesystem::create_directories(installed / "libexec/velquarine");
    std::filesystem::create_directories(built / "resources");

    EXPECT_EQ(shippedResourceDirectory(installed / "bin"), installed / "share/velquarine");
    EXPECT_EQ(shippedHelperProgram(installed / "bin", "helper"), installed / "libexec/velquarine/helper");
    EXPECT_EQ(shippedResourceDirectory(built), built / "resources");
    EXPECT_EQ(shippedHelperProgram(built, "helper"), built / "helper");
}

}  // namespace resources_test
}  // namespace raid
