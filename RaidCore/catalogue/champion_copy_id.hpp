// A copy's instance id names its champion: a second copy of "kael" is "kael#copy2".
#pragma once

#include <string>
#include <string_view>

namespace raid {

// The part of an instance id before the first "#copy"; the whole id when it holds none.
std::string baseChampionID(std::string_view instanceID);

}  // namespace raid
