// What the offline search audit and the ranking stability review share: their input check,
// the production search they both run once, the scoring directories and the tie rule.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/recommendation_search_audit.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/content_scorers.hpp"

namespace raid::SearchReview {

using ReadinessBonuses = std::map<std::string, double>;

// At least five copies with distinct ids, each with complete, finite, non-negative captured
// stats and HP and SPD above 0; at most five locks, all roster ids; every bonus for a roster
// id and finite.
bool inputHolds(const std::vector<Champion>& roster, const std::set<std::string>& lockedIDs,
                const ReadinessBonuses& bonuses);

// The engine value both reviews search with: captured builds, the plain encounter.
RecommendationEngine productionEngine(ClanBossDifficulty difficulty);

struct ProductionSearch {
    RecommendationResult result;
    RecommendationSearchAudit audit;
};
// One Clan Boss search with strategies and the single-carry alternative, recording every
// lineup generated before the damage-slot filter.
ProductionSearch runProductionSearch(const std::vector<Champion>& roster, ClanBossDifficulty difficulty,
                                     std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                     const std::set<std::string>& lockedIDs, const ReadinessBonuses& bonuses);

// Built once per copy as the engine builds its Clan Boss profiles.
ClanBossProfiles profileDirectory(const std::vector<Champion>& roster);

// Sorted ids joined with "|".
std::string lineupKey(std::vector<std::string> ids);
// The sum over the members in id order; a copy without a bonus adds 0.
double readinessNudge(const std::vector<std::string>& sortedIDs, const ReadinessBonuses& bonuses);

// A candidate replaces the held one when none is held, when its index is greater, or when the
// two are exactly equal and its key sorts first; NaN never replaces.
template <class Held>
bool replaces(const std::optional<Held>& held, double index, const std::string& key, double heldIndex,
              const std::string& heldKey) {
    if (!held) return true;
    return index > heldIndex || (index == heldIndex && key < heldKey);
}

}  // namespace raid::SearchReview
