// Where the data files shipped with the program are found: the folder named by the
// environment variable VELQUARINE_RESOURCES when it is set (tests point it at the source
// tree), otherwise "resources" beside the running binary, as installed.
#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace raid {

inline constexpr const char* kResourcesEnvironmentVariable = "VELQUARINE_RESOURCES";

// Nothing when the running binary cannot be located and no override is set.
std::optional<std::filesystem::path> resourceDirectory();

// The named file in the resource folder when it exists as a regular file; never throws.
std::optional<std::filesystem::path> resourceFile(std::string_view fileName);

// The whole file, or nothing when it cannot be read or holds more than `maxBytes` (checked
// before anything is read); never throws.
std::optional<std::string> readFileAtMost(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace raid
