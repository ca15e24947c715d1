/*
 * Lays a fixed-size symbol pixmap and a word-wrapping text label side by side, and sizes the
 * symbol from the text font's ascent. setSymbol redraws the pixmap at that size, and setText keeps
 * the widget's accessible name equal to the text.
 */
#include "ui/tinted_label.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/icons.hpp"

namespace vq {

TintedLabel::TintedLabel(std::string_view symbol, const QString& text, const QColor& symbolColor, const QFont& font,
                         const QColor& textColor, QWidget* parent)
    : QWidget(parent), icon_(new QLabel), text_(new QLabel(text)), symbolColor_(symbolColor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The symbol is as tall as the text above its baseline and stands on that baseline,
    // reaching a little below it as glyphs with descenders do.
    const QFontMetrics metrics(font);
    // iconSize_ must be set before setSymbol runs at the end of the constructor, because setSymbol
    // draws the pixmap at this size.
    iconSize_ = metrics.ascent();
    icon_->setFixedSize(iconSize_, iconSize_);
    icon_->setContentsMargins(0, 0, 0, 0);
    icon_->setAccessibleName(QString());
    text_->setFont(font);
    text_->setWordWrap(true);
    text_->setMargin(0);
    style::setTextColor(text_, textColor);
    auto* iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, metrics.descent() / 2, 0, 0);
    iconColumn->addWidget(icon_);
    // The stretch under the icon keeps it at the top of the row as the title wraps onto more
    // lines.
    iconColumn->addStretch(1);
    row->addLayout(iconColumn);
    row->addWidget(text_, 1);
    setSymbol(symbol, symbolColor);
    setAccessibleName(text);
}

void TintedLabel::setText(const QString& text) {
    text_->setText(text);
    setAccessibleName(text);
}

void TintedLabel::setSymbol(std::string_view symbol, const QColor& color) {
    symbol_ = QString::fromUtf8(symbol.data(), qsizetype(symbol.size()));
    symbolColor_ = color;
    // Renders at the widget's device pixel ratio at call time, so the pixmap is sharp on
    // high-density screens.
    icon_->setPixmap(symbolPixmap(symbol, iconSize_, color, devicePixelRatioF()));
}

QString TintedLabel::text() const { return text_->text(); }

}  // namespace vq
