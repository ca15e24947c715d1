/*
 * Paints champion tiles and affinity badges with QPainter, taking every measure from
 * championTileGeometry at the requested side. It also wraps the two in fixed-size widgets.
 * paintChampionTile fills a dark rounded gradient and then draws the artwork, or the role symbol
 * over the initials when TileImages gives no artwork pixmap. On top it strokes the rarity border
 * and calls paintAffinityBadge for the corner badge. Pixmaps are requested at physical pixel size
 * via tilePaintScale, and both painters save and restore the painter's state around their work.
 */
#include "champions/champion_tile.hpp"

#include <QPainter>
#include <QPainterPath>

#include "champions/champion_vocabulary.hpp"
#include "recommendation/captured_roster.hpp"
#include "ui/icons.hpp"

namespace vq {

namespace {

// Uses the view's explicit size, since a string_view need not be null-terminated.
QString tileText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QColor tileRgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

// The toolkit's gradient of one colour: a little lighter at the top, the colour at the bottom.
QLinearGradient tileGradientOf(const QColor& color, const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    // Each channel moves 12% of the way toward 1. For example, 0.10 becomes 0.10 + 0.90 × 0.12 =
    // 0.208, and alpha is kept.
    const QColor top = QColor::fromRgbF(color.redF() + (1 - color.redF()) * 0.12f,
                                        color.greenF() + (1 - color.greenF()) * 0.12f,
                                        color.blueF() + (1 - color.blueF()) * 0.12f, color.alphaF());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, color);
    return gradient;
}

// Pixels per point: the device's pixel ratio times the vertical scale of the world transform. A
// ratio of 2 under a 1.5 scale gives 3. A painter without a device counts as ratio 1.
qreal tilePaintScale(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    return ratio * painter.worldTransform().m22();
}

}  // namespace

QColor frameColor(raid::Rarity rarity) {
    switch (rarity) {
    case raid::Rarity::common: return QColor(142, 142, 147);   // the platform's standard gray
    case raid::Rarity::uncommon: return tileRgb(0.40, 0.75, 0.40);
    case raid::Rarity::rare: return tileRgb(0.25, 0.55, 0.95);
    case raid::Rarity::epic: return tileRgb(0.65, 0.35, 0.85);
    case raid::Rarity::legendary: return tileRgb(0.95, 0.75, 0.20);
    case raid::Rarity::mythical: return tileRgb(0.85, 0.20, 0.30);
    }
    // Reached only for a value outside the enum's cases, and falls back to the gray.
    return QColor(142, 142, 147);
}

QColor badgeColor(raid::Affinity affinity) {
    switch (affinity) {
    case raid::Affinity::magic: return tileRgb(0.31, 0.67, 1.00);
    case raid::Affinity::spirit: return tileRgb(0.30, 0.84, 0.41);
    case raid::Affinity::force: return tileRgb(1.00, 0.34, 0.33);
    case raid::Affinity::void_: return tileRgb(0.80, 0.42, 0.96);
    }
    return QColor(Qt::white);
}

std::string_view tileSymbolName(raid::Role role) {
    switch (role) {
    case raid::Role::attack: return "figure.fencing";
    case raid::Role::defense: return "shield.fill";
    case raid::Role::hp: return "heart.fill";
    case raid::Role::support: return "wand.and.stars";
    }
    return {};
}

// Takes the first character of each word, stopping after two words. Runs of spaces and hyphens
// count as one break, and leading ones are skipped. "Lady Mikage" gives "LM", "Kael" gives "K",
// and "A-B C" gives "AB".
QString championInitials(std::string_view name) {
    const QString text = tileText(name);
    QString initials;
    int words = 0;
    bool atWordStart = true;
    for (qsizetype i = 0; i < text.size() && words < 2; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('-')) {
            atWordStart = true;
            continue;
        }
        if (!atWordStart) continue;
        atWordStart = false;
        ++words;
        initials += c;
        // A character outside the basic plane is two code units; keep it whole.
        if (c.isHighSurrogate() && i + 1 < text.size()) initials += text.at(i + 1);
    }
    return initials.toUpper();
}

QString championTileInitials(const raid::Champion& champion) {
    // A copy of a champion owned twice is named "<name> #2": the number is no initial.
    return championInitials(raid::catalogueName(champion));
}

ChampionTileGeometry championTileGeometry(qreal s) {
    // The values must follow the struct's field order. For s = 44: corner 7.92, border 1.76, badge
    // 14.52, inset 1.54, artwork 37.84, symbol 12.32, initials 9.68, spacing 1.76.
    return {s, s * 0.18, s * 0.04, s * 0.33, s * 0.035, s * 0.86, s * 0.28, s * 0.22, s * 0.04};
}

QString championTileAccessibleLabel(const raid::Champion& champion) {
    return tileText(champion.name) + QStringLiteral(", ") + tileText(raid::rawValue(champion.rarity)) +
           QStringLiteral(", ") + tileText(raid::rawValue(champion.affinity)) + QStringLiteral(" affinity, ") +
           tileText(displayName(champion.role));
}

QString championTileAccessibleValue(const std::optional<raid::ChampionArtwork>& artwork) {
    // With no artwork the value is empty, whether or not an image would load.
    if (!artwork) return {};
    return QString::fromStdString(artwork->title) + QStringLiteral(" from ") + QString::fromStdString(artwork->skillName);
}

void paintChampionTile(QPainter& painter, const QRectF& square, const raid::Champion& champion,
                       const std::optional<raid::ChampionArtwork>& artwork, const TileImages& images) {
    // The geometry comes from the width alone, so the square is expected to be square.
    const ChampionTileGeometry g = championTileGeometry(square.width());
    const qreal scale = tilePaintScale(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QPainterPath shape;
    shape.addRoundedRect(square, g.cornerRadius, g.cornerRadius);
    painter.fillPath(shape, tileGradientOf(tileRgb(0.10, 0.15, 0.23), square));

    // The pixmap is requested at physical size. For example, an artwork side of 37.84 at scale 2
    // asks for 76 pixels.
    const QPixmap art = artwork ? images.artworkPixmap(artwork->key, qRound(g.artworkSide * scale)) : QPixmap();
    if (!art.isNull()) {
        QSizeF drawn = art.size();
        // Fitted inside the artwork side with its aspect kept, then centred on the tile.
        drawn.scale(g.artworkSide, g.artworkSide, Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), art,
                           QRectF(art.rect()));
    } else {
        // The role symbol over the initials, in white, centred as one stack.
        QFont font = painter.font();
        // Clamped to at least 1 pixel, so very small tiles still get a valid font size.
        font.setPixelSize(std::max(1, qRound(g.initialsSize)));
        font.setBold(true);
        const QFontMetricsF metrics(font);
        const qreal textHeight = metrics.height();
        const qreal stackHeight = g.symbolSize + g.stackSpacing + textHeight;
        // The symbol and the text line are centred together as one stack, so the initials sit just
        // below the symbol.
        const qreal top = square.center().y() - stackHeight / 2;
        const QPixmap symbol =
            symbolPixmap(tileSymbolName(champion.role), std::max(1, qRound(g.symbolSize * scale)), Qt::white);
        // A missing symbol pixmap only skips the symbol. The initials are still drawn at the same
        // position.
        if (!symbol.isNull())
            painter.drawPixmap(QRectF(square.center().x() - g.symbolSize / 2, top, g.symbolSize, g.symbolSize), symbol,
                               QRectF(symbol.rect()));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(square.left(), top + g.symbolSize + g.stackSpacing, square.width(), textHeight),
                         Qt::AlignHCenter | Qt::AlignTop, championTileInitials(champion));
    }

    // The border lies wholly inside the edge.
    const qreal half = g.borderWidth / 2;
    painter.setPen(QPen(frameColor(champion.rarity), g.borderWidth));
    painter.setBrush(Qt::NoBrush);
    // Both the rect and the radius shrink by half the pen width, so the outer edge of the stroke
    // follows the tile's edge.
    painter.drawRoundedRect(square.adjusted(half, half, -half, -half), g.cornerRadius - half, g.cornerRadius - half);

    // The badge sits in the bottom-right corner, inset from both edges.
    const QRectF badge(square.right() - g.badgeInset - g.badgeSide, square.bottom() - g.badgeInset - g.badgeSide,
                       g.badgeSide, g.badgeSide);
    paintAffinityBadge(painter, badge, champion.affinity, images);
    painter.restore();
}

void paintAffinityBadge(QPainter& painter, const QRectF& square, raid::Affinity affinity, const TileImages& images) {
    const qreal b = square.width();
    const qreal scale = tilePaintScale(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tileRgb(0.05, 0.10, 0.16));
    // A dark disc goes under the image or letter.
    painter.drawEllipse(square);

    const QColor color = badgeColor(affinity);
    // Inset by 14% on each side, so the image area is 72% of the diameter.
    const QRectF inner = square.adjusted(b * 0.14, b * 0.14, -b * 0.14, -b * 0.14);
    const QPixmap image = images.affinityPixmap(affinity, qRound(inner.width() * scale));
    if (!image.isNull()) {
        QSizeF drawn = image.size();
        drawn.scale(inner.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(inner.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image,
                           QRectF(image.rect()));
    } else {
        QFont font = painter.font();
        // The fallback is the affinity's first letter, upper-cased, at 48% of the diameter.
        font.setPixelSize(std::max(1, qRound(b * 0.48)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(square, Qt::AlignCenter, tileText(raid::rawValue(affinity).substr(0, 1)).toUpper());
    }

    // A fixed 0.75-point ring along the inside of the edge, whatever the size.
    constexpr qreal ring = 0.75;
    painter.setPen(QPen(color, ring));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the ring width, so the stroke stays within the square.
    painter.drawEllipse(square.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    painter.restore();
}

ChampionTileView::ChampionTileView(const raid::Champion& champion, qreal size, QWidget* parent, const TileImages& images)
    : QWidget(parent), size_(size), images_(images) {
    // A fractional size is rounded up so the widget fully contains the tile. paintEvent centres
    // the tile in the spare fraction.
    const int side = qCeil(size);
    setFixedSize(side, side);
    setChampion(champion);
}

void ChampionTileView::setChampion(const raid::Champion& champion) {
    champion_ = champion;
    // The artwork is looked up once per champion here, not on every paint.
    artwork_ = raid::ChampionArtwork::forChampion(champion_);
    setAccessibleName(championTileAccessibleLabel(champion_));
    setAccessibleDescription(championTileAccessibleValue(artwork_));
    update();
}

QSize ChampionTileView::sizeHint() const { return {qCeil(size_), qCeil(size_)}; }

void ChampionTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Centred in the widget. A size of 44.5 in a 45-pixel widget is offset by 0.25 on each axis.
    paintChampionTile(painter, QRectF((width() - size_) / 2, (height() - size_) / 2, size_, size_), champion_, artwork_,
                      images_);
}

AffinityBadge::AffinityBadge(raid::Affinity affinity, qreal size, QWidget* parent, const TileImages& images)
    : QWidget(parent), affinity_(affinity), size_(size), images_(images) {
    const int side = qCeil(size);
    setFixedSize(side, side);
    setAccessibleName(QString());
}

QSize AffinityBadge::sizeHint() const { return {qCeil(size_), qCeil(size_)}; }

void AffinityBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Centred the same way as the tile. The fixed size set at construction leaves at most a
    // fraction of a pixel around it.
    paintAffinityBadge(painter, QRectF((width() - size_) / 2, (height() - size_) / 2, size_, size_), affinity_, images_);
}

}  // namespace vq
