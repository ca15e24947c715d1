/*
 * Saves the Find section and the champion profile to the gallery in their key states. Each block
 * builds its own store environment from a freshly loaded champion dataset, either seeded with a
 * fixed roster or empty, draws one page in one or more states through the `save` callback, and
 * lets it all go at the block's end, so no page sees the changes of another. The services are
 * moved only into the last picture, the whole window with a profile sheet over Find, which is
 * drawn after every other page.
 */
#include "gallery/finder_gallery.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "champions/champion_profile_view.hpp"
#include "champions/refinement_sheet.hpp"
#include "champions/roster_changes.hpp"
#include "finder/champion_finder_view.hpp"
#include "finder/finder_effect_picker.hpp"
#include "finder/finder_presets.hpp"
#include "finder/finder_result_card.hpp"
#include "gallery/gallery_startup.hpp"
#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "shell/velquarine_app.hpp"
#include "store/synced_copies_data.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/disclosure_group.hpp"

namespace vq::gallery {

namespace {

// The roster of a player a few weeks in, from the catalogue beside the gallery.
std::unique_ptr<testing::StoreEnvironment> finderGalleryRoster(bool withRoster) {
    // Default store options over the catalogue loaded beside the gallery, not the shipped capture
    // that SyncedRosterWindow uses.
    auto h = std::make_unique<testing::StoreEnvironment>(
        RosterStore::Options{}, std::make_shared<const raid::ChampionDataset>(raid::ChampionDataset::load()));
    // An id the catalogue lacks is skipped rather than failing, so a smaller catalogue gives a
    // shorter roster and the pages still draw.
    if (withRoster)
        for (const char* id : {"geomancer", "lady_mikage", "abbess", "kael", "athel", "warmaiden", "elhain", "coldheart"})
            if (h->env.championDataset->champion(id)) h->addRow(id);
    return h;
}

// When no preset has the title, the first preset is returned, so the page still shows a list of
// results.
const FinderPreset& galleryPreset(const char* title) {
    for (const FinderPreset& preset : FinderPreset::all())
        if (preset.title == QString::fromUtf8(title)) return preset;
    return FinderPreset::all().front();
}

// The README's picture of Find: the window on a synced roster, a preset's results, and the first
// result's profile as the sheet it opens, drawn over the window's middle.
void saveWindowWithProfile(const SaveScreen& save, AppServices services) {
    const QString name = QStringLiteral("root-find-profile");
    SyncedRosterWindow window(120, std::move(services));
    RootView* root = window.show(save, name, RootSection::find);
    if (root == nullptr) return;
    VelquarineApp& app = window.app();
    // The finder may sit inside the Find page or be the page itself; the child is looked for
    // first, then the page.
    auto* finder = root->page(RootSection::find)->findChild<ChampionFinderView*>();
    if (finder == nullptr) finder = qobject_cast<ChampionFinderView*>(root->page(RootSection::find));
    // With no finder, the bare window is saved under the same name so the picture still exists.
    if (finder == nullptr) return save(app.mainWindow(), name, {1180, 820});
    finder->applyPreset(galleryPreset("Crowd control"));
    FinderResultCard* first = nullptr;
    // The result cards may not exist yet when applyPreset returns; this waits until one is found.
    testing::waitUntil([&] { return (first = finder->findChild<FinderResultCard*>()) != nullptr; });
    // Clicked, as the picture shows it: a sheet opened from the keys would show its focus ring.
    if (first != nullptr) QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, 4));
    ChampionProfileView* profile = finder->profile();
    // No profile means the click opened none; the plain window is saved instead of a sheet.
    if (profile == nullptr) return save(app.mainWindow(), name, {1180, 820});
    window.saveWithSheet(save, name, *profile, {620, 760});
    // Closed so the sheet does not stay open while the window is torn down.
    profile->close();
}

}  // namespace

void saveFinderScreens(const SaveScreen& save, AppServices services) {
    {
        auto h = finderGalleryRoster(true);
        ChampionFinderView page(h->env);
        save(page, QStringLiteral("find-intro"), {950, 820});
        // `find-intro` is drawn before the scope and preset are set; the later pictures show the
        // same page after them.
        page.setScope(FinderScope::all);
        page.applyPreset(galleryPreset("Crowd control"));
        save(page, QStringLiteral("find-results"), {950, 1100});
        // Two refinements: their count on the toolbar's badge.
        page.openRefinements();
        // Without a refinement sheet, `find-refined` is drawn with no refinements applied.
        if (FinderRefinementView* sheet = page.refinements()) {
            sheet->row(QStringLiteral("refine-role-support"))->click();
            sheet->row(QStringLiteral("refine-rarity-legendary"))->click();
            sheet->close();
        }
        save(page, QStringLiteral("find-refined"), {950, 820});
    }
    {
        // An empty roster, so the preset's results come out empty.
        auto h = finderGalleryRoster(false);
        ChampionFinderView page(h->env);
        page.applyPreset(galleryPreset("Decrease DEF"));
        save(page, QStringLiteral("find-empty-results"), {950, 820});
    }
    {
        QWidget finder;
        std::set<raid::EffectKind> selection{raid::EffectKind::decreaseDef, raid::EffectKind::poison,
                                             raid::EffectKind::increaseSpeed};
        // The plain widget is the picker's parent; both live only in this block.
        FinderEffectPicker picker(selection, &finder);
        save(picker, QStringLiteral("find-ability-picker"), {600, 1300});
        // The search text narrows the list, hence the shorter page.
        picker.searchField()->setText(QStringLiteral("reduction"));
        save(picker, QStringLiteral("find-ability-picker-search"), {600, 640});
    }
    {
        auto h = finderGalleryRoster(true);
        // Geomancer captured twice: the first copy rated by hand, the second by its assessment.
        std::shared_ptr<OwnedChampion> row = findOwnedChampion(h->store(), "geomancer");
        // Two copies, matching the two entries with indices 0 and 1 in the synced copies below.
        row->setCopyCount(2, BuildReadiness::notRated);
        row->isPreferred = true;
        row->setLocked(true, raid::GameContent::clanBoss, 0);
        row->syncedCopiesData = encodeSyncedCopies({{0, testing::fullyBuiltCopy(), true}, {1, testing::fullyBuiltCopy(), true}});
        // Saved before the profile is built, so the profile reads this row from the store.
        h->store().save();
        using Kind = raid::Reason::Kind;
        // The team's name, the focused champion, and three coverage reasons, the last naming Kael
        // rather than Geomancer.
        ChampionProfileTeamContext team{
            "Clan Boss", "Geomancer",
            {{Kind::coverage, "poison_damage", "Geomancer", "Quicksand Grasp", raid::EffectKind::hpBurn},
             {Kind::coverage, "decrease_atk", "Geomancer", "Tremor Staff", raid::EffectKind::decreaseAccuracy},
             {Kind::coverage, "poison_damage", "Kael", "Disintegrate", raid::EffectKind::poison}}};
        ChampionProfileView profile(*h->env.championDataset->champion("geomancer"), team, h->env, nullptr);
        // The equipped gear is expanded so it appears in the picture; when the group is not found,
        // the profile is drawn as it opens.
        if (auto* gear = profile.findChild<DisclosureGroup*>(QStringLiteral("profileEquippedGear"))) gear->setExpanded(true);
        // The height of 2600 leaves room for the expanded gear.
        save(profile, QStringLiteral("profile-full"), {620, 2600});
    }
    {
        auto h = finderGalleryRoster(false);
        ChampionProfileView profile(*h->env.championDataset->champion("lady_mikage"), std::nullopt, h->env, nullptr);
        save(profile, QStringLiteral("profile-uncaptured"), {620, 1100});
    }
    {
        // Long skill names at the sheet's width: one line each, the cooldown at the row's end.
        auto h = finderGalleryRoster(false);
        // When the catalogue has no such champion, this picture is not made.
        if (const raid::Champion* khoronar = h->env.championDataset->champion("khoronar")) {
            ChampionProfileView profile(*khoronar, std::nullopt, h->env, nullptr);
            save(profile, QStringLiteral("profile-long-skill-names"), {620, 1100});
        }
    }
    {
        // A copy captured without awakening, empowerment or relics, rated by its assessment:
        // the estimate's note, then the stats, with no row for the progression it lacks.
        auto h = finderGalleryRoster(false);
        if (h->env.championDataset->champion("acrizia")) {
            std::shared_ptr<OwnedChampion> row = h->addRow("acrizia");
            row->setReadiness(BuildReadiness::notRated, 0);
            raid::AccountChampion copy = testing::fullyBuiltCopy();
            copy.championID = "acrizia";
            // With awakening, empowerment and relics reset, the copy has none of those values,
            // which is the bare build the picture shows.
            copy.awakening.reset();
            copy.empowerLevel.reset();
            copy.relics.reset();
            row->syncedCopiesData = encodeSyncedCopies({{0, copy, true}});
            h->store().save();
            ChampionProfileView profile(*h->env.championDataset->champion("acrizia"), std::nullopt, h->env, nullptr);
            save(profile, QStringLiteral("profile-bare-build"), {620, 1500});
        }
    }
    // Last, because `services` is moved into the window here.
    saveWindowWithProfile(save, std::move(services));
}

}  // namespace vq::gallery
