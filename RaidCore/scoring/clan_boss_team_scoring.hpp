// What Clan Boss scoring knows of one champion (its profile: the stats that count, its
// main-form skills and how often each is used in a 60-turn fight) and its verdict on a team.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/champion.hpp"
#include "scoring/clan_boss_team_assessment.hpp"
#include "teams/reason.hpp"

namespace raid::ClanBossTeamScoring {

struct Profile {
    struct Effect {
        Skill skill;
        SkillEffect effect;
        double frequency = 0;

        friend bool operator==(const Effect&, const Effect&) = default;
    };

    Champion champion;
    std::optional<EquippedStats> stats;    // present only when complete
    std::vector<Skill> skills;             // main-form skills in catalogue order
    std::vector<double> frequency;         // per entry of skills: share of 60 modelled turns
    std::vector<Effect> effects;           // every effect of skills, with its skill's frequency
    std::optional<EquippedStats> base;     // base stats of the captured Clan Boss build

    friend bool operator==(const Profile&, const Profile&) = default;
};

struct Evaluation {
    double score = 0;   // scoreBeforeDamageSlotMultiplier × damageSlotMultiplier
    double scoreBeforeDamageSlotMultiplier = 0;
    double damageSlotMultiplier = 1;   // 0 to 1
    std::optional<std::string> leaderID;
    ClanBossTeamAssessment assessment;
    std::vector<Reason> reasons;
    std::vector<Reason> gaps;

    friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

// What an evaluation decides (its score and leader) without the assessment, reasons and gaps
// that explain it: enough to rank many teams and write out only the ones kept.
struct Ranking {
    double score = 0;
    std::optional<std::string> leaderID;

    friend bool operator==(const Ranking&, const Ranking&) = default;
};

}  // namespace raid::ClanBossTeamScoring
