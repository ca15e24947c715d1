/*
 * Builds the refresh key, one `|`-separated text that decides whether the recommendation engine
 * must run again, and the message shown when the last plan fields too few champions. `refreshKey`
 * turns each owned row into an entry with `rosterEntry` and each feedback record of the content
 * into a verdict string. It sorts both lists and joins every list with `appendJoined` before
 * adding the settings and the encounter fingerprint. `PlannedRosterSummary::of` records a finished
 * request's counts, which `shortRosterMessage` later compares against the current mode and team
 * size.
 */
#include "recommendations/refresh_key.hpp"

#include <algorithm>
#include <charconv>


namespace vq {

namespace {

// Seconds since 1970 as the shortest decimal text that reads back as the same double, with
// ".0" after a whole number.
std::string refreshKeySeconds(double seconds) {
    // Room for the longest fixed-form double, whose integer part alone can reach 309 digits.
    char text[400];
    // With no precision argument, `to_chars` writes the shortest text that round-trips, and fixed
    // format rules out an exponent; 1754000000.5 stays "1754000000.5", while 1754000000.0 comes
    // out as "1754000000".
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
    std::string result(text, written.ptr);
    if (result.find('.') == std::string::npos) result += ".0";
    return result;
}

// Puts the separator only between items, so {"a","b"} adds "a,b" and an empty range adds nothing.
template <class Range>
void appendJoined(std::string& out, const Range& texts, char separator) {
    bool first = true;
    for (const auto& text : texts) {
        if (!first) out += separator;
        out += text;
        first = false;
    }
}

// Entry layout is id:readinesses:preferred:lock:unavailable:account:fingerprint, e.g.
// "kael:usable/usable:false:kael#copy2:false:manual:manual".
std::string rosterEntry(const OwnedChampion& row, raid::GameContent content) {
    std::string entry = row.championId;
    entry += ':';
    bool first = true;
    // One readiness per copy in copy order, joined by '/'; only whole entries are sorted later.
    for (const BuildReadiness readiness : row.effectiveReadinessByCopy()) {
        if (!first) entry += '/';
        entry += rawValue(readiness);
        first = false;
    }
    entry += row.isPreferred ? ":true:" : ":false:";
    entry += row.plannedLockedInstanceID(content).value_or("unlocked");
    entry += row.isUnavailableFor(content) ? ":true:" : ":false:";
    entry += row.syncAccountID.value_or("manual");
    entry += ':';
    entry += row.syncedBuilds().fingerprint;
    return entry;
}

}  // namespace

PlannedRosterSummary PlannedRosterSummary::of(const RecommendationRequest& request) {
    // The fieldable count is the number of roster entries in the request.
    return {request.mode, static_cast<std::int64_t>(request.roster.size()), request.excludedChampionCount,
            request.excludedDuplicateCount, request.unbuiltInstanceIDs};
}

std::string refreshKey(raid::GameContent content, const RecommendationSettings& settings,
                       std::optional<raid::Affinity> bossAffinity,
                       const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                       const std::set<std::string>& opponentIDs, const raid::EncounterContext& storedEncounter,
                       const TeamFeedbackList& feedback) {
    std::vector<std::string> roster;
    roster.reserve(owned.size());
    for (const auto& row : owned) roster.push_back(rosterEntry(*row, content));
    // Whole entries are compared, so rows order by champion id first.
    std::sort(roster.begin(), roster.end());

    std::vector<std::string> verdicts;
    for (const auto& record : feedback) {
        // Records for another content, or without a setup fingerprint, leave the key unchanged.
        if (record->contentRawValue != raid::rawValue(content) || !record->setupFingerprint) continue;
        // A battle record enters with its time rather than a verdict, so each new record for the
        // same setup still gives a new entry.
        if (record->battleEvidenceData) {
            verdicts.push_back(*record->setupFingerprint + ":battle:" + refreshKeySeconds(record->recordedAt));
        } else {
            // The verdict number follows the fingerprint, e.g. "fp:-1".
            verdicts.push_back(*record->setupFingerprint + ":" + std::to_string(record->verdict));
        }
    }
    std::sort(verdicts.begin(), verdicts.end());

    // Segments run content, mode, affinity, roster, opponents, Clan Boss difficulty, dungeon,
    // arena, encounter, verdicts, each present even when empty.
    std::string key(raid::rawValue(content));
    key += '|';
    key += raid::rawValue(settings.planningMode);
    key += '|';
    key += bossAffinity ? raid::rawValue(*bossAffinity) : "neutral";
    key += '|';
    appendJoined(key, roster, ',');
    key += "|opponent=";
    appendJoined(key, opponentIDs, ',');   // a set is ascending
    key += '|';
    key += raid::rawValue(settings.clanBossDifficulty);
    key += "|dungeon=";
    key += raid::rawValue(settings.dungeonDifficulty);
    key += "|arena=";
    key += raid::rawValue(settings.arenaStrategy);
    key += "|encounter=";
    // A stored encounter whose fingerprint throws still yields a key instead of failing the
    // refresh.
    try {
        key += storedEncounter.fingerprint();
    } catch (const std::exception&) {
        key += "invalid";   // the run still happens; the engine reports the encounter
    }
    key += "|verdicts=";
    appendJoined(key, verdicts, ',');
    return key;
}

std::optional<std::string> shortRosterMessage(raid::GameContent content, raid::TeamPlanningMode planningMode,
                                              const PlannedRosterSummary& plannedRoster, bool anyMarkedUnavailable) {
    const std::int64_t teamSize = raid::teamSize(content);
    // A plan made in the other mode, or one that fields at least a full team, gives no message.
    if (plannedRoster.mode != planningMode || plannedRoster.fieldableCount >= teamSize) return std::nullopt;
    std::vector<std::string> hints;
    // The switch hint appears only in ready-now mode and only when at least one champion or
    // duplicate was excluded.
    if (planningMode == raid::TeamPlanningMode::readyNow &&
        plannedRoster.excludedChampionCount + plannedRoster.excludedDuplicateCount >= 1)
        hints.emplace_back("switch to Plan upgrades to count Unbuilt ones");
    if (anyMarkedUnavailable) hints.emplace_back("bring back a champion you marked Not available");
    hints.emplace_back("add more in the Roster tab");

    std::string joined;
    // The list of hints is never empty, because the roster hint is always added last; three hints
    // join as "a, b or c", two as "a or b".
    for (std::size_t i = 0; i < hints.size(); ++i) {
        if (i > 0) joined += i + 1 == hints.size() ? " or " : ", ";
        joined += hints[i];
    }
    return "Only " + std::to_string(plannedRoster.fieldableCount) + " of your champions can play " +
           std::string(raid::title(content)) + " right now, short of a full team of " + std::to_string(teamSize) +
           ". To fill it, " + joined + ".";
}

}  // namespace vq
