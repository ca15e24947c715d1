// The main-form game skill list the Clan Boss formula table books for a champion: the last
// fallback for copies captured before the game's own list was read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace raid {

// Nothing when the table could not be loaded, has no entry for the champion, or its entry
// carries no skill list.
std::optional<std::vector<std::int64_t>> formulaTableSkillIDs(std::string_view championID);

}  // namespace raid
