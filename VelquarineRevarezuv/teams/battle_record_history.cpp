/*
 * Turns the stored feedback records into what the battle record sheet lists for one lineup, and
 * writes an attempt's bytes out. lineupRecords keeps the records whose content and sorted base
 * champion ids equal the setup's. battleRecordHistory walks that subset and splits it into
 * attempts and a count of older ratings. attemptDetailLines renders one decoded attempt as toned
 * lines. Both export overloads hand the bytes unchanged to saveDocumentAtomically with the same
 * failure sentence.
 */
#include "teams/battle_record_history.hpp"

#include <algorithm>
#include <charconv>

#include "catalogue/champion_copy_id.hpp"
#include "champions/champion_vocabulary.hpp"
#include "teams/battle_record_form.hpp"
#include "teams/document_export.hpp"

namespace vq {

namespace {

// Writes `value` in fixed notation with exactly `decimals` digits after the point, so 31.5 with 2
// gives "31.50" and 95 with 1 gives "95.0"; the string ends where to_chars reports it stopped
// writing.
std::string fixedFigure(double value, int decimals) {
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

// Base ids, sorted, make the key independent of the members' order. A stored record matches only
// if its own list is stored in this sorted form too.
std::vector<std::string> sortedBaseIDs(const raid::TeamBattleSetup& setup) {
    std::vector<std::string> ids;
    for (const raid::TeamBattleMember& member : setup.members) ids.push_back(raid::baseChampionID(member.champion.id));
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TeamFeedbackList newestFirst(TeamFeedbackList records) {
    // The greater-than comparison puts later `recordedAt` first; stable_sort keeps records with
    // equal times in their incoming order.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->recordedAt > b->recordedAt; });
    return records;
}

TeamFeedbackList lineupRecords(const TeamFeedbackList& records, const raid::TeamBattleSetup& setup) {
    const std::string_view content = raid::rawValue(setup.content);
    const std::vector<std::string> ids = sortedBaseIDs(setup);
    TeamFeedbackList lineup;
    for (const auto& record : records)
        if (record->contentRawValue == content && record->memberChampionIDs == ids) lineup.push_back(record);
    return lineup;
}

BattleRecordHistory battleRecordHistory(const TeamFeedbackList& records, const raid::TeamBattleSetup& setup) {
    BattleRecordHistory history;
    for (const auto& record : lineupRecords(records, setup)) {
        // Any record with evidence bytes is an attempt, whether or not they still decode. A record
        // without bytes but with a setup fingerprint goes in neither section; only one with
        // neither is counted as an older rating.
        if (record->battleEvidenceData) history.attempts.push_back(record);
        else if (!record->setupFingerprint) ++history.olderRatings;
    }
    return history;
}

std::string savedAttemptsHeader(std::size_t count) { return "Saved attempts \u00b7 " + std::to_string(count); }

std::string olderRatingsText(std::int64_t count) {
    return std::to_string(count) +
           " older thumbs-up or thumbs-down ratings are kept. They weren't saved with builds or battle settings, so "
           "they don't count for or against any champion.";
}

std::vector<AttemptDetailLine> attemptDetailLines(const raid::TeamBattleEvidence& evidence,
                                                  const std::optional<std::string>& currentSetupFingerprint) {
    using Tone = AttemptDetailLine::Tone;
    const raid::TeamBattleSetup& setup = evidence.setup;
    std::vector<AttemptDetailLine> lines;
    lines.push_back({evidence.goal, Tone::primary});
    lines.push_back({"Goal met: " + std::string(title(battleAnswer(evidence.goalMet))) + " \u00b7 Full Auto: " +
                         std::string(title(battleAnswer(evidence.fullAuto))),
                     Tone::primary});
    // Equal fingerprints give the first sentence; a different one, or an absent current
    // fingerprint, the second.
    lines.push_back({currentSetupFingerprint == evidence.setupFingerprint
                         ? "Same team, builds and battle settings as now"
                         : "Recorded with different copies, builds, leader, battle settings or app data",
                     Tone::secondary});
    // A clan boss difficulty wins over a dungeon one; with neither, the content's own title stands
    // in, as "Arena Offense" does for an arena attempt.
    std::string level = setup.clanBossDifficulty  ? std::string(raid::title(*setup.clanBossDifficulty))
                        : setup.dungeonDifficulty ? std::string(raid::title(*setup.dungeonDifficulty))
                                                  : std::string(raid::title(setup.content));
    level += " \u00b7 ";
    level += setup.bossAffinity ? std::string(displayName(*setup.bossAffinity)) : std::string("No affinity recorded");
    lines.push_back({level, Tone::primary});
    std::string copies = "Copies: ";
    for (std::size_t i = 0; i < setup.members.size(); ++i) {
        const raid::TeamBattleMember& member = setup.members[i];
        // A member with a captured copy shows the copy's instance id, otherwise the champion id,
        // e.g. "copy-m1, copy-m2, copy-m3, m4".
        copies += (i == 0 ? "" : ", ") + (member.capturedCopy ? member.capturedCopy->instanceID : member.champion.id);
    }
    lines.push_back({copies, Tone::primary});
    // Damage is shown in millions: 31500000 becomes "31.50M".
    if (evidence.damage) lines.push_back({"Damage: " + fixedFigure(*evidence.damage / 1000000.0, 2) + "M", Tone::primary});
    if (evidence.durationSeconds)
        lines.push_back({"Duration: " + fixedFigure(*evidence.durationSeconds, 1) + " seconds", Tone::primary});
    if (evidence.bossTurns) lines.push_back({"Boss turns: " + std::to_string(*evidence.bossTurns), Tone::primary});
    if (evidence.reachedTurnLimit)
        lines.push_back({"Reached turn limit: " + std::string(*evidence.reachedTurnLimit ? "Yes" : "No"), Tone::primary});
    if (!evidence.encounterNote.empty()) lines.push_back({"Encounter: " + evidence.encounterNote, Tone::primary});
    if (!evidence.presetNote.empty()) lines.push_back({"Presets: " + evidence.presetNote, Tone::primary});
    // The failure reason carries no label and is the only warning before the quality notes.
    if (!evidence.failureReason.empty()) lines.push_back({evidence.failureReason, Tone::warning});
    lines.push_back({"Source: " + evidence.source, Tone::primary});
    // Quality notes come last, each as its own warning line.
    for (std::string& note : evidence.qualityNotes()) lines.push_back({std::move(note), Tone::warning});
    return lines;
}

std::optional<std::string> exportBattleRecord(std::string_view bytes, const std::filesystem::path& destination) {
    // The sentence given here begins the failure message, which goes on to name the destination
    // and the cause.
    return saveDocumentAtomically(bytes, destination, "The battle record could not be saved");
}

std::optional<std::string> exportBattleRecord(const RosterStore::StoredBytes& bytes,
                                              const std::filesystem::path& destination) {
    return saveDocumentAtomically(bytes, destination, "The battle record could not be saved");
}

}  // namespace vq
