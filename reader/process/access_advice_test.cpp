#include "reader/process/access_advice.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "testing/testing.hpp"

namespace raid::reader {
namespace access_advice_test {

namespace fs = std::filesystem;

void writeReaderProgram(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, fs::perms::owner_all);
}

// The words a POSIX shell makes of the command's arguments.
std::vector<std::string> shellWordsOf(const std::string& command) {
    const std::string prefix = "sudo setcap cap_sys_ptrace=ep ";
    EXPECT_TRUE(command.starts_with(prefix)) << command;
    FILE* shell = ::popen(("printf '%s\\n' " + command.substr(prefix.size())).c_str(), "r");
    std::vector<std::string> words;
    char line[4096];
    while (shell != nullptr && std::fgets(line, sizeof line, shell) != nullptr) {
        std::string word(line);
        if (!word.empty() && word.back() == '\n') word.pop_back();
        words.push_back(word);
    }
    if (shell != nullptr) ::pclose(shell);
    return words;
}

TEST(AccessAdvice, NamesBothProgramsAtTheirRealPathsForTheShell) {
    raid::testing::TemporaryDirectory folder;
    const fs::path installed = folder / "opt/Velquarine's bin";
    writeReaderProgram(installed / "velquarine");
    writeReaderProgram(folder / "real/velquarine-tool");
    fs::create_symlink(folder / "real/velquarine-tool", installed / "velquarine-tool");
    writeReaderProgram(folder / "build/release/VelquarineRevarezuv/app/velquarine");
    writeReaderProgram(folder / "build/release/tools/velquarine-tool");
    writeReaderProgram(folder / "path/velquarine");
    const std::string real = fs::canonical(folder.path()).string();

    const struct {
        const char* name;
        fs::path self;
        std::string searchPath;
        std::vector<std::string> words;
    } cases[] = {
        {"installed side by side, one a link", installed / "velquarine", "",
         {real + "/opt/Velquarine's bin/velquarine", real + "/real/velquarine-tool"}},
        {"the tool asks", installed / "velquarine-tool", "",
         {real + "/opt/Velquarine's bin/velquarine", real + "/real/velquarine-tool"}},
        {"the build tree", folder / "build/release/tools/velquarine-tool", "",
         {real + "/build/release/VelquarineRevarezuv/app/velquarine", real + "/build/release/tools/velquarine-tool"}},
        {"from the build tree's program", folder / "build/release/VelquarineRevarezuv/app/velquarine", "",
         {real + "/build/release/VelquarineRevarezuv/app/velquarine", real + "/build/release/tools/velquarine-tool"}},
        {"along the search path", folder / "elsewhere/a-test", "relative:" + (folder / "none").string() + ":" + (folder / "path").string(),
         {real + "/path/velquarine", "$(command -v velquarine-tool)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = capabilityCommand(findReaderPrograms(c.self, c.searchPath));
        auto words = shellWordsOf(command);
        // A program found nowhere is left to the shell to find when the command is run.
        if (c.words.back().starts_with("$(")) {
            EXPECT_NE(command.find("\"$(command -v velquarine-tool)\""), std::string::npos) << command;
            words.back() = c.words.back();
        }
        EXPECT_EQ(words, c.words) << command;
    }
}

}  // namespace access_advice_test
}  // namespace raid::reader
