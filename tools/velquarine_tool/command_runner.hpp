// How a command's end becomes the process's: 0 done, 1 refused with its sentence on standard
// error, 2 a usage error with the usage on standard error. Standard output carries only results,
// so that `velquarine-tool … > result.json` never puts a sentence where a document belongs.
#pragma once

#include <exception>
#include <ostream>
#include <string>
#include <string_view>

#include "commands.hpp"

namespace vqtool {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(const Args&);
};

// `--help` or `-h` anywhere after the command's name, also after a subcommand, prints the
// command's usage on `out` and exits 0 before the command does anything at all.
int runCommand(const Command& command, const Args& args, std::ostream& out, std::ostream& err);

// The sentence that tells a failure: its own, or one for running out of memory, whose text
// ("std::bad_alloc") says nothing to the user.
std::string failureSentence(const std::exception& e);

}  // namespace vqtool
