// The tinted label style: a symbol drawn in the label's colour beside a title that keeps its
// own font and colour and wraps onto as many lines as it needs; the two sit 6 apart and the
// symbol stays on the first line's baseline.
#pragma once

#include <string_view>

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/styles.hpp"

class QLabel;

namespace vq {

class TintedLabel : public QWidget {
    Q_OBJECT
public:
    TintedLabel(std::string_view symbol, const QString& text, const QColor& symbolColor, const QFont& font,
                const QColor& textColor = style::primaryText(), QWidget* parent = nullptr);
    void setText(const QString& text);
    void setSymbol(std::string_view symbol, const QColor& color);
    QString text() const;
    QString symbol() const { return symbol_; }
    QColor symbolColor() const { return symbolColor_; }
    // The symbol's and the title's widgets, for layout checks.
    QLabel* symbolLabel() const { return icon_; }
    QLabel* titleLabel() const { return text_; }

private:
    QLabel* icon_;
    QLabel* text_;
    QString symbol_;
    QColor symbolColor_;
    int iconSize_;
};

}  // namespace vq
