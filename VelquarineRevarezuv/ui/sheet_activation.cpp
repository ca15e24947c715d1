#include "ui/sheet_activation.hpp"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vq {

namespace {

// The window `window` was opened over: a sheet's, an alert's, a menu's.
const QWidget* openedOver(const QWidget* window) {
    const QWidget* parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
}

bool isOpenedOver(const QWidget* window, const QWidget* under) {
    for (const QWidget* over = openedOver(window); over; over = openedOver(over))
        if (over == under) return true;
    return false;
}

// As Qt blocks input: a modal window blocks every other window but those opened over it, or
// when it is modal only to its window, the windows of that window's family (the window, the
// ones it was opened over and the others opened over them).
bool blocks(const QWidget* modal, const QWidget* window) {
    if (!modal->isVisible() || modal->windowModality() == Qt::NonModal) return false;
    if (modal == window || isOpenedOver(window, modal)) return false;
    if (modal->windowModality() == Qt::ApplicationModal) return true;
    for (const QWidget* family = window; family; family = openedOver(family))
        if (isOpenedOver(modal, family)) return true;
    return false;
}

// The open sheet or alert that takes the input `window` is denied, the one on top where several
// are open (an alert over a sheet); none when `window` takes input.
QWidget* sheetBlocking(const QWidget* window) {
    QWidget* top = nullptr;
    for (QWidget* modal : QApplication::topLevelWidgets())
        if (blocks(modal, window) && (!top || blocks(modal, top))) top = modal;
    return top;
}

class SheetActivation : public QObject {
public:
    explicit SheetActivation(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    ~SheetActivation() override {
        if (qApp) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        if (QWidget* sheet = sheetBlocking(window))
            // Once Qt has finished activating the window, and only while the sheet still blocks
            // the active window: the player may have closed it or gone elsewhere meanwhile.
            QMetaObject::invokeMethod(
                sheet,
                [sheet = QPointer<QWidget>(sheet)] {
                    if (QWidget* active = QApplication::activeWindow(); sheet && active && sheetBlocking(active) == sheet)
                        sheet->activateWindow();
                },
                Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void keepSheetsActive(QApplication& app) {
    static QPointer<SheetActivation> installed;
    if (!installed) installed = new SheetActivation(&app);
}

}  // namespace vq
