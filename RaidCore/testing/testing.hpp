// Test data shared by the unit tests, the benchmarks and the fuzz targets.
#pragma once

#include <filesystem>
#include <optional>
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

// Points the resource lookup at a folder for the life of the object, and puts the previous
// setting back however the test leaves the scope, so a failed check cannot leave later tests
// reading a removed folder.
class ResourceOverride {
public:
    explicit ResourceOverride(const std::filesystem::path& folder);
    ~ResourceOverride();
    ResourceOverride(const ResourceOverride&) = delete;
    ResourceOverride& operator=(const ResourceOverride&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace raid::testing
