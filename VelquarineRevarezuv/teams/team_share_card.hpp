// The card a recommended team is shared as: a fixed-width dark card with the content's emblem
// and title, the champions with their roles (the leader crowned), what the lineup covers, the
// speed order and the product's footer, over the content's gradient and the background artwork.
// Always drawn the same, whatever the desktop's colours or text size. Sizes are points; the
// painter carries the scale.
#pragma once

#include <string>
#include <vector>

#include <QRectF>
#include <QtGlobal>

#include "catalogue/game_content.hpp"
#include "recommendation/recommendation_result.hpp"
#include "teams/team_member_labels.hpp"

class QPainter;

namespace vq {

struct TeamShareCard {
    static constexpr qreal kWidth = 400;
    static constexpr qreal kInset = 24;
    static constexpr qreal kSpacing = 20;   // between the card's parts
    static constexpr std::size_t kShownCoverageLines = 5;

    raid::GameContent content = raid::GameContent::clanBoss;
    raid::TeamRecommendation team;

    // Every coverage group's title, in the groups' order (the card shows the first five).
    std::vector<std::string> coverageLines() const;
    // 58 below six members, else 50; names 12 and 11 points.
    qreal tileSize() const;
    qreal nameSize() const;
    // Each member's column, side by side 8 apart across the content width.
    qreal memberColumnWidth() const;
    // The members' names in their columns, each at its own scale of nameSize().
    std::vector<MemberNameLines> memberNames() const;
    // Where a member's name and role label are drawn, in card points.
    struct MemberPlace {
        QRectF name;   // centred in the column below the tile, its widest line by its lines, at its scale
        QRectF role;   // the column's width, 6 below the name
    };
    std::vector<MemberPlace> memberPlaces() const;
    bool showsCoverage() const { return !coverageLines().empty(); }
    bool showsSpeedOrder() const { return team.turnOrder.size() >= 2; }
    // The names in turn order joined by "  →  ".
    std::string speedOrderText() const;

    // The card's height for its content.
    qreal height() const;
    // Draws the whole card, background and border included, in (0, 0, kWidth, height()).
    void paint(QPainter& painter) const;

private:
    qreal layOut(QPainter* painter, std::vector<MemberPlace>* places = nullptr) const;
};

}  // namespace vq
