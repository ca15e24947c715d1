/*
 * Builds team feedback records from a setup or a battle attempt, reports stored values outside a
 * record's ranges, and picks the verdicts that belong to a setup. Member ids are reduced to
 * catalogue ids and sorted, so the same team matches whatever the copy numbers or member order.
 * Matching first filters by content and members. It then asks each candidate's matches(), which
 * compares setup fingerprints and otherwise rebuilds the stored setup to compare verdict
 * fingerprints. orNothing turns a thrown std::exception into an empty optional, so matching never
 * throws on bad setups or stored data.
 */
#include "store/team_feedback.hpp"

#include <algorithm>
#include <utility>

#include "catalogue/champion_copy_id.hpp"
#include "json/json.hpp"
#include "store/stored_limits.hpp"

namespace vq {

namespace {

std::vector<std::string> memberIDs(const raid::TeamBattleSetup& setup) {
    std::vector<std::string> ids;
    // baseChampionID drops the copy suffix: "m0#copy2" becomes "m0". Repeats are kept.
    for (const auto& member : setup.members) ids.push_back(raid::baseChampionID(member.champion.id));
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <class F>
auto orNothing(F&& compute) -> std::optional<decltype(compute())> {
    try {
        return compute();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

TeamFeedback TeamFeedback::make(raid::GameContent content, std::vector<std::string> memberChampionIDs,
                                std::int64_t verdict, double recordedAt) {
    TeamFeedback record;
    record.contentRawValue = std::string(raid::rawValue(content));
    record.memberChampionIDs = std::move(memberChampionIDs);
    // Sorting here keeps stored lists equal to what memberIDs gives for the same team.
    std::sort(record.memberChampionIDs.begin(), record.memberChampionIDs.end());
    record.verdict = verdict;
    record.recordedAt = recordedAt;
    return record;
}

TeamFeedback TeamFeedback::forVerdict(std::int64_t verdict, const raid::TeamBattleSetup& setup, double now) {
    TeamFeedback record = make(setup.content, memberIDs(setup), verdict, now);
    // fingerprint() and encode() are not guarded, so a setup that fails validation throws out of
    // forVerdict.
    record.setupFingerprint = setup.fingerprint();
    record.setupData = json::write(encode(setup));
    return record;
}

TeamFeedback TeamFeedback::forAttempt(const raid::TeamBattleEvidence& evidence) {
    // Verdict 0 marks an attempt. The record takes the evidence's own date and fingerprint, not
    // the time of the call.
    TeamFeedback record = make(evidence.setup.content, memberIDs(evidence.setup), 0, evidence.recordedAt);
    record.setupFingerprint = evidence.setupFingerprint;
    record.battleEvidenceData = evidence.encoded();
    return record;
}

std::optional<raid::TeamBattleEvidence> TeamFeedback::battleEvidence() const {
    if (!battleEvidenceData) return std::nullopt;
    // Data that fails to decode or validate reads as no attempt instead of throwing.
    return orNothing([&] { return raid::TeamBattleEvidence::decode(*battleEvidenceData); });
}

std::optional<std::string> TeamFeedback::storedDamage() const {
    // The checks run in field order and the first fault found is returned. setupData and
    // battleEvidenceData are never checked here.
    if (auto damage = textDamage(contentRawValue, kMaxRawValueBytes, "contentRawValue")) return damage;
    if (auto damage = listDamage(memberChampionIDs, kMaxTeamMembers, kMaxIdentityBytes, "memberChampionIDs")) return damage;
    if (verdict < -1 || verdict > 1) return "verdict is " + std::to_string(verdict);
    if (auto damage = dateDamage(recordedAt, "recordedAt")) return damage;
    if (setupFingerprint)
        if (auto damage = textDamage(*setupFingerprint, kMaxIdentityBytes, "setupFingerprint")) return damage;
    return std::nullopt;
}

bool TeamFeedback::matches(const std::optional<std::string>& setupFingerprintNow,
                           const std::optional<std::string>& verdictFingerprintNow) const {
    // Records without a fingerprint, such as older ratings, never match.
    if (!setupFingerprint) return false;
    // Equal setup fingerprints match without parsing the stored setup.
    if (setupFingerprintNow && *setupFingerprintNow == *setupFingerprint) return true;
    // The fallback needs both the current verdict fingerprint and a stored setup to rebuild.
    if (!verdictFingerprintNow || !setupData) return false;
    const auto stored = orNothing([&] { return raid::decodeTeamBattleSetup(json::asObject(json::parse(*setupData))); });
    if (!stored) return false;
    // A stored setup that no longer gives its own stored fingerprint was changed: no match.
    if (orNothing([&] { return stored->fingerprint(); }) != setupFingerprint) return false;
    // A stored setup that still hashes to its own fingerprint matches when its verdict fingerprint
    // agrees, for example after only the catalogue changed.
    return orNothing([&] { return stored->verdictFingerprint(); }) == verdictFingerprintNow;
}

TeamFeedbackList matchingVerdicts(const raid::TeamBattleSetup& setup, const TeamFeedbackList& records) {
    const std::vector<std::string> expected = memberIDs(setup);
    const std::string_view content = raid::rawValue(setup.content);
    TeamFeedbackList candidates;
    for (const auto& record : records)
        if (!record->battleEvidenceData && record->contentRawValue == content && record->memberChampionIDs == expected)
            candidates.push_back(record);
    // With no candidates, the fingerprints are never computed.
    if (candidates.empty()) return candidates;

    const auto setupFingerprint = orNothing([&] { return setup.fingerprint(); });
    // If the setup fails validation, both fingerprints are empty, and matches() returns false for
    // every record.
    const auto verdictFingerprint = orNothing([&] { return setup.verdictFingerprint(); });
    std::erase_if(candidates, [&](const auto& record) { return !record->matches(setupFingerprint, verdictFingerprint); });
    return candidates;
}

std::shared_ptr<TeamFeedback> latestVerdict(const raid::TeamBattleSetup& setup, const TeamFeedbackList& records) {
    std::shared_ptr<TeamFeedback> latest;
    for (const auto& record : matchingVerdicts(setup, records))
        if (!latest || record->recordedAt > latest->recordedAt) latest = record;
    return latest;
}

}  // namespace vq
