// Team setup, battle records and sharing on the GUI thread: a Clan Boss team's share card drawn
// at three pixels per point and encoded as PNG (bar 150 ms), the battle record sheet opened
// on a lineup with 500 saved attempts, each read back and listed (bar 100 ms), and the enemy
// picker over the whole catalogue answering a choice from a search (bar 400 ms on one core) and
// a keystroke or a cleared search (bar 16 ms).
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include "battle/team_battle_evidence.hpp"
#include "recommendations/recommendation_request.hpp"
#include "recommendations/recommendation_run.hpp"
#include "champions/champion_row.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/team_share_image.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"

#include "bench_runs.hpp"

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

double pickerSeconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The enemy picker on the shipped catalogue, at its opening size, shown and painted.
std::unique_ptr<vq::ArenaOpponentPickerView> enemyPicker() {
    auto picker = std::make_unique<vq::ArenaOpponentPickerView>(nullptr, vq::testing::shippedCatalogue(),
                                                                std::set<std::string>{}, nullptr);
    picker->resize(600, 640);
    picker->show();
    QApplication::processEvents();
    picker->grab();
    return picker;
}

// Bar: after "kael" was typed, from the click on Kael's row to the window painted with the search
// empty and Kael chosen, at most 400 ms (one core, median of three). Between clicks Kael is taken
// out again and the search typed anew, untimed.
void BM_EnemyPickerChoiceFromSearch(benchmark::State& state) {
    const auto picker = enemyPicker();
    for (auto _ : state) {
        if (auto* chosen = picker->findChild<QPushButton*>(QStringLiteral("selectedEnemy-kael"))) chosen->click();
        picker->searchField()->setText(QStringLiteral("kael"));
        QApplication::processEvents();
        picker->grab();
        auto* kael = picker->findChild<vq::ChampionRow*>(QStringLiteral("championRow-kael"));
        if (!kael) {
            state.SkipWithError("no row for Kael after typing kael");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        kael->click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(picker->grab());
        state.SetIterationTime(pickerSeconds(start));
        if (!picker->searchField()->text().isEmpty() || !picker->selection().ids.contains("kael") ||
            !picker->findChild<QPushButton*>(QStringLiteral("selectedEnemy-kael")) ||
            picker->candidateList()->madeRows().empty()) {
            state.SkipWithError("the click did not choose Kael, clear the search and list the catalogue");
            break;
        }
    }
}
BENCHMARK(BM_EnemyPickerChoiceFromSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(benchRuns(3));

// Bar: one keystroke in the picker's search, or the search cleared, answered and painted in at
// most 16 ms; the texts go from the whole catalogue to one champion and back.
void BM_EnemyPickerKeystroke(benchmark::State& state) {
    const auto picker = enemyPicker();
    const QString typed[] = {QStringLiteral("k"), QStringLiteral("ka"), QStringLiteral("kae"), QStringLiteral("kael"),
                             QString()};
    std::size_t next = 0;
    for (auto _ : state) {
        const QString text = typed[next++ % 5];
        const auto start = std::chrono::steady_clock::now();
        picker->searchField()->setText(text);
        QApplication::processEvents();
        benchmark::DoNotOptimize(picker->grab());
        state.SetIterationTime(pickerSeconds(start));
    }
}
BENCHMARK(BM_EnemyPickerKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(40));

}  // namespace teams_bench
