// Makes the program's icon for the desktop's hicolor theme at the usual sizes, as PNG files
// rendered from the scalable drawing beside this file:
//
//   generate-app-icons --out FOLDER     writes FOLDER/<N>x<N>/apps/<id>.png
//   generate-app-icons --check FOLDER   compares them with FOLDER's
//
// --check exits 1 naming each image that is missing or differs by more than a rounding step
// in any pixel.
#include <cstdio>
#include <iterator>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "../regenerated_image.hpp"

namespace {

constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QImage renderAppIcon(QSvgRenderer& drawing, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != QStringLiteral("--out") && args[1] != QStringLiteral("--check"))) {
        std::fprintf(stderr, "usage: generate-app-icons (--out | --check) FOLDER\n");
        return 2;
    }
    const bool check = args[1] == QStringLiteral("--check");
    QSvgRenderer drawing(QStringLiteral(VQ_APP_ICON_SOURCE));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "error: cannot read the drawing %s\n", VQ_APP_ICON_SOURCE);
        return 1;
    }
    int failures = 0;
    for (const int side : kAppIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(side);
        const QString path = folder + QStringLiteral("/" VQ_APP_ID ".png");
        const QImage made = renderAppIcon(drawing, side);
        if (check) {
            if (!vq::regeneratedImageMatches(QImage(path), made)) {
                std::fprintf(stderr, "%s differs from what the drawing makes now; run the regenerate-app-icons target\n",
                             qPrintable(path));
                ++failures;
            }
        } else if (!QDir().mkpath(folder) || !made.save(path, "PNG")) {
            std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    if (check && failures == 0) std::printf("app icons: all %zu match the drawing\n", std::size(kAppIconSizes));
    return failures == 0 ? 0 : 1;
}
