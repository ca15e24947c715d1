// validate_dataset [CATALOGUE_FILE]
// Loads the champion catalogue through the library (the shipped resource when no file is
// named), checks what the loader does not, and prints the coverage report. Exits 1 when the
// catalogue cannot load or an invariant is broken. --help or -h prints the usage.
#include <exception>
#include <iostream>

#include "dataset_checks.hpp"
#include "reader/common/standard_output.hpp"

int main(int argc, char** argv) {
    raid::reader::StandardOutput output;
    if (const auto answered = raid::reader::answerHelp(output, argc, argv, "usage: validate_dataset [CATALOGUE_FILE]\n"))
        return *answered;
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]).rfind("-", 0) == 0)) {
        std::cerr << "usage: validate_dataset [CATALOGUE_FILE]\n";
        return 2;
    }
    raid::ChampionDataset dataset;
    try {
        dataset = argc == 2 ? raid::ChampionDataset::load(argv[1]) : raid::ChampionDataset::load();
    } catch (const std::exception& e) {
        std::cout << "The catalogue did not load: " << e.what() << '\n';
        return 1;
    }
    std::cout << catcheck::coverageReport(dataset);
    const auto broken = catcheck::brokenInvariants(dataset);
    for (const auto& sentence : broken) std::cout << "BROKEN: " << sentence << '\n';
    std::cout << (broken.empty() ? "All invariants hold.\n" : "Invariants broken: " + std::to_string(broken.size()) + "\n");
    // A report cut short says nothing of the invariants it left out.
    if (const auto failure = output.finish()) {
        std::cerr << *failure << '\n';
        return 1;
    }
    return broken.empty() ? 0 : 1;
}
