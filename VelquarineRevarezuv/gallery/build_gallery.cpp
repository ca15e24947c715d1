#include "gallery/build_gallery.hpp"

#include <QMenu>
#include <QScrollArea>
#include <QSemaphore>
#include <QThread>

#include "json/json.hpp"
#include "recommendations/cards/team_card.hpp"
#include "recommendations/encounter_controls_view.hpp"
#include "recommendations/recommendation_card.hpp"
#include "gallery/gallery_startup.hpp"
#include "recommendations/recommendation_progress_views.hpp"
#include "recommendations/recommendation_settings.hpp"
#include "recommendations/recommendation_view.hpp"
#include "recommendations/results_list_view.hpp"
#include "recommendations/swap/swap_sheet.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "roster/roster_entry_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "shell/velquarine_app.hpp"
#include "teams/team_builder_view.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq::gallery {

namespace {

// The recommendation screen of a content on a synced roster, shown with its first result.
struct ShownRecommendations {
    testing::StoreFolder folder;
    AppEnvironment env;
    RecommendationView view;

    ShownRecommendations(raid::GameContent content, AppServices services, std::size_t copies)
        : env{testing::shippedCatalogue(), folder.context, services}, view(content, env) {
        testing::importCatalogueCapture(folder.store, *testing::shippedCatalogue(), copies);
        view.resize(950, 820);
        view.show();
        ready();
    }
    void ready() {
        testing::waitUntil([&] { return view.state().run().result && !view.state().isCalculating() && !view.isListPending(); },
                           std::chrono::minutes(5));
    }
};

// One card (or other row) alone on the window's backdrop, as the list shows it.
void saveCardPage(const SaveScreen& save, QWidget* card, bool highlighted, const QString& name, QSize size) {
    AppBackground page(true);
    auto* column = columnIn(&page, 0);
    column->setContentsMargins(0, 12, 0, 12);
    column->addWidget(recommendationCard(card, highlighted));
    column->addStretch(1);
    // Tall enough for the whole card at that width.
    size.setHeight(std::max(size.height(), column->totalHeightForWidth(size.width())));
    save(page, name, size);
}

void saveTeamCard(const SaveScreen& save, ShownRecommendations& shown, const QString& name, QSize size,
                  bool withBuildComparison = false) {
    if (!shown.view.state().run().result || shown.view.state().run().result->teams.empty()) return;
    auto* card = new TeamCard(teamCardInputs(shown.view.state(), 0), {}, MemberCell::Layout::column);
    card->setShowBuildComparison(withBuildComparison);
    saveCardPage(save, card, true, name, size);
}

void saveTeamCardScreens(const SaveScreen& save, AppServices services) {
    {
        ShownRecommendations clanBoss(raid::GameContent::clanBoss, services, 120);
        saveTeamCard(save, clanBoss, QStringLiteral("build-card-clan-boss"), {950, 1500}, true);
        saveCardPage(save, new EncounterSummaryView(clanBoss.view.state(), standInSheetMakers(), [] {}), false,
                     QStringLiteral("build-encounter-summary"), {950, 420});
        // The swap sheet of the top pick's second member, once its candidates are in.
        RecommendationScreenState& state = clanBoss.view.state();
        const raid::TeamRecommendation top = state.run().result->teams.front();
        state.beginSwap(top.members.at(1), 0, top, false);
        TeamSwapSheet* sheet = clanBoss.view.swapSheet();
        if (sheet) {
            testing::waitUntil([&] { return sheet->options().has_value(); }, std::chrono::minutes(5));
            save(*sheet, QStringLiteral("build-swap-sheet"), {620, 900});
            // The same swap while planning upgrades, every candidate rated Unbuilt: each name
            // with the hammer beside it, at the sheet's least width.
            SwapRequest planning = sheet->request();
            planning.request.mode = raid::TeamPlanningMode::planUpgrades;
            for (const raid::Champion& copy : planning.request.roster) planning.request.unbuiltInstanceIDs.insert(copy.id);
            state.closeSwap();
            TeamSwapSheet unbuilt(planning, [](const raid::SwapOption&) {}, [] {}, nullptr);
            testing::waitUntil([&] { return unbuilt.options().has_value(); }, std::chrono::minutes(5));
            save(unbuilt, QStringLiteral("build-swap-sheet-unbuilt"), {560, 900});
        }
        // The top pick's card while no battle can be recorded (planning upgrades, or a run at
        // work): "Record battle result" greyed.
        TeamCardInputs noRecording = teamCardInputs(state, 0);
        noRecording.canRecordBattle = false;
        saveCardPage(save, new TeamCard(std::move(noRecording), {}, MemberCell::Layout::column), true,
                     QStringLiteral("build-card-no-recording"), {950, 400});
        // A member's options while the content's locks are full: the lock item greyed.
        {
            MemberCell cell(raid::GameContent::hydra, top.members.at(1), MemberLockState{false, false, true}, false,
                            MemberCell::Layout::column, {});
            QMenu* menu = cell.optionsMenu();
            save(*menu, QStringLiteral("build-member-menu-locks-full"), menu->sizeHint());
        }
        // The top pick marked as not working: the next run leaves it out and lists it.
        state.recordVerdict(-1, top);
        clanBoss.ready();
        const auto& rejected = state.run().rejectedLineups;
        if (!rejected.empty())
            saveCardPage(save, leftOutSection(rejected, [](const std::vector<std::string>&) {}), false,
                         QStringLiteral("build-left-out"), {950, 260});
    }
    {
        // A Dragon encounter stored with a stage no battle has, while planning upgrades: the
        // roster card holds the one line that says what to check.
        testing::FakeServices own;
        raid::EncounterContext invalid;
        invalid.stage = -5;
        const std::string bytes = json::write(raid::encode(invalid));
        own.defaults->setBytes(settings_key::encounter(raid::GameContent::dragon), QByteArray::fromStdString(bytes));
        own.defaults->setText(settings_key::planningMode, QStringLiteral("plan_upgrades"));
        ShownRecommendations dragon(raid::GameContent::dragon, own.services(), 60);
        if (QWidget* note = dragon.view.list()->findChild<QWidget*>(QStringLiteral("rosterNote")))
            dragon.view.list()->ensureWidgetVisible(note);
        save(dragon.view, QStringLiteral("build-roster-note-one-line"), {950, 820});
    }
    {
        ShownRecommendations hydra(raid::GameContent::hydra, services, 120);
        saveTeamCard(save, hydra, QStringLiteral("build-card-hydra"), {950, 1500});
    }
    {
        ShownRecommendations dragon(raid::GameContent::dragon, services, 60);
        saveTeamCard(save, dragon, QStringLiteral("build-card-dungeon"), {950, 1200});
    }
    {
        ShownRecommendations arena(raid::GameContent::arenaOffense, services, 60);
        saveTeamCard(save, arena, QStringLiteral("build-card-arena"), {950, 1200});
    }
}

}  // namespace

void saveBuildScreens(const SaveScreen& save, AppServices services) {
    const auto& catalogue = testing::shippedCatalogue();
    {
        testing::StoreFolder empty;
        AppEnvironment env{catalogue, empty.context, services};
        ContentPickerView picker(env, [] {}, [] {}, [](raid::GameContent) {});
        save(picker, QStringLiteral("build-content-grid"), {950, 820});
        save(picker, QStringLiteral("build-content-grid-narrow"), {560, 820});
    }
    {
        // Three champions owned, a fourth just added from the suggestions.
        testing::StoreFolder folder;
        AppEnvironment env{catalogue, folder.context, services};
        for (std::size_t i = 0; i < 3; ++i) testing::addOwned(folder.store, catalogue->champions[i].id);
        RosterEntryView entry(raid::GameContent::clanBoss, 3, 5, env);
        // Its rows are made once in view.
        entry.resize(950, 820);
        entry.show();
        const auto suggestions = rosterEntrySuggestions(*catalogue, ownedChampionIDs(folder.store.fetch<OwnedChampion>()), {});
        if (!suggestions.empty())
            testing::find<ChampionRow>(&entry, QStringLiteral("championRow-") + QString::fromStdString(suggestions[0]->id))
                ->click();
        entry.setCounts(4, 5);
        // The notice slides up from below the page's edge: drawn at once, it is caught half in.
        testing::waitUntil([] { return false; }, std::chrono::milliseconds(450));
        save(entry, QStringLiteral("build-first-run-entry"), {950, 820});
    }
    {
        RecommendationLoadingView loading(raid::GameContent::hydra, 12);
        save(loading, QStringLiteral("build-loading"), {950, 820});
    }
    {
        // A result on screen, and the next run held at its start.
        testing::StoreFolder folder;
        AppEnvironment env{catalogue, folder.context, services};
        testing::importCatalogueCapture(folder.store, *catalogue, 40);
        auto permits = std::make_shared<QSemaphore>(1);
        RecommendationView view(raid::GameContent::clanBoss, env, nullptr,
                                [permits](const RecommendationRequest& request, const CatalogueIndex& index,
                                          std::optional<raid::Affinity> affinity, const std::set<std::string>& opponents) {
                                    permits->acquire();
                                    return runRecommendation(request, index, affinity, opponents);
                                });
        view.resize(950, 820);
        view.show();
        testing::waitUntil([&] { return view.state().run().result && !view.state().isCalculating() && !view.isListPending(); });
        save(view, QStringLiteral("build-recommendations"), {950, 820});
        view.show();
        view.state().setBossAffinity(raid::Affinity::void_);
        save(view, QStringLiteral("build-updating"), {950, 820});
        permits->release(10);
        testing::waitUntil([&] { return !view.state().isCalculating(); });
    }
    {
        // The whole window: a synced roster of 120 copies, Build → Clan Boss.
        SyncedRosterWindow window(120, services);
        RootView* root = window.show(save, QStringLiteral("root-build-recommendations"), RootSection::build);
        if (root != nullptr) {
            static_cast<ContentPickerView*>(root->page(RootSection::build))->card(raid::GameContent::clanBoss)->click();
            auto* view = root->currentPage()->findChild<RecommendationView*>();
            testing::waitUntil([&] {
                return view && view->state().run().result && !view->state().isCalculating() && !view->isListPending();
            });
            save(window.app().mainWindow(), QStringLiteral("root-build-recommendations"), {1180, 820});
        }
    }
    saveTeamCardScreens(save, services);
}

}  // namespace vq::gallery
