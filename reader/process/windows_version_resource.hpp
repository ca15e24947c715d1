// The version a Windows program states in its version resource (VS_VERSIONINFO), read from
// the executable file: what the game's Windows build is, as the bundle's short version
// string says it of the Mac build.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace raid::reader {

// The "ProductVersion" text of the first string table, else the fixed product version as
// four dotted numbers; nothing when the file is not a PE image, has no version resource, or
// the resource is malformed. Every offset and size in the file is checked before it is used.
std::optional<std::string> windowsProductVersion(const std::filesystem::path& executable);

}  // namespace raid::reader
