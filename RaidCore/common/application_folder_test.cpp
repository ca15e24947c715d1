#include "common/application_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "testing/testing.hpp"

namespace raid {
namespace application_folder_test {

EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        if (auto it = values.find(name); it != values.end()) return it->second;
        return std::nullopt;
    };
}

TEST(ApplicationFolder, ResolvesByTheXdgRules) {
    const struct { const char* name; std::map<std::string, std::string> env; std::optional<std::string> path; } cases[] = {
        {"data home", {{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, "/d/Velquarine Revarezuv"},
        {"relative data home ignored", {{"XDG_DATA_HOME", "d"}, {"HOME", "/h"}}, "/h/.local/share/Velquarine Revarezuv"},
        {"empty data home ignored", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/Velquarine Revarezuv"},
        {"nothing usable", {{"HOME", "h"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = applicationFolderPath(fakeEnvironment(c.env));
        ASSERT_EQ(path.has_value(), c.path.has_value());
        if (path) {
            EXPECT_EQ(path->string(), *c.path);
        }
    }
}

unsigned permissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(ApplicationFolder, IsMadePrivateWhateverTheUmask) {
    const raid::testing::TemporaryDirectory root("vq-appfolder");
    const mode_t umaskBefore = ::umask(0);
    const auto folder = ensureApplicationFolder(fakeEnvironment({{"XDG_DATA_HOME", (root / "data").string()}}));
    ::umask(umaskBefore);
    EXPECT_EQ(folder, root / "data" / kApplicationFolderName);
    EXPECT_EQ(permissionsOf(folder), 0700u);
}

// What may stand at the folder's path when the program starts.
TEST(ApplicationFolder, TakesAnExistingFolderOrALinkToOneOfTheUsersAsItIs) {
    const raid::testing::TemporaryDirectory root("vq-appfolder");
    const std::filesystem::path elsewhere = root / "elsewhere", foreign = root / "foreign";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(foreign);
    ::chmod(elsewhere.c_str(), 0750);
    { std::ofstream(root / "file") << "x"; }
    // A folder of another user: made so when the tests run as root, otherwise one there is.
    const std::filesystem::path othersFolder = ::geteuid() == 0 ? foreign : std::filesystem::path("/");
    if (::geteuid() == 0) ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);

    const struct {
        const char* name;
        std::function<void(const std::filesystem::path& at)> place;
        bool accepted;
        unsigned permissions;   // of what the path leads to, afterwards
    } cases[] = {
        {"an existing folder keeps its permissions",
         [](const auto& at) { std::filesystem::create_directory(at), ::chmod(at.c_str(), 0755); }, true, 0755},
        {"a link to the user's folder elsewhere", [&](const auto& at) { std::filesystem::create_directory_symlink(elsewhere, at); },
         true, 0750},
        {"a link to another user's folder", [&](const auto& at) { std::filesystem::create_directory_symlink(othersFolder, at); },
         false, 0},
        {"another user's folder itself",
         [&](const auto& at) {
             if (::geteuid() == 0) {
                 std::filesystem::create_directory(at), ::chown(at.c_str(), 65534, 65534);
             } else {   // without root, a folder of root's in a link's place stands for it
                 std::filesystem::create_directory_symlink(othersFolder, at);
             }
         },
         false, 0},
        {"a link to a file", [&](const auto& at) { std::filesystem::create_symlink(root / "file", at); }, false, 0},
        {"a link to nothing", [&](const auto& at) { std::filesystem::create_symlink(root / "gone", at); }, false, 0},
        {"a file", [](const auto& at) { std::ofstream(at) << "x"; }, false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dataHome = root / ("data" + std::to_string(n++));
        std::filesystem::create_directories(dataHome);
        const std::filesystem::path at = dataHome / kApplicationFolderName;
        c.place(at);
        const auto env = fakeEnvironment({{"XDG_DATA_HOME", dataHome.string()}});
        if (!c.accepted) {
            EXPECT_THROW(ensureApplicationFolder(env), ApplicationFolderError);
            continue;
        }
        EXPECT_EQ(ensureApplicationFolder(env), at);
        EXPECT_EQ(permissionsOf(at), c.permissions);
        // The folder is usable through the path the program keeps.
        EXPECT_TRUE(std::ofstream(at / "roster.store").put('x').good());
    }
}

}  // namespace application_folder_test
}  // namespace raid
