/*
 * Entry point of velquarine-tool: the first argument picks a command from a fixed table of name,
 * usage line and function, and runCommand gets that function with the remaining arguments and the
 * two standard streams. With no command, usage goes to standard error and the exit is 2; "--help",
 * "-h" or "help" prints usage to standard output and exits 0; an unknown word is reported through
 * visibleText, usage follows, and the exit is 2. main prepares the standard descriptors, runs the
 * command, and lets a failed StandardOutput::finish turn a success into exit 1.
 */
#include <iostream>
#include <string_view>

#include "command_runner.hpp"
#include "commands.hpp"
#include "file_output.hpp"
#include "plain_text.hpp"
#include "reader/common/standard_output.hpp"

namespace {

using vqtool::Command;

// Lookup is a linear, first-match scan by name, so table order decides which entry wins for a
// repeated name and also sets the order of the usage lines. The usage strings are only printed,
// never parsed.
constexpr Command kCommands[] = {
    {"capture-game", "capture-game [--out FILE] [--catalogue FILE]", vqtool::captureGame},
    {"capture-presets", "capture-presets --out FILE [--copy INSTANCE_ID]... [--catalogue FILE]", vqtool::capturePresets},
    {"benchmark",
     "benchmark make --capture FILE --observation FILE --out FILE [--now SECONDS] | benchmark report EXPERIMENT"
     " [--catalogue FILE] [--mode ready_now|plan_upgrades] [--boss-affinity RAW] [--now SECONDS]",
     vqtool::benchmark},
    {"check-capture", "check-capture FILE [--now SECONDS]", vqtool::checkCapture},
    {"clan-boss",
     "clan-boss forecast (--experiment FILE | --capture FILE --members ID,ID,ID,ID,ID [--leader ID] [--presets FILE])"
     " [--samples N] [--seed N] [--error F] [--catalogue FILE] [--now SECONDS]"
     " | clan-boss shortlist (--experiment FILE | --capture FILE [--members ID,... [--leader ID]] [--presets FILE])"
     " [--proven ID,ID,ID,ID,ID] [--samples N] [--seed N] [--error F] [--catalogue FILE] [--now SECONDS]",
     vqtool::clanBoss},
    {"equipped-stats", "equipped-stats FILE [--now SECONDS]", vqtool::equippedStats},
    {"export-definitions", "export-definitions --out FILE [--catalogue FILE]", vqtool::exportDefinitions},
    {"find",
     "find [--catalogue FILE] [--name TEXT] [--effect RAW]... [--match any|all] [--target enemies|allies|self]"
     " [--role RAW]... [--faction RAW]... [--affinity RAW]... [--rarity RAW]... [--tag RAW]...",
     vqtool::findChampions},
    {"inspect-game", "inspect-game [--probe]", vqtool::inspectGame},
    {"ranking-stability",
     "ranking-stability --capture FILE [--catalogue FILE] [--difficulty RAW] [--boss-affinity RAW] [--locked ID,...]"
     " [--bonuses ID=N,...] [--cases FILE] [--copy-strikes] [--now SECONDS]",
     vqtool::rankingStability},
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
    {"sync-serve", "sync-serve [--capture FILE] [--port N] [--keyring]", vqtool::syncServe},
    {"sync-fetch", "sync-fetch [CODE] [--out FILE] [--credential FILE]", vqtool::syncFetch},
    {"scan-roster", "scan-roster IMAGE... [--json]", vqtool::scanRoster},
    {"stat-validation", "stat-validation --out FILE [--scope equipment|clanBoss] [--catalogue FILE]", vqtool::statValidation},
    {"search-audit",
     "search-audit --capture FILE [--catalogue FILE] [--difficulty RAW] [--boss-affinity RAW] [--locked ID,...]"
     " [--bonuses ID=N,...] [--exhaustive] [--now SECONDS]",
     vqtool::searchAudit},
    {"study",
     "study make --capture FILE --out FILE --affinity RAW --phase RAW [--difficulty RAW] (--teams FILE | --gnut"
     " [--current ID,...] [--gnut-copy ID]) [--now SECONDS] | study protocol STUDY [--team ID] | study record|observe"
     " STUDY --run FILE [--now SECONDS] | study report STUDY [--catalogue FILE] [--now SECONDS]",
     vqtool::study},
};

void printUsage(std::ostream& out) {
    out << "usage: velquarine-tool COMMAND [ARGS]\n";
    for (const auto& c : kCommands) out << "  velquarine-tool " << c.usage << '\n';
}

int run(int argc, char** argv) {
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    // Only argv[1] can be the command word or a help word; a help option after a command goes to
    // that command.
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return 0;
    }
    for (const auto& command : kCommands)
        if (command.name == name)
            return vqtool::runCommand(command, vqtool::Args(argv + 2, argv + argc), std::cout, std::cerr);
    // visibleText writes the word out, so an unknown word holding ESC or a line break cannot act
    // on the terminal; the test expects exactly this line.
    std::cerr << "velquarine-tool: unknown command \"" << vqtool::visibleText(name) << "\"\n";
    printUsage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vqtool::noteStartingDescriptors();
    raid::reader::holdClosedStandardDescriptors();
    // The output object outlives run, so finish covers everything the command wrote.
    raid::reader::StandardOutput output;
    const int code = run(argc, argv);
    // A result cut short by a full disk or a closed descriptor is no result.
    if (const auto failure = output.finish()) {
        std::cerr << *failure << '\n';
        // A failing command keeps its own code, such as 2 for usage; only a 0 becomes 1.
        return code == 0 ? 1 : code;
    }
    return code;
}
