// generate-roster-scan-references DATA_FOLDER [--catalogue FILE] --out FILE
// Writes the roster scan reference file from the portraits in DATA_FOLDER/images/avatar.
// --help or -h prints the usage.
#include <fstream>
#include <iostream>
#include <string>

#include "catalogue/champion_dataset.hpp"
#include "reader/common/standard_output.hpp"
#include "reference_generator.hpp"

namespace {

constexpr const char* kUsage = "usage: generate-roster-scan-references DATA_FOLDER [--catalogue FILE] --out FILE\n";

}  // namespace

int main(int argc, char** argv) {
    {
        raid::reader::StandardOutput output;
        if (const auto answered = raid::reader::answerHelp(output, argc, argv, kUsage)) return *answered;
    }
    std::string data, catalogue, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes the next argument, and a repeat replaces the earlier value. As the
        // last argument it has no value, so it falls through, starts with "--", and is a usage
        // error.
        if ((arg == "--out" || arg == "--catalogue") && i + 1 < argc) (arg == "--out" ? out : catalogue) = argv[++i];
        else if (data.empty() && !arg.starts_with("--")) data = arg;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (data.empty() || out.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const auto dataset = catalogue.empty() ? raid::ChampionDataset::load() : raid::ChampionDataset::load(catalogue);
        const auto generated = refgen::generateReferences(std::filesystem::path(data) / "images" / "avatar", dataset.champions);
        for (const auto& note : generated.notes) std::cerr << "note: " << note << '\n';
        // The stream state is checked only after writing, so a failure to open or to write becomes
        // exit 1 through the catch.
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << refgen::referencesText(generated.database);
        if (!file) throw std::runtime_error("cannot write " + out);
        std::cerr << generated.database.references.size() << " reference prints written to " << out << '\n';
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
