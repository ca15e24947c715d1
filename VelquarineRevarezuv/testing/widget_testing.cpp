/*
 * Drives offscreen widgets the way a user does. It tabs through a window and checks the focus
 * order against where the controls sit, names widgets for failure messages, and decodes QR images
 * with the zbarimg program. It also turns the mouse wheel with the parent-to-parent passing that
 * real window-system events get. turnWheelPast puts a control near the top of its scrolling page,
 * turns the wheel over it, and reports how far the page moved and whether every combo box kept its
 * index.
 */
#include "testing/widget_testing.hpp"

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWheelEvent>
#include <QtTest/QTest>

namespace vq::testing {

std::vector<QWidget*> tabWalk(QWidget* window, int limit) {
    window->activateWindow();
    QTest::qWaitForWindowActive(window);
    // With nothing focused, one Tab gives the window its first focus stop, so the walk starts
    // there.
    if (!QApplication::focusWidget()) QTest::keyClick(window, Qt::Key_Tab);
    std::vector<QWidget*> walk;
    for (int press = 0; press < limit; ++press) {
        QWidget* focused = QApplication::focusWidget();
        // The walk stops when focus is lost or comes back to the first control; a cycle that never
        // returns to the first control runs until `limit`.
        if (!focused || (!walk.empty() && focused == walk.front())) break;
        walk.push_back(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return walk;
}

std::string describe(const QWidget* widget) {
    // The object name wins. Otherwise the class, a button's text and the chain of parents are
    // used, ending at the first named parent, for example QPushButton "Save" in settingsPage.
    if (!widget->objectName().isEmpty()) return widget->objectName().toStdString();
    std::string text = widget->metaObject()->className();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text += " \"" + button->text().toStdString() + "\"";
    if (widget->parentWidget()) text += " in " + describe(widget->parentWidget());
    return text;
}

std::vector<std::string> stepsAgainstReadingOrder(const std::vector<QWidget*>& walk) {
    std::vector<std::string> steps;
    // The walk is treated as a ring, so the last step goes back to the first control; a walk of
    // zero or one control has no steps.
    for (std::size_t i = 0; i < walk.size() && walk.size() > 1; ++i) {
        const QWidget* from = walk[i];
        const QWidget* to = walk[(i + 1) % walk.size()];
        // A step into or out of a container is skipped, since one geometry holds the other and
        // cannot be ordered against it.
        if (from->isAncestorOf(to) || to->isAncestorOf(from)) continue;
        // The children of the nearest common holder that hold each.
        const QWidget* holder = from->parentWidget();
        while (holder && !holder->isAncestorOf(to)) holder = holder->parentWidget();
        // With no common holder, as for controls in different windows, there is nothing to
        // compare.
        if (!holder) continue;
        // Climbs from the widget to holder's child that contains it and returns that child's
        // geometry, in holder's coordinates.
        const auto partOf = [holder](const QWidget* widget) {
            while (widget->parentWidget() != holder) widget = widget->parentWidget();
            return widget->geometry();
        };
        const QRect a = partOf(from), b = partOf(to);
        const bool rightToLeft = holder->layoutDirection() == Qt::RightToLeft;
        // Rows overlap when their vertical ranges intersect: a at 10..30 and b at 25..40 share a
        // row, while b at 0..8 lies above a.
        const bool above = b.bottom() < a.top();
        const bool sameRow = b.top() <= a.bottom() && a.top() <= b.bottom();
        // The leading side follows the holder's layout direction: the left edge in left-to-right,
        // the right edge in right-to-left.
        const bool leading = rightToLeft ? b.right() > a.right() : b.left() < a.left();
        if (above || (sameRow && leading))
            steps.push_back(describe(from) + " -> " + describe(to) + (above ? " (above)" : " (leading side)"));
    }
    return steps;
}

bool hasZbarimg() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

std::optional<std::string> decodeQr(const QImage& image) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    // The PNG goes into a temporary directory that is removed when `dir` goes out of scope, once
    // zbarimg has finished.
    if (!image.save(file)) return std::nullopt;
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), file});
    // A failure to finish within ten seconds or a nonzero exit code gives nothing.
    if (!zbar.waitForFinished(10000) || zbar.exitCode() != 0) return std::nullopt;
    QByteArray out = zbar.readAllStandardOutput();
    // A single trailing newline is chopped, so the result is the decoded text alone.
    if (out.endsWith('\n')) out.chop(1);
    return out.toStdString();
}

void turnWheelOver(QWidget* target, int notches) {
    QWidget* window = target->window();
    const QPoint pointer = target->mapTo(window, target->rect().center());
    // Positive notches scroll down, which the event carries as a negative vertical angle delta of
    // one DefaultDeltasPerStep per notch.
    const QPoint step(0, notches > 0 ? -QWheelEvent::DefaultDeltasPerStep : QWheelEvent::DefaultDeltasPerStep);
    for (int i = 0; i < std::abs(notches); ++i) {
        // The lookup is repeated for each notch, since scrolling can bring a different widget
        // under the same point.
        QWidget* under = window->childAt(pointer);
        // QApplication passes a wheel event on to the parents only when it comes from the window
        // system; a sent one is passed on here the same way, each widget in turn until one takes it.
        for (QWidget* receiver = under ? under : window; receiver; receiver = receiver->parentWidget()) {
            QWheelEvent wheel(receiver->mapFrom(window, pointer), window->mapToGlobal(pointer), QPoint(), step,
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(receiver, &wheel);
            // Delivery stops at the first widget that accepts the event, or at the window.
            if (wheel.isAccepted() || receiver->isWindow()) break;
        }
        // Lets each notch's effects, such as a scroll, take hold before the next notch is looked
        // up.
        QCoreApplication::processEvents();
    }
}

WheelPast turnWheelPast(QWidget* control, int notches) {
    QScrollArea* page = nullptr;
    // Finds the nearest QScrollArea among the control's ancestors.
    for (QWidget* up = control->parentWidget(); up && !page; up = up->parentWidget()) page = qobject_cast<QScrollArea*>(up);
    // With no page or no page content, the default result (scrolled -1) is returned.
    if (!page || !page->widget()) return {};
    const auto choices = [&] {
        std::vector<int> shown;
        // Records each combo box's current index across the whole window, in findChildren order,
        // so the lists can be compared after the wheel.
        for (const QComboBox* picker : control->window()->findChildren<QComboBox*>()) shown.push_back(picker->currentIndex());
        return shown;
    };
    QScrollBar* bar = page->verticalScrollBar();
    // Aims to place the control 10 pixels below the page's top; the scroll bar clamps the value to
    // its range.
    bar->setValue(control->mapTo(page->widget(), QPoint(0, 0)).y() - 10);
    QCoreApplication::processEvents();
    const std::vector<int> before = choices();
    const int top = bar->value();
    turnWheelOver(control, notches);
    // `scrolled` is the scroll bar's change, so moving from 200 to 320 gives 120.
    return {bar->value() - top, choices() == before};
}

}  // namespace vq::testing
