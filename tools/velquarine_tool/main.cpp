#include <exception>
#include <iostream>
#include <string_view>

#include "commands.hpp"

namespace {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(const vqtool::Args&);
};

constexpr Command kCommands[] = {
    {"check-capture", "check-capture FILE [--now SECONDS]", vqtool::checkCapture},
    {"equipped-stats", "equipped-stats FILE [--now SECONDS]", vqtool::equippedStats},
    {"find",
     "find [--catalogue FILE] [--name TEXT] [--effect RAW]... [--match any|all] [--target enemies|allies|self]"
     " [--role RAW]... [--faction RAW]... [--affinity RAW]... [--rarity RAW]... [--tag RAW]...",
     vqtool::findChampions},
    {"recommend",
     "recommend --capture FILE --content RAW [--catalogue FILE] [--encounter FILE] [--mode ready_now|plan_upgrades]"
     " [--teams N] [--locked ID,...] [--preferred ID,...] [--boss-affinity RAW] [--opponents ID,...]"
     " [--now SECONDS] [--json]",
     vqtool::recommend},
    {"roster",
     "roster import FILE [--data-dir DIR] [--now SECONDS] [--allow-sample] | roster list [--data-dir DIR] [--json]",
     vqtool::roster},
    {"rotation",
     "rotation simulate INPUT.json [--observed TURNS.json] [--shields SCENARIO.json]"
     " | rotation compare-presets EXPERIMENT.json --boss-attacks N [--catalogue FILE] [--out FILE] [--now SECONDS]",
     vqtool::rotation},
    {"rotation-experiment",
     "rotation-experiment make --capture FILE --setup FILE --out FILE [--catalogue FILE] [--now SECONDS]",
     vqtool::rotationExperiment},
    {"rotation-setup",
     "rotation-setup make --capture FILE --members ID,ID,ID,ID,ID --leader ID --boss-turns N"
     " --affinity magic|spirit|force|void --evidence TEXT --out FILE [--stun-target ID] [--intercept-target ID]"
     " [--spirit-slow ID,...] [--presets FILE] [--outcomes FILE] [--hold-opening-extensions] [--now SECONDS]",
     vqtool::rotationSetup},
    {"scan-roster", "scan-roster IMAGE... [--json]", vqtool::scanRoster},
};

void printUsage(std::ostream& out) {
    out << "usage: velquarine-tool COMMAND [ARGS]\n";
    for (const auto& c : kCommands) out << "  velquarine-tool " << c.usage << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return 0;
    }
    for (const auto& command : kCommands) {
        if (command.name != name) continue;
        try {
            return command.run(vqtool::Args(argv + 2, argv + argc));
        } catch (const vqtool::UsageError& e) {
            std::cerr << "velquarine-tool " << name << ": " << e.message << '\n'
                      << "usage: velquarine-tool " << command.usage << '\n';
            return 2;
        } catch (const std::exception& e) {
            std::cout << e.what() << '\n';
            return 1;
        }
    }
    std::cerr << "velquarine-tool: unknown command \"" << name << "\"\n";
    printUsage(std::cerr);
    return 2;
}
