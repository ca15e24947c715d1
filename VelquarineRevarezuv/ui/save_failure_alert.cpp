/*
 * Builds a warning box with one OK button, connects its finished signal and opens it.
 */
#include "ui/save_failure_alert.hpp"

#include <QMessageBox>

#include "ui/alert_text.hpp"

namespace vq {

QMessageBox* openSaveFailureAlert(QWidget* parent, const QString& title, const std::string& sentence,
                                  std::function<void()> onClosed) {
    auto* alert = makeAlert(QMessageBox::Warning, title,
                            sentence.empty() ? QStringLiteral("Please try again.") : QString::fromStdString(sentence), parent);
    alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    // Scheduling deletion, rather than deleting the alert inside its own signal, lets the signal
    // finish first; the connection is tied to the alert's lifetime.
    QObject::connect(alert, &QMessageBox::finished, alert, [alert, onClosed = std::move(onClosed)] {
        alert->deleteLater();
        if (onClosed) onClosed();
    });
    alert->open();
    return alert;
}

}  // namespace vq
