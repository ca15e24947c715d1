#include "command_runner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>

namespace vqtool {
namespace command_runner_test {

TEST(CommandRunner, EachEndingGivesItsExitCodeAndText) {
    const struct {
        const char* name;
        int (*run)(const Args&);
        Args args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"done", [](const Args&) { return 0; }, {}, 0, "", ""},
        {"refused", [](const Args&) -> int { throw std::runtime_error("The file is gone."); }, {}, 1, "", "The file is gone.\n"},
        // What a failed allocation says of itself ("std::bad_alloc") is no sentence.
        {"out of memory", [](const Args&) -> int { throw std::bad_alloc(); }, {}, 1, "",
         "There is not enough memory to finish this command.\n"},
        {"usage", [](const Args&) -> int { throw UsageError{"no file given"}; }, {}, 2, "",
         "velquarine-tool try: no file given\nusage: velquarine-tool try FILE\n"},
        // Asked for the usage, the command is not run at all: nothing it would do happens.
        {"help after the arguments", [](const Args&) -> int { throw std::runtime_error("ran"); },
         {"sub", "FILE", "--out", "-h"}, 0, "usage: velquarine-tool try FILE\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(runCommand({"try", "try FILE", c.run}, c.args, out, err), c.code);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

}  // namespace command_runner_test
}  // namespace vqtool
