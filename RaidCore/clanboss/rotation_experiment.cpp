/*
 * Builds, writes, reads and runs rotation experiments, each of which pairs an account capture with
 * a rotation setup. make stamps the fixed format and schema version 1. encoded and decode enforce
 * the byte limit on both sides. decode checks the format and version only after every field has
 * decoded. Both kinds of run hand the capture to the setup's input builder, which checks that the
 * two match; replayShields also works out each member's starting HP.
 */
#include "clanboss/rotation_experiment.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "account/account_snapshot_error.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "json/json.hpp"

namespace raid {

ClanBossRotationExperiment ClanBossRotationExperiment::make(AccountSnapshot snapshot, ClanBossRotationSetup setup) {
    if (snapshot.isSample) throw AccountSnapshotError(std::string(kRotationSetupSentence));
    return {std::string(kRotationExperimentFormat), 1, std::move(snapshot), std::move(setup)};
}

std::string ClanBossRotationExperiment::encoded() const {
    json::Object o;
    o.add("format", format);
    o.add("schemaVersion", schemaVersion);
    o.add("snapshot", encode(snapshot));
    o.add("setup", encode(setup));
    // Sorted keys give the same bytes for equal experiments. The size is checked after writing, so
    // bytes over the limit are never returned.
    std::string bytes = json::write(o, {.sortKeys = true, .escapeSlash = true});
    if (bytes.size() > kRotationExperimentSizeLimit)
        throw AccountSnapshotError("Rotation experiment exceeds the file limit.");
    return bytes;
}

ClanBossRotationExperiment ClanBossRotationExperiment::decode(std::string_view bytes) {
    // Checked before parsing, so an oversized input is refused without building its document.
    if (bytes.size() > kRotationExperimentSizeLimit)
        throw AccountSnapshotError("Rotation experiment exceeds the file limit.");
    const json::Value document = json::parse(bytes);
    const json::Object& o = json::asObject(document, "rotation experiment");
    ClanBossRotationExperiment e;
    e.format = json::requiredString(o, "format");
    e.schemaVersion = json::requiredInt64(o, "schemaVersion");
    e.snapshot = decodeAccountSnapshot(json::requiredObject(o, "snapshot"));
    e.setup = decodeRotationSetup(json::requiredObject(o, "setup"));
    // Format and version are compared only after all fields decode, so a foreign file with a
    // malformed body raises json::DecodeError instead of this error.
    if (e.format != kRotationExperimentFormat || e.schemaVersion != 1)
        throw AccountSnapshotError("Unsupported rotation experiment.");
    return e;
}

ClanBossRotation::Report ClanBossRotationExperiment::simulate(const std::vector<Champion>& champions, double now) const {
    return setup.simulate(snapshot, champions, now);
}

ClanBossRotation::Report ClanBossRotationExperiment::replayShields(const ClanBossRotation::ShieldScenario& scenario,
                                                                   const std::vector<Champion>& champions,
                                                                   double now) const {
    // Building the input first lets the setup reject a mismatched capture before the leader lookup
    // below depends on it.
    const ClanBossRotation::Input input = setup.makeInput(snapshot, champions, now);
    // The builder accepted the leader, so it is among the capture's copies.
    const AccountChampion& leader = *std::find_if(snapshot.champions.begin(), snapshot.champions.end(),
                                                  [&](const AccountChampion& c) { return c.instanceID == setup.leaderInstanceID; });
    std::map<std::string, double> startingHP;
    // Only captured copies listed among the setup's members get a starting HP. Each total is
    // computed in the Clan Boss scope, with the leader's copy passed to the calculator.
    for (const AccountChampion& copy : snapshot.champions) {
        if (std::find(setup.memberInstanceIDs.begin(), setup.memberInstanceIDs.end(), copy.instanceID) ==
            setup.memberInstanceIDs.end())
            continue;
        const EquippedStats totals = EquippedStatsCalculator::calculate(copy, StatCalculationScope::clanBoss, &leader).totals;
        // A member without a computed HP total stops the replay instead of starting it with a
        // missing value.
        if (!totals.hp) throw AccountSnapshotError("Complete scoped HP is required for the shield replay.");
        startingHP[copy.instanceID] = *totals.hp;
    }
    return ClanBossRotation::simulate(input, scenario, startingHP);
}

}  // namespace raid
