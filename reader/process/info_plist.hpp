// The string values at the top of an application bundle's XML Info.plist.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace raid::reader {

// An Info.plist larger than this is not a game's.
inline constexpr std::size_t kInfoPlistSizeLimit = 1048576;

// The top-level dictionary's keys with string values (entities decoded); values of other
// types are skipped. Nothing when the text is not an XML property list with a dictionary
// at its top (a binary plist, say).
std::optional<std::map<std::string, std::string>> parseInfoPlist(std::string_view xml);

// Reads and parses the file; nothing when it is missing, unreadable, too large or not an
// XML property list.
std::optional<std::map<std::string, std::string>> readInfoPlist(const std::filesystem::path& path);

}  // namespace raid::reader
