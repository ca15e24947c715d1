// The recommendation list's team items and left-out lineups, apart from their widgets: each
// item's title and lead note, what its team card is given (the shown team with its swap, the
// verdict and battle attempts of its setup, the locks, what changed against the top pick), and
// the rejected lineups still worth listing. Plain functions of the screen's values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "recommendation/recommendation_result.hpp"
#include "recommendations/lineup_memory.hpp"
#include "store/owned_champion.hpp"
#include "store/team_feedback.hpp"

namespace vq {

class RecommendationScreenState;

// "Top pick", then "Alternative 1", "Alternative 2"…; for Hydra "Key 1 team", "Key 2 team"…
std::string teamTitle(raid::GameContent content, std::size_t index);

// The note over the first team's card: why the proven lineup leads, how to read a Clan Boss or
// Hydra ranking, or nothing. A swapped first team never carries the proven-lineup note.
enum class LeadNote { none, provenLineup, startingPoint };
LeadNote leadNote(raid::GameContent content, bool firstTeamSwapped, bool hasProvenLineup);
inline constexpr std::string_view kStartingPointNote =
    "A starting point from your champions' kits, not a damage prediction. Run it, then record the result on the "
    "card: your best measured team will lead from then on.";
// With a damage figure in the locale's compact notation ("1.2M" in English).
std::string provenLineupNoteText(std::optional<double> damage, std::string_view localeName);
// Thousands, millions and billions abbreviated as the locale writes them, 0 or 1 decimal.
std::string compactNumberText(double value, std::string_view localeName);

// "Brings in A and B for C and D" when a later team replaces some members of the top one
// one for one; nothing for Hydra, for the same members, or for another team size.
std::optional<std::string> changeFromTopText(raid::GameContent content, const raid::TeamRecommendation& shown,
                                             const raid::TeamRecommendation* top);

// Battle records kept under the setup's fingerprint; 0 without a setup or when it does not
// validate.
std::int64_t countBattleAttempts(const std::optional<raid::TeamBattleSetup>& setup, const TeamFeedbackList& feedback);
// 1 or -1 from the newest matching verdict record, or nothing.
std::optional<std::int64_t> latestVerdictValue(const std::optional<raid::TeamBattleSetup>& setup,
                                               const TeamFeedbackList& feedback);

// The copy the planner pins for each row locked for the content and not marked not available.
std::set<std::string> lockedInstanceIDs(const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                        raid::GameContent content);
// Fewer rows are locked for the content than its team holds (rows also marked not available
// still count).
bool canLockMore(const std::vector<std::shared_ptr<OwnedChampion>>& owned, raid::GameContent content);

// The rejected lineups that equal none of the shown teams, in their order.
std::vector<RejectedLineup> listedRejectedLineups(const std::vector<RejectedLineup>& rejected,
                                                  const std::vector<raid::TeamRecommendation>& teams);
std::string leftOutHeading(std::size_t lineupCount);
std::string bringBackAccessibleLabel(const RejectedLineup& lineup);

// The list is made anew after every run; each row goes by a key that names what it shows (the
// header, the left-out lineups, "the team at index 1", a note). The row of the new list that
// stands in the place of the shown list's row `row`: the row of the same key, else the one that
// now follows the nearest row above it that stayed (the first row when none above stayed);
// nothing when no row follows, where the list now ends.
std::optional<std::size_t> rowInPlaceOf(const std::vector<std::string>& shownKeys, std::size_t row,
                                        const std::vector<std::string>& newKeys);

// What a team card is given (its callbacks are bound by the list).
struct TeamCardInputs {
    raid::GameContent content = raid::GameContent::clanBoss;
    std::int64_t teamIndex = 0;   // the single-carry alternative: the number of teams
    raid::TeamRecommendation team;
    bool isSingleCarryAlternative = false;
    std::optional<raid::TeamPlanningAssessment> topAssessment;
    std::optional<std::string> changeFromTop;
    std::optional<std::int64_t> verdict;
    std::int64_t battleAttemptCount = 0;
    bool canRecordBattle = false;
    std::set<std::string> lockedInstanceIDs;
    bool canLockMore = false;
    std::set<std::string> unbuiltInstanceIDs;
    bool isSwapped = false;
};

// The card of the team at `teamIndex` of the shown result, or of the single-carry alternative
// when it is the number of teams. The state must hold a result with that team.
TeamCardInputs teamCardInputs(const RecommendationScreenState& state, std::int64_t teamIndex);

}  // namespace vq
