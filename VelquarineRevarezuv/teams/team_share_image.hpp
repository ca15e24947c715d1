// One recommended team as a picture to share: its share card (team_share_card.hpp) drawn at
// three pixels per point as a PNG, and the message that goes with it. On Linux the share sheet
// is a menu: "Save Image…" (the PNG written atomically), "Copy Image" and "Copy Message".
#pragma once

#include <optional>
#include <string>

#include <QByteArray>
#include <QImage>

#include "catalogue/game_content.hpp"
#include "recommendation/recommendation_result.hpp"

namespace vq {

struct TeamShareImage {
    static constexpr qreal kScale = 3.0;   // pixels per point
    static constexpr int kCardWidth = 400;  // points

    raid::GameContent content = raid::GameContent::clanBoss;
    raid::TeamRecommendation team;

    // "My Clan Boss team, built by Velquarine from the champions I own: " and the store link.
    std::string shareMessage() const;
    // 1200 pixels wide; its height follows the card. A null image when it cannot be made.
    QImage image() const;
    // Empty when the image cannot be drawn or encoded.
    QByteArray pngData() const;
    // The name the save dialog suggests.
    static QString suggestedFileName() { return QStringLiteral("Velquarine Team.png"); }
};

// The PNG written through the program's atomic writer; the sentence of a failure, or nothing.
std::optional<std::string> saveTeamShareImage(const TeamShareImage& image, const QString& path);

}  // namespace vq
