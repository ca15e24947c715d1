// The command line the data generators share: DATA_FOLDER [--overlay FILE] [--out FILE] [--quiet].
// Notes go to standard error unless --quiet, summary lines always; the text goes to the file
// or to standard output. Exit 0 done, 1 failure with its message, 2 usage. --help or -h prints
// the usage on standard output.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace catgen {

struct GeneratorOutput {
    std::string text;
    std::vector<std::string> notes;
    std::vector<std::string> summary;
};

using Generate = std::function<GeneratorOutput(const std::filesystem::path& dataFolder, const std::filesystem::path& overlay)>;

int generatorMain(int argc, char** argv, std::string_view name, const std::string& defaultOverlay, const Generate& generate);

}  // namespace catgen
