// One recommended team as a picture to share: the team's card drawn at three pixels per point
// as a PNG, and the message that goes with it. On Linux the share sheet is a menu: "Save
// Image…" (a PNG written atomically), "Copy Image" and "Copy Message".
#pragma once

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
    // 1200 pixels wide; its height follows the card.
    QImage image() const;
    // Empty when the image cannot be encoded.
    QByteArray pngData() const;
    // The name the save dialog suggests.
    static QString suggestedFileName() { return QStringLiteral("Velquarine Team.png"); }
};

}  // namespace vq
