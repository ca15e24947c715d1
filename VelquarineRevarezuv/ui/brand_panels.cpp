#include "ui/brand_panels.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/icons.hpp"
#include "ui/wrapped_text_label.hpp"

namespace vq {

SymbolLabel::SymbolLabel(std::string_view symbol, const QString& text, const QColor& symbolColor, const QFont& font,
                         const QColor& textColor, QWidget* parent)
    : QWidget(parent), icon_(new QLabel), text_(new WrappedTextLabel(text)), symbolColor_(symbolColor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSymbolTextSpacing);
    // The symbol is as tall as the text above its baseline and stands on that baseline,
    // reaching a little below it as letters with descenders do.
    const QFontMetrics metrics(font);
    iconSize_ = metrics.ascent();
    icon_->setFixedSize(iconSize_, iconSize_);
    icon_->setAccessibleName(QString());
    text_->setFont(font);
    text_->setWordWrap(true);
    text_->setMargin(0);
    // Centred in a label taller than its text, the first line would leave the symbol above it.
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    style::setTextColor(text_, textColor);
    // Held at the top by its alignment, not by a stretch below it: a stretch would make the
    // whole label grow into any height a column offers, and a one-line note in a list shorter
    // than its window would stand in a card many lines tall.
    auto* iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, metrics.descent() / 2, 0, 0);
    iconColumn->setSpacing(0);
    iconColumn->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(iconColumn);
    row->addWidget(text_, 1);
    setSymbol(symbol, symbolColor);
    setAccessibleName(text);
}

void SymbolLabel::setText(const QString& text) {
    text_->setText(text);
    setAccessibleName(text);
}

void SymbolLabel::setSymbol(std::string_view symbol, const QColor& color) {
    symbol_ = QString::fromUtf8(symbol.data(), qsizetype(symbol.size()));
    symbolColor_ = color;
    icon_->setPixmap(symbolPixmap(symbol, iconSize_, color, devicePixelRatioF()));
}

QString SymbolLabel::text() const { return text_->text(); }

BrandHeader::BrandHeader(const QString& title, const QString& subtitle, std::string_view symbol, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* tile = new QLabel;
    tile->setFixedSize(54, 54);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(symbolPixmap(symbol, 30, style::accentGold(), devicePixelRatioF()));
    QColor tileFill = style::accentGold();
    tileFill.setAlphaF(0.12f);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(tileFill.name(QColor::HexArgb)));
    row->addWidget(tile, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("brandHeaderTitle"));
    titleLabel->setFont(style::displayFont(27, QFont::Bold));
    titleLabel->setWordWrap(true);
    titleLabel->setAccessibleDescription(QStringLiteral("header"));
    column->addWidget(titleLabel);
    column->addWidget(makeText(subtitle, style::TextStyle::body, style::secondaryText()));
    row->addLayout(column, 1);
}

BrandCard::BrandCard(const QString& title, std::string_view symbol, QWidget* parent) : QFrame(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(style::kCardPadding, style::kCardPadding, style::kCardPadding, style::kCardPadding);
    column->setSpacing(style::kCardSpacing);
    auto* heading = new SymbolLabel(symbol, title, style::accentGold(), style::font(style::TextStyle::headline),
                                    style::accentGold());
    heading->setObjectName(QStringLiteral("brandCardTitle"));
    column->addWidget(heading);
    content_ = new QVBoxLayout;
    content_->setSpacing(style::kCardSpacing);
    content_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(content_);
}

void BrandCard::paintEvent(QPaintEvent*) { paintPanel(this, style::kCardRadius); }

void paintPanel(QWidget* widget, qreal radius) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, style::panelFill());
    p.setPen(QPen(style::panelBorder(), 1));
    p.drawPath(path);
}

QVBoxLayout* columnIn(QWidget* holder, int spacing) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QToolButton* makeTextButton(std::string_view symbol, const QString& text, const QFont& font, const QColor& color) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setFont(font);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    if (symbol.empty()) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setTextButtonSymbol(button, symbol, color);
    }
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
    return button;
}

void setTextButtonSymbol(QAbstractButton* button, std::string_view symbol, const QColor& color) {
    // The style starts the text 2 after a tool button's icon (it centres the icon in a box 4
    // wider) and 4 after a push button's, which leaves the symbol touching the word: each
    // picture carries the rest of the spacing as clear room on its right.
    const int styleClearance = qobject_cast<QToolButton*>(button) ? 2 : 4;
    const int room = kSymbolTextSpacing - styleClearance;
    const int side = button->fontMetrics().ascent();
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        const QPixmap glyph = symbolPixmap(symbol, side * scale, color);
        if (glyph.isNull()) continue;
        QPixmap padded((side + room) * scale, side * scale);
        padded.fill(Qt::transparent);
        QPainter(&padded).drawPixmap(0, 0, glyph);
        icon.addPixmap(padded);
    }
    button->setIcon(icon);
    button->setIconSize(QSize(side + room, side));
}

QLabel* makeText(const QString& text, style::TextStyle textStyle, const QColor& color, QFont::Weight weight,
                 bool selectable) {
    auto* label = new WrappedTextLabel(text);
    label->setFont(style::font(textStyle, weight));
    style::setTextColor(label, color);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

}  // namespace vq
