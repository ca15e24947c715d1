#include "recommendation/encounter_candidate_teams.hpp"

#include <algorithm>
#include <optional>

#include "teams/effect_kind_set.hpp"

namespace raid::EncounterPlanning {

namespace {

using E = EffectKind;

// An enabling effect group and the finishing group it works with.
struct StrategyPair {
    EffectKindSet enabling;
    EffectKindSet finishing;
};

std::vector<StrategyPair> strategyPairs(GameContent content, DungeonDifficulty difficulty) {
    const bool hard = difficulty == DungeonDifficulty::hard;
    switch (content) {
    case GameContent::clanBoss: return {};
    case GameContent::hydra:
        return {{{E::provoke}, {E::blockBuffs}},
                {{E::perfectVeil, E::cleanseDebuffs}, {E::hex}},
                {{E::heal, E::leech}, {E::enemyMaxHpDamage, E::hpBurn}}};
    case GameContent::dragon:
    case GameContent::iceGolem:
        return {{{E::poison, E::hpBurn}, {E::heal, E::leech}}, {{E::decreaseDef}, {E::enemyMaxHpDamage}}};
    case GameContent::spider:
        if (hard) return {{{E::hex}, {E::decreaseDef}}, {{E::activateHpBurn}, {E::hpBurn}}};
        return {{{E::hpBurn}, {E::turnMeterReduction, E::decreaseSpeed}}, {{E::enemyMaxHpDamage}, {E::decreaseDef}}};
    case GameContent::fireKnight:
        return {{{E::jointAttack, E::counterattack}, hard ? EffectKindSet{E::freeze} : EffectKindSet{E::turnMeterReduction}},
                {{E::healReduction}, {E::heal, E::blockDamage}}};
    case GameContent::sandDevil:
        return {{{E::sleep}, {E::decreaseDef, E::enemyMaxHpDamage}}, {{E::revive}, {E::enemyMaxHpDamage, E::hpBurn}}};
    case GameContent::arenaOffense:
    case GameContent::arenaDefense:
        return {{{E::turnMeterBoost, E::increaseSpeed}, {E::decreaseDef}},
                {{E::blockDebuffs, E::allyProtection}, {E::revive, E::cleanseDebuffs}}};
    }
    return {};
}

constexpr std::size_t kFillPoolSize = 9;
constexpr std::size_t kNewTeamsPerCore = 16;
constexpr std::size_t kTeamsPerPair = 64;

std::string teamKey(const CandidateTeam& team) {
    std::vector<const std::string*> ids;
    ids.reserve(team.size());
    for (const Champion* member : team) ids.push_back(&member->id);
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    std::string key;
    for (const std::string* id : ids) {
        if (!key.empty()) key += '|';
        key += *id;
    }
    return key;
}

bool holdsID(const CandidateTeam& team, const std::string& id) {
    return std::any_of(team.begin(), team.end(), [&](const Champion* member) { return member->id == id; });
}

class Search {
public:
    Search(std::span<const Champion* const> pool, std::size_t teamSize) : pool_(pool), teamSize_(teamSize) {}

    // The kinds of the champion's active effects, worked out once per pool member.
    EffectKindSet activeKinds(std::size_t position) {
        if (activeKinds_.empty()) activeKinds_.resize(pool_.size());
        auto& cached = activeKinds_[position];
        if (!cached) {
            EffectKindSet kinds;
            for (const SkillEffectRef& ref : pool_[position]->activeSkillEffects()) kinds.insert(ref.effect->effect);
            cached = kinds;
        }
        return *cached;
    }

    // The first two pool members that bring the group.
    std::vector<const Champion*> firstTwoBringing(EffectKindSet group) {
        std::vector<const Champion*> found;
        for (std::size_t i = 0; i < pool_.size() && found.size() < 2; ++i)
            if (activeKinds(i).intersects(group)) found.push_back(pool_[i]);
        return found;
    }

    void completeCore(const CandidateTeam& core, std::size_t limit) {
        fill_.clear();
        for (const Champion* member : pool_) {
            if (fill_.size() == kFillPoolSize) break;
            if (!holdsID(core, member->id)) fill_.push_back(member);
        }
        limit_ = limit;
        CandidateTeam team = core;
        complete(team, 0);
    }

    std::vector<CandidateTeam> results;

private:
    void complete(CandidateTeam& team, std::size_t start) {
        if (results.size() >= limit_) return;
        if (team.size() >= teamSize_) {
            if (seenKeys_.insert(teamKey(team)).second) results.push_back(team);
            return;
        }
        const std::size_t needed = teamSize_ - team.size();
        // Positions in ascending order, so teams come out in lexicographic order of positions.
        for (std::size_t i = start; i + needed <= fill_.size(); ++i) {
            team.push_back(fill_[i]);
            complete(team, i + 1);
            team.pop_back();
        }
    }

    std::span<const Champion* const> pool_;
    std::size_t teamSize_;
    std::vector<std::optional<EffectKindSet>> activeKinds_;
    std::set<std::string> seenKeys_;
    std::vector<const Champion*> fill_;
    std::size_t limit_ = 0;
};

}  // namespace

std::vector<CandidateTeam> candidateTeams(std::span<const Champion* const> pool, GameContent content,
                                          DungeonDifficulty difficulty, const std::set<std::string>& lockedIDs) {
    const std::vector<StrategyPair> pairs = strategyPairs(content, difficulty);
    if (pairs.empty()) return {};
    const auto teamSize = static_cast<std::size_t>(raid::teamSize(content));

    CandidateTeam locked;
    for (const Champion* member : pool)
        if (lockedIDs.contains(member->id)) locked.push_back(member);

    Search search(pool, teamSize);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto enablers = search.firstTwoBringing(pairs[k].enabling);
        const auto finishers = search.firstTwoBringing(pairs[k].finishing);
        for (const Champion* enabler : enablers)
            for (const Champion* finisher : finishers) {
                if (enabler->id == finisher->id) continue;
                CandidateTeam core = locked;
                if (!holdsID(core, enabler->id)) core.push_back(enabler);
                if (!holdsID(core, finisher->id)) core.push_back(finisher);
                if (core.size() > teamSize) continue;
                const std::size_t limit = std::min(search.results.size() + kNewTeamsPerCore, kTeamsPerPair * (k + 1));
                search.completeCore(core, limit);
            }
    }
    return std::move(search.results);
}

}  // namespace raid::EncounterPlanning
