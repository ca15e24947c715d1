#include "common/application_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace raid {

std::optional<std::string> processEnvironment(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

std::optional<std::filesystem::path> applicationFolderPath(const EnvironmentLookup& environment) {
    if (auto dataHome = environment("XDG_DATA_HOME"); dataHome && !dataHome->empty() && dataHome->front() == '/')
        return std::filesystem::path(*dataHome) / kApplicationFolderName;
    if (auto home = environment("HOME"); home && !home->empty() && home->front() == '/')
        return std::filesystem::path(*home) / ".local" / "share" / kApplicationFolderName;
    return std::nullopt;
}

std::filesystem::path requiredApplicationFolderPath(const EnvironmentLookup& environment) {
    const auto folder = applicationFolderPath(environment);
    if (!folder) throw ApplicationFolderError("The application folder could not be found: HOME is not set.");
    return *folder;
}

std::filesystem::path ensureApplicationFolder(const EnvironmentLookup& environment) {
    const std::filesystem::path folder = requiredApplicationFolderPath(environment);
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) throw ApplicationFolderError("The application folder could not be created: " + error.message() + ".");
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw ApplicationFolderError("The application folder could not be created: " +
                                     std::generic_category().message(errno) + ".");
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw ApplicationFolderError("The application folder is not a folder: " + folder.string());
    // An existing folder made by an older build keeps nothing readable by others either.
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        throw ApplicationFolderError("The application folder's permissions could not be set.");
    return folder;
}

}  // namespace raid
