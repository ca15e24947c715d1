// Turns the public champion data folder and the hand-written overlay into the Clan Boss damage
// formula table resource. The same inputs always give the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace formulagen {

// Bumped whenever the generator's output for the same input changes.
inline constexpr int kGeneratorRevision = 1;

struct Coverage {
    std::size_t champions = 0;   // entries written
    std::size_t complete = 0;    // entries with a formula for every main-form active skill
};

struct GeneratedFormulas {
    json::Value document;              // the table's JSON object
    Coverage coverage;
    std::vector<std::string> notes;    // what was left out or changed, for the person running it
};

// Fails with std::runtime_error naming the file or the champion when an input cannot be read,
// when two champions claim one game skill id, or when the result would not load as a table.
GeneratedFormulas generateFormulas(const std::filesystem::path& dataFolder, const std::filesystem::path& overlayFile);

// The resource's bytes: sorted keys, two-space indentation, a final newline.
std::string formulasText(const json::Value& document);

// The coverage line the tool prints: "Complete formula tables: 412 of 580 champions (71.0 %)".
std::string coverageLine(const Coverage& coverage);

}  // namespace formulagen
