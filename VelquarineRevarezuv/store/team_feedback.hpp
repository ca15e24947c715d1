// What the player said about a battle team, kept in the roster store: a verdict on a suggested
// team (with its setup), one recorded battle attempt, or an older rating from earlier versions
// (verdict only). Records are identified by object: the store hands out shared pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/account_coding.hpp"
#include "battle/team_battle_evidence.hpp"
#include "catalogue/game_content.hpp"

namespace vq {

struct TeamFeedback {
    std::string contentRawValue;
    std::vector<std::string> memberChampionIDs;   // catalogue ids without "#copy", ascending, repeats kept
    std::int64_t verdict = 0;                     // 1 worked, -1 did not, 0 a battle attempt
    double recordedAt = 0;                        // seconds since 1970
    std::optional<std::string> setupFingerprint;
    std::optional<std::string> setupData;           // verdicts: the setup's JSON
    std::optional<std::string> battleEvidenceData;  // attempts: the encoded battle record

    // Sorts the member ids; no fingerprint or data.
    static TeamFeedback make(raid::GameContent content, std::vector<std::string> memberChampionIDs,
                             std::int64_t verdict, double recordedAt);
    // A verdict on `setup` given at `now`. Throws the setup's validation error.
    static TeamFeedback forVerdict(std::int64_t verdict, const raid::TeamBattleSetup& setup,
                                   double now = raid::currentCaptureTime());
    // An attempt; throws what encoding the record throws (invalid, too large).
    static TeamFeedback forAttempt(const raid::TeamBattleEvidence& evidence);

    // The stored attempt, or nothing when absent or when it no longer decodes and validates.
    std::optional<raid::TeamBattleEvidence> battleEvidence() const;
    // What is wrong with a stored record, when it is outside what a record holds: a text or list
    // longer than any, more members than the largest team, a verdict other than 1, -1 or 0, a
    // date that is none. Such a record drops out of the lists; the store keeps its bytes. Data
    // that does not decode, or is larger than a battle record, is no damage: it reads as no
    // setup or no attempt.
    std::optional<std::string> storedDamage() const;
    // Whether this verdict belongs to a setup with these fingerprints. Never throws.
    bool matches(const std::optional<std::string>& setupFingerprint,
                 const std::optional<std::string>& verdictFingerprint) const;

    friend bool operator==(const TeamFeedback&, const TeamFeedback&) = default;
};

using TeamFeedbackList = std::vector<std::shared_ptr<TeamFeedback>>;

// The verdicts (not attempts) in `records` for the same content and members as `setup` whose
// fingerprints agree with it, in list order.
TeamFeedbackList matchingVerdicts(const raid::TeamBattleSetup& setup, const TeamFeedbackList& records);
// The newest of those; of equal dates the first in the list. Null when none.
std::shared_ptr<TeamFeedback> latestVerdict(const raid::TeamBattleSetup& setup, const TeamFeedbackList& records);

}  // namespace vq
