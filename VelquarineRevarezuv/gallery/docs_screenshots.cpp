// Keeps the README's screenshots true: each picture in docs/ is a gallery page of the same name.
//   docs_screenshots check  GALLERY_FOLDER DOCS_FOLDER README   — exits 1 and says which picture is
//                                                                 missing, unused or out of date
//   docs_screenshots update GALLERY_FOLDER DOCS_FOLDER README   — copies the README's pictures from
//                                                                 the gallery
// A picture matches its page when every pixel is within a few levels of it: the raster engine's
// rounding may differ between processors, a moved widget or changed word does not pass.
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

constexpr int kChannelTolerance = 6;

// The docs pictures the README shows, as file names ("main-window.png").
std::set<QString> readmePictures(const QString& readme) {
    QFile file(readme);
    std::set<QString> names;
    if (!file.open(QIODevice::ReadOnly)) return names;
    const std::string text = file.readAll().toStdString();
    static const std::regex picture(R"(\]\(docs/([A-Za-z0-9._-]+\.png)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it)
        names.insert(QString::fromStdString((*it)[1].str()));
    return names;
}

// Why `picture` is not the gallery's `page`; empty when it is.
QString difference(const QImage& page, const QImage& picture) {
    if (page.size() != picture.size())
        return QStringLiteral("is %1 × %2, the gallery's page %3 × %4")
            .arg(picture.width())
            .arg(picture.height())
            .arg(page.width())
            .arg(page.height());
    const QImage a = page.convertToFormat(QImage::Format_ARGB32);
    const QImage b = picture.convertToFormat(QImage::Format_ARGB32);
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = ra[x], q = rb[x];
            if (std::abs(qRed(p) - qRed(q)) > kChannelTolerance || std::abs(qGreen(p) - qGreen(q)) > kChannelTolerance ||
                std::abs(qBlue(p) - qBlue(q)) > kChannelTolerance || std::abs(qAlpha(p) - qAlpha(q)) > kChannelTolerance)
                ++differing;
        }
    }
    if (differing == 0) return {};
    return QStringLiteral("differs from the gallery's page in %1 of %2 pixels").arg(differing).arg(qint64(a.width()) * a.height());
}

}  // namespace

int main(int argc, char** argv) {
    const QString mode = argc == 5 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("check") && mode != QLatin1String("update")) {
        std::fprintf(stderr, "usage: docs_screenshots check|update GALLERY_FOLDER DOCS_FOLDER README\n");
        return 2;
    }
    const QDir gallery(QString::fromLocal8Bit(argv[2]));
    const QDir docs(QString::fromLocal8Bit(argv[3]));
    const QString readme = QString::fromLocal8Bit(argv[4]);
    const std::set<QString> shown = readmePictures(readme);
    if (shown.empty()) {
        std::fprintf(stderr, "docs_screenshots: %s shows no picture from docs/\n", qPrintable(readme));
        return 1;
    }
    int faults = 0;
    auto fault = [&](const QString& sentence) {
        std::fprintf(stderr, "%s\n", qPrintable(sentence));
        ++faults;
    };
    for (const QString& name : shown) {
        const QString pagePath = gallery.filePath(name);
        const QImage page(pagePath);
        if (page.isNull()) {
            fault(QStringLiteral("docs/%1: the gallery made no page %2").arg(name, pagePath));
            continue;
        }
        if (mode == QLatin1String("update")) {
            QFile::remove(docs.filePath(name));
            if (!QFile::copy(pagePath, docs.filePath(name))) fault(QStringLiteral("docs/%1 could not be written").arg(name));
            continue;
        }
        const QImage picture(docs.filePath(name));
        if (picture.isNull()) {
            fault(QStringLiteral("docs/%1 is missing or not a picture").arg(name));
            continue;
        }
        if (const QString why = difference(page, picture); !why.isEmpty()) fault(QStringLiteral("docs/%1 %2").arg(name, why));
    }
    for (const QString& name : docs.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!shown.contains(name)) fault(QStringLiteral("docs/%1 is not shown in the README").arg(name));
    if (faults > 0 && mode == QLatin1String("check"))
        std::fprintf(stderr, "Refresh the pictures with: cmake --build build/test --target docs-screenshots\n");
    return faults == 0 ? 0 : 1;
}
