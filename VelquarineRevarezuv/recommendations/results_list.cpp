/*
 * Builds the plain values the recommendation list shows, apart from any widget: team titles, the
 * note over the first card, compact damage text, a one-for-one change sentence against the top
 * pick, battle attempts and the latest verdict from feedback records, lock state, and the rejected
 * lineups still worth listing. Most functions depend only on their arguments. teamCardInputs
 * gathers all of them for one card from a RecommendationScreenState, taking a team from the run's
 * swaps before the result's own teams. rowInPlaceOf works on row keys alone, so the list can be
 * rebuilt after a run and still keep the player's place.
 */
#include "recommendations/results_list.hpp"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include "recommendation/reason_formatter.hpp"
#include "recommendations/recommendation_screen_state.hpp"

namespace vq {

namespace {

// Keeps the order of `members`, so the names follow the order in which the pointers were
// collected. Each pointer is dereferenced, so none may be null.
std::vector<std::string> memberNamesOf(const std::vector<const raid::TeamMember*>& members) {
    std::vector<std::string> names;
    for (const raid::TeamMember* member : members) names.push_back(member->champion.name);
    return names;
}

// A set drops order and duplicates, so two teams give equal sets when they hold the same champion
// IDs in any order.
std::set<std::string> memberIDsOf(const raid::TeamRecommendation& team) {
    std::set<std::string> ids;
    for (const raid::TeamMember& member : team.members) ids.insert(member.champion.id);
    return ids;
}

}  // namespace

// `index` is zero-based. Hydra numbers its keys from 1 (index 2 gives "Key 3 team"). Other
// contents call index 0 "Top pick" and index n "Alternative n", so index 2 gives "Alternative 2".
std::string teamTitle(raid::GameContent content, std::size_t index) {
    if (raid::isHydra(content)) return "Key " + std::to_string(index + 1) + " team";
    return index == 0 ? std::string("Top pick") : "Alternative " + std::to_string(index);
}

// The proven note applies only to an unswapped first team with a proven lineup, in any content.
// Otherwise Clan Boss and Hydra fall back to the starting-point note, and every other content gets
// none.
LeadNote leadNote(raid::GameContent content, bool firstTeamSwapped, bool hasProvenLineup) {
    if (!firstTeamSwapped && hasProvenLineup) return LeadNote::provenLineup;
    if (content == raid::GameContent::clanBoss || raid::isHydra(content)) return LeadNote::startingPoint;
    return LeadNote::none;
}

// Uses ICU short compact notation with 0 to 1 fraction digits. In en_US, 850000 gives "850K" and
// 12345678 rounds to "12.3M".
std::string compactNumberText(double value, std::string_view localeName) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(localeName).c_str());
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(locale)
                                        .notation(icu::number::Notation::compactShort())
                                        .precision(icu::number::Precision::minMaxFraction(0, 1))
                                        .formatDouble(value, status)
                                        .toString(status);
    // The status passes through both ICU calls, so a failure in either one lands here. The
    // fallback truncates to plain digits through long long, so 1234.7 gives "1234".
    if (U_FAILURE(status)) return std::to_string(static_cast<long long>(value));
    std::string utf8;
    // UnicodeString holds UTF-16; it is converted here so callers get UTF-8 in a std::string.
    text.toUTF8String(utf8);
    return utf8;
}

std::string provenLineupNoteText(std::optional<double> damage, std::string_view localeName) {
    // Without a recorded damage figure, the note speaks of the team being marked as working rather
    // than measured.
    if (!damage) return "Leads because you marked this team as working. The other teams are estimates.";
    return "Leads because you recorded " + compactNumberText(*damage, localeName) +
           " damage with it, your best measured team. The other teams are estimates.";
}

std::optional<std::string> changeFromTopText(raid::GameContent content, const raid::TeamRecommendation& shown,
                                             const raid::TeamRecommendation* top) {
    // Hydra and a missing top team both give nothing, before any sets are built.
    if (raid::isHydra(content) || !top) return std::nullopt;
    // Members are compared by champion ID, not by name or position.
    const std::set<std::string> topIDs = memberIDsOf(*top), shownIDs = memberIDsOf(shown);
    std::vector<const raid::TeamMember*> incoming, outgoing;
    // incoming holds the shown team's members that the top team lacks, in shown order. outgoing,
    // built next, holds the top team's members that the shown team lacks, in top order.
    for (const raid::TeamMember& member : shown.members)
        if (!topIDs.contains(member.champion.id)) incoming.push_back(&member);
    for (const raid::TeamMember& member : top->members)
        if (!shownIDs.contains(member.champion.id)) outgoing.push_back(&member);
    // Gives nothing in three cases: the same members (no incoming), an uneven trade such as a team
    // one member shorter, or a shown team that shares no member with the top. Example: top
    // {A,B,C,D} and shown {A,X,Y,D} give incoming X,Y and outgoing B,C; since 2 < 4, the result is
    // "Brings in X and Y for B and C".
    if (incoming.empty() || incoming.size() != outgoing.size() || incoming.size() >= shown.members.size())
        return std::nullopt;
    // The names join as the sentence around them is written (in English).
    return "Brings in " + raid::ReasonFormatter::joinNames(memberNamesOf(incoming)) + " for " +
           raid::ReasonFormatter::joinNames(memberNamesOf(outgoing));
}

std::int64_t countBattleAttempts(const std::optional<raid::TeamBattleSetup>& setup, const TeamFeedbackList& feedback) {
    // A missing setup has no records to match.
    if (!setup) return 0;
    // Fingerprinting a setup is the costly part; most contents have no records to match.
    const std::string_view content = raid::rawValue(setup->content);
    // This cheap pass looks for any battle-evidence record of the same content raw value. Finding
    // none returns 0 before the costly fingerprint is computed.
    if (std::none_of(feedback.begin(), feedback.end(),
                     [&](const auto& record) { return record->battleEvidenceData && record->contentRawValue == content; }))
        return 0;
    std::string fingerprint;
    // fingerprint() may throw; any std::exception is taken to mean there are no attempts.
    try {
        fingerprint = setup->fingerprint();
    } catch (const std::exception&) {
        return 0;   // a setup that does not validate has no records
    }
    // The count matches on fingerprint alone, among battle-evidence records only. The content
    // check above served only to skip the fingerprint work.
    return std::count_if(feedback.begin(), feedback.end(), [&](const auto& record) {
        return record->battleEvidenceData && record->setupFingerprint == fingerprint;
    });
}

std::optional<std::int64_t> latestVerdictValue(const std::optional<raid::TeamBattleSetup>& setup,
                                               const TeamFeedbackList& feedback) {
    // A missing setup yields no verdict.
    if (!setup) return std::nullopt;
    const std::string_view content = raid::rawValue(setup->content);
    // This mirrors the pre-check in countBattleAttempts, but looks for records without battle
    // evidence, which are the verdict records, of the same content.
    if (std::none_of(feedback.begin(), feedback.end(),
                     [&](const auto& record) { return !record->battleEvidenceData && record->contentRawValue == content; }))
        return std::nullopt;
    // The newest matching record's verdict is returned as stored.
    const auto latest = latestVerdict(*setup, feedback);
    if (!latest) return std::nullopt;
    return latest->verdict;
}

std::set<std::string> lockedInstanceIDs(const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                        raid::GameContent content) {
    std::set<std::string> ids;
    // Only rows locked for this content that also report a pinned instance ID contribute. A locked
    // row whose plannedLockedInstanceID is empty adds nothing, and the set absorbs any duplicate
    // IDs.
    for (const auto& row : owned)
        if (row->isLockedFor(content))
            if (auto pinned = row->plannedLockedInstanceID(content)) ids.insert(std::move(*pinned));
    return ids;
}

bool canLockMore(const std::vector<std::shared_ptr<OwnedChampion>>& owned, raid::GameContent content) {
    // This counts every locked row, pinned or not. The count can therefore reach the team size
    // while lockedInstanceIDs lists fewer IDs: a team of four with four locked rows gives false.
    const auto locked = std::count_if(owned.begin(), owned.end(), [&](const auto& row) { return row->isLockedFor(content); });
    return locked < raid::teamSize(content);
}

std::vector<RejectedLineup> listedRejectedLineups(const std::vector<RejectedLineup>& rejected,
                                                  const std::vector<raid::TeamRecommendation>& teams) {
    std::vector<RejectedLineup> listed;
    for (const RejectedLineup& lineup : rejected) {
        // A lineup counts as shown only when some team's ID set equals its memberIDs exactly; a
        // subset or a superset does not.
        const bool shown = std::any_of(teams.begin(), teams.end(),
                                       [&](const raid::TeamRecommendation& team) { return memberIDsOf(team) == lineup.memberIDs; });
        // Kept lineups stay in the order of `rejected`.
        if (!shown) listed.push_back(lineup);
    }
    return listed;
}

std::string leftOutHeading(std::size_t lineupCount) {
    // Only a count of exactly 1 takes the singular wording; 0 takes the plural one.
    return lineupCount == 1 ? "Left out: a team you marked as not working" : "Left out: teams you marked as not working";
}

std::string bringBackAccessibleLabel(const RejectedLineup& lineup) {
    std::string names;
    // Names are joined with ", " in stored order, with no separator before the first:
    // {"Athel","Kael"} gives "Athel, Kael".
    for (const std::string& name : lineup.names) names += (names.empty() ? "" : ", ") + name;
    return "Bring back the team with " + names;
}

std::optional<std::size_t> rowInPlaceOf(const std::vector<std::string>& shownKeys, std::size_t row,
                                        const std::vector<std::string>& newKeys) {
    // Gives the first position of `key` in newKeys, so a duplicate key maps to its earliest place.
    const auto newPlaceOf = [&newKeys](const std::string& key) -> std::optional<std::size_t> {
        const auto found = std::find(newKeys.begin(), newKeys.end(), key);
        if (found == newKeys.end()) return std::nullopt;
        return static_cast<std::size_t>(found - newKeys.begin());
    };
    // A row index beyond the shown list has no heir.
    if (row >= shownKeys.size()) return std::nullopt;
    // A key present in both lists keeps its own row, wherever it moved to.
    if (const auto same = newPlaceOf(shownKeys[row])) return same;
    // Stays 0 when no row above survived, so the first new row takes the place.
    std::size_t next = 0;
    // `above-- > 0` walks from row-1 down to 0 without wrapping the unsigned index; for row 0 the
    // body never runs.
    for (std::size_t above = row; above-- > 0;)
        if (const auto stayed = newPlaceOf(shownKeys[above])) {
            // The heir is the row just after the nearest surviving row above. Example: shown
            // {top,team-0,team-1,team-2,…}, row 3 (team-2) gone from the new list; team-1 sits at
            // 3 there, so the heir is 4.
            next = *stayed + 1;
            break;
        }
    // Example: shown {top,team-0,footer}, row 2, new list {top,team-0}. team-0 is at 1, so next is
    // 2, which equals the size, and nothing follows.
    if (next >= newKeys.size()) return std::nullopt;
    return next;
}

TeamCardInputs teamCardInputs(const RecommendationScreenState& state, std::int64_t teamIndex) {
    const RecommendationRunState& run = state.run();
    // Dereferenced without a check, so the run must hold a result.
    const raid::RecommendationResult& result = *run.result;
    const auto teamCount = static_cast<std::int64_t>(result.teams.size());
    const raid::GameContent content = state.content();
    // A swap recorded under an index overrides the result. An index equal to teamCount reads
    // singleCarryAlternative, which must then be present.
    const auto shownAt = [&](std::int64_t index) -> const raid::TeamRecommendation& {
        const auto swapped = run.swappedTeams.find(index);
        if (swapped != run.swappedTeams.end()) return swapped->second;
        return index < teamCount ? result.teams[static_cast<std::size_t>(index)] : *result.singleCarryAlternative;
    };

    TeamCardInputs inputs;
    inputs.content = content;
    inputs.teamIndex = teamIndex;
    inputs.team = shownAt(teamIndex);
    // The single-carry alternative is addressed by an index equal to the number of teams.
    inputs.isSingleCarryAlternative = teamIndex == teamCount;
    // The top assessment comes from the result's unswapped first team, not from shownAt(0).
    if (teamIndex > 0 && teamCount > 0) inputs.topAssessment = result.teams.front().planningAssessment;
    // Only real alternatives after the first get change text, compared with the top team as shown,
    // so a swapped top pick counts as swapped. The single-carry alternative gets none.
    if (teamIndex > 0 && teamIndex < teamCount) inputs.changeFromTop = changeFromTopText(content, inputs.team, &shownAt(0));
    // With no setup, the verdict stays empty and the attempt count stays 0 (see the functions
    // above).
    const auto setup = state.battleSetupFor(inputs.team);
    inputs.verdict = latestVerdictValue(setup, state.feedbackRecords());
    inputs.battleAttemptCount = countBattleAttempts(setup, state.feedbackRecords());
    const bool readyNow = state.settings().planningMode == raid::TeamPlanningMode::readyNow;
    // Recording needs a finished run, the readyNow planning mode, and a full team, which the
    // single-carry alternative is exempt from. TeamResultItem::setCalculating reapplies the same
    // rule.
    inputs.canRecordBattle = !run.isCalculating && readyNow &&
                             (inputs.isSingleCarryAlternative ||
                              static_cast<std::int64_t>(inputs.team.members.size()) == raid::teamSize(content));
    inputs.lockedInstanceIDs = lockedInstanceIDs(state.owned(), content);
    inputs.canLockMore = canLockMore(state.owned(), content);
    inputs.unbuiltInstanceIDs = run.plannedRoster.unbuiltInstanceIDs;
    // Checks the swap map under this card's own index, which for the single-carry alternative is
    // the team count.
    inputs.isSwapped = run.swappedTeams.contains(teamIndex);
    return inputs;
}

}  // namespace vq
