/*
 * Draws a fixed-width share image of a recommended team: a header with the content's emblem and
 * title, one column per member with tile, name and role, a limited number of coverage lines, an
 * optional speed order and a footer. layOut walks these sections top to bottom, both measuring and
 * painting. Given no painter, it only adds up heights and records places, which is how height()
 * and memberPlaces() work. paint() fills the backdrop and then runs it with a painter, so the
 * reported height matches what is painted.
 */
#include "teams/team_share_card.hpp"

#include <algorithm>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "catalogue/champion_artwork.hpp"
#include "champions/champion_tile.hpp"
#include "recommendation/reason_lines.hpp"
#include "teams/team_member_labels.hpp"
#include "ui/artwork.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// The width left for content between the card's two side insets.
constexpr qreal kContentWidth = TeamShareCard::kWidth - 2 * TeamShareCard::kInset;
// Symbols are drawn from pixmaps made at the image's own scale, so they stay sharp.
constexpr qreal kShareSymbolScale = 3.0;

// Sizes are card points: a pixel size is in the painter's units, which the image scales.
QFont shareFont(int size, QFont::Weight weight) {
    // Only the family and other defaults come from the application font; size and weight are
    // replaced.
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

QColor whiteAt(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QColor shareGoldAt(qreal opacity) {
    QColor gold = style::accentGold();
    gold.setAlphaF(float(opacity));
    return gold;
}

// The height of `text` wrapped to `width`; drawn at `at` when there is a painter.
qreal shareTextBlock(QPainter* painter, const QFont& font, const QColor& color, QPointF at, qreal width,
                     const QString& text, int alignment = Qt::AlignLeft) {
    // Measuring in a box 100000 tall lets only the width limit the wrapping, and the drawing rect
    // is then cut to the measured height. With no painter, the function only measures, which is
    // how layOut sizes a section before or without drawing it.
    const int flags = alignment | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF box(at, QSizeF(width, 100000));
    const qreal height = QFontMetricsF(font).boundingRect(box, flags, text).height();
    if (painter) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRectF(at, QSizeF(width, height)), flags, text);
    }
    return height;
}

QFont memberNameFont(qreal size) { return shareFont(int(size), QFont::DemiBold); }

// The name's lines, each centred in `box` (the name's place from nameBox), drawn at the name's
// own scale of its font.
void paintMemberName(QPainter& painter, const MemberNameLines& name, qreal size, const QRectF& box) {
    const QFont font = memberNameFont(size);
    const QFontMetricsF metrics(font);
    painter.save();
    // Moving the origin to the box's top centre makes the scale shrink the name about that point,
    // so lines stay centred and top-aligned. Each line is placed in unscaled units: shifted left
    // by half its advance, with its baseline at the ascent plus one line spacing per earlier line.
    painter.translate(box.center().x(), box.top());
    painter.scale(name.scale, name.scale);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (std::size_t i = 0; i < name.lines.size(); ++i) {
        const QString line = qtext(name.lines[i]);
        painter.drawText(QPointF(-metrics.horizontalAdvance(line) / 2, metrics.ascent() + qreal(i) * metrics.lineSpacing()),
                         line);
    }
    painter.restore();
}

// The name's place in its column from `top`, measured with the font it is drawn in.
QRectF nameBox(const MemberNameLines& name, qreal size, qreal left, qreal top, qreal width) {
    const QFontMetricsF metrics(memberNameFont(size));
    qreal widest = 0;
    for (const std::string& line : name.lines) widest = std::max(widest, metrics.horizontalAdvance(qtext(line)));
    // Multiplied by the scale to match paintMemberName; e.g. two lines of spacing 15 at scale 0.9
    // are 27 tall.
    const QSizeF drawn(widest * name.scale, qreal(name.lines.size()) * metrics.lineSpacing() * name.scale);
    return {QPointF(left + (width - drawn.width()) / 2, top), drawn};
}

// A soft round shadow under the emblem: rings of growing size, each adding a share of the opacity.
void paintEmblemShadow(QPainter& painter, const QRectF& emblem, qreal opacity, qreal radius, qreal offsetY) {
    constexpr int kRings = 6;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Rings are drawn largest first, each at a sixth of the opacity, so the centre, under all six,
    // is darkest and the rim, under one, faintest. With radius 5 they reach from 5 down to 5/6
    // beyond the emblem, all moved down by offsetY.
    for (int i = kRings; i >= 1; --i) {
        const qreal grow = radius * i / kRings;
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(opacity / kRings)));
        painter.drawEllipse(emblem.translated(0, offsetY).adjusted(-grow, -grow, grow, grow));
    }
    painter.restore();
}

void paintShareSymbol(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& color) {
    // The box width is rounded to whole points for the pixmap, and the whole pixmap is then scaled
    // into the box.
    const QPixmap pixmap = symbolPixmap(symbol, int(box.width() + 0.5), color, kShareSymbolScale);
    painter.drawPixmap(box, pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
}

// The background artwork filling the card (aspect fill), at 0.4.
void paintShareBackdrop(QPainter& painter, const QRectF& card) {
    // Static, so the artwork is loaded once and reused by every paint.
    static QSvgRenderer artwork(QStringLiteral(":/images/AppBackground.svg"));
    const QSizeF natural = artwork.defaultSize().isEmpty() ? card.size() : QSizeF(artwork.defaultSize());
    // The larger ratio covers the card in both directions; e.g. artwork 100 by 200 on a 400 by 600
    // card scales by 4 to 400 by 800, centred so 100 overhangs top and bottom, which the clip
    // removes. Artwork with no default size is drawn at the card's size.
    const qreal scale = std::max(card.width() / natural.width(), card.height() / natural.height());
    const QSizeF filled = natural * scale;
    const QRectF place(card.center() - QPointF(filled.width() / 2, filled.height() / 2), filled);
    painter.save();
    painter.setClipRect(card);
    painter.setOpacity(0.4);
    artwork.render(&painter, place);
    painter.restore();
}

}  // namespace

std::vector<std::string> TeamShareCard::coverageLines() const {
    std::vector<std::string> titles;
    // One entry per reason group, its title only, in groupedLines' order.
    for (const auto& group : raid::ReasonFormatter::groupedLines(team.reasons)) titles.push_back(group.title);
    return titles;
}

qreal TeamShareCard::tileSize() const { return team.members.size() < 6 ? 58 : 50; }

qreal TeamShareCard::nameSize() const { return team.members.size() < 6 ? 12 : 11; }

qreal TeamShareCard::memberColumnWidth() const {
    const qreal count = qreal(std::max<std::size_t>(team.members.size(), 1));
    // Columns share the content width less an 8-point gap between neighbours; an empty team counts
    // as one, so nothing divides by zero. E.g. 5 members split the content width minus 32 into
    // fifths.
    return (kContentWidth - 8 * (count - 1)) / count;
}

std::vector<MemberNameLines> TeamShareCard::memberNames() const {
    const QFontMetricsF metrics(memberNameFont(nameSize()));
    // Widths are measured at full size in the font the names are drawn in, so the returned scale
    // applies directly when painting. The lambda holds metrics by reference and is only used
    // inside this function.
    const MemberNameWidth width = [&](std::string_view text) { return metrics.horizontalAdvance(qtext(text)); };
    std::vector<MemberNameLines> names;
    for (const raid::TeamMember& member : team.members)
        names.push_back(layOutMemberName(member.champion.name, memberColumnWidth(), width));
    return names;
}

std::string TeamShareCard::speedOrderText() const {
    std::string text;
    for (const raid::TurnOrderEntry& entry : team.turnOrder)
        text += (text.empty() ? "" : "  \u2192  ") + entry.championName;
    return text;
}

std::vector<TeamShareCard::MemberPlace> TeamShareCard::memberPlaces() const {
    std::vector<MemberPlace> places;
    // A measuring pass with no painter, kept only for the name and role rectangles it records.
    layOut(nullptr, &places);
    return places;
}

qreal TeamShareCard::height() const { return layOut(nullptr); }

void TeamShareCard::paint(QPainter& painter) const {
    // The height comes from a measuring pass; the painting pass below lays everything out again.
    const QRectF card(0, 0, kWidth, height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient backdrop(card.topLeft(), card.bottomLeft());
    backdrop.setColorAt(0, style::backgroundColor(content));
    // The content's background colour at the top fades to a fixed near-black at the bottom,
    // beneath the artwork drawn at 40%.
    backdrop.setColorAt(1, QColor::fromRgbF(0.03f, 0.04f, 0.08f));
    painter.fillRect(card, backdrop);
    paintShareBackdrop(painter, card);
    layOut(&painter);
    // The border lies inside the card's edge.
    painter.setPen(QPen(shareGoldAt(0.45), 2));
    painter.setBrush(Qt::NoBrush);
    // A 2-point pen centred on a rectangle inset by 1 covers exactly the outer 2 points of the
    // card.
    painter.drawRect(card.adjusted(1, 1, -1, -1));
    painter.restore();
}

qreal TeamShareCard::layOut(QPainter* painter, std::vector<MemberPlace>* places) const {
    const qreal left = kInset;
    qreal y = kInset;

    // Header: the emblem beside the title and subtitle, centred on each other.
    {
        const QFont titleFont = style::displayFont(25, QFont::Bold);
        const QFont subtitleFont = shareFont(14, QFont::Medium);
        const QString title = qtext(raid::title(content)) + QStringLiteral(" Team");
        // Text starts after the 54-point emblem and a 12-point gap, and wraps within the rest of
        // the content width.
        const qreal textLeft = left + 54 + 12;
        const qreal textWidth = kContentWidth - 54 - 12;
        const qreal titleHeight = shareTextBlock(nullptr, titleFont, {}, {}, textWidth, title);
        const QString subtitle = QStringLiteral("Built from my roster");
        const qreal subtitleHeight = shareTextBlock(nullptr, subtitleFont, {}, {}, textWidth, subtitle);
        const qreal textHeight = titleHeight + 3 + subtitleHeight;
        // The row is as tall as the emblem or the two text lines with their 3-point gap, whichever
        // is taller, and the shorter one is centred in it.
        const qreal rowHeight = std::max<qreal>(54, textHeight);
        if (painter) {
            const QRectF emblem(left, y + (rowHeight - 54) / 2, 54, 54);
            paintEmblemShadow(*painter, emblem, 0.4, 5, 2);
            QSvgRenderer(emblemResource(content)).render(painter, emblem);
            const qreal textTop = y + (rowHeight - textHeight) / 2;
            shareTextBlock(painter, titleFont, style::accentGold(), {textLeft, textTop}, textWidth, title);
            shareTextBlock(painter, subtitleFont, whiteAt(0.7), {textLeft, textTop + titleHeight + 3}, textWidth, subtitle);
        }
        y += rowHeight;
    }

    // Members: equal columns, each a stack of the tile, the name at its own size and the role
    // label 6 below that name; the row ends below its tallest column.
    if (!team.members.empty()) {
        const qreal columnWidth = memberColumnWidth();
        const qreal tile = tileSize();
        const std::vector<MemberNameLines> names = memberNames();
        const QFont roleFont = shareFont(10, QFont::DemiBold);
        // Every name shares this top. Each name's scale and line count set its height, so role
        // labels start at different heights, and bottom tracks the lowest.
        const qreal nameTop = y + kSpacing + tile + 6;
        qreal bottom = nameTop;
        for (std::size_t i = 0; i < team.members.size(); ++i) {
            const raid::TeamMember& member = team.members[i];
            // Column i starts i column widths plus i gaps of 8 to the right of the inset.
            const qreal columnLeft = left + qreal(i) * (columnWidth + 8);
            const QRectF nameAt = nameBox(names[i], nameSize(), columnLeft, nameTop, columnWidth);
            const qreal roleTop = nameAt.bottom() + 6;
            if (painter) {
                const QRectF square(columnLeft + (columnWidth - tile) / 2, y + kSpacing, tile, tile);
                paintChampionTile(*painter, square, member.champion, raid::ChampionArtwork::forChampion(member.champion));
                if (member.isLeader) {
                    // The crown over the tile's top trailing corner, moved 5 right and 6 up.
                    const QRectF crown(square.right() - 13 / 2.0 + 5, square.top() - 13 / 2.0 - 6, 13, 13);
                    // The crown is a 13-point square centred on the tile's top right corner before
                    // that shift. A copy half a point larger on each side, in 33% black, is drawn
                    // first as its shadow, then the yellow crown over it.
                    paintShareSymbol(*painter, "crown.fill", crown.adjusted(-0.5, -0.5, 0.5, 0.5),
                                     QColor::fromRgbF(0, 0, 0, 0.33f));
                    paintShareSymbol(*painter, "crown.fill", crown, QColor(255, 214, 10));
                }
                paintMemberName(*painter, names[i], nameSize(), nameAt);
            }
            // Role labels are measured in both passes, because their height (two lines for the
            // leader) sets the row's bottom.
            const qreal roleHeight = shareTextBlock(painter, roleFont, whiteAt(0.6), {columnLeft, roleTop}, columnWidth,
                                                    qtext(memberRoleLabel(member)), Qt::AlignHCenter);
            if (places) places->push_back({nameAt, QRectF(columnLeft, roleTop, columnWidth, roleHeight)});
            bottom = std::max(bottom, roleTop + roleHeight);
        }
        y = bottom;
    }

    // "Why it works": the first five coverage lines, each checked in green.
    const std::vector<std::string> coverage = coverageLines();
    if (!coverage.empty()) {
        y += kSpacing;
        y += shareTextBlock(painter, style::displayFont(18, QFont::DemiBold), Qt::white, {left, y}, kContentWidth,
                            QStringLiteral("Why it works"));
        const QFont lineFont = shareFont(13, QFont::Medium);
        // The check is centred on the first line's height, so a wrapped coverage line keeps its
        // check beside its first line.
        const qreal firstLine = QFontMetricsF(lineFont).height();
        // Coverage lines past kShownCoverageLines are not shown.
        for (std::size_t i = 0; i < std::min(coverage.size(), kShownCoverageLines); ++i) {
            y += 7;
            const qreal textLeft = left + 13 + 6;
            const qreal height = shareTextBlock(painter, lineFont, whiteAt(0.92), {textLeft, y}, kContentWidth - 13 - 6,
                                                qtext(coverage[i]));
            if (painter)
                paintShareSymbol(*painter, "checkmark.circle.fill", QRectF(left, y + (firstLine - 13) / 2, 13, 13),
                                 QColor(52, 199, 89));
            // Advancing by at least 13 keeps the next line below the check even when the text is
            // shorter.
            y += std::max<qreal>(height, 13);
        }
    }

    // "Speed order": the names in turn order on as many lines as they need.
    if (showsSpeedOrder()) {
        y += kSpacing;
        y += shareTextBlock(painter, style::displayFont(18, QFont::DemiBold), Qt::white, {left, y}, kContentWidth,
                            QStringLiteral("Speed order"));
        y += 5;
        y += shareTextBlock(painter, shareFont(12, QFont::Medium), whiteAt(0.8), {left, y}, kContentWidth,
                            qtext(speedOrderText()));
    }

    // Footer: the product's logo, name and line.
    {
        y += kSpacing;
        const QFont nameFont = style::displayFont(16, QFont::Bold);
        const QFont lineFont = shareFont(10, QFont::Medium);
        const qreal textLeft = left + 32 + 10;
        const qreal textWidth = kContentWidth - 32 - 10;
        const QString lines[] = {QStringLiteral("Velquarine"), QStringLiteral("Best teams from the champions you own"),
                                 QStringLiteral("Free on the App Store")};
        const qreal nameHeight = shareTextBlock(nullptr, nameFont, {}, {}, textWidth, lines[0]);
        const qreal lineHeight = shareTextBlock(nullptr, lineFont, {}, {}, textWidth, lines[1]);
        const qreal goldHeight = shareTextBlock(nullptr, lineFont, {}, {}, textWidth, lines[2]);
        // The three footer lines stack with 1 point between them, and the row is at least as tall
        // as the 32-point logo.
        const qreal textHeight = nameHeight + 1 + lineHeight + 1 + goldHeight;
        const qreal rowHeight = std::max<qreal>(32, textHeight);
        if (painter) {
            const QRectF logo(left, y + (rowHeight - 32) / 2, 32, 32);
            QPainterPath rounded;
            rounded.addRoundedRect(logo, 7, 7);
            painter->save();
            // Clipping to a rounded rectangle of radius 7 rounds the logo's corners, whatever the
            // artwork's own shape.
            painter->setClipPath(rounded);
            QSvgRenderer(kLaunchLogo).render(painter, logo);
            painter->restore();
            qreal textY = y + (rowHeight - textHeight) / 2;
            textY += shareTextBlock(painter, nameFont, Qt::white, {textLeft, textY}, textWidth, lines[0]) + 1;
            textY += shareTextBlock(painter, lineFont, whiteAt(0.6), {textLeft, textY}, textWidth, lines[1]) + 1;
            shareTextBlock(painter, lineFont, shareGoldAt(0.8), {textLeft, textY}, textWidth, lines[2]);
        }
        y += rowHeight;
    }
    // Adding the bottom inset makes the returned value the whole card height.
    return y + kInset;
}

}  // namespace vq
