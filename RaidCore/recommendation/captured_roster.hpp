// The engine's roster from a captured account: one champion per captured copy, so that two
// copies of one champion can sit in one team and each brings its own build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion.hpp"

namespace raid {

struct AccountSnapshot;
struct ChampionDataset;

// The champion id, "#copy" and the copy number counted from 1.
std::string copyInstanceID(std::string_view championID, std::int64_t copyNumber);

// The catalogue champion's own name of a champion that may stand for one copy: without the " #"
// and copy number that a copy of a champion owned twice or more carries after it (its id is
// then a copy instance id of the same number). Any other name is given whole.
std::string_view catalogueName(const Champion& champion);

// In capture order. Each copy becomes its catalogue champion with the copy's instance id as
// `id` (copies numbered per champion in capture order), the copy's captured stats as
// `equippedStats`, its Clan Boss build as `clanBossBuild`, and " #" and the copy number after
// the name when the capture holds two or more copies of that champion. Copies of champions the
// catalogue lacks are left out.
std::vector<Champion> capturedRoster(const AccountSnapshot& snapshot, const ChampionDataset& catalogue);

// The same roster for the research reviews, each copy named by its captured instance id.
std::vector<Champion> researchRoster(const AccountSnapshot& snapshot, const ChampionDataset& catalogue);

}  // namespace raid
