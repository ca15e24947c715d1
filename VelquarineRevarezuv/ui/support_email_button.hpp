// A button that opens a prepared support e-mail; when no mail program takes the link, an
// alert offers to copy the same report instead.
#pragma once

#include <string>

#include <QPushButton>

#include "ui/app_environment.hpp"

class QMessageBox;

namespace vq {

class SupportEmailButton : public QPushButton {
    Q_OBJECT
public:
    SupportEmailButton(std::string mailURL, const QString& label, AppServices services, QWidget* parent = nullptr);
    // The fallback alert while it is shown, else null.
    QMessageBox* fallbackAlert() const { return alert_; }

private:
    void send();
    void showFallback();

    std::string url_;
    AppServices services_;
    QMessageBox* alert_ = nullptr;
    bool sending_ = false;
};

}  // namespace vq
