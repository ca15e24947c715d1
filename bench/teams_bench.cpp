// Team setup, battle records and sharing on the GUI thread: a Clan Boss team's share card drawn
// at three pixels per point and encoded as PNG (bar 150 ms), and the battle record sheet opened
// on a lineup with 500 saved attempts, each read back and listed (bar 100 ms).
#include <cstdio>
#include <memory>
#include <string>

#include <QByteArray>

#include <benchmark/benchmark.h>

#include "battle/team_battle_evidence.hpp"
#include "recommendations/recommendation_request.hpp"
#include "recommendations/recommendation_run.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/team_share_image.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"

namespace teams_bench {

// The engine's top Clan Boss team from a generated 120-copy roster, so that the card carries
// real reasons and a speed order.
raid::TeamRecommendation clanBossTeamForCard() {
    vq::testing::StoreFolder folder;
    const auto& catalogue = vq::testing::shippedCatalogue();
    vq::testing::importCatalogueCapture(folder.store, *catalogue, 120);
    const vq::CatalogueIndex index(*catalogue);
    vq::RecommendationSettings settings;
    settings.planningMode = raid::TeamPlanningMode::planUpgrades;
    const vq::RecommendationRequest request = vq::makeRecommendationRequest(
        raid::GameContent::clanBoss, folder.store.fetch<vq::OwnedChampion>(), index, {}, settings, {});
    const vq::RecommendationRunOutput output = vq::runRecommendation(request, index, raid::Affinity::force, {});
    return output.result.teams.empty() ? raid::TeamRecommendation{} : output.result.teams.front();
}

void BM_ShareCardPngAt3x(benchmark::State& state) {
    const vq::TeamShareImage image{raid::GameContent::clanBoss, clanBossTeamForCard()};
    if (image.team.members.empty()) {
        state.SkipWithError("the engine recommended no team");
        return;
    }
    for (auto _ : state) {
        const QByteArray png = image.pngData();
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_ShareCardPngAt3x)->Unit(benchmark::kMillisecond);

// 500 attempts of one lineup and the sheet opened on it: the store's records scanned, every
// attempt decoded, its row made, and the sheet laid out and drawn once.
void BM_BattleRecordSheetWith500Attempts(benchmark::State& state) {
    vq::testing::StoreEnvironment environment;
    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    for (int i = 0; i < 500; ++i) {
        raid::TeamBattleEvidence draft = raid::testing::completedAttempt();
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
        draft.id = id;
        draft.setup = setup;
        draft.recordedAt = 1754000000 + 60.0 * i;
        environment.store().insert(
            std::make_shared<vq::TeamFeedback>(vq::TeamFeedback::forAttempt(raid::TeamBattleEvidence::record(draft))));
    }
    environment.store().save();
    std::size_t listed = 0;
    for (auto _ : state) {
        vq::TeamBattleRecordView sheet(nullptr, environment.env, setup);
        sheet.show();
        sheet.grab();   // laid out and drawn once, as on opening
        listed = sheet.history().attempts.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["attempts"] = double(listed);
}
BENCHMARK(BM_BattleRecordSheetWith500Attempts)->Unit(benchmark::kMillisecond);

}  // namespace teams_bench
