/*
 * Loads the tile artwork and affinity emblems into in-memory tables and hands out scaled pixmaps
 * from them. load tries one file per theme and one per affinity under a folder, and keeps only
 * images that decode, converted to premultiplied ARGB; shared does this for the resource folder.
 * Each pixmap getter looks up its table, then caches the scaled result in scaled_ under a key made
 * of kind, name and size, so later calls at that size reuse it.
 */
#include "champions/tile_images.hpp"

#include <QFile>

#include "catalogue/champion_artwork.hpp"

namespace vq {

namespace {

QString tileImageText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Nothing when the file is absent or does not decode.
QImage readTileImage(const QString& path) {
    if (!QFile::exists(path)) return {};
    QImage image(path);
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QPixmap scaledToFit(const QImage& image, int pixels) {
    // A null image or a size of zero or less gives a null pixmap, which the getters cache like any
    // other result.
    if (image.isNull() || pixels <= 0) return {};
    return QPixmap::fromImage(image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

TileImages TileImages::load(const QString& folder) {
    TileImages images;
    for (const auto theme : raid::kAllChampionArtworkThemes) {
        const std::string key(raid::rawValue(theme));
        // Theme files take a "-v1.png" suffix, while affinity files below use a plain ".png".
        QImage image = readTileImage(folder + QLatin1Char('/') + tileImageText(key) + QStringLiteral("-v1.png"));
        if (!image.isNull()) images.artwork.emplace(key, std::move(image));
    }
    for (const auto affinity : raid::kAllAffinities) {
        QImage image = readTileImage(folder + QLatin1Char('/') + tileImageText(raid::rawValue(affinity)) +
                                     QStringLiteral(".png"));
        if (!image.isNull()) images.affinity.emplace(affinity, std::move(image));
    }
    return images;
}

const TileImages& TileImages::shared() {
    static const TileImages images = load(kTileImageFolder);
    return images;
}

QPixmap TileImages::artworkPixmap(std::string_view key, int pixels) const {
    const auto found = artwork.find(key);
    if (found == artwork.end()) return {};
    const QString cacheKey = QStringLiteral("art:") + tileImageText(key) + QLatin1Char(':') + QString::number(pixels);
    auto cached = scaled_.constFind(cacheKey);
    // A missing cache entry is scaled and stored on first request; insert returns an iterator to
    // the stored value.
    if (cached == scaled_.constEnd()) cached = scaled_.insert(cacheKey, scaledToFit(found->second, pixels));
    return *cached;
}

QPixmap TileImages::affinityPixmap(raid::Affinity affinity, int pixels) const {
    const auto found = this->affinity.find(affinity);
    if (found == this->affinity.end()) return {};
    const QString cacheKey =
        QStringLiteral("affinity:") + tileImageText(raid::rawValue(affinity)) + QLatin1Char(':') + QString::number(pixels);
    auto cached = scaled_.constFind(cacheKey);
    if (cached == scaled_.constEnd()) cached = scaled_.insert(cacheKey, scaledToFit(found->second, pixels));
    return *cached;
}

}  // namespace vq
