// The branded building blocks of full-page screens: the page header with its symbol tile,
// the titled card, and a label of a tinted symbol beside wrapping text.
#pragma once

#include <string_view>

#include <QColor>
#include <QFrame>
#include <QString>

#include "ui/styles.hpp"
#include "ui/tinted_label.hpp"

class QLabel;
class QVBoxLayout;

namespace vq {

// The tinted label under the name the shell's screens know it by.
using SymbolLabel = TintedLabel;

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

// A wrapping label in a text style and colour; `selectable` lets the user copy it.
QLabel* makeText(const QString& text, style::TextStyle textStyle, const QColor& color = style::primaryText(),
                 QFont::Weight weight = QFont::Normal, bool selectable = false);

}  // namespace vq
