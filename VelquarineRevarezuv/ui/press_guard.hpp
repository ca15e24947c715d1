// One click acts once. A click that takes a row out of a list, or adds one above (a phone
// disconnected, an enemy chosen), brings another row under the pointer; the second press of a
// double click, or a click that waited while the first was at work, would then act on a row the
// player never aimed at. The guard watches the presses on a list's controls and lets such a
// press do nothing: one within the double-click time and distance of the press whose click
// moved the rows.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>

class QWidget;

namespace vq {

class PressGuard : public QObject {
public:
    explicit PressGuard(QObject* parent = nullptr);
    // Presses on `control` go through the guard.
    void watch(QWidget* control);
    // The rows under the pointer are moving because of the latest press's click: call it from
    // the action the click runs. (An action a key ran long after any press moves nothing the
    // pointer aims at, and arms nothing.)
    void rowsMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A press on a watched control: where (global) and when it came.
    struct Press {
        QPointF at;
        QElapsedTimer time;
    };
    Press lastPress_;
    Press movedBy_;
};

}  // namespace vq
