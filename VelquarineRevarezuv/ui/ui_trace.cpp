#include "ui/ui_trace.hpp"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

namespace vq {

namespace {

int gUiTraceWakeFd = -1;

// Only async-signal-safe work here: one byte into the pipe the event loop watches.
void requestUiTraceSnapshot(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gUiTraceWakeFd, &byte, 1);
}

// One word per name: a space is written %20 (and a percent sign %25).
QString traceName(const QWidget* widget) {
    if (widget->objectName().isEmpty()) return QStringLiteral("-");
    return QString(widget->objectName()).replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char(' '), QStringLiteral("%20"));
}

class UiTrace : public QObject {
public:
    UiTrace(QFile* file, int readFd) : QObject(qApp), file_(file), out_(file) {
        auto* notifier = new QSocketNotifier(readFd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, readFd] {
            char bytes[64];
            const auto count = ::read(readFd, bytes, sizeof bytes);
            for (ssize_t i = 0; i < count; ++i) snapshot();
        });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::ParentChange) {
            noteStray(watched);
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Hide) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || event->spontaneous()) return false;
        out_ << (type == QEvent::Show ? "window-shown " : "window-hidden ") << traceName(widget) << '\n';
        out_.flush();
        if (type == QEvent::Show && !widget->parentWidget() && !shownWithoutParent_.contains(widget)) {
            shownWithoutParent_.insert(widget, traceName(widget));
            connect(widget, &QObject::destroyed, this, [this, widget] { shownWithoutParent_.remove(widget); });
        }
        return false;
    }

    // A widget shown before it had a parent was mapped as a window of its own, at the screen's
    // corner, before taking its place inside another window: "window-stray NAME".
    void noteStray(QObject* watched) {
        const auto found = shownWithoutParent_.constFind(watched);
        if (found == shownWithoutParent_.constEnd()) return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->parentWidget()) return;
        out_ << "window-stray " << found.value() << '\n';
        out_.flush();
        shownWithoutParent_.erase(found);
    }

private:
    void snapshot() {
        ++count_;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            const QSize minimum = window->minimumSize();
            out_ << "window " << traceName(window) << ' ' << window->winId() << ' ' << window->width() << ' '
                 << window->height() << " min " << minimum.width() << ' ' << minimum.height()
                 << (window->isActiveWindow() ? " active" : "") << '\n';
            // Where the keyboard is: the focused control, or the nearest named widget holding it.
            if (const QWidget* focused = window->focusWidget()) {
                const QWidget* named = focused;
                while (named->objectName().isEmpty() && named->parentWidget()) named = named->parentWidget();
                out_ << "focus " << traceName(window) << ' ' << traceName(named)
                     << (named == focused ? QString() : QStringLiteral(" inside")) << '\n';
            }
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (widget->objectName().isEmpty() || !widget->isVisible()) continue;
                // The part inside every ancestor (a scrolled-away row is out of view).
                const QPoint at = widget->mapTo(window, QPoint(0, 0));
                QRect inView(at, widget->size());
                for (QWidget* ancestor = widget->parentWidget(); ancestor && ancestor != window;
                     ancestor = ancestor->parentWidget())
                    inView &= QRect(ancestor->mapTo(window, QPoint(0, 0)), ancestor->size());
                inView &= window->rect();
                if (inView.isEmpty()) continue;
                out_ << "widget " << traceName(widget) << ' ' << traceName(window) << ' ' << at.x() << ' ' << at.y()
                     << ' ' << widget->width() << ' ' << widget->height() << (widget->isEnabled() ? "" : " disabled")
                     << '\n';
                // What a plain text field holds (never a hidden one): the test waits until the
                // program has taken in every key it typed before it clicks what the text shows.
                const auto* field = qobject_cast<const QLineEdit*>(widget);
                if (field && field->echoMode() == QLineEdit::Normal)
                    out_ << "text " << traceName(widget) << ' ' << traceName(window) << ' '
                         << QString::fromLatin1(QUrl::toPercentEncoding(field->text())) << '\n';
            }
        }
        out_ << "snapshot " << count_ << " end\n";
        out_.flush();
    }

    QFile* file_;
    QTextStream out_;
    QHash<const QObject*, QString> shownWithoutParent_;
    int count_ = 0;
};

}  // namespace

bool installUiTraceFromEnvironment() {
    const QString path = qEnvironmentVariable("VELQUARINE_UI_TRACE");
    if (path.isEmpty()) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    auto* file = new QFile(path, qApp);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    gUiTraceWakeFd = fds[1];
    new UiTrace(file, fds[0]);
    std::signal(SIGUSR1, requestUiTraceSnapshot);
    // Only now may the test send its first request.
    file->write("trace-ready\n");
    file->flush();
    return true;
}

}  // namespace vq
