/*
 * Checks the tile legend sheet by finding its sections and labels by object name and comparing
 * what they show. Each section's rows are read as label texts, so a list compare checks both
 * content and order. The first test uses the shared tile images and a fixed version and build. The
 * second passes an empty TileImages: the artwork section loses its rows, while rarity still fills
 * from its own table.
 */
#include "champions/tile_legend.hpp"

#include <QLabel>

#include <gtest/gtest.h>

#include "champions/champion_tile.hpp"

namespace vq {
namespace tile_legend_test {

// Collects every label named "legendRowText" under the section, in the order findChildren returns
// them, so comparing with a QStringList also checks the row order.
QStringList rowTexts(const ListSection* section) {
    QStringList texts;
    for (const QLabel* label : section->findChildren<QLabel*>(QStringLiteral("legendRowText"))) texts << label->text();
    return texts;
}

TEST(TileLegend, ShowsWhatTheTilesDrawFromTheirOwnTables) {
    QWidget roster;
    // Passing the version and build explicitly keeps the expected "1.4.2 (Build 310)" independent
    // of the installed application.
    TileLegendView legend(&roster, TileImages::shared(), "1.4.2", "310");
    auto* artwork = legend.findChild<ListSection*>(QStringLiteral("legendArtwork"));
    EXPECT_EQ(rowTexts(artwork), (QStringList{"Poison", "HP Burn", "Revive", "Cleanse", "Protection", "Healing",
                                              "Speed support", "Turn control", "Defense debuffs", "Damage"}));
    EXPECT_EQ(artwork->header()->text(), QStringLiteral("Artwork shows one kit ability"));
    EXPECT_EQ(artwork->footer()->text(),
              QStringLiteral("Open a champion\u2019s profile to see the skill behind the illustration."));
    EXPECT_EQ(rowTexts(legend.findChild<ListSection*>(QStringLiteral("legendAffinity"))),
              (QStringList{"Magic", "Spirit", "Force", "Void"}));
    // Each of the four affinity rows has to carry its own AffinityBadge, not just a name.
    EXPECT_EQ(legend.findChild<ListSection*>(QStringLiteral("legendAffinity"))->findChildren<AffinityBadge*>().size(), 4);
    EXPECT_EQ(rowTexts(legend.findChild<ListSection*>(QStringLiteral("legendRarity"))),
              (QStringList{"Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythical"}));
    EXPECT_EQ(rowTexts(legend.findChild<ListSection*>(QStringLiteral("legendRoles"))),
              (QStringList{"Attack", "Defense", "HP", "Support"}));
    EXPECT_EQ(legend.findChild<QLabel*>(QStringLiteral("legendVersionText"))->text(), QStringLiteral("1.4.2 (Build 310)"));
    // The row's accessible name is the same text with "App version " in front.
    EXPECT_EQ(legend.findChild<QWidget*>(QStringLiteral("legendVersionRow"))->accessibleName(),
              QStringLiteral("App version 1.4.2 (Build 310)"));
}

TEST(TileLegend, WithoutArtworkImagesTheFirstSectionKeepsOnlyItsHeaderAndFooter) {
    QWidget roster;
    const TileImages none;
    // A default-constructed TileImages has no artwork, which is what empties the first section.
    TileLegendView legend(&roster, none, "0.0.0", "0");
    auto* artwork = legend.findChild<ListSection*>(QStringLiteral("legendArtwork"));
    EXPECT_EQ(artwork->rowCount(), 0);
    // isVisibleTo(artwork) checks visibility within the section itself, so the test does not
    // depend on a shown window.
    EXPECT_TRUE(artwork->header()->isVisibleTo(artwork));
    EXPECT_TRUE(artwork->footer()->isVisibleTo(artwork));
    EXPECT_EQ(rowTexts(legend.findChild<ListSection*>(QStringLiteral("legendRarity"))).size(), 6);
    EXPECT_EQ(legend.findChild<QLabel*>(QStringLiteral("legendVersionText"))->text(), QStringLiteral("0.0.0 (Build 0)"));
}

}  // namespace tile_legend_test
}  // namespace vq
