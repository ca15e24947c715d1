#include "generator_main.hpp"

#include <exception>
#include <fstream>
#include <iostream>

#include "reader/common/standard_output.hpp"

namespace catgen {

int generatorMain(int argc, char** argv, std::string_view name, const std::string& defaultOverlay, const Generate& generate) {
    const std::string usage = "usage: " + std::string(name) + " DATA_FOLDER [--overlay FILE] [--out FILE] [--quiet]\n";
    {
        raid::reader::StandardOutput output;
        if (const auto answered = raid::reader::answerHelp(output, argc, argv, usage)) return *answered;
    }
    std::string data, overlay = defaultOverlay, out;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--overlay" || arg == "--out") && i + 1 < argc) {
            (arg == "--overlay" ? overlay : out) = argv[++i];
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (data.empty() && !arg.empty() && arg[0] != '-') {
            data = arg;
        } else {
            data.clear();
            break;
        }
    }
    if (data.empty()) {
        std::cerr << usage;
        return 2;
    }
    try {
        const GeneratorOutput generated = generate(data, overlay);
        if (!quiet)
            for (const auto& note : generated.notes) std::cerr << note << '\n';
        for (const auto& line : generated.summary) std::cerr << line << '\n';
        if (out.empty()) {
            raid::reader::StandardOutput output;
            std::cout << generated.text;
            if (const auto failure = output.finish()) {
                std::cerr << *failure << '\n';
                return 1;
            }
        } else {
            std::ofstream file(out, std::ios::binary | std::ios::trunc);
            file << generated.text;
            file.close();
            if (!file) {
                std::cerr << out << ": cannot be written\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace catgen
