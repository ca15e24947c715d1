// Several Hydra teams improved as a set. It ranks whole teams through the engine's own
// evaluation, so it sits beside the engine; the Hydra model below only scores one team.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"

namespace raid {
class RecommendationEngine;
struct TeamRecommendation;
}  // namespace raid

namespace raid::HydraTeamScoring {

// Improves teams found one after another as a set, moving unlocked champions between the
// teams and the bench; scores through the engine's evaluator. One result per input team, in
// input order, each fully explained. Never throws.
std::vector<TeamRecommendation> recommendTeams(const std::vector<TeamRecommendation>& teams,
                                               const std::vector<Champion>& roster,
                                               const std::set<std::string>& preferredIDs,
                                               const std::set<std::string>& lockedIDs,
                                               const std::map<std::string, double>& scoreAdjustments,
                                               const RecommendationEngine& engine);

}  // namespace raid::HydraTeamScoring
