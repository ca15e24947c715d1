// A team's key: its member ids sorted ascending (plain string order) and joined with "|", so
// the same members in any order name one team. Rankings break ties by it and caches and
// memos are keyed by it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"

namespace raid {

std::string teamKey(const std::vector<Champion>& team);
// The same key for a team held as pointers to its members.
std::string teamKeyOf(std::span<const Champion* const> team);

}  // namespace raid
