/*
 * Answers whether the game is running and opens its launcher through a desktop entry.
 * isRAIDRunning asks the reader's process finder under the configured proc root. openPlariumPlay
 * looks up the named entry in the application folders, splits its Exec value into arguments and
 * hands them to the launch helper with the entry's working folder and PATH. Every failure along
 * the way becomes a LaunchError that carries a sentence for the user.
 */
#include "core/mac_game_launcher.hpp"

#include <system_error>

#include "core/desktop_entry.hpp"
#include "reader/process/installed_raid_game.hpp"
#include "reader/reader_error.hpp"

namespace vq {

namespace fs = std::filesystem;

MacGameLauncher::LaunchError MacGameLauncher::LaunchError::notInstalled() {
    return {Kind::notInstalled,
            "Plarium Play isn\u2019t installed on this computer. Install it from Plarium\u2019s website, then select RAID: "
            "Shadow Legends and click Play."};
}

MacGameLauncher::LaunchError MacGameLauncher::LaunchError::failedToStart(const std::string& reason) {
    return {Kind::failedToStart, "Its program could not be started (" + reason + ")."};
}

bool MacGameLauncher::isRAIDRunning() const {
    try {
        (void)raid::reader::InstalledRaidGame::running(options_.procRoot);
        return true;
    } catch (const raid::reader::ReaderError& error) {
        // A processAccess error means a copy was found but may not be inspected, so it still
        // counts as running. Any other reader error, or any other exception, counts as not
        // running.
        return error.kind() == raid::reader::ReaderError::Kind::processAccess;
    } catch (const std::exception&) {
        return false;
    }
}

void MacGameLauncher::openPlariumPlay() {
    const auto entry = findApplicationEntry(applicationFolders(options_.environment), kPlariumPlayEntryName);
    if (!entry) throw LaunchError::notInstalled();
    std::vector<std::string> arguments;
    try {
        arguments = execArguments(*entry);
    } catch (const DesktopEntryError& error) {
        throw LaunchError::failedToStart(error.what());
    }
    // An entry without a Path key starts in an empty folder path, and an unset PATH becomes an
    // empty search path.
    const auto* folder = entry->find("Path");
    const auto searchPath = options_.environment("PATH");
    try {
        (void)launchAsDescendant(options_.launchHelper, arguments, folder ? fs::path(*folder) : fs::path(),
                                 searchPath.value_or(""));
    } catch (const std::system_error& error) {
        // The system_error code's message becomes the reason shown inside the parentheses of the
        // failedToStart sentence.
        throw LaunchError::failedToStart(error.code().message());
    }
}

}  // namespace vq
