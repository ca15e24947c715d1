// The primary action of a screen: a raised gold button (rounded 14, at least 50 high, 16 of
// side padding, gradient fill and bevelled border). Pressed it darkens, sinks its shadow and
// shrinks to 0.97; disabled it turns grey at 0.45 opacity and keeps its size.
#pragma once

#include <string_view>

#include <QPushButton>

namespace vq {

class RaisedGoldButton : public QPushButton {
    Q_OBJECT
public:
    RaisedGoldButton(const QString& text, std::string_view symbol = {}, QWidget* parent = nullptr);
    void setSymbol(std::string_view symbol);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The accessibility setting that asks for less motion: pressing then does not scale.
    static void setReduceMotion(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

}  // namespace vq
