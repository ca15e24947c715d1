/*
 * Tests the champion tile: initials from names and from numbered copies, geometry scaled from the
 * side, accessibility text, frame and badge colours, role symbols, a raster render checked pixel
 * by pixel, and loading tile images from a folder. The helpers build a rare magic attack champion,
 * with or without one poisoning skill. They paint it into a transparent square through
 * paintChampionTile, using the artwork ChampionArtwork::forChampion picks. Pixel checks count only
 * fully opaque pixels within a per-channel tolerance, so antialiased edges and the clear
 * background never count.
 */
#include "champions/champion_tile.hpp"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "recommendation/captured_roster.hpp"
#include "store/owned_champion.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/research_fixtures.hpp"

namespace vq {
namespace champion_tile_test {

using raid::EffectKind;
using raid::SkillTarget;

// Rarity, affinity and role are fixed here, so the label and colour expectations below depend only
// on these three values; skills default to none.
raid::Champion kestrel(std::vector<raid::Skill> skills = {}) {
    raid::Champion c = raid::testing::champion("kestrel", "Kestrel", std::move(skills));
    c.rarity = raid::Rarity::rare;
    c.affinity = raid::Affinity::magic;
    c.role = raid::Role::attack;
    return c;
}

// One enemy-targeted skill whose only effect is poison, which is what makes the artwork choice and
// the accessible description name poison in the tests below.
raid::Champion poisoner() {
    return kestrel({raid::testing::skill("Toxic Bite", SkillTarget::enemySingle, {raid::testing::effect(EffectKind::poison)})});
}

// The image is filled transparent before painting, so every pixel the tile's rounded shape does
// not cover keeps alpha 0, which the corner check relies on.
QImage render(const raid::Champion& champion, int side, const TileImages& images) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintChampionTile(painter, QRectF(0, 0, side, side), champion, raid::ChampionArtwork::forChampion(champion), images);
    return image;
}

// Compares red, green and blue only; alpha is left to countNear. Example: (255, 69, 58) and (245,
// 75, 60) differ by at most 10 per channel, so they are near at the default tolerance of 12.
bool near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Both edges are inclusive because QRect's right() and bottom() are its last pixel: QRect(16, 10,
// 32, 44) scans x 16 to 47 and y 10 to 53.
int countNear(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).alpha() == 255 && near(image.pixelColor(x, y), color)) ++count;
    return count;
}

// Words split on spaces and hyphens, at most two letters are kept, runs of separators add no empty
// word, a name of separators only gives an empty string, and a non-ASCII first letter is
// upper-cased too (é gives É).
TEST(ChampionTile, InitialsTakeTheFirstLetterOfTheFirstTwoWords) {
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"ash veil rider", "AV"}, {"Gale-born", "GB"}, {"Kestrel", "K"},     {"Ash  Veil", "AV"},
        {" - -", ""},             {"-Rook", "R"},      {"\u00e9lan vital", "\u00c9V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(championInitials(c.name), QString::fromUtf8(c.initials));
    }
}

// Fault mended: the tile of one copy of a champion owned twice took its initials from the copy
// label ("Axeman #2" showed "A#").
TEST(ChampionTile, ACopyShowsTheInitialsOfItsChampionsName) {
    // The expected initials are those of the catalogue champion's own name, one word for axeman
    // and two for stout_axeman.
    const raid::ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    const struct {
        const char* id;
        const char* initials;
    } cases[] = {{"axeman", "A"}, {"stout_axeman", "SA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const raid::Champion& champion = *catalogue.champion(c.id);
        // The copies as the roster rows and as a capture make them.
        std::vector<raid::Champion> copies =
            OwnedChampion::make(c.id, 6, 60, 0, false, {}, 2, BuildReadiness::usable).champions(champion);
        for (raid::Champion& copy : raid::capturedRoster(
                 testing::capture("account", "r1", 0, {testing::capturedCopy("i1", c.id), testing::capturedCopy("i2", c.id)}),
                 catalogue))
            copies.push_back(std::move(copy));
        ASSERT_EQ(copies.size(), 4u);
        for (const raid::Champion& copy : copies) {
            SCOPED_TRACE(copy.name);
            // This guards the test's premise: if the copies kept the plain name, the initials
            // check would pass without any copy handling.
            EXPECT_NE(copy.name, champion.name) << "a copy's name carries its number";
            EXPECT_EQ(championTileInitials(copy), QString::fromUtf8(c.initials));
        }
    }
    // A catalogue name that merely contains "#2" keeps its second word, so the copy handling is
    // not triggered by the name's text alone.
    raid::Champion named = raid::testing::champion("hashmark", "Hash #2");
    EXPECT_EQ(championTileInitials(named), QStringLiteral("H#")) << "a name of the catalogue stays whole";
}

// Each measure is side × fraction. For side 36: radius 0.18 × 36 = 6.48, border 0.04 × 36 = 1.44,
// badge 0.33 × 36 = 11.88, inset 0.035 × 36 = 1.26. For side 64 the artwork is 0.86 × 64 = 55.04.
// EXPECT_DOUBLE_EQ allows only a few ulps of difference, so any change of fraction or rounding
// fails.
TEST(ChampionTile, EveryMeasureIsAFractionOfTheSide) {
    const ChampionTileGeometry small = championTileGeometry(36);
    EXPECT_DOUBLE_EQ(small.cornerRadius, 6.48);
    EXPECT_DOUBLE_EQ(small.borderWidth, 1.44);
    EXPECT_DOUBLE_EQ(small.badgeSide, 11.88);
    EXPECT_DOUBLE_EQ(small.badgeInset, 1.26);
    EXPECT_DOUBLE_EQ(championTileGeometry(64).artworkSide, 55.04);
}

TEST(ChampionTile, AccessibilityNamesTheChampionAndTheSkillBehindItsArtwork) {
    // The label joins name, rarity, affinity followed by the word "affinity", and the role's
    // display name, with ", ".
    EXPECT_EQ(championTileAccessibleLabel(kestrel()), QStringLiteral("Kestrel, rare, magic affinity, Attack"));
    // With the needsData tag the description is empty even though the champion has a poison skill.
    raid::Champion unknown = poisoner();
    unknown.tags.push_back(raid::ChampionTag::needsData);
    const TileImages noImages;
    const ChampionTileView withoutArtwork(unknown, 48, nullptr, noImages);
    EXPECT_EQ(withoutArtwork.accessibleDescription(), QString());
    // The value comes from the artwork choice, loaded image or not.
    const ChampionTileView imageMissing(poisoner(), 48, nullptr, noImages);
    // The description is the effect's display name and the skill's name, given here while the
    // image set is empty; the view's size is the side squared.
    EXPECT_EQ(imageMissing.accessibleDescription(), QStringLiteral("Poison from Toxic Bite"));
    EXPECT_EQ(imageMissing.size(), QSize(48, 48));
}

TEST(ChampionTile, RarityBordersAndAffinityBadgeColours) {
    // QColor equality is exact, so the colour must be built from these same float components.
    EXPECT_EQ(frameColor(raid::Rarity::mythical), QColor::fromRgbF(0.85f, 0.20f, 0.30f));
    const QColor gray = frameColor(raid::Rarity::common);
    EXPECT_EQ(gray.red(), gray.blue() - 5);   // the platform's neutral gray
    EXPECT_EQ(badgeColor(raid::Affinity::void_), QColor::fromRgbF(0.80f, 0.42f, 0.96f));
    EXPECT_EQ(tileSymbolName(raid::Role::attack), "figure.fencing");
    EXPECT_EQ(tileSymbolName(raid::Role::support), "wand.and.stars");
}

TEST(ChampionTile, WithoutItsImageATileShowsRoleAndInitialsInWhiteInsideTheRarityBorder) {
    raid::Champion mythical = poisoner();
    mythical.rarity = raid::Rarity::mythical;
    mythical.affinity = raid::Affinity::void_;
    const QImage tile = render(mythical, 64, TileImages{});
    // The border at the middle of the leading edge, inside the shape.
    EXPECT_TRUE(near(tile.pixelColor(1, 32), frameColor(raid::Rarity::mythical))) << tile.pixelColor(1, 32).name().toStdString();
    // White symbol and initials in the middle.
    EXPECT_GT(countNear(tile, QRect(16, 10, 32, 44), Qt::white), 40);
    // The badge's letter "V" in the void colour, at the lower trailing corner.
    const int badge = qRound(64 * 0.33), inset = qRound(64 * 0.035);
    // badge = qRound(21.12) = 21 and inset = qRound(2.24) = 2, so the scanned square runs from 41
    // to 61 on both axes, at the lower trailing corner.
    EXPECT_GT(countNear(tile, QRect(64 - inset - badge, 64 - inset - badge, badge, badge), badgeColor(raid::Affinity::void_)), 10);
    // The corners outside the rounded shape stay clear.
    EXPECT_EQ(tile.pixelColor(0, 0).alpha(), 0);
}

TEST(ChampionTile, ArtworkImagesAreReadOnceAndMissingOrBrokenOnesAreLeftOut) {
    // shared() hands back the same instance on every call; the shipped set holds 10 artwork images
    // and 4 affinity images.
    const TileImages& shipped = TileImages::shared();
    EXPECT_EQ(&shipped, &TileImages::shared());
    EXPECT_EQ(shipped.artwork.size(), 10u);
    EXPECT_EQ(shipped.affinity.size(), 4u);

    // The folder holds one real image copied from the resources and one file with an image name
    // but text content, so only the decodable file survives loading.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/tiles/poison-v1.png"), folder.filePath(QStringLiteral("poison-v1.png"))));
    QFile broken(folder.filePath(QStringLiteral("burn-v1.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const TileImages partial = TileImages::load(folder.path());
    ASSERT_EQ(partial.artwork.size(), 1u);
    // The key is "poison" for the file "poison-v1.png"; no affinity files were written, so that
    // map stays empty.
    EXPECT_EQ(partial.artwork.begin()->first, "poison");
    EXPECT_TRUE(partial.affinity.empty());

    // With its image the tile draws the artwork, not the white initials.
    EXPECT_NE(render(poisoner(), 64, partial), render(poisoner(), 64, TileImages{}));
}

}  // namespace champion_tile_test
}  // namespace vq
