/*
 * Registers the font files bundled under :/fonts with Qt's font database, keeping each path that
 * loaded in a static set so that repeat calls skip it.
 */
#include "ui/fonts.hpp"

#include <QDir>
#include <QFontDatabase>
#include <QSet>
#include <QString>

namespace vq {

void registerBundledFont(std::string_view name) {
    static QSet<QString> registered;
    const QString base = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QDir fonts(QStringLiteral(":/fonts"));
    // The regular file carries the name; its other weights add "-Weight".
    const QStringList files = fonts.entryList({base + QStringLiteral(".ttf"), base + QStringLiteral("-*.ttf")}, QDir::Files);
    for (const QString& file : files) {
        const QString path = fonts.filePath(file);
        if (registered.contains(path)) continue;
        // A failed load (a negative id) stays out of the set, so a later call tries that file
        // again.
        if (QFontDatabase::addApplicationFont(path) >= 0) registered.insert(path);
    }
}

void registerDisplayFonts() {
    registerBundledFont("Cinzel");
    registerBundledFont("CinzelDecorative-Bold");
}

}  // namespace vq
