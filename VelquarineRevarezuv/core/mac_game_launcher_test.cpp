#include "core/mac_game_launcher.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "core/desktop_entry.hpp"
#include "core/testing/core_testing.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace mac_game_launcher_test {

namespace fs = std::filesystem;

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

raid::EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

std::vector<std::string> argumentsOf(const std::string& exec) {
    return execArguments(DesktopEntry{"/apps/play.desktop", {{"Exec", exec}, {"Name", "Plarium Play"}, {"Icon", "pp"}}});
}

TEST(DesktopEntryExec, SplitsLikeTheDesktopEntryRulesWithoutAShell) {
    using V = std::vector<std::string>;
    const struct {
        const char* exec;
        V arguments;
    } cases[] = {
        {"plarium-play", V{"plarium-play"}},
        {"env WINEPREFIX=/home/p/.wine wine C:\\\\\\\\x\\\\\\\\PlariumPlay.exe", V{"env", "WINEPREFIX=/home/p/.wine", "wine", "C:\\\\x\\\\PlariumPlay.exe"}},
        {"\"/opt/Plarium Play/play\" --start %U", V{"/opt/Plarium Play/play", "--start"}},
        {"run \"a \\\\\"quoted\\\\\" word\" 100%%", V{"run", "a \"quoted\" word", "100%"}},
        {"run %i %c %k $(rm -rf ~) ;", V{"run", "--icon", "pp", "Plarium Play", "/apps/play.desktop", "$(rm", "-rf", "~)", ";"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(argumentsOf(c.exec), c.arguments);
    }
    for (const char* bad : {"", "run \"unclosed", "run %", "run %z"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(argumentsOf(bad), DesktopEntryError);
    }
}

TEST(DesktopEntrySearch, FindsTheVisibleApplicationInSubfoldersFirstFolderFirst) {
    raid::testing::TemporaryDirectory home;
    const fs::path user = home / "data/applications", system = home / "system/applications";
    writeText(user / "hidden.desktop", "[Desktop Entry]\nType=Application\nName=Plarium Play\nExec=hidden\nHidden=true\n");
    writeText(user / "link.desktop", "[Desktop Entry]\nType=Link\nName=Plarium Play\nExec=link\n");
    writeText(user / "wine/Programs/Plarium Play.desktop",
              "# made by wine\n[Desktop Entry]\nName[de]=Plarium Spiel\nName=Plarium Play\nType=Application\n"
              "Exec=wine-play\n[Desktop Action x]\nExec=other\n");
    writeText(system / "plarium.desktop", "[Desktop Entry]\nType=Application\nName=Plarium Play\nExec=system-play\n");

    const auto folders = applicationFolders(
        environmentOf({{"XDG_DATA_HOME", (home / "data").string()}, {"XDG_DATA_DIRS", (home / "system").string() + ":relative"}}));
    ASSERT_EQ(folders, (std::vector<fs::path>{user, system}));
    const auto entry = findApplicationEntry(folders, "Plarium Play");
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry->find("Exec"), "wine-play");
    EXPECT_FALSE(findApplicationEntry(folders, "Plarium"));

    EXPECT_EQ(applicationFolders(environmentOf({{"HOME", "/home/p"}})),
              (std::vector<fs::path>{"/home/p/.local/share/applications", "/usr/local/share/applications",
                                     "/usr/share/applications"}));
}

TEST(GameLauncher, StartsTheEntrysProgramDetachedAndSaysWhenItIsMissing) {
    raid::testing::TemporaryDirectory home;
    const fs::path marker = home / "a folder" / "started";
    fs::create_directories(marker.parent_path());
    MacGameLauncher launcher(MacGameLauncher::Options{"/proc", environmentOf({{"XDG_DATA_HOME", (home / "data").string()},
                                                                               {"XDG_DATA_DIRS", (home / "none").string()}})});
    try {
        launcher.openPlariumPlay();
        ADD_FAILURE() << "launched without an entry";
    } catch (const MacGameLauncher::LaunchError& error) {
        EXPECT_EQ(error.kind(), MacGameLauncher::LaunchError::Kind::notInstalled);
        EXPECT_STREQ(error.what(), "Plarium Play isn\u2019t installed on this Mac. Install it from Plarium\u2019s "
                                   "website, then select RAID: Shadow Legends and click Play.");
    }

    writeText(home / "data/applications/wine/Programs/Plarium Play.desktop",
              "[Desktop Entry]\nType=Application\nName=Plarium Play\nExec=/usr/bin/touch \"" + marker.string() + "\"\n");
    launcher.openPlariumPlay();
    EXPECT_TRUE(testing::waitUntil([&] { return fs::exists(marker); }));

    writeText(home / "data/applications/wine/Programs/Plarium Play.desktop",
              "[Desktop Entry]\nType=Application\nName=Plarium Play\nExec=" + (home / "no-such-program").string() + "\n");
    EXPECT_THROW(launcher.openPlariumPlay(), MacGameLauncher::LaunchError);
}

TEST(GameLauncher, NoGameRunsUnderAFakeProcessTable) {
    raid::testing::TemporaryDirectory proc;
    const MacGameLauncher launcher(MacGameLauncher::Options{proc.path(), raid::processEnvironment});
    EXPECT_FALSE(launcher.isRAIDRunning());
}

}  // namespace mac_game_launcher_test
}  // namespace vq
