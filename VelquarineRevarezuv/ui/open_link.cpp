#include "ui/open_link.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace vq {

namespace {

// Beside the text of a message box: its icon, the margins and the spacing between them.
constexpr int kMessageBoxFrame = 140;

// The widest a message box makes itself on a screen that wide (a small screen's whole width).
int messageBoxRoom(int screenWidth) { return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000); }

// The explanation with the shown line below it, that line unbroken where the box can be that
// wide: wrapped at its hyphens and slashes a link reads as several. On a narrower screen it
// wraps, rather than running out of the box.
QString explanationText(QWidget* over, const QMessageBox& box, const CopyInsteadAlert& alert) {
    if (alert.shownLine.isEmpty()) return alert.explanation;
    const QScreen* screen = over->screen();
    const int room = messageBoxRoom(screen ? screen->availableGeometry().width() : 1024);
    const bool fits = QFontMetrics(box.font()).horizontalAdvance(alert.shownLine) + kMessageBoxFrame <= room;
    return alert.explanation.toHtmlEscaped() +
           (fits ? QStringLiteral("<p style=\"white-space:pre\">") : QStringLiteral("<p>")) +
           alert.shownLine.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

QMessageBox* showCopyInsteadAlert(QWidget* over, const CopyInsteadAlert& alert, Clipboard* clipboard) {
    auto* box = new QMessageBox(QMessageBox::Warning, alert.title, alert.title, QMessageBox::NoButton, over->window());
    box->setObjectName(alert.alertName);
    box->setInformativeText(explanationText(over, *box, alert));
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
