// What a team card says, apart from how it lays it out: the planning summary's lines, the
// "Needs building" line, the member roles and lock state with the options menu, the reason
// groups, the speed order, the checks before battle, the verdict and battle-record row, the
// Hydra team plan and the Clan Boss build comparison. Plain functions of the engine's result
// and the card's inputs; the card widgets (team_card.hpp, member_cell.hpp) show their answers.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_content.hpp"
#include "recommendation/reason_lines.hpp"
#include "recommendation/recommendation_result.hpp"
#include "teams/team_member_labels.hpp"

namespace vq {

// --- members ---

// Members side by side: memberRoleLabel (teams/team_member_labels.hpp).
// Members one below the other: the leader "Lead · " and the role word.
std::string memberInlineRoleLabel(const raid::TeamMember& member);

struct MemberLockState {
    bool isLocked = false;             // this copy is locked for the content
    bool canLock = false;              // a lock action is offered
    bool canMarkUnavailable = false;   // no copy of the champion is locked for the content

    friend bool operator==(const MemberLockState&, const MemberLockState&) = default;
};
MemberLockState memberLockState(const std::string& instanceID, const std::set<std::string>& lockedInstanceIDs,
                                bool canLockMore);

// One entry of a member's options menu.
enum class MemberAction { viewProfile, toggleLock, swap, markUnavailable, none };
struct MemberMenuItem {
    std::string title;
    std::string_view symbol;
    MemberAction action = MemberAction::none;   // none: shown disabled
    std::string objectName;

    friend bool operator==(const MemberMenuItem&, const MemberMenuItem&) = default;
};
std::vector<MemberMenuItem> memberMenuItems(raid::GameContent content, const raid::TeamMember& member,
                                            const MemberLockState& lock);

// The member button's accessibility label: the name, and ", needs building" when it does.
std::string memberAccessibleLabel(const raid::TeamMember& member, bool needsBuilding);

// --- the card's upper sections ---

// The planning summary's comparison lines: the comparison notes against the top pick that are
// not among this team's own trade-offs. Empty without a top assessment.
std::vector<std::string> planningComparisonLines(const raid::TeamPlanningAssessment* top,
                                                 const raid::TeamPlanningAssessment& own);
// "Needs building: " and the names of the members that do, in team order; none when none do.
std::optional<std::string> needsBuildingText(const raid::TeamRecommendation& team,
                                             const std::set<std::string>& unbuiltInstanceIDs);
// The team's gaps; on the single-carry alternative's card without "cb_damage_slots".
std::vector<raid::Reason> shownGaps(const raid::TeamRecommendation& team, bool isSingleCarryAlternative);

// --- the card's lower sections ---

struct SpeedOrderLine {
    std::string position;   // "1.", "2.", …
    std::string name;
    std::string phrase;     // what the member does in that place
};
// One line per turn-order entry; the section shows only with two entries or more.
std::vector<SpeedOrderLine> speedOrderLines(const raid::TeamRecommendation& team);
std::string_view speedOrderNote(bool hasClanBossAssessment);

// "Battle records · 2 attempts for this setup", or "Record battle result" with none.
std::string battleRecordLabel(std::int64_t attemptCount);

// --- Hydra team plan and Clan Boss build comparison ---

struct HydraPlanBlock {
    std::string heading;   // "Decay · Strong kit coverage"
    bool strong = false;   // green heading; orange otherwise
    std::optional<std::string> providers;
    std::string plan;
};
// "4/6 captured builds · Kael + Athel", or "No carry identified" after the dot.
std::string hydraPlanSummary(const raid::HydraTeamAssessment& assessment, std::size_t memberCount);
// The support plans, then the heads.
std::vector<HydraPlanBlock> hydraPlanBlocks(const raid::HydraTeamAssessment& assessment);

// "Build comparison · Ultra-Nightmare · 3/5 captured builds".
std::string buildComparisonTitle(const raid::ClanBossTeamAssessment& assessment);
// "Kael: SPD 182.40 · HP 31000 · DEF 1200 · CR 85% · CD 160% · ACC 220", or
// "Kael: combat stats unavailable" (shown in orange).
std::string buildComparisonLine(const raid::ClanBossTeamAssessment::Member& member);

}  // namespace vq
