#include "ui/support_email_button.hpp"

#include <QMessageBox>
#include <QPushButton>

#include "ui/styles.hpp"
#include "ui/support_mail.hpp"

namespace vq {

SupportEmailButton::SupportEmailButton(std::string mailURL, const QString& label, AppServices services, QWidget* parent)
    : QPushButton(label, parent), url_(std::move(mailURL)), services_(services) {
    setObjectName(QStringLiteral("supportEmailButton"));
    style::makeLink(this);
    connect(this, &QPushButton::clicked, this, &SupportEmailButton::send);
}

void SupportEmailButton::send() {
    if (!services_.urls) return showFallback();
    if (sending_) return;   // the desktop is still being asked about the last press
    sending_ = true;
    // The link is already fully encoded; parse it as it stands.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(url_), QUrl::StrictMode);
    services_.urls->openThen(url, this, [this](bool accepted) {
        sending_ = false;
        if (!accepted) showFallback();
    });
}

void SupportEmailButton::showFallback() {
    if (alert_) return;
    const QString address = QString::fromUtf8(kSupportEmailAddress.data(), qsizetype(kSupportEmailAddress.size()));
    alert_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("No mail app to send from"),
                             QStringLiteral("No mail app to send from"), QMessageBox::NoButton, window());
    alert_->setObjectName(QStringLiteral("noMailAppAlert"));
    alert_->setInformativeText(QStringLiteral("Copy the report and email it to ") + address + QStringLiteral(" from any app."));
    auto* copy = alert_->addButton(QStringLiteral("Copy Report"), QMessageBox::AcceptRole);
    copy->setObjectName(QStringLiteral("copyReport"));
    auto* cancel = alert_->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelReport"));
    alert_->setWindowModality(Qt::WindowModal);
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    connect(copy, &QPushButton::clicked, this, [this] {
        if (services_.clipboard) services_.clipboard->setText(QString::fromStdString(supportReportText(url_)));
    });
    connect(alert_, &QObject::destroyed, this, [this] { alert_ = nullptr; });
    alert_->open();
}

}  // namespace vq
