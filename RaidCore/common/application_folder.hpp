// The folder the program keeps its own files in (the capture, the roster store, lock
// files): "$XDG_DATA_HOME/Velquarine Revarezuv", or "~/.local/share/Velquarine Revarezuv"
// when XDG_DATA_HOME is unset, empty or relative (the XDG rules ignore relative values).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/user_facing_error.hpp"

namespace raid {

inline constexpr const char* kApplicationFolderName = "Velquarine Revarezuv";

// The application folder could not be found or made; what() is the sentence to show.
class ApplicationFolderError : public UserFacingError {
    using UserFacingError::UserFacingError;
};

// Looks up one environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> processEnvironment(const char* name);

// Pure path resolution; nothing when neither XDG_DATA_HOME nor HOME is usable.
std::optional<std::filesystem::path> applicationFolderPath(const EnvironmentLookup& environment = processEnvironment);

// The path; ApplicationFolderError when neither variable is usable. Makes nothing.
std::filesystem::path requiredApplicationFolderPath(const EnvironmentLookup& environment = processEnvironment);

// Creates the folder (and missing parents) when absent, with permissions 0700 on the
// folder itself, and returns its path. An existing folder of the user's, or a symbolic link to
// one, is taken as it is. Anything else in its place (another user's folder among them), or a
// folder that cannot be made, fails with ApplicationFolderError.
std::filesystem::path ensureApplicationFolder(const EnvironmentLookup& environment = processEnvironment);
// The same rules for the application folder at a given place (a model's files moved by tests).
void ensurePrivateFolder(const std::filesystem::path& folder);

// Whether something stands at the path (links followed) that belongs to another user than
// the one the program runs as: the program's own files are used only when they are the user's.
bool belongsToAnotherUser(const std::filesystem::path& entry);

}  // namespace raid
