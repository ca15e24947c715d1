// A confirmation whose one choice destroys something: that action beside Cancel, with Cancel
// the default button holding the focus, so neither Return nor Escape ever destroys.
#pragma once

#include <QMessageBox>

namespace vq {

class DestructiveConfirmation : public QMessageBox {
public:
    // Window-modal to `parent`; shown with open(). The title stays in the box too, where window
    // managers hide dialog titles.
    DestructiveConfirmation(const QString& title, const QString& message, const QString& action, QWidget* parent);

    QAbstractButton* actionButton() const { return action_; }
    // After it finished: whether the player chose the destructive action.
    bool confirmed() const { return clickedButton() == action_; }

private:
    QAbstractButton* action_;
};

}  // namespace vq
