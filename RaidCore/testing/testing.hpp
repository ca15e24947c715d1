// Test data shared by the unit tests, the benchmarks and the fuzz targets.
#pragma once

#include <filesystem>
#include <string>

namespace raid::testing {

// The folder of the project's sources, for fixtures kept in the tree.
std::string sourceDir();

// A fresh private folder under the system's temporary folder, removed with everything in
// it when the object goes away. Tests that touch files work only inside one.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix = "vq");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace raid::testing
