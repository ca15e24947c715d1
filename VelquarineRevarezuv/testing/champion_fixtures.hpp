// A captured copy with everything the build rows show (awakening, empowerment, two relics, the
// eight stats and nine gear items with glyph and rarity bonuses), for the gallery, tests and
// benchmarks.
#pragma once

#include "account/account_champion.hpp"

namespace vq::testing {

raid::AccountChampion fullyBuiltCopy();

}  // namespace vq::testing
