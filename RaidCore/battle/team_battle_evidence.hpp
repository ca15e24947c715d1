// One recorded battle attempt with one battle team: the setup that was fielded, how the battle
// went, the numbers the player read off, and two fingerprints that tie it to its setup and to
// the way the battle was run. Also the format of an exported battle record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/team_battle_setup.hpp"
#include "common/raw_values.hpp"

namespace raid {

struct TeamBattleEvidence {
    using Setup = TeamBattleSetup;
    using Member = TeamBattleMember;

    enum class Outcome { completed, strategyFailed, interrupted };

    static constexpr std::string_view kFormat = "velquarine_team_battle_evidence";
    static constexpr std::size_t kSizeLimit = 4194304;   // encoded bytes, on writing and reading

    std::string id;   // a UUID in its textual form
    std::string format{kFormat};
    std::int64_t schemaVersion = 1;
    double recordedAt = 0;   // seconds since 1970
    Setup setup;
    std::string setupFingerprint;
    std::string protocolFingerprint;
    Outcome outcome = Outcome::completed;
    std::string goal;
    std::optional<bool> goalMet;
    std::optional<double> damage;
    std::optional<double> durationSeconds;
    std::optional<std::int64_t> bossTurns;
    std::optional<bool> reachedTurnLimit;
    std::optional<bool> fullAuto;
    std::string encounterNote;
    std::string presetNote;
    std::string failureReason;
    std::string source;
    bool confirmedSetup = false;

    // The player's answers in `draft` (id, recordedAt, setup, outcome, answers and notes, kept
    // exactly as given) with the format, the schema version and both fingerprints filled in.
    // Throws the setup's error or the record sentence; never returns an invalid record.
    static TeamBattleEvidence record(TeamBattleEvidence draft);

    // Throws AccountSnapshotError at the first broken rule.
    void validate() const;
    // Caveats to show beside the record: the setup's first, then the record's own.
    std::vector<std::string> qualityNotes() const;

    // Indented JSON with sorted keys, validated first and at most the size limit.
    std::string encoded() const;
    // Refuses more than the size limit before parsing; passes json::DecodeError on; validates.
    static TeamBattleEvidence decode(std::string_view bytes);

    friend bool operator==(const TeamBattleEvidence&, const TeamBattleEvidence&) = default;
};

inline constexpr RawValues<TeamBattleEvidence::Outcome, 3> kBattleOutcomeRaw{{{
    {TeamBattleEvidence::Outcome::completed, "completed"},
    {TeamBattleEvidence::Outcome::strategyFailed, "strategy_failed"},
    {TeamBattleEvidence::Outcome::interrupted, "interrupted"},
}}};

std::string_view title(TeamBattleEvidence::Outcome outcome);

inline constexpr std::string_view kBattleRecordSentence =
    "Check the goal, outcome, numbers, failure reason and source, then try again.";
inline constexpr std::string_view kBattleRecordTooLargeSentence = "The battle record is too large.";

// The protocol fingerprint: the goal and how the battle was run, under a setup fingerprint.
std::string battleProtocolFingerprint(std::string_view setupFingerprint, std::string_view goal,
                                      std::optional<bool> fullAuto, std::string_view encounterNote,
                                      std::string_view presetNote);

TeamBattleEvidence decodeTeamBattleEvidence(const json::Object& object);   // throws json::DecodeError
json::Value encode(const TeamBattleEvidence& evidence);

}  // namespace raid
