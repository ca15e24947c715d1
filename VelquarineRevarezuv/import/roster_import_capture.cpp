#include "import/roster_import_capture.hpp"

#include <algorithm>
#include <cmath>

#include <QFile>

#include "reader/common/regular_file.hpp"
#include "rosterscan/imaging/image_decoding.hpp"

namespace vq {

namespace {

constexpr QSize kCaptureThumbnailPixels{136, 96};

// The pixels seen as a Qt image without copying them; valid while they live.
QImage rosterImportImageView(const raid::RgbaImage& pixels) {
    if (!pixels.isValid()) return {};
    return QImage(pixels.pixels.data(), int(pixels.width), int(pixels.height), int(pixels.width * 4),
                  QImage::Format_RGBA8888);
}

// Smooth scaling in Qt first converts a picture of this format whole, a second copy of up to
// 200 MB; an area-averaged copy a few times the thumbnail's size goes in its place.
QImage captureThumbnail(const raid::RgbaImage& pixels) {
    const double factor = std::max(4.0 * kCaptureThumbnailPixels.width() / double(pixels.width),
                                   4.0 * kCaptureThumbnailPixels.height() / double(pixels.height));
    if (factor < 0.5) {
        const auto width = std::max<std::int64_t>(1, std::llround(double(pixels.width) * factor));
        const auto height = std::max<std::int64_t>(1, std::llround(double(pixels.height) * factor));
        if (const auto small = pixels.scaled(width, height))
            return filledThumbnail(rosterImportImageView(*small), kCaptureThumbnailPixels);
    }
    return filledThumbnail(rosterImportImageView(pixels), kCaptureThumbnailPixels);
}

}  // namespace

bool RosterImportCapture::isScannable() const { return pixels && fit(); }

RosterImportCapture loadRosterImportCapture(const QString& path, std::int64_t pixelsLeft) {
    const QByteArray file = QFile::encodeName(path);
    std::string bytes;
    try {
        bytes = raid::reader::readRegularFileUpTo(std::filesystem::path(file.toStdString()), raid::kMaxImageFileBytes);
    } catch (const raid::reader::FileReadError&) {
        throw raid::RosterImageError::unreadable();
    }
    if (bytes.size() > raid::kMaxImageFileBytes) throw raid::RosterImageError::unreadable();
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    raid::RosterImportScan::takeHeaderPixels(data, pixelsLeft);
    raid::RgbaImage pixels;
    try {
        pixels = raid::decodeImage(data);
    } catch (const raid::RosterImageError&) {
        // Past a limit or not a picture: the page says one sentence for every file it cannot use.
        throw raid::RosterImageError::unreadable();
    }
    return checkRosterImportCapture(std::move(pixels));
}

RosterImportCapture checkRosterImportCapture(raid::RgbaImage pixels) {
    raid::RosterImportCaptureCheck checked = raid::RosterImportScan::checkScreenshot(std::move(pixels));
    RosterImportCapture capture{QUuid::createUuid(), {}, nullptr, std::move(checked.check)};
    if (checked.pixels) {
        capture.thumbnail = captureThumbnail(*checked.pixels);
        // Only a screenshot that will be scanned keeps its pixels: a refused one may be
        // 50 megapixels, and twenty of them are held at once.
        if (capture.fit()) capture.pixels = std::make_shared<const raid::RgbaImage>(std::move(*checked.pixels));
    }
    return capture;
}

std::int64_t rosterImportPixelsLeft(const std::vector<RosterImportCapture>& captures) {
    std::int64_t left = raid::kRosterImportPixelBudget;
    for (const auto& capture : captures)
        if (capture.pixels) left -= capture.pixels->width * capture.pixels->height;
    return left;
}

std::vector<raid::RosterImportScanPage> rosterImportScanPages(const std::vector<RosterImportCapture>& captures) {
    std::vector<raid::RosterImportScanPage> pages;
    for (std::size_t i = 0; i < captures.size(); ++i)
        if (captures[i].isScannable()) pages.push_back({static_cast<std::int64_t>(i), captures[i].pixels, captures[i].fit()->grid});
    return pages;
}

QImage rosterImportImage(const raid::RgbaImage& pixels) { return rosterImportImageView(pixels).copy(); }

QImage filledThumbnail(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height());
}

}  // namespace vq
