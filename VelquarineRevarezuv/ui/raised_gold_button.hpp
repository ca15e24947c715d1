// The primary action of a screen: a raised gold button (rounded 14, at least 50 high, 16 of
// side padding, gradient fill and bevelled border). Pressed it darkens, sinks its shadow and
// shrinks to 0.97, easing out over 0.12 s; disabled it turns grey at 0.45 opacity and keeps
// its size. Only the rounded shape takes clicks, not the room its shadow is drawn in.
#pragma once

#include <string_view>

#include <QPushButton>

class QVariantAnimation;

namespace vq {

class RaisedGoldButton : public QPushButton {
    Q_OBJECT
public:
    RaisedGoldButton(const QString& text, std::string_view symbol = {}, QWidget* parent = nullptr);
    void setSymbol(std::string_view symbol);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The accessibility setting that asks for less motion: pressing then does not scale and
    // the pressed look comes at once, without animation.
    static void setReduceMotion(bool on);

    // How far the pressed look has come: 0 at rest, 1 fully pressed.
    qreal pressProgress() const { return progress_; }
    bool isPressAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF shapeRect() const;
    void followPressedState(bool animated);

    QString symbol_;
    QVariantAnimation* press_;
    bool pressedLook_ = false;
    qreal progress_ = 0;
};

}  // namespace vq
