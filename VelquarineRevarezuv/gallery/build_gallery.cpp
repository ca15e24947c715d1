#include "gallery/build_gallery.hpp"

#include <QSemaphore>
#include <QThread>

#include "recommendations/recommendation_progress_views.hpp"
#include "recommendations/recommendation_view.hpp"
#include "roster/roster_entry_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "shell/velquarine_app.hpp"
#include "teams/team_builder_view.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq::gallery {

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
        const auto suggestions = rosterEntrySuggestions(*catalogue, ownedChampionIDs(folder.store.fetch<OwnedChampion>()), {});
        if (!suggestions.empty())
            testing::find<ChampionRow>(&entry, QStringLiteral("championRow-") + QString::fromStdString(suggestions[0]->id))
                ->click();
        entry.setCounts(4, 5);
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
        testing::waitUntil([&] { return view.state().run().result && !view.state().isCalculating(); });
        save(view, QStringLiteral("build-recommendations"), {950, 820});
        view.show();
        view.state().setBossAffinity(raid::Affinity::void_);
        save(view, QStringLiteral("build-updating"), {950, 820});
        permits->release(10);
        testing::waitUntil([&] { return !view.state().isCalculating(); });
    }
    {
        // The whole window: a synced roster of 120 copies, Build → Clan Boss.
        raid::testing::TemporaryDirectory folder("vq-gallery");
        testing::importCatalogueCapture(*RosterStore::openInFolder(folder.path()), *catalogue, 120);
        StoredRosterOpener opener;
        auto startup = desktopStartup(opener);
        startup.applicationFolder = [&] { return folder.path(); };
        VelquarineApp app(std::move(startup), services);
        app.mainWindow().resize(1180, 820);
        app.mainWindow().show();
        testing::waitUntil([&] { return app.mainWindow().rootView() != nullptr; });
        RootView* root = app.mainWindow().rootView();
        root->setSection(RootSection::build);
        static_cast<ContentPickerView*>(root->page(RootSection::build))->card(raid::GameContent::clanBoss)->click();
        auto* view = root->currentPage()->findChild<RecommendationView*>();
        testing::waitUntil([&] { return view && view->state().run().result && !view->state().isCalculating(); });
        save(app.mainWindow(), QStringLiteral("root-build-recommendations"), {1180, 820});
    }
}

}  // namespace vq::gallery
