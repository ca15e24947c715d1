// The program's long work runs on its own pool (ui/work_pool.hpp), never on Qt's global pool:
// Qt's raster painting splits large fills over that one and waits for them on the GUI thread,
// so a long task there freezes the window. These tests read the application's and the
// benchmarks' sources, tests included, since a test that waits on the wrong pool waits for
// nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace work_pool_use_test {
namespace fs = std::filesystem;

// The source with its comments blanked out; line breaks stay, so that lines keep their numbers.
std::string withoutComments(const std::string& source) {
    std::string code = source;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"') {
            for (++i; i < code.size() && code[i] != '"'; ++i) i += code[i] == '\\';
        } else if (code.compare(i, 2, "//") == 0) {
            for (; i < code.size() && code[i] != '\n'; ++i) code[i] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(code.find("*/", i + 2), code.size() - 2) + 2;
            for (; i < end; ++i) if (code[i] != '\n') code[i] = ' ';
            --i;
        }
    }
    return code;
}

// Each use of Qt's global pool, and each QtConcurrent call not given the program's pool, as
// "where: what".
std::vector<std::string> strayPoolUses(const std::string& source, const std::string& name) {
    static const std::regex global(R"(QThreadPool\s*::\s*globalInstance)");
    static const std::regex concurrent(R"(QtConcurrent\s*::\s*\w+\s*\(\s*(&\s*(vq\s*::\s*)?workPool\s*\(\s*\))?)");
    const std::string code = withoutComments(source);
    std::vector<std::string> stray;
    const auto lineOf = [&](std::ptrdiff_t at) { return std::count(code.begin(), code.begin() + at, '\n') + 1; };
    for (auto m = std::sregex_iterator(code.begin(), code.end(), global); m != std::sregex_iterator(); ++m)
        stray.push_back(name + ":" + std::to_string(lineOf(m->position())) + ": Qt's global pool");
    for (auto m = std::sregex_iterator(code.begin(), code.end(), concurrent); m != std::sregex_iterator(); ++m)
        if (!(*m)[1].matched)
            stray.push_back(name + ":" + std::to_string(lineOf(m->position())) + ": " + m->str() + " without the work pool");
    return stray;
}

TEST(WorkPoolUse, FindsTheGlobalPoolAndRunsWithoutThePool) {
    const std::string source = "// QThreadPool::globalInstance() in a comment\n"
                               "QtConcurrent::run(&vq::workPool(), [] {});\n"
                               "QtConcurrent::run( & workPool() , f);\n"
                               "/* QtConcurrent::run(f); */ QtConcurrent::run([] {});\n"
                               "QThreadPool::globalInstance()->waitForDone();\n"
                               "auto s = \"/*\"; QtConcurrent::mapped(list, f);\n";
    EXPECT_THAT(strayPoolUses(source, "s.cpp"),
                ::testing::ElementsAre("s.cpp:5: Qt's global pool", "s.cpp:4: QtConcurrent::run( without the work pool",
                                       "s.cpp:6: QtConcurrent::mapped( without the work pool"));
}

TEST(WorkPoolUse, TheProgramRunsItsWorkOnItsOwnPool) {
    std::vector<std::string> stray;
    std::size_t scanned = 0, runs = 0;
    for (const char* folder : {"VelquarineRevarezuv", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(VQ_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp" && extension != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const auto found = strayPoolUses(source, fs::relative(entry.path(), VQ_SOURCE_DIR).string());
            stray.insert(stray.end(), found.begin(), found.end());
            ++scanned;
            for (std::size_t at = source.find("QtConcurrent::run("); at != std::string::npos; at = source.find("QtConcurrent::run(", at + 1))
                ++runs;
        }
    }
    // A scan that finds no background work at all has lost the sources rather than proved anything.
    ASSERT_GT(scanned, 500U);
    EXPECT_GT(runs, 0U);
    EXPECT_THAT(stray, ::testing::IsEmpty());
}

}  // namespace work_pool_use_test
