// QR images for the screens: the sync library's drawing (level M, a white margin of 4
// modules, each module an 8 × 8 block of pixels) as a Qt image.
#pragma once

#include <optional>
#include <string_view>

#include <QImage>
#include <QPixmap>

#include "pairing_qr_code.hpp"

namespace vq {

inline constexpr int kQrMargin = vqsync::PairingQRImage::kBorderModules;
inline constexpr int kQrScale = vqsync::PairingQRImage::kPixelsPerModule;

// The message is the text's bytes exactly; nothing when no symbol can hold it.
std::optional<QImage> qrImage(std::string_view text);
QImage toImage(const vqsync::PairingQRImage& image);
// The code drawn `side` points wide on a screen of that pixel ratio, stretched without
// smoothing so each module stays a crisp block.
QPixmap qrPixmap(const QImage& image, int side, qreal devicePixelRatio);

}  // namespace vq
