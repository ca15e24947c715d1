// What Hydra scoring knows of one champion (coverage per effect, damage, its skills) and its
// verdict on a six-champion team.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/champion.hpp"
#include "scoring/hydra_team_assessment.hpp"
#include "teams/reason.hpp"

namespace raid::HydraTeamScoring {

// Made once per champion per search and shared by reference between team evaluations.
struct Profile {
    Champion champion;
    std::vector<Skill> skills;                   // main-form skills, as Clan Boss scoring selects them
    std::vector<double> frequency;               // per entry of skills
    std::map<EffectKind, double> coverage;       // best single-skill uptime, 0 to 1; absent kinds 0
    double damage = 0;                           // relative; above 0.5 counts as a damage dealer
    std::optional<EquippedStats> stats;
    double defaultAttackDamage = 0;
    double selfCounterattack = 0;
    bool hasEnemyReviveTrigger = false;
    bool appliesCounterattack = false;
    std::map<EffectKind, Skill> supportSkills;
    double torment = 0;                          // protection against the Torment head's Fear
    bool hasBurnRetaliation = false;
    bool scalesWithShield = false;
    std::optional<EffectKind> damageBuff;
    std::vector<std::int64_t> allyAttackSkillIndices;

    double coverageOf(EffectKind kind) const {
        auto it = coverage.find(kind);
        return it == coverage.end() ? 0.0 : it->second;
    }

    // useCapturedBuilds: whether the champion's equipped stats may scale its damage.
    static Profile init(const Champion& champion, bool useCapturedBuilds);

    // The single-champion Hydra fit by which candidates are ranked before teams are formed.
    double fitScore() const;
};

using SharedProfile = std::shared_ptr<const Profile>;
// A search's profiles by champion id.
using ProfileCache = std::unordered_map<std::string, SharedProfile>;

struct Evaluation {
    double score = 0;
    HydraTeamAssessment assessment;
    std::vector<Reason> reasons;
    std::vector<Reason> gaps;

    friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

struct Calculation {
    double score = 0;
    std::optional<Evaluation> details;   // only when asked for

    friend bool operator==(const Calculation&, const Calculation&) = default;
};

// The team's Hydra fit under the model "hydra-team-fit-4". profiles: the search's cache, or
// null; members missing from it are profiled afresh. Any team size works; never throws.
Calculation evaluate(const std::vector<Champion>& team, const ProfileCache* profiles, bool useCapturedBuilds,
                     bool includeDetails);

}  // namespace raid::HydraTeamScoring
