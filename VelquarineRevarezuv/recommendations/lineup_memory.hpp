// What the next engine run remembers of the player's verdicts and recorded battles: the
// stored records of one content read into plain values while the request is built, and the
// lineups they reject or put first, worked out from those values alone in the background.
// A saved setup counts only while it still describes the current situation (the same team,
// copies, builds and settings, compared through the verdict fingerprint).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/team_battle_setup.hpp"
#include "catalogue/game_content.hpp"
#include "store/team_feedback.hpp"

namespace vq {

// A stored verdict with its decoded setup.
struct SavedVerdict {
    std::string fingerprint;   // the record's stored setup fingerprint
    std::int64_t verdict = 0;  // above 0 worked, below 0 did not
    double recordedAt = 0;
    raid::TeamBattleSetup setup;

    friend bool operator==(const SavedVerdict&, const SavedVerdict&) = default;
};

// A stored verdict or a completed battle with damage, usable to prove a lineup.
struct SavedProof {
    std::string fingerprint;
    std::optional<std::int64_t> verdict;   // none for a battle record
    std::optional<double> damage;          // none for a verdict
    double recordedAt = 0;
    raid::TeamBattleSetup setup;

    friend bool operator==(const SavedProof&, const SavedProof&) = default;
};

// A team whose newest verdict under the current settings says it did not work.
struct RejectedLineup {
    std::set<std::string> memberIDs;          // instance ids
    std::vector<std::string> names;           // display names, ascending
    std::vector<std::string> fingerprints;    // of every negative verdict behind it, newest first

    // The member ids ascending, joined with "|"; lists are keyed and ordered by it.
    std::string id() const;

    friend bool operator==(const RejectedLineup&, const RejectedLineup&) = default;
};

// The team the recorded verdicts and damage single out; the engine puts it first.
struct ProvenLineupChoice {
    std::set<std::string> memberIDs;
    std::optional<double> damage;   // its best recorded damage

    friend bool operator==(const ProvenLineupChoice&, const ProvenLineupChoice&) = default;
};

// At most this many of the newest qualifying records are decoded per list.
inline constexpr std::size_t kRememberedFeedbackLimit = 60;

// A verdict on the content (no battle attempt) with a setup fingerprint.
bool isVerdictRecord(const TeamFeedback& record, raid::GameContent content);
// Later first; of equal dates the smaller setup fingerprint (none counting as empty) first.
bool feedbackNewestFirst(const TeamFeedback& a, const TeamFeedback& b);

// Empty unless some verdict of the content is negative; else the 60 newest verdicts whose
// setup decodes.
std::vector<SavedVerdict> loadSavedVerdicts(const TeamFeedbackList& records, raid::GameContent content);
// Empty unless the content has a positive verdict or at least two battle records; else the
// proofs of its 60 newest records with a setup fingerprint.
std::vector<SavedProof> loadSavedProofs(const TeamFeedbackList& records, raid::GameContent content);
// A completed battle with damage above 0, or a non-zero verdict whose setup decodes.
std::optional<SavedProof> savedProof(const TeamFeedback& record);

}  // namespace vq
