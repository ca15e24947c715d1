// The outcome forecast of a rotation experiment: the request, the formula table, the setup
// freed of recorded outcomes, the input built with the formula table as a skill source, the
// builds prepared, the fights played.
#include "account/account_snapshot_error.hpp"
#include "account/capture_fingerprint.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/clan_boss_formulas.hpp"
#include "clanboss/outcome_forecast.hpp"
#include "clanboss/rotation_experiment.hpp"

namespace raid::ClanBossOutcome {

namespace {

const ClanBossFormulas& formulaTable() {
    const ClanBossFormulas* table = ClanBossFormulas::loaded();
    if (!table) throw AccountSnapshotError("The damage formula table is missing.");
    return *table;
}

// Nothing recorded in a real battle counts: chance decides in every fight.
ClanBossRotationSetup withoutRecordedOutcomes(ClanBossRotationSetup setup) {
    setup.bossTurns = ClanBossRotation::kMaxBossTurns;
    setup.stunTargetID.reset();
    setup.interceptTargetID.reset();
    setup.magicAccuracyDropTargetsByBossTurn.reset();
    setup.bossDebuffOutcomes.reset();
    setup.buffSlotObservations.reset();
    setup.targetChoices.reset();
    setup.spiritSlowTargetIDs.clear();
    setup.procs.clear();
    setup.holdOpeningExtensionsForShields = false;
    return setup;
}

}  // namespace

Forecast forecast(const ClanBossRotationExperiment& experiment, const ChampionDataset& dataset, int samples,
                  std::uint64_t seed, double modelErrorFraction, double now) {
    // The request and the table are judged before the capture.
    checkForecastRequest(samples, experiment.setup.affinity, modelErrorFraction);
    formulaTable();
    return forecast(CheckedCapture::check(experiment.snapshot, now), experiment.setup, dataset, samples, seed,
                    modelErrorFraction);
}

Forecast forecast(const CheckedCapture& capture, const ClanBossRotationSetup& setup, const ChampionDataset& dataset,
                  int samples, std::uint64_t seed, double modelErrorFraction) {
    checkForecastRequest(samples, setup.affinity, modelErrorFraction);
    const ClanBossFormulas& table = formulaTable();
    const ClanBossRotationSetup fightSetup = withoutRecordedOutcomes(setup);
    ClanBossRotation::Input input = fightSetup.makeInput(capture, dataset.champions, true);
    const PreparedFights prepared =
        prepareFights(std::move(input), capture.snapshot(), fightSetup.leaderInstanceID, dataset, table);
    return playForecast(prepared, samples, seed, modelErrorFraction);
}

}  // namespace raid::ClanBossOutcome
