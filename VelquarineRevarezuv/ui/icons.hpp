// The system symbol names the screens use, each drawn from a bundled SVG icon (Phosphor,
// MIT, licence beside the files) and tinted when painted.
#pragma once

#include <optional>
#include <string_view>

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vq {

// The resource path of the icon for a symbol name; nothing for a name without one.
std::optional<QString> symbolResource(std::string_view symbolName);

// The symbol in one colour, `size` device-independent pixels square. A name without an
// icon gives an empty pixmap.
QPixmap symbolPixmap(std::string_view symbolName, int size, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon symbolIcon(std::string_view symbolName, const QColor& color);

}  // namespace vq
