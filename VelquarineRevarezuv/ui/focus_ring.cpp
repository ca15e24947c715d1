#include "ui/focus_ring.hpp"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QTimer>

#include "ui/styles.hpp"

namespace vq::style {

namespace {

constexpr char kRadiusProperty[] = "vqFocusRingRadius";
constexpr qreal kDefaultRadius = 6;
constexpr qreal kRingWidth = 2;

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_CapsLock;
}

// The ring inside `bounds`, its corners concentric with the control's.
void paintFocusRing(QPainter& painter, const QRectF& bounds, qreal controlRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accentGold(), kRingWidth));
    // The pen's middle, so that the line lies wholly inside the bounds.
    const qreal inset = kRingWidth / 2;
    const QRectF ring = bounds.adjusted(inset, inset, -inset, -inset);
    const qreal radius = controlRadius + kFocusRingMargin - inset;
    painter.drawRoundedRect(ring, radius, radius);
    painter.restore();
}

}  // namespace

bool marksOwnFocus(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const QAbstractItemView*>(widget)) return true;   // its current row
    const bool drawnByStyle = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
                              qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
                              qobject_cast<const QTabBar*>(widget) ||
                              (qobject_cast<const QAbstractScrollArea*>(widget) &&
                               qobject_cast<const QAbstractScrollArea*>(widget)->frameShape() != QFrame::NoFrame);
    if (!drawnByStyle) return false;
    if (const auto* field = qobject_cast<const QLineEdit*>(widget); field && !field->hasFrame()) return false;
    return !widget->testAttribute(Qt::WA_StyleSheetTarget);
}

void setFocusRingRadius(QWidget* widget, qreal radius) { widget->setProperty(kRadiusProperty, radius); }

qreal focusRingRadius(const QWidget* widget) {
    if (!widget) return kDefaultRadius;
    const QVariant radius = widget->property(kRadiusProperty);
    return radius.isValid() ? std::min(radius.toReal(), widget->height() / 2.0) : kDefaultRadius;
}

void paintFocusFrame(QPainter& painter, const QRect& rect, const QFocusFrame* frame) {
    QRect bounds = rect;
    // A control that reaches the edge of the window or of its list (a page's scroll area, a row
    // half scrolled away) has its ring closed inside that edge, where it can be seen.
    if (frame && frame->parentWidget()) bounds &= frame->parentWidget()->rect().translated(-frame->pos());
    paintFocusRing(painter, bounds, focusRingRadius(frame ? frame->widget() : nullptr));
}

FocusRingTracker::FocusRingTracker(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
}

FocusRingTracker::~FocusRingTracker() {
    if (qApp) qApp->removeEventFilter(this);
    delete frame_.data();
}

bool FocusRingTracker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous()) {
        // A sheet or alert is worked as the window it opened over was: opened from the keys, it
        // shows its focus at once, before any key is pressed in it; closed, it hands the window
        // back as it was worked last.
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->parentWidget()) {
            if (type == QEvent::Show) reshowAround(watched);
            return false;
        }
        QWidget* under = dialog->parentWidget()->window();
        QWidget* to = type == QEvent::Show ? static_cast<QWidget*>(dialog) : under;
        to->setAttribute(Qt::WA_KeyboardFocusChange,
                         (type == QEvent::Show ? under : static_cast<QWidget*>(dialog))->testAttribute(Qt::WA_KeyboardFocusChange));
        if (QWidget* focus = to->focusWidget()) focus->update();
        follow();
        return false;
    }
    if (type == QEvent::Move || type == QEvent::Resize) {
        reshowAround(watched);
        return false;
    }
    // A key that is a shortcut (F1 for Help) reaches the focused control as ShortcutOverride
    // alone: it is the keyboard at work all the same.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const bool byKeys = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
    if (byKeys && isModifierKey(static_cast<QKeyEvent*>(event)->key())) return false;
    QWidget* window = widget->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange) == byKeys) return false;
    window->setAttribute(Qt::WA_KeyboardFocusChange, byKeys);
    // The desktop style's own focus marks read the same flag.
    if (QWidget* focus = window->focusWidget()) focus->update();
    follow();
    return false;
}

void FocusRingTracker::reshowAround(QObject* moved) {
    // Qt's frame hides itself around a control out of view (or not laid out yet: a row made
    // anew, its replacement given the focus before the list has placed it) and stays hidden as
    // the control comes into view. The control or a holder of it moved or grew: the ring shows
    // again where it can be seen.
    if (!frame_ || frame_->isVisible() || reshowing_) return;
    QWidget* control = frame_->widget();
    auto* widget = qobject_cast<QWidget*>(moved);
    if (!control || !widget || (widget != control && !widget->isAncestorOf(control)) || !control->isVisible()) return;
    reshowing_ = true;
    frame_->setWidget(nullptr);
    frame_->setWidget(control);
    reshowing_ = false;
}

void FocusRingTracker::follow() {
    QWidget* focus = QApplication::focusWidget();
    const bool ringed = focus && !focus->isWindow() && focus->isVisible() && !marksOwnFocus(focus) &&
                        focus->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!ringed) {
        if (frame_) frame_->setWidget(nullptr);
        return;
    }
    if (frame_ && frame_->widget() == focus && frame_->isVisible()) return;
    if (!frame_) {
        frame_ = new QFocusFrame(focus->window());
        frame_->setObjectName(QStringLiteral("focusRing"));   // where the real-window test finds it
    }
    frame_->setWidget(nullptr);   // shows the frame again around a control it was hidden from
    frame_->setWidget(focus);
    // Qt's frame hides itself around a control out of view and stays hidden as the control is
    // scrolled in; Tab scrolls a scroll area to its new focus only once the focus has moved.
    if (!frame_->isVisible())
        QTimer::singleShot(0, frame_, [frame = frame_.data()] {
            if (QWidget* control = frame->widget()) {
                frame->setWidget(nullptr);
                frame->setWidget(control);
            }
        });
}

}  // namespace vq::style
