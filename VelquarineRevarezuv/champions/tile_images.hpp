// The images the champion tiles draw: one illustration per artwork theme ("poison-v1.png" …
// "weapon-v1.png") and one emblem per affinity ("magic.png" …), read once per process from the
// application's resources. A missing or unreadable image is left out and the tile falls back
// to its drawn form; nothing is reported.
#pragma once

#include <map>
#include <string>

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "catalogue/champion_enums.hpp"

namespace vq {

// The resource folder the tile images ship in.
inline const QString kTileImageFolder = QStringLiteral(":/tiles");

struct TileImages {
    std::map<std::string, QImage, std::less<>> artwork;   // artwork key (theme raw value) -> image
    std::map<raid::Affinity, QImage> affinity;

    // Reads the images under `folder`: "<key>-v1.png" for each theme, "<raw value>.png" for each
    // affinity, in theme and affinity order; only those that exist and decode are kept.
    static TileImages load(const QString& folder);
    // The application's tables (ChampionTileView.artworkImages, AffinityBadge.affinityImages),
    // loaded from kTileImageFolder on first use, exactly once even when first asked from several
    // threads, and never changed afterwards.
    static const TileImages& shared();

    // The image scaled to fit `pixels` square (aspect kept), made once per size and kept; GUI
    // thread only. A null pixmap when the table has no such image.
    QPixmap artworkPixmap(std::string_view key, int pixels) const;
    QPixmap affinityPixmap(raid::Affinity affinity, int pixels) const;

private:
    mutable QHash<QString, QPixmap> scaled_;
};

}  // namespace vq
