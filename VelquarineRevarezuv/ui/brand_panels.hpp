// The branded building blocks of full-page screens: the page header with its symbol tile,
// the titled card, and a label of a tinted symbol beside wrapping text.
#pragma once

#include <string_view>

#include <QColor>
#include <QFrame>
#include <QString>

#include "ui/styles.hpp"

class QAbstractButton;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vq {

// Between a symbol and the word it stands before, in every label and text button.
inline constexpr int kSymbolTextSpacing = 6;

// The tinted label style: a symbol in a colour beside a title that keeps its own font and
// colour and wraps onto as many lines as it needs; kSymbolTextSpacing apart, the symbol
// standing on the first line's baseline however tall a layout makes the label.
class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(std::string_view symbol, const QString& text, const QColor& symbolColor,
                const QFont& font, const QColor& textColor = style::primaryText(), QWidget* parent = nullptr);
    void setText(const QString& text);
    void setSymbol(std::string_view symbol, const QColor& color);
    QString text() const;
    QString symbol() const { return symbol_; }
    QColor symbolColor() const { return symbolColor_; }
    QLabel* symbolLabel() const { return icon_; }
    QLabel* titleLabel() const { return text_; }

private:
    QLabel* icon_;
    QLabel* text_;
    QString symbol_;
    QColor symbolColor_;
    int iconSize_;
};

// The style's name where screens apply it to a label.
using TintedLabel = SymbolLabel;

// A symbol tile (gold on gold at 0.12), the title in the display font and the subtitle.
class BrandHeader : public QWidget {
    Q_OBJECT
public:
    BrandHeader(const QString& title, const QString& subtitle, std::string_view symbol, QWidget* parent = nullptr);
};

// A titled panel: gold headline label with its symbol, then the content, 16 apart, padded
// 22, on the panel fill with a gold border.
class BrandCard : public QFrame {
    Q_OBJECT
public:
    BrandCard(const QString& title, std::string_view symbol, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* content_;
};

// Paints the shared panel look (fill, 1-point gold border) in a widget's rectangle.
void paintPanel(QWidget* widget, qreal radius);

// A column layout without margins on `holder`, `spacing` between its rows.
QVBoxLayout* columnIn(QWidget* holder, int spacing);

// A borderless button of text in `color`, with a symbol before it unless `symbol` is empty;
// drawn without a style sheet, so that screens with many of them lay out quickly.
QToolButton* makeTextButton(std::string_view symbol, const QString& text, const QFont& font, const QColor& color);
// Puts `symbol` before the text of such a button (for one whose symbol changes), or of a
// push button, as tall as its text above the baseline and kSymbolTextSpacing from its first
// letter.
void setTextButtonSymbol(QAbstractButton* button, std::string_view symbol, const QColor& color);

// A wrapping label in a text style and colour; `selectable` lets the user copy it.
QLabel* makeText(const QString& text, style::TextStyle textStyle, const QColor& color = style::primaryText(),
                 QFont::Weight weight = QFont::Normal, bool selectable = false);

}  // namespace vq
