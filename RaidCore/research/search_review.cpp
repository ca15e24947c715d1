/*
 * Helpers shared by the offline search audit and the ranking stability review. They cover the
 * input check both apply first, one production search with an audit that keeps the lineups
 * generated before the damage-slot filter, the per-copy Clan Boss profiles, and the lineup key and
 * readiness nudge behind the tie rule.
 */
#include "research/search_review.hpp"

#include <algorithm>
#include <cmath>

#include "scoring/clan_boss_champion_profile.hpp"

namespace raid::SearchReview {

bool inputHolds(const std::vector<Champion>& roster, const std::set<std::string>& lockedIDs,
                const ReadinessBonuses& bonuses) {
    // Fewer than five copies cannot fill a lineup. More than five locks cannot all fit in one.
    if (roster.size() < 5 || lockedIDs.size() > 5) return false;
    std::set<std::string> ids;
    for (const Champion& copy : roster) {
        // A repeated id or a copy with no captured stats fails at once.
        if (!ids.insert(copy.id).second || !copy.equippedStats) return false;
        const std::vector<double> values = copy.equippedStats->presentValues();
        // Any missing stat leaves fewer than eight present values, which is how a copy without SPD
        // is refused.
        if (values.size() != 8) return false;
        for (double v : values)
            if (!std::isfinite(v) || v < 0) return false;
        if (!(*copy.equippedStats->hp > 0) || !(*copy.equippedStats->speed > 0)) return false;
    }
    for (const std::string& locked : lockedIDs)
        if (!ids.contains(locked)) return false;
    // A bonus naming a copy outside the roster, or a NaN or infinite bonus, fails the check.
    for (const auto& [id, bonus] : bonuses)
        if (!ids.contains(id) || !std::isfinite(bonus)) return false;
    return true;
}

RecommendationEngine productionEngine(ClanBossDifficulty difficulty) {
    return RecommendationEngine(difficulty, true, true, DungeonDifficulty::normal, ArenaStrategy::speed,
                                EncounterContext{}, true, {});
}

ProductionSearch runProductionSearch(const std::vector<Champion>& roster, ClanBossDifficulty difficulty,
                                     std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                     const std::set<std::string>& lockedIDs, const ReadinessBonuses& bonuses) {
    ProductionSearch search;
    // The list is engaged empty before the search and reaches the engine through the audit
    // pointer. The stability review reads it only when it is engaged.
    search.audit.generatedTeamIDsBeforeDamageFilter.emplace();
    search.result = productionEngine(difficulty).recommend(roster, GameContent::clanBoss, bossAffinity, teamCount, {},
                                                           lockedIDs, {}, bonuses, true, true, &search.audit);
    return search;
}

ClanBossProfiles profileDirectory(const std::vector<Champion>& roster) {
    ClanBossProfiles profiles;
    profiles.reserve(roster.size());
    // Keyed by copy id, the same key the lineup members and readiness bonuses use.
    for (const Champion& copy : roster) profiles.emplace(copy.id, ClanBossTeamScoring::makeProfile(copy, true, 0.0));
    return profiles;
}

std::string lineupKey(std::vector<std::string> ids) {
    // Sorting the by-value copy makes the key independent of member order: {"c","a","b"} gives
    // "a|b|c".
    std::sort(ids.begin(), ids.end());
    std::string key;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) key += '|';
        key += ids[i];
    }
    return key;
}

double readinessNudge(const std::vector<std::string>& sortedIDs, const ReadinessBonuses& bonuses) {
    double nudge = 0;
    // Only the lineup's own copies count; negative bonuses lower the total. With bonuses a:5 and
    // c:-1, lineup a,b,c gives 4.
    for (const std::string& id : sortedIDs) {
        const auto found = bonuses.find(id);
        if (found != bonuses.end()) nudge += found->second;
    }
    return nudge;
}

}  // namespace raid::SearchReview
