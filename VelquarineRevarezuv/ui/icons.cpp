/*
 * Maps system symbol names to SVG files in the :/icons resource and renders them as tinted pixmaps
 * and icons. symbolResource searches the fixed table in order. symbolPixmap builds on it: it
 * renders the SVG at the device pixel size, recolours it and caches the result in QPixmapCache.
 * symbolIcon then gathers symbolPixmap's output at four sizes into one QIcon.
 */
#include "ui/icons.hpp"

#include <array>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace vq {

namespace {

// System symbol name → icon file under :/icons.
constexpr std::array<std::pair<std::string_view, std::string_view>, 94> kSymbols{{
    {"arrow.clockwise", "arrow-clockwise"},
    {"arrow.down.circle", "arrow-circle-down"},
    {"arrow.down.circle.fill", "arrow-circle-down-fill"},
    {"arrow.left.arrow.right", "arrows-left-right"},
    {"arrow.triangle.2.circlepath", "arrows-clockwise"},
    {"arrow.triangle.swap", "swap"},
    {"arrow.up.circle.fill", "arrow-circle-up-fill"},
    {"arrow.up.forward.app", "arrow-square-out"},
    {"arrow.up.right.square", "arrow-square-up-right"},
    {"arrow.uturn.backward", "arrow-u-up-left"},
    {"arrow.uturn.backward.circle.fill", "arrow-u-up-left-fill"},
    {"chart.bar.doc.horizontal", "chart-bar-horizontal"},
    {"checkmark", "check"},
    {"checkmark.circle", "check-circle"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"checkmark.seal.fill", "seal-check-fill"},
    {"chevron.down", "caret-down-bold"},
    {"chevron.left", "caret-left-bold"},
    {"chevron.right", "caret-right-bold"},
    {"circle", "circle"},
    {"cross.case.fill", "first-aid-kit-fill"},
    {"crown.fill", "crown-fill"},
    {"desktopcomputer", "desktop"},
    {"drop.fill", "drop-fill"},
    {"exclamationmark.bubble", "chat-circle-text"},
    {"exclamationmark.circle", "warning-circle"},
    {"exclamationmark.shield.fill", "shield-warning-fill"},
    {"exclamationmark.triangle", "warning"},
    {"exclamationmark.triangle.fill", "warning-fill"},
    {"externaldrive.badge.exclamationmark", "hard-drive"},
    {"figure.fencing", "sword-fill"},
    {"flask", "flask"},
    {"gamecontroller", "game-controller"},
    {"gauge.with.dots.needle.50percent", "gauge-fill"},
    {"hammer", "hammer"},
    {"hammer.fill", "hammer-fill"},
    {"hand.thumbsdown", "thumbs-down"},
    {"hand.thumbsdown.fill", "thumbs-down-fill"},
    {"hand.thumbsup", "thumbs-up"},
    {"hand.thumbsup.fill", "thumbs-up-fill"},
    {"hare.fill", "rabbit-fill"},
    {"heart.fill", "heart-fill"},
    {"hourglass", "hourglass"},
    {"info.circle", "info"},
    {"iphone", "device-mobile"},
    {"iphone.and.arrow.forward", "device-mobile-camera"},
    {"key.fill", "key-fill"},
    {"lightbulb", "lightbulb"},
    {"link", "link"},
    {"lock.fill", "lock-fill"},
    {"lock.open", "lock-open"},
    {"lock.shield", "shield-check"},
    {"magnifyingglass", "magnifying-glass"},
    {"minus.circle.fill", "minus-circle-fill"},
    {"pause.circle", "pause-circle"},
    {"person.2.fill", "users-fill"},
    {"person.3", "users-three"},
    {"person.3.fill", "users-three-fill"},
    {"person.badge.plus", "user-plus"},
    {"person.crop.circle.badge.exclamationmark", "user-circle-dashed"},
    {"person.crop.circle.badge.plus", "user-circle-plus"},
    {"person.crop.rectangle.stack", "identification-card"},
    {"person.slash", "user-minus"},
    {"person.text.rectangle", "identification-badge"},
    {"photo", "image"},
    {"photo.badge.plus", "image"},
    {"photo.stack", "images"},
    {"plus", "plus-bold"},
    {"plus.circle", "plus-circle"},
    {"plus.circle.fill", "plus-circle-fill"},
    {"qrcode", "qr-code"},
    {"questionmark.circle", "question"},
    {"rectangle.on.rectangle.slash", "selection-slash"},
    {"scope", "crosshair"},
    {"shield.fill", "shield-fill"},
    {"shield.lefthalf.filled", "shield-slash-fill"},
    {"slider.horizontal.3", "sliders-horizontal"},
    {"snowflake", "snowflake"},
    {"sparkle.magnifyingglass", "magnifying-glass"},
    {"sparkles", "sparkle-fill"},
    {"sparkles.rectangle.stack.fill", "cards-three-fill"},
    {"square.and.arrow.up", "export"},
    {"square.grid.3x3.fill", "grid-nine-fill"},
    {"square.on.square", "copy"},
    {"star.fill", "star-fill"},
    {"star.slash", "star"},
    {"testtube.2", "test-tube"},
    {"trash", "trash"},
    {"viewfinder", "scan"},
    {"wand.and.rays", "magic-wand"},
    {"wand.and.stars", "magic-wand-fill"},
    {"xmark", "x-bold"},
    {"xmark.circle", "x-circle"},
    {"xmark.circle.fill", "x-circle-fill"},
}};

}  // namespace

// Each entry is compared in turn and the first match wins, so "checkmark" gives
// ":/icons/check.svg". Several names may share one file, as "photo" and "photo.badge.plus" both
// give image.svg.
std::optional<QString> symbolResource(std::string_view symbolName) {
    for (const auto& [name, file] : kSymbols) {
        if (name == symbolName) {
            return QStringLiteral(":/icons/") + QString::fromUtf8(file.data(), qsizetype(file.size())) +
                   QStringLiteral(".svg");
        }
    }
#ifndef NDEBUG
    // A screen asking for a symbol the table lacks draws nothing where its mark belongs; say so
    // (once a name, as screens repaint) while developing, where the tests and the gallery run.
    if (!symbolName.empty()) {
        // The lock lets concurrent callers share the set of names already reported. emplace's
        // second member is true only when a name is first inserted, so each missing name warns
        // once.
        static std::mutex mutex;
        static std::set<std::string, std::less<>> told;
        const std::lock_guard lock(mutex);
        if (told.emplace(symbolName).second)
            qWarning("No icon for the symbol \"%.*s\": add it to the symbol table", int(symbolName.size()),
                     symbolName.data());
    }
#endif
    // An empty name reaches this return without any warning.
    return std::nullopt;
}

QPixmap symbolPixmap(std::string_view symbolName, int size, const QColor& color, qreal devicePixelRatio) {
    const auto resource = symbolResource(symbolName);
    // A missing symbol, or a zero or negative size, gives a null pixmap, which symbolIcon leaves
    // out.
    if (!resource || size <= 0) return {};
    // Lists draw the same few symbols many times; the SVG is parsed once per look.
    const QString cacheKey = QStringLiteral("symbol:%1:%2:%3:%4")
                                 .arg(*resource)
                                 .arg(size)
                                 .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                                 .arg(devicePixelRatio);
    // The key holds the resource path, the logical size, the colour as eight hex digits of ARGB
    // and the pixel ratio, so each distinct look is cached apart. For example, size 24 at ratio 2
    // is a different entry from size 24 at ratio 1.
    if (QPixmap cached; QPixmapCache::find(cacheKey, &cached)) return cached;
    QSvgRenderer renderer(*resource);
    // An SVG that fails to parse returns null and caches nothing, so the next call parses it
    // again.
    if (!renderer.isValid()) return {};
    // The pixel count is the logical size times the ratio, rounded: size 24 at ratio 1.5 gives a
    // 36-pixel square.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        // The icons are drawn in one colour; keep their shape and paint it in ours.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // With SourceIn the fill keeps only the coverage already drawn, so the icon's shape takes
        // on `color`, alpha included, while the transparent background stays clear.
        painter.fillRect(pixmap.rect(), color);
    }
    // Tagging the pixmap with its ratio makes it draw at its logical size: 24 units, not 36
    // pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QIcon symbolIcon(std::string_view symbolName, const QColor& color) {
    QIcon icon;
    // No pixel ratio is passed, so each size uses the default that the header declares.
    for (const int size : {16, 24, 32, 48}) {
        const QPixmap pixmap = symbolPixmap(symbolName, size, color);
        // Null pixmaps are skipped, so an unknown name leaves the icon with no pixmaps, and
        // isNull() is true.
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace vq
