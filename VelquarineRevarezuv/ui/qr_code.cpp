/*
 * Turns the sync library's grayscale QR drawing into a QImage and a screen-scaled pixmap; an
 * encoding SyncError becomes an empty result.
 */
#include "ui/qr_code.hpp"

#include <cstring>

#include "sync_error.hpp"

namespace vq {

QImage toImage(const vqsync::PairingQRImage& image) {
    QImage out(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y) {
        // One copy per row, because QImage pads each scan line to four bytes while the source rows
        // sit back to back.
        std::memcpy(out.scanLine(y), image.pixels.data() + std::size_t(y) * std::size_t(image.width), std::size_t(image.width));
    }
    return out;
}

QPixmap qrPixmap(const QImage& image, int side, qreal devicePixelRatio) {
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

std::optional<QImage> qrImage(std::string_view text) {
    try {
        return toImage(vqsync::PairingQRCode::imageOfText(text));
    } catch (const vqsync::SyncError&) {
        return std::nullopt;
    }
}

}  // namespace vq
