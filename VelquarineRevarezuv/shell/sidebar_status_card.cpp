/*
 * Builds the sidebar foot and keeps it in step with the models in env_. The constructor adds the
 * phone link, then the headline, capture time and review button (only with a revarezuv model),
 * then the version line, then the notice holder and check button (only with an update model).
 * Model signals and setImportError all lead to refresh, which rebuilds every shown value from
 * current state, so calling it repeatedly is harmless. The constructor calls refresh once at the
 * end, so the card is correct before any signal arrives.
 */
#include "shell/sidebar_status_card.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/mac_revarezuv_model.hpp"
#include "core/mac_update_model.hpp"
#include "shell/model_states.hpp"
#include "shell/sidebar_status.hpp"
#include "shell/update_views.hpp"
#include "ui/app_version.hpp"
#include "ui/brand_panels.hpp"
#include "ui/date_text.hpp"
#include "ui/focus_order.hpp"
#include "ui/icons.hpp"
#include "ui/open_link.hpp"
#include "ui/store_links.hpp"

namespace vq {

SidebarStatusCard::SidebarStatusCard(const AppEnvironment& environment, std::function<void()> reviewAccount,
                                     QWidget* parent)
    : QWidget(parent), env_(environment) {
    setObjectName(QStringLiteral("sidebarStatusCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(5);
    const QFont caption = style::font(style::TextStyle::caption);

    // Opens the store link tagged "mac-sidebar" through env_.services.
    auto* phone = new QPushButton(symbolIcon("iphone", style::accentGold()), QStringLiteral("Get the iPhone app"));
    phone->setObjectName(QStringLiteral("sidebarIPhoneApp"));
    markStartsOutsideWindow(phone);
    style::makeLink(phone, style::TextStyle::caption);
    connect(phone, &QPushButton::clicked, this, [this] {
        openLink(QUrl(QString::fromStdString(appStoreURL("mac-sidebar"))), env_.services, this);
    });
    column->addWidget(phone, 0, Qt::AlignLeft);
    column->addSpacing(8);

    MacRevarezuvModel* revarezuv = env_.revarezuv;
    // headline_, captured_ and review_ exist only under this condition. refresh touches them only
    // under the same check, so without a model they stay null.
    if (revarezuv) {
        headline_ = new SymbolLabel("desktopcomputer", QString(), style::accentGold(), caption);
        headline_->setObjectName(QStringLiteral("sidebarStatusHeadline"));
        column->addWidget(headline_);
        captured_ = makeText(QString(), style::TextStyle::caption, style::secondaryText());
        captured_->setObjectName(QStringLiteral("sidebarCapturedAt"));
        column->addWidget(captured_);
        // A doubled ampersand shows as a single "&" in Qt button text; the accessible name carries
        // the plain text.
        review_ = new QPushButton(QStringLiteral("Review Account && Sync"));
        review_->setObjectName(QStringLiteral("reviewAccountSync"));
        review_->setAccessibleName(QStringLiteral("Review Account & Sync"));
        style::makeBordered(review_);
        review_->setFont(caption);
        // An empty reviewAccount is allowed; the click then does nothing.
        connect(review_, &QPushButton::clicked, this, [reviewAccount] {
            if (reviewAccount) reviewAccount();
        });
        column->addWidget(review_, 0, Qt::AlignLeft);
        // Any of these four model signals recomputes the whole card.
        for (auto signal : {&MacRevarezuvModel::snapshotChanged, &MacRevarezuvModel::captureErrorChanged,
                            &MacRevarezuvModel::isRAIDRunningChanged, &MacRevarezuvModel::isLiveReadingChanged}) {
            connect(revarezuv, signal, this, &SidebarStatusCard::refresh);
        }
    }

    auto* version = makeText(QStringLiteral("Version ") + QString::fromStdString(appVersion()) +
                                 QStringLiteral(" \u00B7 Build ") + QString::fromStdString(appBuild()),
                             style::TextStyle::caption, style::secondaryText());
    version->setObjectName(QStringLiteral("sidebarVersion"));
    column->addWidget(version);

    if (MacUpdateModel* update = env_.updates) {
        noticeHolder_ = new QVBoxLayout;
        noticeHolder_->setContentsMargins(0, 0, 0, 0);
        column->addLayout(noticeHolder_);
        update_ = new QPushButton;
        update_->setObjectName(QStringLiteral("checkMacUpdates"));
        style::makeBordered(update_);
        update_->setFont(caption);
        // Connected with `update` as the context object, so the connection ends with the model.
        connect(update_, &QPushButton::clicked, update, [update] { update->check(true); });
        column->addWidget(update_, 0, Qt::AlignLeft);
        connect(update, &MacUpdateModel::statusChanged, this, &SidebarStatusCard::refresh);
        connect(update, &MacUpdateModel::availableReleaseChanged, this, &SidebarStatusCard::refresh);
    }
    refresh();
}

void SidebarStatusCard::setImportError(std::optional<std::string> error) {
    // Setting the same value again does nothing, so repeated equal errors cause no refresh.
    if (error == importError_) return;
    importError_ = std::move(error);
    refresh();
}

void SidebarStatusCard::refresh() {
    if (const MacRevarezuvModel* revarezuv = env_.revarezuv) {
        // The headline state gets only whether an import error is set; its wording never reaches
        // the card's headline.
        const SidebarHeadline headline = sidebarHeadline(sidebarStateOf(*revarezuv, importError_.has_value()));
        headline_->setText(QString::fromStdString(headline.text));
        headline_->setSymbol(headline.symbol, style::accentGold());
        captured_->setVisible(headline.capturedLine);
        // The capture text is updated whenever a snapshot exists, even while hidden; capturedLine
        // alone decides visibility.
        if (revarezuv->snapshot()) {
            captured_->setText(QStringLiteral("Captured ") + abbreviatedDateTime(revarezuv->snapshot()->capturedAt));
        }
        review_->setVisible(headline.reviewButton);
    }
    if (const MacUpdateModel* update = env_.updates) {
        update_->setText(QString::fromStdString(updateButtonTitle(update->status())));
        // Disabled while a check runs, so a second click cannot start another check.
        update_->setEnabled(update->status() != MacUpdateModel::Status::checking);
        const auto& release = update->availableRelease();
        // The notice is rebuilt only when the release differs from the one shown. A failed check
        // that keeps availableRelease therefore keeps the notice as it was.
        if (release != shownRelease_) {
            // takeAt returns null once the holder is empty, ending the loop. Both the widget and
            // its layout item are deleted.
            while (QLayoutItem* item = noticeHolder_->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            // With no release, the holder stays empty and no notice shows.
            if (release) noticeHolder_->addWidget(new UpdateNotice(*release, env_.services, style::TextStyle::caption));
            shownRelease_ = release;
        }
    }
}

}  // namespace vq
