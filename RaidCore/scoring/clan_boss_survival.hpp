// Team-wide protective buffs that can carry a Clan Boss team (survival sources), the best
// source of each role per champion, and the survival plans a team can run with them.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/skill_enums.hpp"
#include "teams/reason.hpp"

namespace raid {
struct Champion;
}

namespace raid::ClanBossSurvival {

// One buff on all allies from one skill of one champion.
struct Source {
    std::string championID;
    std::string championName;
    std::string skillName;
    EffectKind effect = EffectKind::unkillable;
    std::int64_t cooldown = 1;   // owner's turns, at least 1
    std::int64_t duration = 0;   // 0 when the catalogue gives none
    double amount = 0;           // turns for cooldown reduction and extension; 0 when none

    friend bool operator==(const Source&, const Source&) = default;
};

// The best source of each role for one champion.
struct Profile {
    std::optional<Source> protection;
    std::optional<Source> cycling;
    std::optional<Source> shield;
    std::optional<Source> growth;
    std::optional<Source> extensionSource;

    friend bool operator==(const Profile&, const Profile&) = default;
};

struct Plan {
    enum class Kind { protectedRotation, growingShields };

    Kind kind = Kind::protectedRotation;
    std::vector<Source> sources;

    // The champion ids of the sources.
    std::set<std::string> memberIDs() const;

    // One coverage reason per source, in source order, labelled with the kind's raw value.
    std::vector<Reason> reasons() const;

    friend bool operator==(const Plan&, const Plan&) = default;
};

// Also the label of a plan's reasons and the first part of a strategy core's key.
constexpr std::string_view rawValue(Plan::Kind kind) {
    return kind == Plan::Kind::protectedRotation ? "cb_protected_rotation" : "cb_growing_shields";
}

// The team-wide buffs of the champion's usable active skills with a cooldown, and the best
// of each role among them.
Profile makeProfile(const Champion& champion);

// Best source of a role among any sources: the lowest cooldown, then the skill name; full ties
// keep their order.
std::optional<Source> bestCyclingSource(const std::vector<Source>& sources);
std::optional<Source> bestShieldSource(const std::vector<Source>& sources);
std::optional<Source> bestGrowthSource(const std::vector<Source>& sources);
std::optional<Source> bestExtensionSource(const std::vector<Source>& sources);

// The plans a team's profiles (in team order) support: at most one of each kind, a protected
// rotation first; empty when none.
std::vector<Plan> planFromProfiles(std::span<const Profile* const> profiles);
std::vector<Plan> planFromProfiles(const std::vector<Profile>& profiles);

// planFromProfiles of the champions' profiles in team order.
std::vector<Plan> plan(const std::vector<Champion>& team);

std::vector<Reason> reasons(Plan::Kind kind, const std::vector<Source>& sources);

}  // namespace raid::ClanBossSurvival
