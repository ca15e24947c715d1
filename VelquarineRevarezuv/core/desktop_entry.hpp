// Finding an application's desktop entry the way desktop environments do, and turning its
// Exec line into a program and arguments without a shell. No Qt here.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/application_folder.hpp"
#include "common/user_facing_error.hpp"

namespace vq {

// The keys of a desktop entry file's "[Desktop Entry]" group, as written (escapes kept).
struct DesktopEntry {
    std::filesystem::path file;
    std::map<std::string, std::string> keys;

    const std::string* find(const std::string& key) const;
};

// Nothing when the file has no "[Desktop Entry]" group or cannot be read (or is over 64 KiB).
std::optional<DesktopEntry> readDesktopEntry(const std::filesystem::path& file);

// The "applications" folders in order of precedence: $XDG_DATA_HOME (default
// ~/.local/share), then each of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
std::vector<std::filesystem::path> applicationFolders(const raid::EnvironmentLookup& environment);

// The first visible application entry whose untranslated Name is `name`, searching the
// folders in order and each one's subfolders (Wine writes wine/Programs/...).
std::optional<DesktopEntry> findApplicationEntry(const std::vector<std::filesystem::path>& folders,
                                                 std::string_view name);

// An Exec value that breaks the quoting rules.
class DesktopEntryError : public raid::UserFacingError {
    using UserFacingError::UserFacingError;
};

// Program first, then the arguments: the value's escapes undone, quoted arguments joined, a
// backslash outside quotes taken as keeping the character after it (as Wine writes its
// entries), and field codes expanded for a launch without files (%f %F %u %U dropped, %i the icon, %c the
// name, %k the entry's file, %% a percent sign). Fails with DesktopEntryError.
std::vector<std::string> execArguments(const DesktopEntry& entry);

}  // namespace vq
