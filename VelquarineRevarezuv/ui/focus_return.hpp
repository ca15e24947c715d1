// The focus comes back where the player left it: a sheet or alert that closes gives the focus
// back to the control that opened it, to that control made anew while the sheet was open, or,
// when neither is there, to the nearest control in view; an opener disabled for the moment (a
// check that runs) takes it back once it is enabled again, unless the focus moved meanwhile.
// The page scrolls to it only when the sheet was worked with the keys.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/focus_order.hpp"

class QApplication;

namespace vq {

class FocusReturn : public QObject {
public:
    explicit FocusReturn(QObject* parent = nullptr);
    ~FocusReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Opened {
        QPointer<QWidget> sheet;
        QPointer<QWidget> window;   // the window it opened over
        QPointer<QWidget> opener;
        std::optional<ControlTrail> trail;
    };
    struct Waiting {
        QPointer<QWidget> window;
        QPointer<QWidget> opener;
        QPointer<QWidget> heldBy;   // the window's focus when the sheet closed
    };
    void noteWorked(QWidget* widget);
    void opened(QWidget* sheet);
    void closed(QWidget* sheet);
    void enabled(QWidget* widget);

    // Per window, the control the player last pressed a key on or clicked: the one that opened
    // a sheet, even when opening it disabled that control and Qt moved the focus on.
    std::unordered_map<const QWidget*, QPointer<QWidget>> worked_;
    std::vector<Opened> opened_;
    std::vector<Waiting> waiting_;
};

// Gives the focus back to `control` where it stands. Only while the player works the window with
// the keys (`byKeys`: the focus ring shows) does every list it is in scroll to show it; after a
// click the page stays where the mouse left it, a control cut by the window's edge included.
void giveFocusBack(QWidget* control, bool byKeys);

// Whether `widget`'s window is worked with the keys now, as its focus ring shows it.
bool workedWithKeys(const QWidget* widget);

// Installs one FocusReturn for the application.
void returnFocusToOpeners(QApplication& app);

}  // namespace vq
