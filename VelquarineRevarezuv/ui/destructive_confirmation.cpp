#include "ui/destructive_confirmation.hpp"

#include <QPushButton>

#include "ui/alert_text.hpp"

namespace vq {

DestructiveConfirmation::DestructiveConfirmation(const QString& title, const QString& message, const QString& action,
                                                 QWidget* parent)
    : QMessageBox(parent) {
    setAlertText(*this, title, message);
    action_ = addButton(action, QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton(QMessageBox::Cancel);
    // Return clicks the focused button in a dialog, so Cancel takes both the default and the focus.
    setDefaultButton(cancel);
    setEscapeButton(cancel);
    cancel->setFocus();
    setWindowModality(Qt::WindowModal);
}

}  // namespace vq
