/*
 * Holds the guidance texts and the rules that pick them for a recommendation run. The roster hint,
 * filtered advice, fight tips and footer are each pure functions of the content, planning mode,
 * settings and result, so views can recompute them on any refresh. The footer joins a fixed tap
 * hint with one of three assumption notes. That note is chosen by content, planning mode and
 * whether any team carries a Clan Boss assessment.
 */
#include "recommendations/guidance_notes.hpp"

#include <algorithm>

namespace vq {

namespace {

constexpr std::string_view kSandDevilTip =
    "Sleep burst teams and revive-cycle teams win in different ways. Check books, speed, hit count and Auto presets; "
    "a revive cycle can depend on the damage dealer dying at the right moment.";
constexpr std::string_view kArenaSpeedTip =
    "Order your booster, buff strip and damage around your champions' real speeds. A Speed aura alone doesn't "
    "guarantee the first turn.";
constexpr std::string_view kArenaGoSecondTip =
    "Build to survive the opening, recover from control and deliver damage. Check gear and starting protection before "
    "relying on this plan.";
constexpr std::string_view kArenaCountersTip =
    "Counters are picked from the enemy's skills only. Stoneskin, blessings, relics and how the enemy is built aren't "
    "considered, so check those yourself. This is one four-champion team, not a Live Arena draft or a three-team "
    "split.";

constexpr std::string_view kBookedSkillsNote =
    "Teams assume fully booked skills. Masteries and gear aren't modeled, so treat these as comparisons between your "
    "champions, not damage predictions.";
constexpr std::string_view kPlanUpgradesNote =
    "Plan upgrades compares champions as if fully built, because future gear is unknown. Choose Ready now to rank the "
    "builds you have today.";
constexpr std::string_view kSyncedStatsNote =
    "Rankings use your synced stats and gear, plus ally attacks, buff uptime and how well the team survives. Skills "
    "are assumed fully booked. Conditional gear, mastery and blessing effects, exact Auto rotations and total damage "
    "aren't simulated.";

constexpr std::string_view kFooterLead =
    "Tap a champion to see their skills, swap them, build around them, or leave them out. ";

}  // namespace

// Example: a content with team size 5 gives 10, so 9 fieldable champions show the hint and 10 do
// not.
std::int64_t rosterHintThreshold(raid::GameContent content) { return raid::teamSize(content) + 5; }

bool rosterHintShows(raid::GameContent content, raid::TeamPlanningMode planningMode,
                     const PlannedRosterSummary& plannedRoster, bool shortRosterMessageShown) {
    // No lower bound is tested here; it comes from shortRosterMessageShown, which the caller sets
    // when the short-roster message takes over. A plan summary made for another planning mode also
    // hides the hint, because its count does not belong to the mode shown.
    return !shortRosterMessageShown && plannedRoster.mode == planningMode &&
           plannedRoster.fieldableCount < rosterHintThreshold(content);
}

std::string rosterHintText(std::int64_t fieldableCount) {
    return "Working with " + std::to_string(fieldableCount) +
           " champions. Add more in the Roster tab and these teams will improve.";
}

std::vector<raid::Reason> shownRosterAdvice(const raid::RecommendationResult& result) {
    std::vector<raid::Reason> advice;
    // Only the reason labelled roster_too_small is dropped, and every other reason keeps its
    // order.
    for (const raid::Reason& reason : result.rosterAdvice)
        if (reason.label != "roster_too_small") advice.push_back(reason);
    return advice;
}

std::vector<std::string> fightTips(raid::GameContent content, raid::DungeonDifficulty dungeonDifficulty,
                                   raid::ArenaStrategy arenaStrategy) {
    std::vector<std::string> tips;
    // The dungeon note comes first and is skipped when empty, so a difficulty without a note adds
    // no tip.
    if (raid::hasDungeonDifficulty(content)) {
        const std::string_view note = raid::dungeonNote(content, dungeonDifficulty);
        if (!note.empty()) tips.emplace_back(note);
    }
    if (content == raid::GameContent::sandDevil) tips.emplace_back(kSandDevilTip);
    if (content == raid::GameContent::arenaOffense) {
        // Arena offense gets two tips in this order: the strategy tip, then the counters caveat.
        // Any strategy other than speed gets the go-second tip.
        tips.emplace_back(arenaStrategy == raid::ArenaStrategy::speed ? kArenaSpeedTip : kArenaGoSecondTip);
        tips.emplace_back(kArenaCountersTip);
    }
    return tips;
}

std::string assumptionNote(raid::GameContent content, raid::TeamPlanningMode planningMode,
                           const raid::RecommendationResult& result) {
    // Only Clan Boss can use the synced-stats note, so every other content gets the booked-skills
    // note whatever the mode or result.
    if (content != raid::GameContent::clanBoss) return std::string(kBookedSkillsNote);
    // Plan upgrades takes precedence over any assessment, so this note shows even when teams carry
    // one.
    if (planningMode == raid::TeamPlanningMode::planUpgrades) return std::string(kPlanUpgradesNote);
    // The single-carry alternative is not looked at.
    const bool assessed = std::any_of(result.teams.begin(), result.teams.end(),
                                      [](const raid::TeamRecommendation& team) { return team.clanBossAssessment.has_value(); });
    // One assessed team is enough for the synced-stats note, and an empty team list falls back to
    // the booked-skills note.
    return std::string(assessed ? kSyncedStatsNote : kBookedSkillsNote);
}

std::string footerText(raid::GameContent content, raid::TeamPlanningMode planningMode,
                       const raid::RecommendationResult& result) {
    // kFooterLead ends in a space, so the two sentences join here without an added separator.
    return std::string(kFooterLead) + assumptionNote(content, planningMode, result);
}

}  // namespace vq
