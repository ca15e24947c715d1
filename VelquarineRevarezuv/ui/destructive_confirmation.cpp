#include "ui/destructive_confirmation.hpp"

#include <QPushButton>

namespace vq {

DestructiveConfirmation::DestructiveConfirmation(const QString& title, const QString& message, const QString& action,
                                                 QWidget* parent)
    : QMessageBox(parent) {
    setWindowTitle(title);
    setText(title);
    setInformativeText(message);
    action_ = addButton(action, QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton(QMessageBox::Cancel);
    // Return clicks the focused button in a dialog, so Cancel takes both the default and the focus.
    setDefaultButton(cancel);
    setEscapeButton(cancel);
    cancel->setFocus();
    setWindowModality(Qt::WindowModal);
}

}  // namespace vq
