// A Windows executable for the fake game's Windows build, made by GNU binutils for mingw-w64
// (windres and ld) from a resource script: a real PE image with a real version resource,
// written by another implementation than the reader's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace raid::reader::fake {

// Whether the binutils were found when the project was configured.
bool canBuildWindowsExecutables();

struct VersionResource {
    std::optional<std::string> productVersion;       // the string table's text; none leaves it out
    std::string fixedProductVersion = "9,40,0,0";    // four numbers, comma-separated
};

// Builds `out`; without a version resource it holds another resource (raw data) only.
// Throws std::runtime_error when the tools are missing or fail.
void buildWindowsExecutable(const std::filesystem::path& out, const std::optional<VersionResource>& version);

}  // namespace raid::reader::fake
