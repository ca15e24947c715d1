/*
 * Renders bundled SVGs into pixmaps: a square clipped to rounded corners over a stepped drop
 * shadow, and the resource path of a content's emblem.
 */
#include "ui/artwork.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace vq {

QPixmap roundedArtwork(const QString& resource, int side, qreal cornerRadius, ArtworkShadow shadow, qreal dpr) {
    // Margin on every side for the shadow's spread and drop, plus 2: radius 8 and offset 4 give
    // 14, so side 40 makes a 68-pixel pixmap.
    const int room = int(shadow.radius + shadow.offsetY) + 2;
    QPixmap pixmap(QSize(side + 2 * room, side + 2 * room) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(room, room, side, side);
    // A blur stand-in: rings of growing size, each adding a share of the opacity.
    constexpr int kRings = 6;
    // Largest ring first, each at one sixth of the opacity; the rings overlap, so the middle
    // builds towards the full opacity while the outer edge keeps one sixth.
    for (int i = kRings; i >= 1; --i) {
        const qreal grow = shadow.radius * i / kRings;
        QPainterPath ring;
        ring.addRoundedRect(box.translated(0, shadow.offsetY).adjusted(-grow, -grow, grow, grow), cornerRadius + grow,
                            cornerRadius + grow);
        p.fillPath(ring, QColor::fromRgbF(0, 0, 0, float(shadow.opacity / kRings)));
    }
    QPainterPath clip;
    clip.addRoundedRect(box, cornerRadius, cornerRadius);
    // Set only after the shadow is drawn, so the clip confines just the artwork.
    p.setClipPath(clip);
    QSvgRenderer(resource).render(&p, box);
    return pixmap;
}

QString emblemResource(raid::GameContent content) {
    // A raw value "x" gives ":/images/emblem-x.svg".
    const std::string_view raw = raid::rawValue(content);
    return QStringLiteral(":/images/emblem-") + QString::fromUtf8(raw.data(), qsizetype(raw.size())) +
           QStringLiteral(".svg");
}

}  // namespace vq
