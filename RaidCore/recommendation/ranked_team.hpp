// A candidate team as the search keeps it: its members point into the search's own roster, so
// that thousands of candidates cost no champion copies; and the buffer through which such a
// team is handed to the operations that take champion values.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "teams/team_key.hpp"

namespace raid {

struct RankedTeam {
    TeamView members;   // in member order; the champions must outlive the team
    RecommendationEngine::TeamEvaluation evaluation;
    std::string key;    // the team key (teams/team_key.hpp)

    std::vector<Champion> champions() const;
};

// The number of champion ids two teams share.
std::size_t sharedMemberCount(std::span<const Champion* const> a, std::span<const Champion* const> b);
// The set of member ids.
ChampionIDSet memberIDs(std::span<const Champion* const> team);

// Mirrors a team of pointers as champion values. Consecutive candidates of a search differ in
// one or two places, and only those places are copied again.
class TeamBuffer {
public:
    const std::vector<Champion>& set(std::span<const Champion* const> team);

private:
    TeamView sources_;
    std::vector<Champion> values_;
};

}  // namespace raid
