/*
 * Saves screenshots of the champion pieces: tile grids with and without artwork, synced build rows
 * and the roster summary, the added and removed toasts, the refinement sheet and the tile legend.
 * A fixed list of test champions, one per artwork theme plus one with a plain damage kit, feeds
 * the tile grids and the toasts. Each scope builds its own page or host widget and hands it to
 * save with a name and size.
 */
#include "gallery/champion_gallery.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/refinement_sheet.hpp"
#include "champions/roster_summary.hpp"
#include "champions/roster_toasts.hpp"
#include "champions/synced_build_rows.hpp"
#include "champions/tile_legend.hpp"
#include "store/synced_copies_data.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/widget_testing.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"

namespace vq::gallery {

namespace {

using raid::EffectKind;
using raid::SkillTarget;

// One champion per artwork theme (its kit earns that theme), then one with no themed effect.
std::vector<raid::Champion> galleryChampions() {
    // Each kit gives the single skill's effect and target, which decide the artwork theme a tile
    // shows.
    const struct {
        const char* name;
        EffectKind effect;
        SkillTarget target;
    } kits[] = {
        {"Venomfang Adept", EffectKind::poison, SkillTarget::enemySingle},
        {"Cinder Witch", EffectKind::hpBurn, SkillTarget::enemyAll},
        {"Dawn Oracle", EffectKind::revive, SkillTarget::allySingle},
        {"Brook Warden", EffectKind::cleanseDebuffs, SkillTarget::allyAll},
        {"Bastion Guard", EffectKind::shield, SkillTarget::allyAll},
        {"Grove Mender", EffectKind::heal, SkillTarget::allyAll},
        {"Gale-born Courier", EffectKind::increaseSpeed, SkillTarget::allyAll},
        {"Hourglass Sage", EffectKind::stun, SkillTarget::enemySingle},
        {"Rend Marauder", EffectKind::decreaseDef, SkillTarget::enemyAll},
        {"Iron Duelist", EffectKind::damage, SkillTarget::enemySingle},
        {"ash veil rider", EffectKind::increaseCritDamage, SkillTarget::selfOnly},
    };
    std::vector<raid::Champion> champions;
    int i = 0;
    // Ids run from gallery_0 to gallery_10 in list order; the roster summary and the removed toast
    // below refer to gallery_0 and gallery_1.
    for (const auto& kit : kits) {
        raid::Champion c = raid::testing::champion("gallery_" + std::to_string(i), kit.name,
                                                   {raid::testing::skill("First Strike", kit.target, {raid::testing::effect(kit.effect)})});
        // Rarity, affinity and role cycle through their full lists by index modulo list length, so
        // champion i takes entry i % n and wraps back to the first entry once i reaches n.
        c.rarity = raid::kAllRarities[std::size_t(i) % raid::kAllRarities.size()];
        c.affinity = raid::kAllAffinities[std::size_t(i) % raid::kAllAffinities.size()];
        c.role = raid::kAllRoles[std::size_t(i) % raid::kAllRoles.size()];
        champions.push_back(std::move(c));
        ++i;
    }
    return champions;
}

// Row 0 holds the tiles and row 1 their names; each label is the tile width plus 14, matching the
// horizontal spacing, and the stretch in the column after the last keeps the tiles packed to the
// left.
QWidget* galleryTileGrid(const std::vector<raid::Champion>& champions, qreal size, const TileImages& images) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(6);
    int column = 0;
    for (const raid::Champion& champion : champions) {
        layout->addWidget(new ChampionTileView(champion, size, nullptr, images), 0, column, Qt::AlignCenter);
        auto* name = makeText(QString::fromStdString(champion.name), style::TextStyle::caption2, style::secondaryText());
        name->setAlignment(Qt::AlignCenter);
        name->setFixedWidth(int(size) + 14);
        layout->addWidget(name, 1, column);
        ++column;
    }
    layout->setColumnStretch(column, 1);
    return grid;
}

QWidget* galleryBuildRows(const raid::AccountChampion& copy) {
    auto* column = new QWidget;
    auto* layout = columnIn(column, 14);
    layout->addWidget(new SyncedProgressionRows(copy));
    // The same stats are passed for both arguments.
    layout->addWidget(new SyncedStatsRows(copy.stats, copy.stats));
    // Gear rows appear only when the copy has a gear list; the first gear item is expanded so its
    // contents show.
    if (copy.gear) {
        auto* gear = new SyncedGearRows(*copy.gear);
        if (auto* first = gear->findChild<GearItemGroup*>(QStringLiteral("syncedGearItem"))) first->setExpanded(true);
        layout->addWidget(gear);
    }
    return column;
}

}  // namespace

void saveChampionPieces(const SaveScreen& save) {
    const auto champions = galleryChampions();
    {
        ScrollPage page(false);
        auto* shipped = new BrandCard(QStringLiteral("Tiles with their artwork"), "square.grid.3x3.fill");
        shipped->content()->addWidget(galleryTileGrid(champions, 64, TileImages::shared()));
        shipped->content()->addWidget(galleryTileGrid(champions, 36, TileImages::shared()));
        page.column()->addWidget(shipped);
        // A default TileImages with no artwork, so the tiles fall back to the drawn forms named in
        // the card title; being static, it lasts for the whole program.
        static const TileImages noImages;
        auto* drawn = new BrandCard(QStringLiteral("Tiles without images (role symbol, initials, lettered badge)"),
                                    "square.grid.3x3.fill");
        drawn->content()->addWidget(galleryTileGrid(champions, 64, noImages));
        page.column()->addWidget(drawn);
        page.column()->addStretch(1);
        save(page, QStringLiteral("champion-tiles"), {1180, 820});
    }
    {
        ScrollPage page(false);
        auto* full = new BrandCard(QStringLiteral("Synced build: a full copy"), "person.crop.rectangle.stack");
        full->content()->addWidget(galleryBuildRows(testing::fullyBuiltCopy()));
        page.column()->addWidget(full);
        auto* bare = new BrandCard(QStringLiteral("Synced build: a bare copy"), "person.crop.rectangle.stack");
        // A default copy with just an empty gear list, so the gear section is shown with no items.
        raid::AccountChampion empty;
        empty.gear.emplace();
        bare->content()->addWidget(galleryBuildRows(empty));
        page.column()->addWidget(bare);

        auto* summary = new BrandCard(QStringLiteral("Roster summary"), "person.3.fill");
        auto row = std::make_shared<OwnedChampion>(
            OwnedChampion::make("gallery_0", 6, 60, 0, true, {raid::GameContent::clanBoss, raid::GameContent::spider}, 2,
                                BuildReadiness::strong));
        row->unavailableContentRawValues = {"arena_defense"};
        summary->content()->addWidget(new RosterSummary(row, nullptr));
        page.column()->addWidget(summary);
        page.column()->addStretch(1);
        save(page, QStringLiteral("champion-build-rows"), {900, 1500});
    }
    {
        QWidget host;
        host.setObjectName(QStringLiteral("galleryToastHost"));
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AppBackground(true));
        host.resize(700, 260);
        host.show();
        auto* added = new ChampionAddedToast(&host, [](const raid::Champion&) {});
        added->setChampion(champions[0]);
        // The condition is never true, so this simply waits the full 450 ms for the toast to
        // finish sliding in before the save.
        testing::waitUntil([] { return false; }, std::chrono::milliseconds(450));   // slid in
        save(host, QStringLiteral("champion-toast-added"), {700, 260});
        host.show();
        // Clearing the added toast first keeps it out of the removed toast's screenshot.
        added->setChampion(std::nullopt);
        auto* removed = new ChampionRemovedToast(&host, [](const RosterRemoval&) {});
        OwnedChampion twoCopies = OwnedChampion::make("gallery_1", 6, 60, 0, false, {}, 2, BuildReadiness::usable);
        removed->setRemoval(RosterRemoval{raid::Uuid::random(), champions[1].name, OwnedChampionSnapshot::of(twoCopies)});
        testing::waitUntil([] { return false; }, std::chrono::milliseconds(450));
        save(host, QStringLiteral("champion-toast-removed"), {700, 260});
    }
    {
        QWidget finder;
        raid::ChampionFinderQuery query;
        query.roles = {raid::Role::support};
        query.factions = {raid::Faction::theCorrupted};
        // The refinement sheet opens on a query with one role and one faction already chosen, over
        // a bare parent widget.
        FinderRefinementView sheet(query, &finder);
        save(sheet, QStringLiteral("refinement-sheet"), {600, 900});
    }
    {
        QWidget roster;
        TileLegendView legend(&roster, TileImages::shared(), "0.1.0", "1");
        save(legend, QStringLiteral("tile-legend"), {600, 1250});
    }
}

}  // namespace vq::gallery
