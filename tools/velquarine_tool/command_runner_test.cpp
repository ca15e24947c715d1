#include "command_runner.hpp"
#include "plain_text.hpp"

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
        // A sentence or a value given may quote a name: shown, never obeyed by the terminal.
        {"refused over a name", [](const Args&) -> int { throw std::runtime_error("No \"a\x1b[2J\nb\"."); }, {}, 1, "",
         "No \"a\\x1b[2J\\nb\".\n"},
        {"usage with a value", [](const Args&) -> int { throw UsageError{"--now takes seconds, not \"\x1b[31m\""}; }, {}, 2, "",
         "velquarine-tool try: --now takes seconds, not \"\\x1b[31m\"\nusage: velquarine-tool try FILE\n"},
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

// Every character a terminal could act on is written out, so that nothing printed can be forged
// from a name; any other text, in any script, prints as it is.
TEST(VisibleText, WritesOutWhatATerminalWouldObey) {
    const struct {
        const char* name;
        std::string text;
        const char* shown;
    } cases[] = {
        {"letters of any script", "Élan ✓ 雷", "Élan ✓ 雷"},
        {"an escape sequence", "a\x1b[31mb", "a\\x1b[31mb"},
        {"line breaks and a tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"a backslash, so none of the above is forged", "a\\x1b", "a\\\\x1b"},
        {"C1 controls", "a\u0085b\u009b", "a\\u0085b\\u009b"},
        {"bytes that are no UTF-8", "a\xff\xc3", "a\\xff\\xc3"},
        {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"the line and paragraph separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"the embeddings and overrides", "\u202A\u202B\u202C\u202D\u202E", "\\u202a\\u202b\\u202c\\u202d\\u202e"},
        {"the isolates", "\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        // The hyphenation point and the narrow no-break space beside them only print.
        {"the characters beside them", "\u2027\u202F", "\u2027\u202F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visibleText(c.text), c.shown);
    }
}

}  // namespace command_runner_test
}  // namespace vqtool
