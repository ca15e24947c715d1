// The check the image generators beside the committed images share: whether what a generator
// makes now is the committed image.
#pragma once

#include <cstdlib>

#include <QImage>

namespace vq {

// Anti-aliasing may differ by a step between Qt builds; anything more is a different image.
inline bool regeneratedImageMatches(const QImage& committed, const QImage& made) {
    if (committed.size() != made.size()) return false;
    const QImage x = committed.convertToFormat(QImage::Format_ARGB32), y = made.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3 ||
                std::abs(qBlue(p) - qBlue(q)) > 3 || std::abs(qAlpha(p) - qAlpha(q)) > 3)
                return false;
        }
    return true;
}

}  // namespace vq
