// The champion catalogue a command works with: the shipped one, or the file --catalogue names.
#pragma once

#include <filesystem>
#include <optional>

#include "catalogue/champion_dataset.hpp"

namespace vqtool {

// Without a file, the shipped catalogue. A named file is read like every other file the tool is
// given (a regular file only, never waited on, at most the catalogue's size), then decoded; each
// refusal is a sentence naming the file as given.
raid::ChampionDataset loadCatalogue(const std::optional<std::filesystem::path>& file);

}  // namespace vqtool
