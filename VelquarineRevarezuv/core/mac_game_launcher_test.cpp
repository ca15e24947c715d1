/*
 * Tests desktop-entry handling and the launcher. One group splits Exec values into argument
 * vectors and checks the errors for bad ones. One finds entries across the data folders taken from
 * an injected environment. The launcher tests check that a missing or unstartable entry gives the
 * right LaunchError kind. Another runs a fake launcher script and confirms through /proc stat
 * files that the process it leaves behind is still a descendant of the test process, and that
 * nothing is left once that process is killed.
 */
#include "core/mac_game_launcher.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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

// The lambda owns its own map. A name that is absent yields nullopt, just as an unset variable
// would.
raid::EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// The entry is built in memory with a fixed path, Name and Icon, so the %k, %c and %i field codes
// expand to known values.
std::vector<std::string> argumentsOf(const std::string& exec) {
    return execArguments(DesktopEntry{"/apps/play.desktop", {{"Exec", exec}, {"Name", "Plarium Play"}, {"Icon", "pp"}}});
}

TEST(DesktopEntryExec, SplitsLikeTheDesktopEntryRulesWithoutAShell) {
    using V = std::vector<std::string>;
    // The C++ literals double every backslash. The second case's file text therefore holds four
    // backslashes per separator, and the splitter reduces them to one. %U is dropped and %%
    // becomes %. %i expands to --icon plus the Icon, %c to the Name and %k to the entry path.
    // Shell syntax such as $( and ; stays as literal words, because no shell runs.
    const struct {
        const char* exec;
        V arguments;
    } cases[] = {
        {"plarium-play", V{"plarium-play"}},
        {"env WINEPREFIX=/home/p/.wine wine C:\\\\\\\\x\\\\\\\\PlariumPlay.exe", V{"env", "WINEPREFIX=/home/p/.wine", "wine", "C:\\x\\PlariumPlay.exe"}},
        {"\"/opt/Plarium Play/play\" --start %U", V{"/opt/Plarium Play/play", "--start"}},
        {"run \"a \\\\\"quoted\\\\\" word\" 100%%", V{"run", "a \"quoted\" word", "100%"}},
        {"run %i %c %k $(rm -rf ~) ;", V{"run", "--icon", "pp", "Plarium Play", "/apps/play.desktop", "$(rm", "-rf", "~)", ";"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(argumentsOf(c.exec), c.arguments);
    }
    // An empty Exec, an unclosed quote, a % at the end and an unknown field code %z each throw.
    for (const char* bad : {"", "run \"unclosed", "run %", "run %z"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(argumentsOf(bad), DesktopEntryError);
    }
}

// Exec values as the file holds them (after "Exec="), written the way Wine's menu builder
// writes them: four backslashes for each backslash of a Windows path and two before a space
// or a shell character, one level for the string type and one for the Exec quoting.
TEST(DesktopEntryExec, SplitsTheEntriesWineWrites) {
    using V = std::vector<std::string>;
    const struct {
        const char* exec;
        V arguments;
    } cases[] = {
        {R"(env WINEPREFIX="/home/p/.wine" wine C:\\\\ProgramData\\\\Microsoft\\\\Windows\\\\Start\\ Menu\\\\Programs\\\\Plarium\\ Play\\\\Plarium\\ Play.lnk)",
         V{"env", "WINEPREFIX=/home/p/.wine", "wine", R"(C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Plarium Play\Plarium Play.lnk)"}},
        {R"(env WINEPREFIX="/home/p/.wine" wine C:\\\\windows\\\\command\\\\start.exe /Unix /home/p/.wine/dosdevices/c:/users/Public/Desktop/Plarium\\ Play.lnk)",
         V{"env", "WINEPREFIX=/home/p/.wine", "wine", R"(C:\windows\command\start.exe)", "/Unix",
           "/home/p/.wine/dosdevices/c:/users/Public/Desktop/Plarium Play.lnk"}},
        {R"(env WINEPREFIX="/home/p/Games/plarium" wine C:\\\\Program\\ Files\\ \\(x86\\)\\\\Plarium\\\\PlariumPlay.exe)",
         V{"env", "WINEPREFIX=/home/p/Games/plarium", "wine", R"(C:\Program Files (x86)\Plarium\PlariumPlay.exe)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(argumentsOf(c.exec), c.arguments);
    }
    // The C++ text holds two backslashes. The string-level unescape leaves one, with nothing after
    // it for the Exec level to escape.
    EXPECT_THROW(argumentsOf("run ends\\\\"), DesktopEntryError) << "a backslash with nothing after it";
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

    // The relative entry in XDG_DATA_DIRS is dropped, so only the two absolute folders remain.
    const auto folders = applicationFolders(
        environmentOf({{"XDG_DATA_HOME", (home / "data").string()}, {"XDG_DATA_DIRS", (home / "system").string() + ":relative"}}));
    ASSERT_EQ(folders, (std::vector<fs::path>{user, system}));
    // All three user entries carry the wanted name, but hidden.desktop sets Hidden and
    // link.desktop is not an Application. The one in the wine/Programs subfolder therefore wins
    // over the system folder's entry. Its Exec is the one under [Desktop Entry], not the one under
    // the action group, and Name[de] does not take part in the match.
    const auto entry = findApplicationEntry(folders, "Plarium Play");
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry->find("Exec"), "wine-play");
    // The name must match exactly, so a prefix of it finds nothing.
    EXPECT_FALSE(findApplicationEntry(folders, "Plarium"));

    // With only HOME set, the user folder is $HOME/.local/share/applications, followed by the two
    // standard system folders in order.
    EXPECT_EQ(applicationFolders(environmentOf({{"HOME", "/home/p"}})),
              (std::vector<fs::path>{"/home/p/.local/share/applications", "/usr/local/share/applications",
                                     "/usr/share/applications"}));
}

// XDG_DATA_DIRS points at a folder that does not exist, so only entries written into this
// temporary home can be found.
MacGameLauncher launcherInHome(const raid::testing::TemporaryDirectory& home) {
    return MacGameLauncher(MacGameLauncher::Options{
        "/proc",
        environmentOf({{"XDG_DATA_HOME", (home / "data").string()}, {"XDG_DATA_DIRS", (home / "none").string()}}),
        VQ_LAUNCH_HELPER});
}

void writePlariumPlayEntry(const raid::testing::TemporaryDirectory& home, const std::string& exec) {
    writeText(home / "data/applications/wine/Programs/Plarium Play.desktop",
              "[Desktop Entry]\nType=Application\nName=Plarium Play\nExec=" + exec + "\n");
}

// Reads the whole file as bytes. The parentPidOf helper below uses it for /proc stat files as
// well.
std::string launchRecordText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The parent of a process, from its stat file (the field after the parenthesised name); 0 once
// the process has gone, even in the middle of the read, which then fails with ESRCH.
pid_t parentPidOf(pid_t pid) {
    std::string stat;
    try {
        stat = launchRecordText("/proc/" + std::to_string(pid) + "/stat");
    } catch (const std::ios_base::failure&) {
        return 0;
    }
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // A stat line reads "pid (name) state ppid ...". The name may itself hold ')', so the last one
    // is used. Skipping a space, the one-letter state and another space lands on the parent id:
    // "42 (sleep) S 17 ..." gives 17.
    return static_cast<pid_t>(std::atoi(stat.c_str() + close + 4));
}

bool isAncestorOf(pid_t ancestor, pid_t pid) {
    // The walk stops at pid 1 or at 0, which means the process has gone. A process reparented to
    // init is therefore never counted as ours.
    for (pid_t at = parentPidOf(pid); at > 1; at = parentPidOf(at))
        if (at == ancestor) return true;
    return false;
}

TEST(GameLauncher, SaysWhenPlariumPlayIsMissingOrItsProgramCannotStart) {
    raid::testing::TemporaryDirectory home;
    MacGameLauncher launcher = launcherInHome(home);
    try {
        launcher.openPlariumPlay();
        ADD_FAILURE() << "launched without an entry";
    } catch (const MacGameLauncher::LaunchError& error) {
        EXPECT_EQ(error.kind(), MacGameLauncher::LaunchError::Kind::notInstalled);
        EXPECT_STREQ(error.what(), "Plarium Play isn\u2019t installed on this computer. Install it from Plarium\u2019s "
                                   "website, then select RAID: Shadow Legends and click Play.");
    }
    // The three entries are an absolute path that does not exist, a name not found on PATH, and an
    // existing file that is not executable. Each one rewrites the same entry file for the same
    // launcher.
    for (const std::string& exec : {(home / "no-such-program").string(), std::string("no-such-program-on-the-path"),
                                    std::string("/etc/hostname")}) {
        SCOPED_TRACE(exec);
        writePlariumPlayEntry(home, exec);
        try {
            launcher.openPlariumPlay();
            ADD_FAILURE() << "reported a start";
        } catch (const MacGameLauncher::LaunchError& error) {
            EXPECT_EQ(error.kind(), MacGameLauncher::LaunchError::Kind::failedToStart);
        }
    }
}

// Plarium Play through Wine, as Wine's menu entry starts it: a program whose path has a space,
// a Windows path with backslashes, and a launcher (like start.exe) that starts the game and
// exits. The game is left behind, and must still be a descendant of this program, the only
// kind of process Yama's default scope lets it read.
TEST(GameLauncher, StartsWinesEntryAndTheGameItLeavesBehindStaysOurDescendant) {
    raid::testing::TemporaryDirectory home;
    const fs::path wine = home / "fake wine" / "start";
    // The script records the prefix and its arguments, leaves a background sleep behind as the
    // game, writes that process's pid, and then exits. Each record is written to a .tmp file and
    // moved into place, so the test never reads a half-written file.
    writeText(wine,
              "#!/bin/sh\n"
              "here=$(dirname \"$0\")\n"
              "printf '%s\\n' \"$WINEPREFIX\" \"$@\" > \"$here/arguments.tmp\" && mv \"$here/arguments.tmp\" \"$here/arguments\"\n"
              "sleep 60 &\n"
              "echo $! > \"$here/game.tmp\" && mv \"$here/game.tmp\" \"$here/game\"\n");
    fs::permissions(wine, fs::perms::owner_all);
    const std::string folder = (home / "fake wine").string();
    std::string escapedWine;
    // Each space in the script path becomes two backslashes and a space in the file text. That
    // keeps the path one word after both unescape levels.
    for (const char c : wine.string()) escapedWine += c == ' ' ? std::string("\\\\ ") : std::string(1, c);
    writePlariumPlayEntry(home, "env WINEPREFIX=\"" + (home / "wine prefix").string() + "\" " + escapedWine +
                         R"( C:\\\\users\\\\Public\\\\Desktop\\\\Plarium\\ Play.lnk)");

    MacGameLauncher launcher = launcherInHome(home);
    launcher.openPlariumPlay();
    // The game file is the last thing the script writes, so once it exists the arguments file is
    // complete too.
    ASSERT_TRUE(testing::waitUntil([&] { return fs::exists(home / "fake wine" / "game"); }, 10000));
    // "$@" leaves out $0, so the record holds only the prefix and the single Windows path
    // argument, now with single backslashes and its spaces kept.
    EXPECT_EQ(launchRecordText(home / "fake wine" / "arguments"),
              (home / "wine prefix").string() + "\n" + R"(C:\users\Public\Desktop\Plarium Play.lnk)" + "\n");
    const pid_t game = static_cast<pid_t>(std::stol(launchRecordText(home / "fake wine" / "game")));
    // Once the launcher has exited (until then the chain changes under a reader's eyes), the
    // game belongs to the launch's keeper, a child of ours.
    EXPECT_TRUE(testing::waitUntil([&] { return parentPidOf(parentPidOf(game)) == ::getpid(); }, 10000));
    // The whole parent chain is walked as well, in case the direct check above only held at one
    // moment.
    EXPECT_TRUE(isAncestorOf(::getpid(), game)) << "the game's parent is " << parentPidOf(game);

    // Once the game ends nothing is left of the launch: no process of it, no zombie.
    const pid_t keeper = parentPidOf(game);
    ::kill(game, SIGKILL);
    // The keeper's /proc entry disappears only once it has exited and been reaped. Its
    // disappearance therefore shows that no process and no zombie of the launch remain.
    EXPECT_TRUE(testing::waitUntil([&] { return !fs::exists("/proc/" + std::to_string(keeper)); }, 10000));
}

TEST(GameLauncher, NoGameRunsUnderAFakeProcessTable) {
    raid::testing::TemporaryDirectory proc;
    // An empty temporary folder used as the proc root lists no processes, so the finder reports no
    // game.
    const MacGameLauncher launcher(MacGameLauncher::Options{proc.path(), raid::processEnvironment});
    EXPECT_FALSE(launcher.isRAIDRunning());
}

}  // namespace mac_game_launcher_test
}  // namespace vq
