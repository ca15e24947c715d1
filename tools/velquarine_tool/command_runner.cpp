#include "command_runner.hpp"

#include <algorithm>
#include <new>

#include "plain_text.hpp"

namespace vqtool {

std::string failureSentence(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "There is not enough memory to finish this command.";
    return e.what();
}

int runCommand(const Command& command, const Args& args, std::ostream& out, std::ostream& err) {
    if (std::ranges::any_of(args, [](const std::string& arg) { return arg == "--help" || arg == "-h"; })) {
        out << "usage: velquarine-tool " << command.usage << '\n';
        return 0;
    }
    try {
        return command.run(args);
    } catch (const UsageError& e) {
        err << "velquarine-tool " << command.name << ": " << visibleText(e.message) << '\n'
            << "usage: velquarine-tool " << command.usage << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << visibleText(failureSentence(e)) << '\n';
        return 1;
    }
}

}  // namespace vqtool
