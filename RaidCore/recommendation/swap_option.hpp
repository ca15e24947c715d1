// Replacements for one member of a recommended team, scored the way the engine scores teams,
// with what each swap does to Clan Boss survival; and the team-card lines a swap gains and
// loses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "recommendation/recommendation_result.hpp"
#include "scoring/clan_boss_swap_survival.hpp"
#include "teams/reason.hpp"

namespace raid {

class RecommendationEngine;

struct SwapOption {
    Champion replacement;   // with the encounter's presets applied
    TeamRecommendation team;   // the whole team after the swap
    double scoreChange = 0;    // swapped score minus the current score
    std::optional<ClanBossSwapSurvival> clanBossSurvival;   // absent when nothing to compare

    struct LineChanges {
        std::vector<std::string> gained;   // titles of grouped lines
        std::vector<std::string> lost;

        friend bool operator==(const LineChanges&, const LineChanges&) = default;
    };

    // Best first, at most `limit`. Empty for an invalid encounter or preset, a member that is
    // not in the team, a limit below 1, or a single-carry request for a team that is not a
    // Clan Boss single-carry team.
    static std::vector<SwapOption> options(const std::string& memberID, const std::vector<Champion>& team,
                                           const std::vector<Champion>& roster, GameContent content,
                                           std::optional<Affinity> bossAffinity,
                                           const std::set<std::string>& preferredIDs,
                                           const std::vector<Champion>& opponents,
                                           const std::map<std::string, double>& investmentBonuses,
                                           const std::set<std::string>& excludedIDs, bool singleCarry,
                                           std::int64_t limit, const RecommendationEngine& engine);

    // The needs, synergies and aura lines that only one side shows.
    static LineChanges lineChanges(const std::vector<Reason>& current, const std::vector<Reason>& swapped);

    friend bool operator==(const SwapOption&, const SwapOption&) = default;
};

std::size_t hashValue(const SwapOption& option);

}  // namespace raid
