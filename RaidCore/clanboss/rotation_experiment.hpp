// A rotation experiment: one frozen capture and one rotation setup in a single file, so that
// whoever holds it can rebuild the simulation input exactly and run it, plainly or with a
// shield scenario that replays the boss's damage on the five copies' hit points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_snapshot.hpp"
#include "clanboss/rotation_setup.hpp"

namespace raid {

inline constexpr std::string_view kRotationExperimentFormat = "velquarine_clan_boss_rotation_experiment";
// An experiment file holds at most this many bytes, on reading and on writing.
inline constexpr std::size_t kRotationExperimentSizeLimit = 6291456;

struct ClanBossRotationExperiment {
    std::string format;
    std::int64_t schemaVersion = 0;
    AccountSnapshot snapshot;
    ClanBossRotationSetup setup;

    // Refuses a sample capture with the setup's sentence; tests nothing else: every run checks
    // the setup against the capture through the input builder.
    static ClanBossRotationExperiment make(AccountSnapshot snapshot, ClanBossRotationSetup setup);

    // Compact, keys sorted, "/" escaped. Fails with "Rotation experiment exceeds the file limit." beyond
    // the limit, so that every file written can be read back.
    std::string encoded() const;
    // Refuses more than the limit before parsing, passes json::DecodeError on unchanged, and
    // refuses another format or schema version with "Unsupported rotation experiment.".
    static ClanBossRotationExperiment decode(std::string_view bytes);

    // A plain run of the setup's input, judged as of `now`.
    ClanBossRotation::Report simulate(const std::vector<Champion>& champions, double now) const;
    // The same input with the scenario's damage on each member's Clan Boss scoped HP.
    ClanBossRotation::Report replayShields(const ClanBossRotation::ShieldScenario& scenario,
                                           const std::vector<Champion>& champions, double now) const;

    friend bool operator==(const ClanBossRotationExperiment&, const ClanBossRotationExperiment&) = default;
};

}  // namespace raid
