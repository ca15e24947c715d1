/*
 * Validates, writes, reads and replays a ClanBossExperiment. validate checks format and schema and
 * requires a fingerprint and exact copy ids. It rejects sample captures, recomputes the capture's
 * fingerprint at the given time and checks the five measured copies against the capture. encoded,
 * decode and report each validate first, so none of them writes, returns or replays an experiment
 * that fails these checks. Both reading and writing enforce the file limit.
 */
#include "research/benchmark_experiment.hpp"

#include <algorithm>
#include <set>

#include "json/json.hpp"
#include "research/benchmark_run.hpp"

namespace raid {

namespace {

constexpr const char* kTooLarge = "The experiment exceeds the local file limit.";

}  // namespace

void ClanBossExperiment::validate(double now) const {
    // The two optionals are tested here, so they can be dereferenced below.
    if (format != kFormat || schemaVersion != 1 || !observation.snapshotSHA256 || !observation.memberRosterInstanceIDs)
        throw AccountSnapshotError("Use a supported experiment with exact measured copies and a bound capture.");
    snapshot.validate(now);
    if (snapshot.isSample) throw AccountSnapshotError("Sample data cannot be saved as a measured experiment.");
    // The fingerprint is recomputed with the same now passed to validate, so a different time can
    // give a different fingerprint.
    if (*observation.snapshotSHA256 != ClanBossBenchmark::snapshotFingerprint(snapshot, now))
        throw AccountSnapshotError("The measured result and frozen capture have different fingerprints.");

    const std::vector<std::string> copyIDs = ClanBossBenchmark::benchmarkCopyIDs(snapshot);
    const std::set<std::string> known(copyIDs.begin(), copyIDs.end());
    const auto& ids = *observation.memberRosterInstanceIDs;
    // Five distinct copy ids and five champion slots are required.
    bool holds = ids.size() == 5 && std::set<std::string>(ids.begin(), ids.end()).size() == 5 &&
                 observation.memberChampionIDs.size() == 5;
    for (std::size_t i = 0; holds && i < 5; ++i)
        holds = known.contains(ids[i]) && ClanBossBenchmark::championPart(ids[i]) == observation.memberChampionIDs[i];
    if (!holds)
        throw AccountSnapshotError("The measured copies must exist in the frozen capture and match its champion slots.");
}

std::string ClanBossExperiment::encoded(double now) const {
    validate(now);
    json::Object object;
    object.add("format", format);
    object.add("schemaVersion", schemaVersion);
    object.add("snapshot", encode(snapshot));
    object.add("observation", ClanBossBenchmark::encode(observation));
    // Sorted keys make the output bytes independent of the order fields were added.
    std::string bytes = json::write(object, {.sortKeys = true, .pretty = true, .escapeSlash = false});
    // The limit applies to the written bytes, so an experiment that encodes too large is refused
    // rather than written.
    if (bytes.size() > kFileLimit) throw AccountSnapshotError(kTooLarge);
    return bytes;
}

ClanBossExperiment ClanBossExperiment::decode(std::string_view bytes, double now) {
    // Oversized input is refused before any parsing.
    if (bytes.size() > kFileLimit) throw AccountSnapshotError(kTooLarge);
    const json::Value document = json::parse(bytes);
    const json::Object& object = json::asObject(document, "experiment");
    // format and schemaVersion are set after construction, replacing the defaults, so validate
    // checks the decoded values.
    ClanBossExperiment experiment(decodeAccountSnapshot(json::requiredObject(object, "snapshot")),
                                  ClanBossBenchmark::decodeObservation(json::requiredObject(object, "observation")));
    experiment.format = json::requiredString(object, "format");
    experiment.schemaVersion = json::requiredInt64(object, "schemaVersion");
    experiment.validate(now);
    return experiment;
}

ClanBossBenchmark::Report ClanBossExperiment::report(const ChampionDataset& dataset, TeamPlanningMode planningMode,
                                                     std::optional<Affinity> bossAffinity, double now) const {
    validate(now);
    return ClanBossBenchmark::run(snapshot, observation, dataset, planningMode, bossAffinity, now);
}

}  // namespace raid
