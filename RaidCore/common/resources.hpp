// Where the files shipped with the programs are found: the data files (catalogue, formula
// table, scan references) and the helper programs. Installed under any prefix, the programs
// sit in <prefix>/bin, the data files in <prefix>/share/velquarine and the helpers in
// <prefix>/libexec/velquarine (the build fixes these folders, relative to bin); in the build
// tree the data files are copied into "resources" beside each program that reads them and the
// helpers lie beside the program. The environment variable VELQUARINE_RESOURCES, when set,
// names the data folder in place of all that (tests point it at the source tree).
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

// The path of a helper program shipped with the programs; the bare name, left to $PATH, when
// the running binary cannot be located.
std::filesystem::path helperProgram(std::string_view name);

// The data folder and a helper's path for a program in `programFolder`: the installed place
// when that folder exists, otherwise the build tree's.
std::filesystem::path shippedResourceDirectory(const std::filesystem::path& programFolder);
std::filesystem::path shippedHelperProgram(const std::filesystem::path& programFolder, std::string_view name);

// The whole file, or nothing when it cannot be read or holds more than `maxBytes` (checked
// before anything is read); never throws.
std::optional<std::string> readFileAtMost(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace raid
