// A paired Clan Boss battle test on one frozen capture: two arms of five exact copies that
// share four copies and the leader, and the player's recorded attempts, each bound to its
// arm's protocol fingerprint. The record, its file form, its rules and the ways to add a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_enums.hpp"
#include "clanboss/rotation_records.hpp"
#include "common/raw_values.hpp"
#include "scoring/clan_boss_difficulty.hpp"

namespace raid {

struct ClanBossValidationStudy {
    static constexpr std::string_view kFormat = "velquarine_clan_boss_validation_study";
    static constexpr std::size_t kFileLimit = 8388608;
    static constexpr std::size_t kMaxRuns = 500;

    enum class BossPhase { unknown, aboveHalf, belowHalf, crossesHalf };
    enum class Outcome { completed, failed, interrupted };

    struct Context {
        ClanBossDifficulty difficulty = ClanBossDifficulty::ultraNightmare;
        Affinity affinity = Affinity::magic;
        BossPhase bossPhase = BossPhase::unknown;

        friend bool operator==(const Context&, const Context&) = default;
    };

    struct Team {
        std::string id;
        std::string label;
        std::vector<std::string> memberInstanceIDs;
        std::string leaderInstanceID;
        std::map<std::string, ClanBossRotation::Preset> presets;   // by copy instance id
        std::string presetEvidence;

        friend bool operator==(const Team&, const Team&) = default;
    };

    struct Run {
        std::string id;
        std::string teamID;
        std::string blockID;
        std::string protocolSHA256;
        double recordedAt = 0;
        Outcome outcome = Outcome::completed;
        std::optional<double> damage;
        std::optional<std::int64_t> bossTurns;
        std::optional<bool> reachedTurnLimit;   // stored only
        std::optional<double> durationSeconds;
        std::string failureReason;
        std::string evidence;
        bool confirmedFrozenSetup = false;

        friend bool operator==(const Run&, const Run&) = default;
    };

    std::string format{kFormat};
    std::int64_t schemaVersion = 1;
    std::string id;
    double createdAt = 0;
    AccountSnapshot snapshot;
    std::string snapshotSHA256;
    Context context;
    std::vector<Team> teams;   // the current arm, then the candidate arm
    std::vector<Run> runs;     // in the order they were added

    // A new study with a fresh UUID, made at `now`, without runs; validated.
    static ClanBossValidationStudy make(AccountSnapshot snapshot, Context context, std::vector<Team> teams, double now);
    // The current Wixwell/Mikage/Acrizia/Hatter/Geomancer team against the same team with Gnut
    // in the Geomancer's place; each copy id left out is the capture's only copy of its champion.
    static ClanBossValidationStudy makeGnutReplacement(AccountSnapshot snapshot, Context context,
                                                       std::optional<std::vector<std::string>> currentInstanceIDs,
                                                       std::optional<std::string> gnutInstanceID, double now);

    // Fails with the first broken rule: the capture's own error, then the study's sentences.
    void validate(double now) const;
    // 64 lowercase hexadecimal characters over the study id, fingerprint, context and the arm.
    std::string protocolSHA256(std::string_view teamID) const;
    // Study-wide issues, then each arm's (only the named arm's when one is given). Never fails.
    std::vector<std::string> protocolIssues(std::optional<std::string_view> teamID = std::nullopt) const;

    // Append a run, or fail and leave the study unchanged.
    void record(Run run, double now);
    void retainObservation(Run run, double now);

    // Pretty printed, sorted keys, "/" escaped; validated first; at most the file limit.
    std::string encoded(double now) const;
    // Refuses more than the file limit before decoding; validated after.
    static ClanBossValidationStudy decode(std::string_view bytes, double now);

    friend bool operator==(const ClanBossValidationStudy&, const ClanBossValidationStudy&) = default;

private:
    void validateRun(const Run& run) const;
    void checkNewRun(const Run& run, double now) const;
    const Team* team(std::string_view teamID) const;
};

inline constexpr RawValues<ClanBossValidationStudy::BossPhase, 4> kBossPhaseRaw{{{
    {ClanBossValidationStudy::BossPhase::unknown, "unknown"},
    {ClanBossValidationStudy::BossPhase::aboveHalf, "above_half"},
    {ClanBossValidationStudy::BossPhase::belowHalf, "below_half"},
    {ClanBossValidationStudy::BossPhase::crossesHalf, "crosses_half"},
}}};

inline constexpr RawValues<ClanBossValidationStudy::Outcome, 3> kStudyOutcomeRaw{{{
    {ClanBossValidationStudy::Outcome::completed, "completed"},
    {ClanBossValidationStudy::Outcome::failed, "failed"},
    {ClanBossValidationStudy::Outcome::interrupted, "interrupted"},
}}};

// The standard 36-character text form, hexadecimal digits of either case.
bool isUUIDText(std::string_view text);

// JSON forms as the study file writes them; decoders throw json::DecodeError.
ClanBossValidationStudy::Context decodeStudyContext(const json::Object& object);
ClanBossValidationStudy::Team decodeStudyTeam(const json::Object& object);
ClanBossValidationStudy::Run decodeStudyRun(const json::Object& object);
json::Value encode(const ClanBossValidationStudy::Context& context);
json::Value encode(const ClanBossValidationStudy::Team& team);
json::Value encode(const ClanBossValidationStudy::Run& run);

}  // namespace raid
