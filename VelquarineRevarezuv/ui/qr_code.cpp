#include "ui/qr_code.hpp"

#include <algorithm>
#include <string>

#include <qrencode.h>

namespace vq {

std::optional<QrModules> encodeQr(std::string_view text) {
    const std::string message(text);
    // 8-bit mode encodes the bytes as they are, where the string mode would pick its own.
    QRcode* code = QRcode_encodeData(int(message.size()), reinterpret_cast<const unsigned char*>(message.data()), 0,
                                     QR_ECLEVEL_M);
    if (!code) return std::nullopt;
    QrModules modules;
    modules.size = code->width;
    modules.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < modules.dark.size(); ++i) modules.dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return modules;
}

QImage qrImage(const QrModules& modules) {
    const int side = (modules.size + 2 * kQrMargin) * kQrScale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < modules.size; ++y) {
        for (int x = 0; x < modules.size; ++x) {
            if (!modules.isDark(x, y)) continue;
            for (int dy = 0; dy < kQrScale; ++dy) {
                uchar* line = image.scanLine((y + kQrMargin) * kQrScale + dy);
                std::fill_n(line + (x + kQrMargin) * kQrScale, kQrScale, uchar(0));
            }
        }
    }
    return image;
}

std::optional<QImage> qrImage(std::string_view text) {
    const auto modules = encodeQr(text);
    if (!modules) return std::nullopt;
    return qrImage(*modules);
}

}  // namespace vq
