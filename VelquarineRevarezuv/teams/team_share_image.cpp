/*
 * Draws the share card into a premultiplied ARGB image at kScale pixels per point, encodes it as
 * PNG in memory and writes it through the atomic document writer. Each stage gives up quietly (a
 * null image, empty bytes) and the save step turns that into a sentence. The share message is
 * built beside it from the content's title and the store link.
 */
#include "teams/team_share_image.hpp"

#include <cmath>

#include <QBuffer>
#include <QPainter>

#include "teams/document_export.hpp"
#include "teams/team_share_card.hpp"
#include "ui/store_links.hpp"

namespace vq {

std::string TeamShareImage::shareMessage() const {
    return "My " + std::string(raid::title(content)) + " team, built by Velquarine from the champions I own: " +
           appStoreURL("teamcard");
}

QImage TeamShareImage::image() const {
    const TeamShareCard card{content, team};
    const qreal height = card.height();
    // Width is 400 × 3 = 1200; the height is rounded up, so a card 333.4 points tall becomes 1001
    // pixels, not a cropped 1000.
    QImage picture(QSize(int(kCardWidth * kScale), int(std::ceil(height * kScale))), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return picture;
    // A new QImage's pixels are uninitialised, so it is cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Scaling first lets the card paint in its own points.
    painter.scale(kScale, kScale);
    card.paint(painter);
    return picture;
}

QByteArray TeamShareImage::pngData() const {
    const QImage picture = image();
    if (picture.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return {};
    return bytes;
}

std::optional<std::string> saveTeamShareImage(const TeamShareImage& image, const QString& path) {
    const QByteArray png = image.pngData();
    // Empty bytes cover both a drawing and an encoding failure, reported before any file is
    // touched.
    if (png.isEmpty()) return "The team image could not be drawn.";
    return saveDocumentAtomically(std::string_view(png.constData(), std::size_t(png.size())), path.toStdString(),
                                  "The image could not be saved");
}

}  // namespace vq
