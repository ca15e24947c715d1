#include "teams/team_share_image.hpp"

#include <cmath>

#include <QBuffer>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "ui/artwork.hpp"
#include "ui/store_links.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

QString shareText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A plain stand-in for the team's share card, until the card with champion tiles, roles,
// coverage and speed order lands: emblem and title, the members in order, and the footer.
// Drawn in points; the painter carries the scale.
qreal drawShareCard(QPainter* p, raid::GameContent content, const raid::TeamRecommendation& team, bool measureOnly) {
    const qreal width = TeamShareImage::kCardWidth;
    const qreal inset = 24;
    qreal y = inset;
    const QFont title = style::displayFont(25, QFont::Bold);
    const QFont subtitle = style::font(style::TextStyle::body, QFont::Medium);
    const QFont member = style::font(style::TextStyle::callout, QFont::DemiBold);
    const QFont footer = style::displayFont(16, QFont::Bold);

    // Header: emblem 54 beside the title and subtitle.
    if (!measureOnly) {
        QSvgRenderer(emblemResource(content)).render(p, QRectF(inset, y, 54, 54));
        p->setFont(title);
        p->setPen(style::accentGold());
        p->drawText(QRectF(inset + 66, y + 4, width - inset * 2 - 66, 30), Qt::AlignLeft | Qt::AlignVCenter,
                    shareText(raid::title(content)) + QStringLiteral(" Team"));
        p->setFont(subtitle);
        QColor faint(Qt::white);
        faint.setAlphaF(0.7f);
        p->setPen(faint);
        p->drawText(QRectF(inset + 66, y + 34, width - inset * 2 - 66, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Built from my roster"));
    }
    y += 54 + 20;

    // Members, one line each, the leader marked.
    const qreal line = QFontMetricsF(member).height() + 6;
    for (const raid::TeamMember& m : team.members) {
        if (!measureOnly) {
            p->setFont(member);
            p->setPen(Qt::white);
            QString name = QString::fromStdString(m.champion.name);
            if (m.isLeader) name += QStringLiteral("  \u2014 Lead");
            p->drawText(QRectF(inset, y, width - 2 * inset, line), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        y += line;
    }
    y += 20;

    // Footer: the product name and what it does.
    if (!measureOnly) {
        QSvgRenderer(kLaunchLogo).render(p, QRectF(inset, y, 32, 32));
        p->setFont(footer);
        p->setPen(Qt::white);
        p->drawText(QRectF(inset + 42, y, width - inset * 2 - 42, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Velquarine"));
        QFont small = style::font(style::TextStyle::caption2, QFont::Medium);
        small.setPointSizeF(10);
        p->setFont(small);
        QColor faint(Qt::white);
        faint.setAlphaF(0.6f);
        p->setPen(faint);
        p->drawText(QRectF(inset + 42, y + 18, width - inset * 2 - 42, 14), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Best teams from the champions you own"));
    }
    y += 32 + inset;
    return y;
}

}  // namespace

std::string TeamShareImage::shareMessage() const {
    return "My " + std::string(raid::title(content)) + " team, built by Velquarine from the champions I own: " +
           appStoreURL("teamcard");
}

QImage TeamShareImage::image() const {
    const qreal height = drawShareCard(nullptr, content, team, true);
    QImage picture(QSize(int(kCardWidth * kScale), int(std::ceil(height * kScale))), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(kScale, kScale);
    const QRectF card(0, 0, kCardWidth, height);
    QLinearGradient backdrop(card.topLeft(), card.bottomLeft());
    backdrop.setColorAt(0, style::backgroundColor(content));
    backdrop.setColorAt(1, QColor::fromRgbF(0.03f, 0.04f, 0.08f));
    p.fillRect(card, backdrop);
    QColor border = style::accentGold();
    border.setAlphaF(0.45f);
    p.setPen(QPen(border, 2));
    p.drawRect(card.adjusted(1, 1, -1, -1));
    drawShareCard(&p, content, team, false);
    return picture;
}

QByteArray TeamShareImage::pngData() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image().save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace vq
