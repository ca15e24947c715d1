// The square portrait that stands for a catalogue champion on every screen: its artwork (or
// the role symbol over its initials), the rarity as the border colour and the affinity as a
// round badge in the lower trailing corner. Every measure is a fraction of the side the host
// chooses, so one tile serves every size.
#pragma once

#include <optional>
#include <string_view>

#include <QColor>
#include <QString>
#include <QWidget>

#include "catalogue/champion.hpp"
#include "catalogue/champion_artwork.hpp"
#include "champions/tile_images.hpp"

class QPainter;

namespace vq {

// The border colour of a rarity (common: the standard gray), shared with result cards and the legend.
QColor frameColor(raid::Rarity rarity);
// The badge's ring and letter colour of an affinity.
QColor badgeColor(raid::Affinity affinity);
// The symbol of a role on tiles without artwork: "figure.fencing", "shield.fill", "heart.fill", "wand.and.stars".
std::string_view tileSymbolName(raid::Role role);
// The first letters of the first two words (split at spaces and hyphens), upper-cased.
QString championInitials(std::string_view name);
// The initials a tile shows: those of the champion's name.
QString championTileInitials(const raid::Champion& champion);

// The tile's measures for side s, in points.
struct ChampionTileGeometry {
    qreal side = 0;
    qreal cornerRadius = 0;   // s × 0.18
    qreal borderWidth = 0;    // s × 0.04, drawn inside the edge
    qreal badgeSide = 0;      // s × 0.33
    qreal badgeInset = 0;     // s × 0.035 from the trailing and bottom edges
    qreal artworkSide = 0;    // s × 0.86
    qreal symbolSize = 0;     // s × 0.28
    qreal initialsSize = 0;   // s × 0.22
    qreal stackSpacing = 0;   // s × 0.04
};
ChampionTileGeometry championTileGeometry(qreal side);

// "Kestrel, rare, magic affinity, Attack".
QString championTileAccessibleLabel(const raid::Champion& champion);
// "<theme title> from <skill>" for a champion with artwork, else empty (whether or not the image loaded).
QString championTileAccessibleValue(const std::optional<raid::ChampionArtwork>& artwork);

// Paints the tile into `square` (its side is the tile's size). The artwork is passed in so that
// lists can work it out once per champion.
void paintChampionTile(QPainter& painter, const QRectF& square, const raid::Champion& champion,
                       const std::optional<raid::ChampionArtwork>& artwork,
                       const TileImages& images = TileImages::shared());
// Paints the affinity badge into `square` (its side is the diameter).
void paintAffinityBadge(QPainter& painter, const QRectF& square, raid::Affinity affinity,
                        const TileImages& images = TileImages::shared());

// The tile as a widget of fixed size × size, one accessibility element (label and value above).
class ChampionTileView : public QWidget {
    Q_OBJECT
public:
    ChampionTileView(const raid::Champion& champion, qreal size, QWidget* parent = nullptr,
                     const TileImages& images = TileImages::shared());
    void setChampion(const raid::Champion& champion);
    const raid::Champion& champion() const { return champion_; }
    const std::optional<raid::ChampionArtwork>& artwork() const { return artwork_; }
    qreal tileSize() const { return size_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    raid::Champion champion_;
    std::optional<raid::ChampionArtwork> artwork_;
    qreal size_;
    const TileImages& images_;
};

// The affinity badge on its own (the tile legend, the boss-affinity picker); hidden from
// assistive technology, since the labels beside it name the affinity.
class AffinityBadge : public QWidget {
    Q_OBJECT
public:
    AffinityBadge(raid::Affinity affinity, qreal size, QWidget* parent = nullptr,
                  const TileImages& images = TileImages::shared());
    raid::Affinity affinity() const { return affinity_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    raid::Affinity affinity_;
    qreal size_;
    const TileImages& images_;
};

}  // namespace vq
