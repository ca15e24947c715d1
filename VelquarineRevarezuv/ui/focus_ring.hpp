// The keyboard focus ring: a gold ring around the control that holds the focus, shown while the
// player works the window with the keys and gone after a click, as the desktop shows focus.
#pragma once

#include <QObject>
#include <QPointer>

class QFocusFrame;
class QPainter;
class QRect;
class QWidget;

namespace vq::style {

// How far the ring reaches outside its control: a 2-point line and a 1-point gap.
inline constexpr int kFocusRingMargin = 3;

// Whether the widget's own painting marks its focus: a text field, list, picker, spin box or
// slider that the desktop style draws (a gold frame or the current row). A style sheet takes that
// frame away; every other control that takes the focus (buttons of every kind, and the custom
// cards, chips and rows) gets the ring.
bool marksOwnFocus(const QWidget* widget);

// The corner radius of a control's shape, for its ring to follow; one at least half the height
// makes the ring a capsule. Controls that set none have small rounded corners.
inline constexpr qreal kCapsuleRadius = 1e6;
void setFocusRingRadius(QWidget* widget, qreal radius);
qreal focusRingRadius(const QWidget* widget);

// The style's drawing of the focus frame around its control: the ring in `rect` (in the frame's
// coordinates, the control's rect grown by kFocusRingMargin on every side).
void paintFocusFrame(QPainter& painter, const QRect& rect, const QFocusFrame* frame);

// Follows the application's focus with one QFocusFrame (drawn by the style). The ring shows while
// the focus widget's window is worked with the keys: a key press turns that on, a click off
// (Qt's WA_KeyboardFocusChange, which the desktop style's own focus marks read too). A sheet
// or alert takes that from the window it opens over, and gives it back when it closes.
class FocusRingTracker : public QObject {
public:
    explicit FocusRingTracker(QObject* parent = nullptr);
    ~FocusRingTracker() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void reshowAround(QObject* moved);

    QPointer<QFocusFrame> frame_;   // lives in the focused control's window, so may go with it
    bool reshowing_ = false;
};

}  // namespace vq::style
