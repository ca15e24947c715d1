// The notices that confirm a roster edit and offer to take it back: "<name> added to roster"
// after an addition and "Removed <name>" after a removal. Each is an overlay at the bottom edge
// of its host, driven by one optional value the screen sets; it hides itself after a fixed
// time or when the user presses Undo (or Ctrl+Z while it shows). The notices never touch the
// store: Undo hands the shown value back to the screen, which restores or deletes the row.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include <QWidget>

#include "catalogue/champion.hpp"
#include "champions/roster_changes.hpp"

class QAbstractButton;
class QGraphicsOpacityEffect;
class QParallelAnimationGroup;
class QTimer;

namespace vq {

// "<name> added to roster".
QString championAddedText(std::string_view name);
// "Removed <name>", followed by " ×<copies>" when the row had two copies or more.
QString championRemovedText(const RosterRemoval& removal);
// How long a notice stays: an addition 4 s with Undo and 1.8 s without, a removal 7 s.
std::chrono::milliseconds championAddedToastDuration(bool hasUndo);
inline constexpr std::chrono::milliseconds kChampionRemovedToastDuration{7000};

// What the two notices share: the capsule at the host's bottom edge, the timer keyed on the
// shown value's identity, the slide-and-fade and the Undo key.
class RosterToast : public QWidget {
    Q_OBJECT
public:
    ~RosterToast() override;
    // Whether a value is set (the notice is shown or on its way in).
    bool isShowing() const { return showing_; }
    // The Undo button; hidden when the notice has no undo action.
    QAbstractButton* undoButton() const { return undo_; }
    // The message as shown, before any shrinking or truncation.
    QString message() const;
    // The wait that hides the notice; running while a value is shown on a visible host.
    QTimer* dismissTimer() const { return timer_; }

protected:
    struct Look {
        std::string_view symbol;
        bool removal;   // dark capsule with a gold Undo; else the green capsule
    };
    RosterToast(QWidget* host, Look look);
    // Shows `text` for a value; `sameIdentity` keeps the running wait (the same value again).
    void present(const QString& text, const QString& undoName, bool hasUndo, std::chrono::milliseconds wait,
                 bool sameIdentity);
    void conceal();
    // Clears the value and calls the owner's undo with what was shown.
    virtual void undoShown() = 0;
    // Clears the value without calling anything (the wait ended).
    virtual void clearShown() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void startWait();
    void animate(bool in);

    QWidget* host_;
    Look look_;
    class RosterToastLabel* label_;
    QAbstractButton* undo_;
    QTimer* timer_;
    QGraphicsOpacityEffect* fade_;
    QParallelAnimationGroup* motion_ = nullptr;
    std::chrono::milliseconds wait_{0};
    bool showing_ = false;
    bool keyFilterInstalled_ = false;
};

class ChampionAddedToast : public RosterToast {
    Q_OBJECT
public:
    using UndoAction = std::function<void(const raid::Champion&)>;
    // Without an undo action the notice has no Undo button and stays 1.8 s.
    explicit ChampionAddedToast(QWidget* host, UndoAction onUndo = {});
    const std::optional<raid::Champion>& champion() const { return champion_; }
    // Setting a champion shows the notice for it (replacing another one); none hides it.
    void setChampion(std::optional<raid::Champion> champion);

Q_SIGNALS:
    // Every change of the value, also when the notice clears it itself.
    void championChanged();

protected:
    void undoShown() override;
    void clearShown() override;

private:
    UndoAction onUndo_;
    std::optional<raid::Champion> champion_;
};

class ChampionRemovedToast : public RosterToast {
    Q_OBJECT
public:
    using UndoAction = std::function<void(const RosterRemoval&)>;
    ChampionRemovedToast(QWidget* host, UndoAction onUndo);
    const std::optional<RosterRemoval>& removal() const { return removal_; }
    // A removal of another identity replaces the shown one and restarts the wait.
    void setRemoval(std::optional<RosterRemoval> removal);

Q_SIGNALS:
    void removalChanged();

protected:
    void undoShown() override;
    void clearShown() override;

private:
    UndoAction onUndo_;
    std::optional<RosterRemoval> removal_;
};

}  // namespace vq
