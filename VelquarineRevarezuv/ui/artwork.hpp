// Bundled artwork drawn for the screens.
#pragma once

#include <QPixmap>
#include <QString>

#include "catalogue/game_content.hpp"

namespace vq {

struct ArtworkShadow {
    qreal opacity = 0;
    qreal radius = 0;
    qreal offsetY = 0;
};

// The SVG resource drawn `side` pixels square, clipped to a rounded square, with a soft black
// shadow below it; the pixmap leaves room around the square for the shadow.
QPixmap roundedArtwork(const QString& resource, int side, qreal cornerRadius, ArtworkShadow shadow, qreal devicePixelRatio);

inline const QString kLaunchLogo = QStringLiteral(":/images/LaunchLogoV2.svg");
// The content's round emblem, "emblem-" and its raw value: content cards, share images.
QString emblemResource(raid::GameContent content);

}  // namespace vq
