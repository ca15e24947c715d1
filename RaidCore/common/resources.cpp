#include "common/resources.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace raid {

namespace {

std::optional<std::filesystem::path> runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || binary.empty()) return std::nullopt;
    return binary.parent_path();
}

// No build folder has share/velquarine or libexec/velquarine next to it, so their presence is
// what tells an installed program from one in the build tree.
bool isInstalledFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && !error;
}

}  // namespace

std::filesystem::path shippedResourceDirectory(const std::filesystem::path& programFolder) {
    const std::filesystem::path installed = (programFolder / VQ_INSTALLED_RESOURCES_FROM_BINDIR).lexically_normal();
    return isInstalledFolder(installed) ? installed : programFolder / "resources";
}

std::filesystem::path shippedHelperProgram(const std::filesystem::path& programFolder, std::string_view name) {
    const std::filesystem::path installed = (programFolder / VQ_INSTALLED_HELPERS_FROM_BINDIR).lexically_normal();
    return (isInstalledFolder(installed) ? installed : programFolder) / name;
}

std::optional<std::filesystem::path> resourceDirectory() {
    if (const char* override = std::getenv(kResourcesEnvironmentVariable); override && *override)
        return std::filesystem::path(override);
    const auto folder = runningProgramFolder();
    if (!folder) return std::nullopt;
    return shippedResourceDirectory(*folder);
}

std::filesystem::path helperProgram(std::string_view name) {
    const auto folder = runningProgramFolder();
    return folder ? shippedHelperProgram(*folder, name) : std::filesystem::path(name);
}

std::optional<std::filesystem::path> resourceFile(std::string_view fileName) {
    const auto directory = resourceDirectory();
    if (!directory) return std::nullopt;
    std::filesystem::path file = *directory / fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || error) return std::nullopt;
    return file;
}

std::optional<std::string> readFileAtMost(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    try {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error || size > maxBytes) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        // A file that changed size while it was read is refused, never taken cut short.
        if (in.gcount() != static_cast<std::streamsize>(size) || in.peek() != std::char_traits<char>::eof())
            return std::nullopt;
        return text;
    } catch (const std::exception&) {
        return std::nullopt;   // out of memory for the text
    }
}

}  // namespace raid
