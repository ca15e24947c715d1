// Makes the champion tiles' fourteen images from their sources: the ten artwork illustrations
// ("<theme>-v1.png", 160 × 160) from the SVG drawings in sources/, and the four affinity images
// ("<affinity>.png", 32 × 32) from the public raid-data affinity icons, each centred unscaled
// on a transparent square.
//
//   generate-tile-images RAID_DATA_FOLDER --out FOLDER     writes the images
//   generate-tile-images RAID_DATA_FOLDER --check FOLDER   compares them with FOLDER's
//
// --check exits 1 naming each image that is missing or differs by more than a rounding step
// in any pixel, and 77 when the raid-data folder is absent. As for the other data tests, the
// environment's VQ_RAID_DATA, when set, names the data folder in place of the argument.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "../regenerated_image.hpp"

namespace {

constexpr int kArtworkSide = 160;
constexpr int kAffinitySide = 32;
const char* const kThemes[] = {"poison",  "burn",  "revive",  "cleanse",     "protection",
                               "healing", "speed", "control", "armor-break", "weapon"};
const char* const kAffinities[] = {"magic", "spirit", "force", "void"};

struct MadeImage {
    QString name;
    QImage image;
};

std::vector<MadeImage> makeImages(const QString& sources, const QString& raidData, QString& error) {
    std::vector<MadeImage> made;
    for (const char* theme : kThemes) {
        QSvgRenderer drawing(sources + QLatin1Char('/') + QLatin1String(theme) + QStringLiteral(".svg"));
        if (!drawing.isValid()) {
            error = QStringLiteral("cannot read the drawing %1.svg").arg(QLatin1String(theme));
            return {};
        }
        QImage image(kArtworkSide, kArtworkSide, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter, QRectF(0, 0, kArtworkSide, kArtworkSide));
        painter.end();
        made.push_back({QLatin1String(theme) + QStringLiteral("-v1.png"), image});
    }
    for (const char* affinity : kAffinities) {
        const QImage icon(raidData + QStringLiteral("/images/Affinity/") + QLatin1String(affinity) + QStringLiteral(".png"));
        if (icon.isNull() || icon.width() > kAffinitySide || icon.height() > kAffinitySide) {
            error = QStringLiteral("cannot use the affinity icon %1.png").arg(QLatin1String(affinity));
            return {};
        }
        QImage image(kAffinitySide, kAffinitySide, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage((kAffinitySide - icon.width()) / 2, (kAffinitySide - icon.height()) / 2,
                          icon.convertToFormat(QImage::Format_ARGB32));
        painter.end();
        made.push_back({QLatin1String(affinity) + QStringLiteral(".png"), image});
    }
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[2] != QStringLiteral("--out") && args[2] != QStringLiteral("--check"))) {
        std::fprintf(stderr, "usage: generate-tile-images RAID_DATA_FOLDER (--out | --check) FOLDER\n");
        return 2;
    }
    const QString raidData = qEnvironmentVariableIsEmpty("VQ_RAID_DATA") ? args[1] : qEnvironmentVariable("VQ_RAID_DATA");
    const QString folder = args[3];
    const bool check = args[2] == QStringLiteral("--check");
    if (!QFileInfo(raidData + QStringLiteral("/images/Affinity")).isDir()) {
        std::fprintf(stderr, "%s: no images/Affinity in %s\n", check ? "SKIP" : "error", qPrintable(raidData));
        return check ? 77 : 1;
    }
    QString error;
    const auto images = makeImages(QStringLiteral(VQ_TILE_SOURCES), raidData, error);
    if (images.empty()) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return 1;
    }
    int failures = 0;
    for (const MadeImage& made : images) {
        const QString path = QDir(folder).filePath(made.name);
        if (check) {
            if (!vq::regeneratedImageMatches(QImage(path), made.image)) {
                std::fprintf(stderr, "%s differs from what its source makes now; run the regenerate-tile-images target\n",
                             qPrintable(path));
                ++failures;
            }
        } else if (!made.image.save(path, "PNG")) {
            std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    if (check && failures == 0) std::printf("tile images: all %zu match their sources\n", images.size());
    return failures == 0 ? 0 : 1;
}
