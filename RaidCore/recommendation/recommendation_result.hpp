// What one engine run hands back: ranked teams with their members' roles, turn order and
// reasons, the roster advice, and an optional single-carry alternative.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "common/raw_values.hpp"
#include "recommendation/team_planning_assessment.hpp"
#include "scoring/clan_boss_team_assessment.hpp"
#include "scoring/hydra_team_assessment.hpp"
#include "teams/reason.hpp"

namespace json {
class Object;
class Value;
}  // namespace json

namespace raid {

enum class TeamRole { speedLead, healer, debuffer, buffer, protector, damage, flex };
inline constexpr RawValues<TeamRole, 7> kTeamRoleRaw{{{
    {TeamRole::speedLead, "speed_lead"},
    {TeamRole::healer, "healer"},
    {TeamRole::debuffer, "debuffer"},
    {TeamRole::buffer, "buffer"},
    {TeamRole::protector, "protector"},
    {TeamRole::damage, "damage"},
    {TeamRole::flex, "flex"},
}}};
constexpr std::string_view rawValue(TeamRole role) { return kTeamRoleRaw.raw(role); }

struct TeamMember {
    Champion champion;   // with its captured build when the roster has one
    TeamRole role = TeamRole::flex;
    bool isLeader = false;   // in the leader slot; its aura applies

    friend bool operator==(const TeamMember&, const TeamMember&) = default;
};

struct TurnOrderEntry {
    std::string championName;
    std::string roleLabel;   // machine label, e.g. "captured_speed"

    friend bool operator==(const TurnOrderEntry&, const TurnOrderEntry&) = default;
};

struct TeamRecommendation {
    std::vector<TeamMember> members;   // display order
    double score = 0;                  // higher ranks first
    std::vector<Reason> reasons;       // coverage, aura and synergy
    std::vector<Reason> gaps;          // gap and liability
    std::vector<TurnOrderEntry> turnOrder;   // first to act first
    std::optional<ClanBossTeamAssessment> clanBossAssessment;
    std::optional<HydraTeamAssessment> hydraAssessment;
    std::optional<TeamPlanningAssessment> planningAssessment;

    friend bool operator==(const TeamRecommendation&, const TeamRecommendation&) = default;
};

// Neither compared nor hashed: a run's outcome is read, not looked up.
struct RecommendationResult {
    GameContent content = GameContent::clanBoss;
    std::vector<TeamRecommendation> teams;   // best first
    std::vector<Reason> rosterAdvice;
    std::optional<TeamRecommendation> singleCarryAlternative;
};

std::size_t hashValue(TeamRole role);
std::size_t hashValue(const TeamMember& member);
std::size_t hashValue(const TurnOrderEntry& entry);
std::size_t hashValue(const TeamRecommendation& team);

// All decoders throw json::DecodeError.
TeamMember decodeTeamMember(const json::Object& object);
TurnOrderEntry decodeTurnOrderEntry(const json::Object& object);
TeamRecommendation decodeTeamRecommendation(const json::Object& object);
RecommendationResult decodeRecommendationResult(const json::Object& object);
json::Value encode(const TeamMember& member);
json::Value encode(const TurnOrderEntry& entry);
json::Value encode(const TeamRecommendation& team);
json::Value encode(const RecommendationResult& result);

}  // namespace raid
