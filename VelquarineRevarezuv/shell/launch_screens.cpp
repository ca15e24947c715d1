/*
 * Builds the three full-window screens shown before the root view: a launch view with a busy bar,
 * a catalogue failure view, and a store failure view. Each failure view moves the caller's retry
 * callback into its button's click connection, so the view holds the callback and calls it only on
 * a click. The catalogue failure view also shows the failure details in a clipped monospace block.
 * It adds a report mail button only when supportMailURL accepts the body built by
 * catalogueReportBody. Every layout is given its widget when created, so added children end up
 * owned by the screen.
 */
#include "shell/launch_screens.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/artwork.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"
#include "ui/support_email_button.hpp"
#include "ui/support_mail.hpp"

namespace vq {

namespace {

// How many lines of the details text stay visible; it is multiplied by the font's line spacing to
// cap the label's height.
constexpr int kDetailLines = 6;

// Returns a new parentless button with the prominent style; it gets its parent when a layout takes
// it.
QPushButton* goldButton(const QString& text) {
    auto* button = new QPushButton(text);
    style::makeProminent(button);
    return button;
}

// Centres the label horizontally and hands it back, so the call can wrap a constructor or makeText
// inline.
QLabel* centred(QLabel* label) {
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

}  // namespace

LaunchLoadingView::LaunchLoadingView(QWidget* parent) : AppBackground(true, parent) {
    setObjectName(QStringLiteral("launchLoading"));
    setAccessibleName(QStringLiteral("Velquarine. Preparing your roster tools."));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(22);
    column->addStretch(1);
    auto* logo = new QLabel;
    // The pixmap is drawn at the widget's device pixel ratio so it stays sharp on high-density
    // screens.
    logo->setPixmap(roundedArtwork(kLaunchLogo, 150, 34, {0.4, 18, 8}, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    column->setSpacing(22);
    auto* title = centred(new QLabel(QStringLiteral("Velquarine")));
    title->setFont(style::displayFont(28, QFont::DemiBold));
    style::setTextColor(title, Qt::white);
    column->addWidget(title);
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("launchProgress"));
    // A 0..0 range puts QProgressBar into its busy, indeterminate mode, since start-up reports no
    // progress fraction.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(180, 6);
    // %1 becomes the accent colour's "#rrggbb" name, so the moving chunk is gold on a faint white
    // track.
    progress->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,30); border: none; border-radius: 3px; }"
                                           "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                                .arg(style::accentGold().name()));
    column->addWidget(progress, 0, Qt::AlignHCenter);
    QColor caption = Qt::white;
    // The caption is white at 65% opacity, fainter than the title.
    caption.setAlphaF(0.65f);
    column->addWidget(centred(makeText(QStringLiteral("Preparing your roster tools\u2026"), style::TextStyle::footnote, caption)));
    column->addStretch(1);
}

// Example: details "bad header" gives "\n\n---\nbad header"; empty details still give "\n\n---\n".
std::string catalogueReportBody(const std::string& details) { return "\n\n---\n" + details; }

DatasetLoadErrorView::DatasetLoadErrorView(const std::string& details, std::function<void()> onRetry,
                                           AppServices services, QWidget* parent)
    : AppBackground(true, parent) {
    setObjectName(QStringLiteral("datasetLoadError"));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* panel = new QWidget;
    // 584 = 520 for the content plus the 32 + 32 side margins set just below, so the text never
    // runs wider than 520.
    panel->setMaximumWidth(520 + 64);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(18);

    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap("exclamationmark.triangle.fill", 52, style::accentGold(), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = centred(new QLabel(QStringLiteral("Champion data didn't load")));
    title->setObjectName(QStringLiteral("datasetLoadErrorTitle"));
    title->setFont(style::displayFont(24, QFont::DemiBold));
    title->setWordWrap(true);
    style::setTextColor(title, Qt::white);
    column->addWidget(title);
    QColor message = Qt::white;
    message.setAlphaF(0.75f);
    column->addWidget(centred(makeText(QStringLiteral("Your roster is safe. It's stored separately. Try again, and if this "
                                                      "keeps happening, send us a report and we'll fix it in the next update."),
                                       style::TextStyle::subheadline, message)));

    auto* actions = new QVBoxLayout;
    actions->setContentsMargins(0, 6, 0, 0);
    actions->setSpacing(10);
    auto* retry = goldButton(QStringLiteral("Try Again"));
    retry->setObjectName(QStringLiteral("retryCatalogue"));
    // onRetry must not be empty, because calling an empty std::function throws
    // std::bad_function_call when the button is clicked.
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    actions->addWidget(retry);
    // Only when supportMailURL yields a URL is the mail button added; otherwise the screen offers
    // Try Again alone.
    if (const auto url = supportMailURL(kCatalogueReportSubject, catalogueReportBody(details))) {
        auto* mail = new SupportEmailButton(*url, QStringLiteral("Email a Report"), services);
        style::makeLink(mail, style::TextStyle::subheadline);
        actions->addWidget(mail, 0, Qt::AlignHCenter);
    }
    column->addLayout(actions);

    QColor faint = Qt::white;
    faint.setAlphaF(0.4f);
    // The full details text is shown, in the caption2 style at 40% white, beneath the actions.
    details_ = centred(makeText(QString::fromStdString(details), style::TextStyle::caption2, faint, QFont::Normal, true));
    details_->setObjectName(QStringLiteral("datasetLoadErrorDetails"));
    details_->setFont(style::monospaceFont(style::TextStyle::caption2));
    details_->setContentsMargins(0, 8, 0, 0);
    // At most six lines show; the mail carries the whole report.
    details_->setMaximumHeight(QFontMetrics(details_->font()).lineSpacing() * kDetailLines + 8);
    details_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(details_);

    // Centred between stretches rather than by alignment, so the wrapped texts get the
    // height their width needs.
    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    // Stretch factors 1:100:1 give the panel nearly all spare width until it reaches its 584
    // maximum, after which the two stretches share the rest equally.
    centring->addWidget(panel, 100);
    centring->addStretch(1);
    outer->addLayout(centring);
    outer->addStretch(1);
}

// Unlike the other two screens this is a plain QWidget with no AppBackground. The storage error
// string is shown unchanged as the description.
StoreFailureView::StoreFailureView(const std::string& storageError, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("storeFailure"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(symbolPixmap("externaldrive.badge.exclamationmark", 48, style::secondaryText(), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = centred(makeText(QStringLiteral("Roster could not open"), style::TextStyle::title2,
                                   style::primaryText(), QFont::Bold));
    title->setObjectName(QStringLiteral("storeFailureTitle"));
    column->addWidget(title);
    // The description takes the error text as given; an empty string leaves only the title, icon
    // and button visible.
    auto* description = centred(makeText(QString::fromStdString(storageError), style::TextStyle::body, style::secondaryText()));
    description->setObjectName(QStringLiteral("storeFailureDescription"));
    column->addWidget(description);
    auto* retry = goldButton(QStringLiteral("Try Again"));
    retry->setObjectName(QStringLiteral("retryStore"));
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

}  // namespace vq
