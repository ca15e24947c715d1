#include "common/application_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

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
    ensurePrivateFolder(folder);
    return folder;
}

void ensurePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!folder.parent_path().empty()) std::filesystem::create_directories(folder.parent_path(), error);
    if (error) throw ApplicationFolderError("The application folder could not be created: " + error.message() + ".");
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // Made here: private whatever the umask took away or left.
        if (::chmod(folder.c_str(), 0700) != 0)
            throw ApplicationFolderError("The application folder's permissions could not be set.");
        return;
    }
    if (errno != EEXIST)
        throw ApplicationFolderError("The application folder could not be created: " +
                                     std::generic_category().message(errno) + ".");
    // An existing folder is taken as it is, permissions included; the player may have moved
    // it elsewhere and left a symbolic link, which counts when it leads to a folder of theirs.
    struct stat entry {};
    if (::lstat(folder.c_str(), &entry) != 0)
        throw ApplicationFolderError("The application folder could not be read: " +
                                     std::generic_category().message(errno) + ".");
    if (S_ISDIR(entry.st_mode)) {
        if (entry.st_uid != ::geteuid())
            throw ApplicationFolderError("The application folder belongs to another user: " + folder.string());
        return;
    }
    struct stat target {};
    if (S_ISLNK(entry.st_mode)) {
        if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
            throw ApplicationFolderError("The application folder is a link that does not lead to a folder: " +
                                         folder.string());
        if (target.st_uid != ::geteuid())
            throw ApplicationFolderError("The application folder is a link to a folder of another user: " +
                                         folder.string());
        return;
    }
    throw ApplicationFolderError("The application folder is not a folder: " + folder.string());
}

bool belongsToAnotherUser(const std::filesystem::path& entry) {
    struct stat status {};
    return ::stat(entry.c_str(), &status) == 0 && status.st_uid != ::geteuid();
}

}  // namespace raid
