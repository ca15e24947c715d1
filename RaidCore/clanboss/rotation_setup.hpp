// A rotation setup: everything a Clan Boss rotation run needs besides the capture itself
// (five copies, the leader, presets, horizon, boss affinity, the outcomes observed in the
// game, the evidence), bound to exactly one frozen capture by its fingerprint. The input
// builder turns a setup and that capture into a simulation input.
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
#include "clanboss/rotation_report.hpp"

namespace raid {

struct Champion;
class CheckedCapture;

inline constexpr std::string_view kRotationSetupFormat = "velquarine_clan_boss_rotation";
// A setup file holds at most this many bytes, on reading and on writing.
inline constexpr std::size_t kRotationSetupSizeLimit = 262144;
// Every refusal of a setup that does not fit its capture, a sample capture among them.
inline constexpr std::string_view kRotationSetupSentence =
    "Rotation settings must name five exact copies and their original capture, with a selected leader.";

struct ClanBossRotationSetup {
    // What the player chose and observed; make() adds the format and the fingerprint.
    struct Choices {
        std::vector<std::string> memberInstanceIDs;
        std::string leaderInstanceID;
        std::map<std::string, ClanBossRotation::Preset> presets;
        std::int64_t bossTurns = 0;
        Affinity affinity = Affinity::magic;
        std::optional<std::string> stunTargetID;
        std::optional<std::string> interceptTargetID;
        std::vector<std::string> spiritSlowTargetIDs;
        std::vector<ClanBossRotation::Proc> procs;
        bool holdOpeningExtensionsForShields = false;
        std::string evidence;
        std::vector<ClanBossRotation::TargetChoice> targetChoices;
        std::optional<std::map<std::int64_t, std::vector<std::string>>> magicAccuracyDropTargetsByBossTurn;
        std::optional<std::vector<ClanBossRotation::BossDebuffOutcome>> bossDebuffOutcomes;
        std::optional<std::vector<ClanBossRotation::BuffSlotObservation>> buffSlotObservations;
    };

    std::string format;
    std::int64_t schemaVersion = 0;
    std::string snapshotSHA256;
    std::vector<std::string> memberInstanceIDs;   // team order
    std::string leaderInstanceID;
    std::map<std::string, ClanBossRotation::Preset> presets;   // a copy without one gets the default preset
    std::int64_t bossTurns = 0;
    Affinity affinity = Affinity::magic;
    std::optional<std::string> stunTargetID;
    std::optional<std::string> interceptTargetID;   // fallback recipient of a selected-ally Intercept
    std::vector<std::string> spiritSlowTargetIDs;
    std::optional<std::map<std::int64_t, std::vector<std::string>>> magicAccuracyDropTargetsByBossTurn;
    std::optional<std::vector<ClanBossRotation::BossDebuffOutcome>> bossDebuffOutcomes;
    std::optional<std::vector<ClanBossRotation::BuffSlotObservation>> buffSlotObservations;
    std::vector<ClanBossRotation::Proc> procs;
    std::optional<std::vector<ClanBossRotation::TargetChoice>> targetChoices;
    bool holdOpeningExtensionsForShields = false;
    std::string evidence;

    // Fingerprints the capture as of `now` (its validation error passes unchanged), refuses a
    // sample capture, and keeps an empty list of target choices as absent. Nothing else is
    // checked until the setup is used.
    static ClanBossRotationSetup make(const AccountSnapshot& snapshot, Choices choices, double now);

    // The file's bytes: pretty-printed, keys sorted, "/" escaped. Fails with "Rotation settings exceed the
    // file limit." beyond the limit, so that every file written can be read back.
    std::string encoded() const;
    // Refuses more than the limit before parsing; passes json::DecodeError on unchanged. The
    // format, schema version and fingerprint are judged by the input builder.
    static ClanBossRotationSetup decode(std::string_view bytes);

    // The simulation input of this setup on its frozen capture, judged as of `now`: the setup
    // must name five distinct copies of exactly that capture, which is no sample, and a leader
    // among them. Only the
    // outcome forecast turns `useFormulaTable` on. Every gap of the model becomes a warning.
    ClanBossRotation::Input makeInput(const AccountSnapshot& snapshot, const std::vector<Champion>& champions,
                                      double now, bool useFormulaTable = false) const;
    // The same on a capture the caller has already validated and fingerprinted, for callers
    // that build many inputs from one capture (the shortlist's lineups).
    ClanBossRotation::Input makeInput(const CheckedCapture& capture, const std::vector<Champion>& champions,
                                      bool useFormulaTable = false) const;
    // A plain run of that input (no shields, no forecast) after the input check.
    ClanBossRotation::Report simulate(const AccountSnapshot& snapshot, const std::vector<Champion>& champions,
                                      double now) const;

    friend bool operator==(const ClanBossRotationSetup&, const ClanBossRotationSetup&) = default;
};

ClanBossRotationSetup decodeRotationSetup(const json::Object& object);   // throws json::DecodeError
json::Value encode(const ClanBossRotationSetup& setup);

}  // namespace raid
