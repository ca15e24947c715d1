/*
 * Turns stored team feedback into what a recommendation request uses: saved verdicts for rejecting
 * lineups, and saved proofs for choosing a proven one. Loading filters records by content, keeps
 * the newest kRememberedFeedbackLimit and decodes each stored setup. The request then rebuilds
 * every saved setup from its current battle pool and uses it only if the rebuilt setup gives the
 * same verdict fingerprint. Decode and fingerprint failures are caught and treated as absent, so
 * one bad record is skipped rather than ending the run.
 */
#include "recommendations/lineup_memory.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "battle/team_battle_evidence.hpp"
#include "json/json.hpp"
#include "recommendation/proven_lineup.hpp"
#include "recommendations/recommendation_request.hpp"

namespace vq {

namespace {

// A stored setup's JSON, or nothing when it is absent, oversized or does not decode.
std::optional<raid::TeamBattleSetup> decodeStoredSetup(const std::optional<std::string>& data) {
    // The size is checked before parsing, so an oversized blob is never parsed. Exceptions from
    // parse, asObject or decoding all become nothing.
    if (!data || data->size() > raid::TeamBattleEvidence::kSizeLimit) return std::nullopt;
    try {
        return raid::decodeTeamBattleSetup(json::asObject(json::parse(*data)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A throw from the computation becomes nullopt, and comparing nullopt with a stored fingerprint
// string is simply unequal.
template <class F>
auto fingerprintOrNothing(F&& compute) -> std::optional<std::string> {
    try {
        return compute();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The newest 60 of the records, in feedbackNewestFirst order.
std::vector<const TeamFeedback*> newestRemembered(std::vector<const TeamFeedback*> records) {
    // stable_sort with feedbackNewestFirst's fingerprint tie-break fixes the order for equal
    // timestamps, so truncation keeps the same records every time.
    std::stable_sort(records.begin(), records.end(),
                     [](const TeamFeedback* a, const TeamFeedback* b) { return feedbackNewestFirst(*a, *b); });
    if (records.size() > kRememberedFeedbackLimit) records.resize(kRememberedFeedbackLimit);
    return records;
}

// A set, so duplicate champion IDs collapse and the IDs come out sorted.
std::set<std::string> memberIDsOf(const raid::TeamBattleSetup& setup) {
    std::set<std::string> ids;
    for (const auto& member : setup.members) ids.insert(member.champion.id);
    return ids;
}

}  // namespace

// Example: members {"a", "b"} give "a|b". This string is the key shared by every lineup with the
// same members.
std::string RejectedLineup::id() const {
    std::string joined;
    for (const std::string& member : memberIDs) {   // ascending
        if (!joined.empty()) joined += '|';
        joined += member;
    }
    return joined;
}

bool isVerdictRecord(const TeamFeedback& record, raid::GameContent content) {
    // Records with battle evidence data are left out, so only judgement records count. Records for
    // other content, or without a setup fingerprint, are left out too.
    return !record.battleEvidenceData && record.contentRawValue == raid::rawValue(content) &&
           record.setupFingerprint.has_value();
}

bool feedbackNewestFirst(const TeamFeedback& a, const TeamFeedback& b) {
    // Later recordedAt sorts first. Equal times are ordered by ascending fingerprint, with a
    // missing fingerprint treated as the empty string.
    if (a.recordedAt != b.recordedAt) return a.recordedAt > b.recordedAt;
    return a.setupFingerprint.value_or(std::string()) < b.setupFingerprint.value_or(std::string());
}

std::vector<SavedVerdict> loadSavedVerdicts(const TeamFeedbackList& records, raid::GameContent content) {
    std::vector<const TeamFeedback*> kept;
    bool anyNegative = false;
    for (const auto& record : records) {
        if (!isVerdictRecord(*record, content)) continue;
        kept.push_back(record.get());
        // The negative check covers every matching record, including any that truncation below
        // will drop.
        anyNegative = anyNegative || record->verdict < 0;
    }
    std::vector<SavedVerdict> verdicts;
    if (!anyNegative) return verdicts;   // nothing could be rejected
    // Truncation happens before decoding, so a record that fails to decode still uses a slot and
    // the result can be shorter than the limit.
    for (const TeamFeedback* record : newestRemembered(std::move(kept)))
        if (auto setup = decodeStoredSetup(record->setupData))
            verdicts.push_back({*record->setupFingerprint, record->verdict, record->recordedAt, std::move(*setup)});
    return verdicts;
}

std::vector<SavedProof> loadSavedProofs(const TeamFeedbackList& records, raid::GameContent content) {
    std::vector<const TeamFeedback*> kept;
    bool anyPositive = false;
    int battles = 0;
    for (const auto& record : records) {
        // Unlike verdicts, proofs keep battle records as well as judgement records.
        if (record->contentRawValue != raid::rawValue(content) || !record->setupFingerprint) continue;
        kept.push_back(record.get());
        if (record->battleEvidenceData) {
            ++battles;
        } else if (record->verdict >= 1) {
            anyPositive = true;
        }
    }
    std::vector<SavedProof> proofs;
    // One battle alone proves nothing: damage ranks lineups only against another's.
    if (!anyPositive && battles < 2) return proofs;
    for (const TeamFeedback* record : newestRemembered(std::move(kept)))
        if (auto proof = savedProof(*record)) proofs.push_back(std::move(*proof));
    return proofs;
}

std::optional<SavedProof> savedProof(const TeamFeedback& record) {
    if (!record.setupFingerprint) return std::nullopt;
    // A battle record counts only for a completed fight with positive damage, and its proof leaves
    // the verdict empty.
    if (record.battleEvidenceData) {
        auto evidence = record.battleEvidence();
        if (!evidence || evidence->outcome != raid::TeamBattleEvidence::Outcome::completed || !evidence->damage ||
            !(*evidence->damage > 0))
            return std::nullopt;
        return SavedProof{*record.setupFingerprint, std::nullopt, evidence->damage, record.recordedAt,
                          std::move(evidence->setup)};
    }
    // A verdict of 0 yields no proof. Negative verdicts are kept as proofs with their sign.
    if (record.verdict == 0) return std::nullopt;
    auto setup = decodeStoredSetup(record.setupData);
    if (!setup) return std::nullopt;
    return SavedProof{*record.setupFingerprint, record.verdict, std::nullopt, record.recordedAt, std::move(*setup)};
}

std::optional<std::vector<raid::TeamBattleMember>> RecommendationRequest::currentMembers(
    const raid::TeamBattleSetup& saved, std::string_view verdictFingerprint, std::optional<raid::Affinity> bossAffinity,
    const std::set<std::string>& opponentIDs) const {
    std::vector<raid::TeamBattleMember> members;
    for (const auto& savedMember : saved.members) {
        // Each saved member must still be in the request's battle pool by champion ID, and one
        // missing member drops the whole setup.
        const auto entry = battleMembers.find(savedMember.champion.id);
        if (entry == battleMembers.end()) return std::nullopt;   // the copy left the pool
        try {
            // The champion is prepared again with the encounter preset for the content, and a
            // throw there also drops the setup.
            members.push_back({encounter.applyPreset(entry->second.champion, content), entry->second.accountID,
                               entry->second.capturedCopy});
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // Rebuilds the setup from the request's current settings, the given affinity and opponents,
    // and the saved leader. The encounter is included only when it is customized.
    const raid::TeamBattleSetup now = raid::TeamBattleSetup::make(
        content, datasetVersion, mode, clanBossDifficulty, dungeonDifficulty, arenaStrategy, bossAffinity,
        {opponentIDs.begin(), opponentIDs.end()}, saved.leaderID, members,
        encounter.isCustomized() ? std::optional(encounter) : std::nullopt);
    // The current members stand for the saved lineup only when the rebuilt setup gives the same
    // verdict fingerprint. Any changed setting that alters the fingerprint, or a throw, makes the
    // saved setup not apply.
    if (fingerprintOrNothing([&] { return now.verdictFingerprint(); }) != verdictFingerprint) return std::nullopt;
    return members;
}

std::vector<RejectedLineup> RecommendationRequest::rejectedLineups(std::optional<raid::Affinity> bossAffinity,
                                                                   const std::set<std::string>& opponentIDs) const {
    // Verdicts grouped by verdict fingerprint, newest first within a group, groups in order of
    // their newest verdict.
    std::vector<std::string> order;
    // The map finds a group by fingerprint, and `order` keeps first-seen order. Because
    // loadSavedVerdicts produces newest first, the first verdict seen in a group is its newest.
    std::map<std::string, std::vector<const SavedVerdict*>> groups;
    for (const SavedVerdict& verdict : savedVerdicts) {
        // A setup that no longer gives its stored fingerprint was changed after it was saved.
        if (fingerprintOrNothing([&] { return verdict.setup.fingerprint(); }) != verdict.fingerprint) continue;
        const auto verdictFingerprint = fingerprintOrNothing([&] { return verdict.setup.verdictFingerprint(); });
        // A setup whose verdict fingerprint cannot be computed is ignored.
        if (!verdictFingerprint) continue;
        auto& group = groups[*verdictFingerprint];
        if (group.empty()) order.push_back(*verdictFingerprint);
        group.push_back(&verdict);
    }

    std::map<std::string, RejectedLineup> lineups;   // by identity, so ascending
    for (const std::string& verdictFingerprint : order) {
        const auto& group = groups.at(verdictFingerprint);
        const SavedVerdict& newest = *group.front();
        // Only the newest verdict decides, so a group whose latest verdict is zero or positive is
        // not rejected even if older ones were negative.
        if (newest.verdict >= 0) continue;
        const auto members = currentMembers(newest.setup, verdictFingerprint, bossAffinity, opponentIDs);
        if (!members) continue;
        RejectedLineup lineup;
        for (const SavedVerdict* verdict : group)
            if (verdict->verdict < 0) lineup.fingerprints.push_back(verdict->fingerprint);
        lineup.memberIDs = memberIDsOf(newest.setup);
        for (const auto& member : *members) lineup.names.push_back(member.champion.name);
        std::sort(lineup.names.begin(), lineup.names.end());
        // Groups with different verdict fingerprints but the same members merge into one lineup,
        // and their fingerprints are appended. Names and member IDs come from the first group
        // seen.
        const auto [it, added] = lineups.try_emplace(lineup.id(), lineup);
        if (!added)
            it->second.fingerprints.insert(it->second.fingerprints.end(), lineup.fingerprints.begin(),
                                           lineup.fingerprints.end());
    }
    std::vector<RejectedLineup> result;
    // The result comes out in ascending lineup id order, taken from the map.
    for (auto& [id, lineup] : lineups) result.push_back(std::move(lineup));
    return result;
}

std::optional<ProvenLineupChoice> RecommendationRequest::provenLineup(std::optional<raid::Affinity> bossAffinity,
                                                                      const std::set<std::string>& opponentIDs) const {
    // Many proofs can share a verdict fingerprint, so currentMembers runs once per fingerprint and
    // its answer is reused.
    std::map<std::string, bool> appliesNow;   // by verdict fingerprint: each saved team rebuilt once
    std::vector<raid::ProvenLineup::Record> records;
    for (const SavedProof& proof : savedProofs) {
        if (fingerprintOrNothing([&] { return proof.setup.fingerprint(); }) != proof.fingerprint) continue;
        const auto verdictFingerprint = fingerprintOrNothing([&] { return proof.setup.verdictFingerprint(); });
        if (!verdictFingerprint) continue;
        auto known = appliesNow.find(*verdictFingerprint);
        if (known == appliesNow.end())
            known = appliesNow
                        .emplace(*verdictFingerprint,
                                 currentMembers(proof.setup, *verdictFingerprint, bossAffinity, opponentIDs).has_value())
                        .first;
        if (!known->second) continue;
        // Only proofs whose saved team still applies reach ProvenLineup::choice, each as member
        // IDs, verdict, damage and time.
        records.push_back({memberIDsOf(proof.setup), proof.verdict, proof.damage, proof.recordedAt});
    }
    const auto choice = raid::ProvenLineup::choice(records);
    if (!choice) return std::nullopt;
    // Only the chosen member IDs and damage are passed on.
    return ProvenLineupChoice{choice->memberIDs, choice->damage};
}

}  // namespace vq
