/*
 * Defines the engine's constructor, the making and ordering of ranked entries, and the search for
 * a champion able to run the Sand Devil revive loop. An Entry carries its team key so that ranking
 * by score can break ties in a fixed order. The loop search reads only the given champions and
 * returns a pointer into that list.
 */
#include "recommendation/recommendation_engine.hpp"

#include <algorithm>

#include "teams/team_key.hpp"

namespace raid {

// The scorers are kept by address, so the ContentScorers passed in must outlive the engine. The
// encounter and rejected lineups are moved in, and the settings not listed here keep their
// in-class defaults.
RecommendationEngine::RecommendationEngine(ClanBossDifficulty clanBossDifficulty_, bool useCapturedClanBossBuilds_,
                                           bool useCapturedHydraBuilds_, DungeonDifficulty dungeonDifficulty_,
                                           ArenaStrategy arenaStrategy_, EncounterContext encounter_,
                                           bool useCapturedPlanningBuilds_, std::set<ChampionIDSet> rejectedLineups_,
                                           const ContentScorers& scorers_)
    : clanBossDifficulty(clanBossDifficulty_),
      useCapturedClanBossBuilds(useCapturedClanBossBuilds_),
      useCapturedHydraBuilds(useCapturedHydraBuilds_),
      dungeonDifficulty(dungeonDifficulty_),
      arenaStrategy(arenaStrategy_),
      encounter(std::move(encounter_)),
      useCapturedPlanningBuilds(useCapturedPlanningBuilds_),
      rejectedLineups(std::move(rejectedLineups_)),
      scorers(&scorers_) {}

// The key is taken before the team is moved into the Entry; taking it afterwards would read a
// moved-from vector.
RecommendationEngine::Entry RecommendationEngine::makeEntry(std::vector<Champion> team, TeamEvaluation evaluation) {
    std::string key = teamKey(team);
    return Entry{std::move(team), std::move(evaluation), std::move(key)};
}

// Higher score first; equal scores compare keys, so scores 12 and 12 with keys "a" and "b" put "a"
// first. Entries equal in both return false either way, and the stable sort keeps their input
// order.
bool RecommendationEngine::ranksBefore(const Entry& a, const Entry& b) {
    if (a.evaluation.score != b.evaluation.score) return a.evaluation.score > b.evaluation.score;
    return a.key < b.key;
}

void RecommendationEngine::rank(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), ranksBefore);
}

const Champion* RecommendationEngine::sandDevilLoopChampion(const std::vector<Champion>& champions) {
    // An effect counts only when its chance is absent or above zero and its effective target is a
    // single ally; an effect with zero chance never counts.
    auto landsOnOneAlly = [](const Skill& skill, const SkillEffect& effect) {
        return (!effect.chance || *effect.chance > 0) && effectiveTarget(skill, effect) == SkillTarget::allySingle;
    };
    // A damage partner is an attack-role champion, one with a damage tag, or one with an active HP
    // Burn or Poison.
    auto isPartner = [](const Champion& c) {
        return c.role == Role::attack || c.hasDamageTag() || c.hasActiveEffect(EffectKind::hpBurn) ||
               c.hasActiveEffect(EffectKind::poison);
    };
    for (const Champion& candidate : champions) {
        const auto& traits = candidate.traitsOrEmpty();
        if (std::find(traits.begin(), traits.end(), SynergyTrait::selfSavingReviver) == traits.end()) continue;
        bool loopSkill = false;
        for (const Skill* skill : candidate.activeSkills()) {
            bool revive = false, reset = false;
            for (const SkillEffect& e : skill->effects) {
                if (!landsOnOneAlly(*skill, e)) continue;
                revive = revive || e.effect == EffectKind::revive;
                reset = reset || e.effect == EffectKind::allyCooldownReduction;
            }
            // Revive and ally cooldown reduction must come from the same skill, though they may be
            // separate effects of it.
            if (revive && reset) {
                loopSkill = true;
                break;
            }
        }
        if (!loopSkill) continue;
        // The partner must have a different id, so a candidate cannot be its own partner. The
        // first qualifying candidate in list order is returned, and the pointer stays valid only
        // while the vector is left unchanged.
        for (const Champion& other : champions)
            if (other.id != candidate.id && isPartner(other)) return &candidate;
    }
    return nullptr;
}

}  // namespace raid
