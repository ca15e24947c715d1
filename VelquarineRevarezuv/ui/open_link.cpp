#include "ui/open_link.hpp"


#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "ui/alert_text.hpp"

namespace vq {

namespace {

// The explanation with the shown line below it, that line unbroken where the box can be that
// wide: wrapped at its hyphens and slashes a link reads as several. On a narrower screen it
// wraps, rather than running out of the box.
QString explanationText(QWidget* over, const QMessageBox& box, const CopyInsteadAlert& alert) {
    if (alert.shownLine.isEmpty()) return alert.explanation;
    const bool fits = QFontMetrics(box.font()).horizontalAdvance(alert.shownLine) <= alertMessageRoom(*over);
    return alert.explanation.toHtmlEscaped() +
           (fits ? QStringLiteral("<p style=\"white-space:pre\">") : QStringLiteral("<p>")) +
           alert.shownLine.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

QMessageBox* showCopyInsteadAlert(QWidget* over, const CopyInsteadAlert& alert, Clipboard* clipboard) {
    auto* box = new QMessageBox(over->window());
    box->setIcon(QMessageBox::Warning);
    box->setObjectName(alert.alertName);
    setAlertText(*box, alert.title, explanationText(over, *box, alert));
    // What it says can be selected too, for a user who would rather copy part of it.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = box->addButton(alert.copyLabel, QMessageBox::AcceptRole);
    copy->setObjectName(alert.copyName);
    auto* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(alert.cancelName);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(copy, &QPushButton::clicked, box, [clipboard, text = alert.copyText] {
        if (clipboard) clipboard->setText(text);
    });
    box->open();
    return box;
}

CopyInsteadAlert unopenedLinkAlert(const QUrl& url) {
    // The encoded form is the one that works wherever it is pasted.
    const QString link = QString::fromUtf8(url.toEncoded());
    return {
        .title = QStringLiteral("Couldn\u2019t open the link"),
        .explanation = QStringLiteral("No browser could be opened. Copy the link and open it in any browser:"),
        .shownLine = link,
        .copyLabel = QStringLiteral("Copy Link"),
        .copyText = link,
        .alertName = QStringLiteral("linkNotOpenedAlert"),
        .copyName = QStringLiteral("copyLink"),
        .cancelName = QStringLiteral("cancelLink"),
    };
}

void openLink(const QUrl& url, AppServices services, QWidget* from) {
    if (!services.urls) {
        showCopyInsteadAlert(from, unopenedLinkAlert(url), services.clipboard);
        return;
    }
    services.urls->openThen(url, from, [url, clipboard = services.clipboard, from = QPointer<QWidget>(from)](bool accepted) {
        if (!accepted && from) showCopyInsteadAlert(from, unopenedLinkAlert(url), clipboard);
    });
}

}  // namespace vq
