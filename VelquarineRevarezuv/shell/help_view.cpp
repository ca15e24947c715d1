/*
 * Builds the help guide as a scrolling column of branded cards, and a window that hosts that
 * guide. HelpView does all its work in its constructor. Most of the content is fixed text. The
 * live parts are the reader-access text, built from the installed reader programs; the support
 * button, which opens a fixed page through the services passed in; and the product version line.
 * HelpWindow holds one HelpView with no margins. It sends Tab moves to the window-wide focus
 * helper first and closes on the platform close shortcut or on a bare Escape.
 */
#include "shell/help_view.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "shell/account_sync_status.hpp"
#include "ui/app_version.hpp"
#include "ui/brand_panels.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/iphone_app_link.hpp"
#include "ui/open_link.hpp"
#include "ui/store_links.hpp"

namespace vq {

namespace {

using style::TextStyle;

// Body-styled label in the default text colour; secondaryText below differs only in using the
// secondary colour.
QLabel* bodyText(const QString& text) { return makeText(text, TextStyle::body); }
QLabel* secondaryText(const QString& text) { return makeText(text, TextStyle::body, style::secondaryText()); }

}  // namespace

HelpView::HelpView(AppServices services, QWidget* parent) : ScrollPage(true, parent) {
    setObjectName(QStringLiteral("helpView"));
    auto* page = column();
    page->addWidget(new BrandHeader(QStringLiteral("Make your roster work for you"),
                                    QStringLiteral("A quick guide to Velquarine."), "questionmark.circle"));

    auto* read = new BrandCard(QStringLiteral("Read your RAID account"), "desktopcomputer");
    auto* steps = bodyText(QStringLiteral(
        "<div style='line-height: 150%'>1. In Account &amp; Sync, choose Open Plarium Play if RAID isn\u2019t running. In the "
        "launcher, select RAID: Shadow Legends and click Play.<br>2. Let your account finish loading, then return to "
        "Velquarine and choose Start reading RAID account.<br>3. Keep RAID open while refreshing.</div>"));
    // Forces HTML parsing instead of Qt's automatic guess, so the div's line-height, the br breaks
    // and the escaped ampersand all render.
    steps->setTextFormat(Qt::RichText);
    read->content()->addWidget(steps);
    // Selectable, so that the command can be copied.
    auto* access = makeText(QString::fromStdString(readingAccessHelp(raid::reader::installedReaderPrograms())),
                            TextStyle::body, style::secondaryText(), QFont::Normal, true);
    // A fixed object name, so this label can be found by name apart from the other secondary texts
    // in the card.
    access->setObjectName(QStringLiteral("readingAccessHelp"));
    read->content()->addWidget(access);
    read->content()->addWidget(secondaryText(QStringLiteral(
        "Velquarine refreshes every 15 seconds while live reading is on. Pause reading at any time; your last successful "
        "roster stays available.")));
    page->addWidget(read);

    auto* phone = new BrandCard(QStringLiteral("Connect your iPhone"), "iphone.and.arrow.forward");
    phone->content()->addWidget(new IPhoneAppLink("mac-help", false, services));
    phone->content()->addWidget(bodyText(QStringLiteral(
        "Enable iPhone sync in Account & Sync. On iPhone, open Roster \u2192 Connect Mac \u2192 Scan Mac QR code, then "
        "review the account before connecting.")));
    phone->content()->addWidget(secondaryText(QStringLiteral(
        "Requires an iPhone version with Connect Mac. Both devices need the same local network. Allow local-network "
        "access when prompted and keep Velquarine open on your computer. Guest Wi-Fi and some VPNs can block local "
        "connections.")));
    phone->content()->addWidget(secondaryText(QStringLiteral(
        "When your computer sleeps or the app closes, the phone keeps its last imported roster. You can copy the connection "
        "code if scanning is unavailable.")));
    page->addWidget(phone);

    auto* other = new BrandCard(QStringLiteral("Add champions another way"), "photo.stack");
    other->content()->addWidget(bodyText(QStringLiteral(
        "Use Roster to search and add champions by name, or choose Scan roster screenshots. In RAID, use the expanded "
        "champion grid and overlap consecutive screenshots by one or two rows. Review the matches before importing.")));
    page->addWidget(other);

    auto* recommendations = new BrandCard(QStringLiteral("Understand your recommendations"), "person.3");
    recommendations->content()->addWidget(bodyText(QStringLiteral(
        "Automatic build ratings reflect how far each champion has been built. Check a suggested team\u2019s roles, gear "
        "and battle setup before you spend resources on it. Scores compare teams; they don\u2019t predict damage.")));
    recommendations->content()->addWidget(secondaryText(QStringLiteral(
        "Stat totals are for a champion\u2019s main form, before leader auras, area bonuses and in-battle effects. "
        "Refreshing your roster keeps your own ratings and preferences.")));
    page->addWidget(recommendations);

    auto* data = new BrandCard(QStringLiteral("Your data and support"), "lock.shield");
    data->content()->addWidget(bodyText(QStringLiteral(
        "Your account data is stored on this computer. Enabling iPhone sync shares it through an encrypted connection on your "
        "local network. The connection code is private; share it only with a device you trust.")));
    data->content()->addWidget(secondaryText(QStringLiteral(
        "Velquarine reads supported account data. It does not log in to RAID or play battles for you.")));
    auto* support = new QPushButton(QStringLiteral("Contact Velquarine support"));
    support->setObjectName(QStringLiteral("contactSupport"));
    style::makeLink(support);
    // The lambda captures the button and a copy of the services. Using this as the context drops
    // the connection once the view is destroyed.
    connect(support, &QPushButton::clicked, this, [support, services] {
        // The QString is built from the data pointer and an explicit size, so the constant does
        // not need a terminating null.
        openLink(QUrl(QString::fromUtf8(kSupportPageURL.data(), qsizetype(kSupportPageURL.size()))), services, support);
    });
    // Left alignment keeps the link-styled button at its natural width instead of stretching it
    // across the card.
    data->content()->addWidget(support, 0, Qt::AlignLeft);
    // Uses the same selectable form as the access text, so the version line can be copied.
    auto* version = makeText(QString::fromStdString(productVersionLine()), TextStyle::caption, style::secondaryText(),
                             QFont::Normal, true);
    version->setObjectName(QStringLiteral("helpVersionLine"));
    data->content()->addWidget(version);
    page->addWidget(data);
}

HelpWindow::HelpWindow(AppServices services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Velquarine Help"));
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the scrolling page fill the window from edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    // Outside the main window's root view: only the services, the empty catalogue.
    layout->addWidget(new HelpView(services));
    // The desktop's close-window key, as every window of the Mac edition has one.
    auto* close = new QShortcut(QKeySequence::Close, this);
    // The shortcut belongs to this window, so it fires only while the help window is active.
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

bool HelpWindow::focusNextPrevChild(bool next) {
    // A returned value means the helper handled the move and decided the result. An empty optional
    // falls back to Qt's own Tab order.
    if (const std::optional<bool> moved = focusNextPrevInWindow(this, next)) return *moved;
    return QWidget::focusNextPrevChild(next);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Masking out KeypadModifier accepts a plain Escape, even when flagged as a keypad key.
    // Shift+Escape or Ctrl+Escape passes through to the base handler.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
        close();
        return;
    }
    // The helper returns true when it consumed the key, for example Return activating the focused
    // button.
    if (pressFocusedButton(this, event)) return;
    QWidget::keyPressEvent(event);
}

}  // namespace vq
