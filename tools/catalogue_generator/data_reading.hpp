// Reading the public champion data folder: bounded files, the detail files in a fixed order, a
// skill's fields, and the two readings of the skill list every generator must agree on (which
// entries are leader auras, which are passives).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "skill_text.hpp"

namespace catgen {

// Input files are small; anything far larger is not the data these generators know.
inline constexpr std::uintmax_t kDetailLimit = 1 << 20;
inline constexpr std::uintmax_t kListLimit = 8 << 20;

// Fail with std::runtime_error naming the file.
std::string readFile(const std::filesystem::path& path, std::uintmax_t limit);
json::Value readJson(const std::filesystem::path& path, std::uintmax_t limit);

// "raid-data 4.10.1 (c3fe7238)": the package version and the commit the folder's README names.
std::string dataVersion(const std::filesystem::path& dataFolder);

// champion-details/*.json in byte order of their paths.
std::vector<std::filesystem::path> detailFiles(const std::filesystem::path& dataFolder);

// Lower case for ASCII letters alone: the readings never depend on the user's locale.
std::string asciiLower(std::string_view text);

// Percentages written as decimals must not pick up binary noise (0.07 * 100).
double round6(double value);

// The chance books of a skill, summed in percent ("Level 3: Buff/Debuff Chance +10%").
double chanceFromBooks(const json::Array& books);
// A written chance in percent with the books added, as a fraction; nothing when it is certain.
std::optional<double> bookedChance(std::optional<double> percent, double books);

struct DataSkill {
    std::string name;
    long long cd = 0;
    long long mincd = 0;
    bool passive = false;
    std::string description;
    std::optional<std::string> damageMultiplier;
    const json::Array* books = nullptr;   // points into the decoded detail document
};

// One entry of a detail file's "skills".
DataSkill readDataSkill(const json::Object& skill);

// The data sometimes lists the leader aura as a last skill; it is no skill of the champion.
bool isListedAura(const DataSkill& skill, std::size_t place);

// The skill read as the catalogue reads it: a later skill without a cooldown that does not
// attack is a passive the data did not mark. `place` counts from 0.
struct SkillReading {
    bool passive = false;
    ParsedSkill parsed;
};
SkillReading readSkill(const DataSkill& skill, std::size_t place, const std::vector<std::string>& ownSkillNames);

}  // namespace catgen
