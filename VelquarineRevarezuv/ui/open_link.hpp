// Opening a link for the user. When nothing on the desktop takes it, an alert says so and
// offers to copy the link, or what the link carries, so that no button is left doing nothing.
#pragma once

#include <QString>
#include <QUrl>

#include "ui/app_environment.hpp"

class QMessageBox;
class QWidget;

namespace vq {

// The alert shown instead of an unopened link: window-modal over the window of the widget it is
// given, deleted once closed. Copy puts `copyText` on the clipboard; Cancel changes nothing.
struct CopyInsteadAlert {
    QString title;         // the window title and the alert's text
    QString explanation;   // its informative text
    QString shownLine;     // shown on a line of its own below it (a link), or nothing
    QString copyLabel;     // "Copy Report", "Copy Link"
    QString copyText;
    QString alertName;     // object names of the alert and its two buttons
    QString copyName;
    QString cancelName;
};
QMessageBox* showCopyInsteadAlert(QWidget* over, const CopyInsteadAlert& alert, Clipboard* clipboard);

// "Couldn't open the link" ("linkNotOpenedAlert") with the link as its shown line, "Copy Link"
// ("copyLink") and "Cancel" ("cancelLink").
CopyInsteadAlert unopenedLinkAlert(const QUrl& url);

// Opens the link through the desktop, from a control of `from`'s window; when nothing takes it
// (or no opener was given) the unopened-link alert shows over that window.
void openLink(const QUrl& url, AppServices services, QWidget* from);

}  // namespace vq
