/*
 * Turns the engine's team result and the card's inputs into the strings and small records that the
 * card widgets show. Each public function depends only on its arguments, so the card can call them
 * in any order and again each time it is rebuilt. Helpers in the unnamed namespace are shared:
 * joinedWith builds every list text, hydraBlock shapes both Hydra support needs and heads, and
 * statFigure formats the Clan Boss figures. memberLockState's answer is the input that
 * memberMenuItems reads to build a member's options menu.
 */
#include "recommendations/cards/team_card_text.hpp"

#include <algorithm>
#include <charconv>

#include "catalogue/champion_copy_id.hpp"
#include "recommendation/reason_formatter.hpp"
#include "scoring/clan_boss_difficulty.hpp"

namespace vq {

namespace {

// Puts the separator only between parts, so an empty vector gives an empty string and a single
// part comes back alone; {"Kael", "Athel"} with ", " gives "Kael, Athel". While joined is still
// empty no separator is added, so an empty first part is followed by the second part with no
// separator before it.
std::string joinedWith(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// Only the missing case depends on isHead: a Hydra head reads "Missing counter" and a support need
// reads "No source credited". The return after the switch gives an empty view for a value outside
// the three enumerators.
std::string_view coverageWord(raid::HydraTeamAssessment::HeadPlan::Coverage coverage, bool isHead) {
    using Coverage = raid::HydraTeamAssessment::HeadPlan::Coverage;
    switch (coverage) {
        case Coverage::strong: return "Strong kit coverage";
        case Coverage::partial: return "Partial coverage";
        case Coverage::missing: return isHead ? "Missing counter" : "No source credited";
    }
    return {};
}

// The heading is the name, a middle dot and the coverage word, for example "Decay · Strong kit
// coverage". strong is true only for strong coverage. providers stays nullopt when the list is
// empty, rather than holding an empty string.
HydraPlanBlock hydraBlock(std::string_view name, raid::HydraTeamAssessment::HeadPlan::Coverage coverage, bool isHead,
                          const std::vector<std::string>& providers, const std::string& plan) {
    HydraPlanBlock block;
    block.heading = std::string(name) + " \u00b7 " + std::string(coverageWord(coverage, isHead));
    block.strong = coverage == raid::HydraTeamAssessment::HeadPlan::Coverage::strong;
    if (!providers.empty()) block.providers = joinedWith(providers, ", ");
    block.plan = plan;
    return block;
}

// Fixed decimals whatever the process's C locale (the window sets it from the user's).
std::string statFigure(int decimals, std::optional<double> value) {
    char text[64];
    // Uses to_chars rather than stream or printf formatting so the output does not follow the
    // locale. An unset value prints as zero with the requested decimals. For example, 182.404 with
    // 2 decimals gives "182.40", and 85.5 with 0 decimals gives "86".
    const auto end = std::to_chars(text, text + sizeof text, value.value_or(0.0), std::chars_format::fixed, decimals);
    return std::string(text, end.ptr);
}

}  // namespace

// The leader gets "Lead · " in front of the role word on the same line, for example "Lead · Speed
// aura"; other members get only the role word.
std::string memberInlineRoleLabel(const raid::TeamMember& member) {
    return (member.isLeader ? "Lead \u00b7 " : "") + std::string(roleWord(member.role));
}

MemberLockState memberLockState(const std::string& instanceID, const std::set<std::string>& lockedInstanceIDs,
                                bool canLockMore) {
    MemberLockState state;
    state.isLocked = lockedInstanceIDs.contains(instanceID);
    // Locks are matched by champion, not by copy: each locked instance ID is reduced to its base
    // champion ID, so a lock on "kael#copy1" also counts for "kael#copy2".
    const std::string base = raid::baseChampionID(instanceID);
    const bool championLocked = std::any_of(lockedInstanceIDs.begin(), lockedInstanceIDs.end(),
                                            [&](const std::string& id) { return raid::baseChampionID(id) == base; });
    if (championLocked) {
        // This copy or another copy of the champion anchors the team: moving the lock here
        // never needs a free place.
        state.canLock = !state.isLocked;
        // A champion with any locked copy cannot be marked unavailable.
        state.canMarkUnavailable = false;
    } else {
        // With no copy of the champion locked, locking needs a free place in the team, which
        // canLockMore reports, and marking the champion unavailable is allowed.
        state.isLocked = false;
        state.canLock = canLockMore;
        state.canMarkUnavailable = true;
    }
    return state;
}

// Items come in a fixed order: view profile first; then either unlock, when this copy is locked,
// or swap followed by a lock entry; then not-available when allowed. When no place is free, the
// lock entry is kept with action none so the menu still shows a disabled line. Each item carries a
// symbol name and an objectName.
std::vector<MemberMenuItem> memberMenuItems(raid::GameContent content, const raid::TeamMember& member,
                                            const MemberLockState& lock) {
    const std::string& name = member.champion.name;
    std::vector<MemberMenuItem> items;
    items.push_back({"View " + name, "person.text.rectangle", MemberAction::viewProfile, "memberViewProfile"});
    if (lock.isLocked) {
        items.push_back({"Stop building around " + name, "lock.open", MemberAction::toggleLock, "memberUnlock"});
    } else {
        items.push_back({"Swap " + name, "arrow.left.arrow.right", MemberAction::swap, "memberSwap"});
        if (lock.canLock) {
            // For Hydra, the lock is worded as building the first key around the member; all other
            // content uses "Build around".
            items.push_back({(raid::isHydra(content) ? "Build Key 1 around " : "Build around ") + name, "lock.fill",
                             MemberAction::toggleLock, "memberLock"});
        } else {
            items.push_back({"A full team is already locked", "lock.fill", MemberAction::none, "memberLockFull"});
        }
    }
    if (lock.canMarkUnavailable) {
        items.push_back({"Not available for " + std::string(raid::title(content)), "person.slash",
                         MemberAction::markUnavailable, "memberNotAvailable"});
    }
    return items;
}

std::string memberAccessibleLabel(const raid::TeamMember& member, bool needsBuilding) {
    return member.champion.name + (needsBuilding ? ", needs building" : "");
}


// A null top pick means there is nothing to compare against. Notes that appear word for word in
// own.tradeoffs are dropped so the summary does not show them twice, and the remaining notes keep
// their order.
std::vector<std::string> planningComparisonLines(const raid::TeamPlanningAssessment* top,
                                                 const raid::TeamPlanningAssessment& own) {
    if (!top) return {};
    std::vector<std::string> lines;
    for (std::string& note : own.comparisonNotes(top))
        if (std::find(own.tradeoffs.begin(), own.tradeoffs.end(), note) == own.tradeoffs.end())
            lines.push_back(std::move(note));
    return lines;
}

// Matches member.champion.id against the unbuilt instance IDs, so it names exact copies in
// team.members order. Returns nullopt, rather than an empty line, when no member is unbuilt.
std::optional<std::string> needsBuildingText(const raid::TeamRecommendation& team,
                                             const std::set<std::string>& unbuiltInstanceIDs) {
    std::vector<std::string> names;
    for (const raid::TeamMember& member : team.members)
        if (unbuiltInstanceIDs.contains(member.champion.id)) names.push_back(member.champion.name);
    if (names.empty()) return std::nullopt;
    return "Needs building: " + joinedWith(names, ", ");
}

// Only the single-carry alternative drops gaps labelled "cb_damage_slots". Every other gap, and
// every gap on the other cards, passes through in its original order.
std::vector<raid::Reason> shownGaps(const raid::TeamRecommendation& team, bool isSingleCarryAlternative) {
    std::vector<raid::Reason> gaps;
    for (const raid::Reason& gap : team.gaps)
        if (!isSingleCarryAlternative || gap.label != "cb_damage_slots") gaps.push_back(gap);
    return gaps;
}

// Positions count from 1 in turnOrder's order, so the third entry gets "3.". The phrase comes from
// the entry's role label through ReasonFormatter.
std::vector<SpeedOrderLine> speedOrderLines(const raid::TeamRecommendation& team) {
    std::vector<SpeedOrderLine> lines;
    for (std::size_t i = 0; i < team.turnOrder.size(); ++i) {
        const raid::TurnOrderEntry& entry = team.turnOrder[i];
        lines.push_back({std::to_string(i + 1) + ".", entry.championName,
                         raid::ReasonFormatter::turnOrderPhrase(entry.roleLabel)});
    }
    return lines;
}

// With a Clan Boss assessment the order comes from synced Speed; without one, the list is a target
// to gear towards.
std::string_view speedOrderNote(bool hasClanBossAssessment) {
    return hasClanBossAssessment
               ? "Ordered by your synced Speed. Buffs, turn meter fills and random effects can change who acts first "
                 "in battle."
               : "Gear speeds so each acts in this order. Exact numbers depend on your gear.";
}

// Zero attempts give the plain action text. Otherwise the text shows the count, using the singular
// "attempt" only for exactly 1; for example, 2 gives "Battle records · 2 attempts for this setup".
std::string battleRecordLabel(std::int64_t attemptCount) {
    if (attemptCount == 0) return "Record battle result";
    return "Battle records \u00b7 " + std::to_string(attemptCount) + (attemptCount == 1 ? " attempt" : " attempts") +
           " for this setup";
}

// Shows captured builds over the member count passed in, then the carries. For example, 4 of 6
// with carries Kael and Athel gives "4/6 captured builds · Kael + Athel". An empty carry list
// gives "No carry identified" instead.
std::string hydraPlanSummary(const raid::HydraTeamAssessment& assessment, std::size_t memberCount) {
    return std::to_string(assessment.capturedBuildCount) + "/" + std::to_string(memberCount) + " captured builds \u00b7 " +
           (assessment.carries.empty() ? std::string("No carry identified") : joinedWith(assessment.carries, " + "));
}

// Support plans come first, and only when supportPlans is set; each head follows. Passing isHead
// as false for supports is what makes their missing case read differently.
std::vector<HydraPlanBlock> hydraPlanBlocks(const raid::HydraTeamAssessment& assessment) {
    std::vector<HydraPlanBlock> blocks;
    if (assessment.supportPlans)
        for (const auto& support : *assessment.supportPlans)
            blocks.push_back(hydraBlock(support.role, support.coverage, false, support.providers, support.plan));
    for (const auto& head : assessment.heads)
        blocks.push_back(hydraBlock(head.head, head.coverage, true, head.providers, head.plan));
    return blocks;
}

// Counts captured members through capturedMemberCount against all members, giving a count such as
// "3/5".
std::string buildComparisonTitle(const raid::ClanBossTeamAssessment& assessment) {
    return "Build comparison \u00b7 " + std::string(raid::title(assessment.difficulty)) + " \u00b7 " +
           std::to_string(assessment.capturedMemberCount()) + "/" + std::to_string(assessment.members.size()) +
           " captured builds";
}

std::string buildComparisonLine(const raid::ClanBossTeamAssessment::Member& member) {
    // A member with no stats at all gets a single line saying so. With stats present, each unset
    // figure prints as 0.
    if (!member.stats) return member.name + ": combat stats unavailable";
    const raid::EquippedStats& s = *member.stats;
    // Speed keeps two decimals and every other figure none. For example, 182.404 shows as 182.40
    // and a crit rate of 85.5 as 86%.
    return member.name + ": SPD " + statFigure(2, s.speed) + " \u00b7 HP " + statFigure(0, s.hp) +
           " \u00b7 DEF " + statFigure(0, s.defense) + " \u00b7 CR " + statFigure(0, s.criticalRate) +
           "% \u00b7 CD " + statFigure(0, s.criticalDamage) + "% \u00b7 ACC " + statFigure(0, s.accuracy);
}

}  // namespace vq
