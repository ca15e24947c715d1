// The short alert of a change that could not be saved: a heading, the failure's sentence below
// it ("Please try again." when it has none) and OK.
#pragma once

#include <functional>
#include <string>

#include <QString>

class QMessageBox;
class QWidget;

namespace vq {

// Opened window-modal over `parent`; `onClosed` runs however it closes, and the alert then
// deletes itself.
QMessageBox* openSaveFailureAlert(QWidget* parent, const QString& title, const std::string& sentence,
                                  std::function<void()> onClosed);

}  // namespace vq
