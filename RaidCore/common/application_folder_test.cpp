#include "common/application_folder.hpp"

#include <sys/stat.h>

#include <fstream>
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

TEST(ApplicationFolder, IsCreatedPrivateAndTightenedWhenItExists) {
    const raid::testing::TemporaryDirectory root("vq-appfolder");
    const auto env = fakeEnvironment({{"XDG_DATA_HOME", (root / "data").string()}});
    const auto folder = ensureApplicationFolder(env);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(folder.c_str(), 0755);
    ensureApplicationFolder(env);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(ApplicationFolder, RefusesAFileInItsPlace) {
    const raid::testing::TemporaryDirectory root("vq-appfolder");
    std::filesystem::create_directories(root / "data");
    { std::ofstream(root / "data" / kApplicationFolderName) << "x"; }
    EXPECT_THROW(ensureApplicationFolder(fakeEnvironment({{"XDG_DATA_HOME", (root / "data").string()}})),
                 ApplicationFolderError);
}

}  // namespace application_folder_test
}  // namespace raid
