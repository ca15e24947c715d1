/*
 * Hands the prepared mail link to the URL service and, when that is absent or the desktop declines
 * the link, shows an alert offering to copy the report. sending_ drops presses while an answer is
 * pending; alert_ keeps one fallback alert at a time and is cleared when it is destroyed.
 */
#include "ui/support_email_button.hpp"

#include <QMessageBox>
#include <QPushButton>

#include "ui/open_link.hpp"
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
    // Without a URL service the alert shows at once and sending_ is never set.
    if (!services_.urls) return showFallback();
    if (sending_) return;   // the desktop is still being asked about the last press
    sending_ = true;
    // The link is already fully encoded; parse it as it stands.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(url_), QUrl::StrictMode);
    services_.urls->openThen(url, this, [this](bool accepted) {
        // Cleared before the fallback so a later press asks again, whatever the answer.
        sending_ = false;
        if (!accepted) showFallback();
    });
}

void SupportEmailButton::showFallback() {
    if (alert_) return;
    const QString address = QString::fromUtf8(kSupportEmailAddress.data(), qsizetype(kSupportEmailAddress.size()));
    alert_ = showCopyInsteadAlert(
        this,
        {
            .title = QStringLiteral("No mail app to send from"),
            .explanation = QStringLiteral("Copy the report and email it to ") + address + QStringLiteral(" from any app."),
            .shownLine = {},
            .copyLabel = QStringLiteral("Copy Report"),
            .copyText = QString::fromStdString(supportReportText(url_)),
            .alertName = QStringLiteral("noMailAppAlert"),
            .copyName = QStringLiteral("copyReport"),
            .cancelName = QStringLiteral("cancelReport"),
        },
        services_.clipboard);
    connect(alert_, &QObject::destroyed, this, [this] { alert_ = nullptr; });
}

}  // namespace vq
