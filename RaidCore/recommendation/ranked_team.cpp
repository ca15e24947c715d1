#include "recommendation/ranked_team.hpp"

#include <algorithm>

namespace raid {

std::vector<Champion> RankedTeam::champions() const {
    std::vector<Champion> result;
    result.reserve(members.size());
    for (const Champion* c : members) result.push_back(*c);
    return result;
}

std::size_t sharedMemberCount(std::span<const Champion* const> a, std::span<const Champion* const> b) {
    std::size_t shared = 0;
    for (const Champion* x : a)
        if (std::any_of(b.begin(), b.end(), [&](const Champion* y) { return y->id == x->id; })) ++shared;
    return shared;
}

ChampionIDSet memberIDs(std::span<const Champion* const> team) {
    ChampionIDSet ids;
    for (const Champion* c : team) ids.insert(c->id);
    return ids;
}

const std::vector<Champion>& TeamBuffer::set(std::span<const Champion* const> team) {
    if (sources_.size() != team.size()) {
        sources_.assign(team.size(), nullptr);
        values_.resize(team.size());
    }
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (sources_[i] == team[i]) continue;
        values_[i] = *team[i];
        sources_[i] = team[i];
    }
    return values_;
}

}  // namespace raid
