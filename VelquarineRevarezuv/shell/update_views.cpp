/*
 * Builds the update views over the update model. The result view re-renders from the model's
 * status and available release on every change, replacing its notice only when the release differs
 * from the one shown; the sheet wraps that view and clears showsResult when it finishes; the
 * presenter opens or rejects a sheet as showsResult flips; the menu command starts checks and is
 * disabled while one runs.
 */
#include "shell/update_views.hpp"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/mac_update_model.hpp"
#include "shell/sidebar_status.hpp"
#include "ui/app_version.hpp"
#include "ui/brand_panels.hpp"
#include "ui/focus_order.hpp"
#include "ui/open_link.hpp"
#include "ui/store_links.hpp"
#include "ui/qt_text.hpp"

namespace vq {

namespace {

}  // namespace

UpdateNotice::UpdateNotice(const MacUpdateRelease& release, AppServices services, style::TextStyle linkStyle,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("macUpdateNotice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto* title = new SymbolLabel("arrow.down.circle.fill", QStringLiteral("Update available"), style::accentGold(),
                                  style::font(style::TextStyle::headline), style::accentGold());
    title->setObjectName(QStringLiteral("macUpdateNoticeTitle"));
    column->addWidget(title);
    auto* line = makeText(qtext(releaseLine(release.version, release.build)), style::TextStyle::caption,
                          style::accentGold());
    line->setObjectName(QStringLiteral("macUpdateNoticeRelease"));
    column->addWidget(line);
    auto* download = new QPushButton(QStringLiteral("Download update"));
    download->setObjectName(QStringLiteral("downloadMacUpdate"));
    markStartsOutsideWindow(download);
    style::makeLink(download, linkStyle);
    // The services are captured by value, so the click handler does not rely on the constructor's
    // argument outliving it.
    connect(download, &QPushButton::clicked, this, [this, services] {
        // The address is built from its data and size, so it need not be null-terminated.
        openLink(QUrl(QString::fromUtf8(kDownloadPageURL.data(), qsizetype(kDownloadPageURL.size()))), services, this);
    });
    column->addWidget(download, 0, Qt::AlignLeft);
    // One element for assistive technology, its lines read together.
    setAccessibleName(QStringLiteral("Update available. ") + line->text());
}

UpdateResultView::UpdateResultView(MacUpdateModel& model, AppServices services, QWidget* parent)
    : QWidget(parent), model_(model), services_(services) {
    setObjectName(QStringLiteral("macUpdateResultView"));
    // Fixed width; the height follows the content through adjustSize in refresh().
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* title = makeText(QStringLiteral("Velquarine Updates"), style::TextStyle::title2, style::primaryText(), QFont::Bold);
    column->addWidget(title);
    sentence_ = makeText(QString(), style::TextStyle::body);
    sentence_->setObjectName(QStringLiteral("macUpdateResult"));
    column->addWidget(sentence_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("macUpdateProgress"));
    progress_->setRange(0, 0);   // indeterminate
    progress_->setTextVisible(false);
    progress_->setFixedSize(120, 6);
    column->addWidget(progress_);

    // release_ holds the notice at index 0 and the instruction after it, so one setVisible shows
    // or hides both.
    release_ = new QWidget;
    releaseColumn_ = new QVBoxLayout(release_);
    releaseColumn_->setContentsMargins(0, 0, 0, 0);
    releaseColumn_->setSpacing(16);
    // Linux has no Applications folder: the new program replaces the installed one.
    auto* instruction = makeText(QStringLiteral("Download the new version, quit Velquarine, then replace the installed "
                                                "program with it. Your saved roster stays on this computer."),
                                 style::TextStyle::body, style::secondaryText());
    instruction->setObjectName(QStringLiteral("macUpdateInstruction"));
    releaseColumn_->addWidget(instruction);
    column->addWidget(release_);

    auto* installed = makeText(qtext(installedLine(appVersion(), appBuild())), style::TextStyle::caption,
                               style::secondaryText());
    installed->setObjectName(QStringLiteral("macUpdateInstalled"));
    column->addWidget(installed);

    auto* row = new QHBoxLayout;
    again_ = new QPushButton(QStringLiteral("Check Again"));
    again_->setObjectName(QStringLiteral("checkMacUpdatesAgain"));
    again_->setAutoDefault(false);
    style::makeBordered(again_);
    // Starts a check; while the status reads checking, refresh keeps this button disabled.
    connect(again_, &QPushButton::clicked, this, [this] { model_.check(true); });
    done_ = new QPushButton(QStringLiteral("Done"));
    done_->setObjectName(QStringLiteral("macUpdateDone"));
    done_->setDefault(true);
    style::makeProminent(done_);
    row->addWidget(again_);
    row->addStretch(1);
    row->addWidget(done_);
    column->addLayout(row);

    // Both signals feed refresh, and the direct call fills the view before any signal arrives.
    connect(&model_, &MacUpdateModel::statusChanged, this, &UpdateResultView::refresh);
    connect(&model_, &MacUpdateModel::availableReleaseChanged, this, &UpdateResultView::refresh);
    refresh();
}

void UpdateResultView::refresh() {
    const auto status = model_.status();
    const bool checking = status == MacUpdateModel::Status::checking;
    sentence_->setText(qtext(updateResultSentence(status)));
    progress_->setVisible(checking);
    again_->setEnabled(!checking);
    // A failed check keeps the release it found before: the notice may stand under the error.
    const auto& release = model_.availableRelease();
    // Comparing with the release last shown keeps the existing notice widget when a signal repeats
    // the same release.
    if (release != shownRelease_) {
        // More than one item means a notice sits above the instruction at index 0; both the widget
        // and its layout item are deleted, since takeAt only detaches.
        if (releaseColumn_->count() > 1) {
            QLayoutItem* notice = releaseColumn_->takeAt(0);
            delete notice->widget();
            delete notice;
        }
        // The new notice goes above the instruction; insertWidget reparents it to release_.
        if (release) releaseColumn_->insertWidget(0, new UpdateNotice(*release, services_));
        shownRelease_ = release;
    }
    // Visibility follows the model's release on every refresh, even when the notice did not
    // change.
    release_->setVisible(release.has_value());
    // Resizes to the content so the fixed-size sheet layout follows a notice appearing or going.
    adjustSize();
}

UpdateResultSheet::UpdateResultSheet(QWidget* window, MacUpdateModel& model, AppServices services)
    : Sheet(window, QSize(0, 0), QSize(0, 0)) {
    setObjectName(QStringLiteral("macUpdateResultSheet"));
    setWindowTitle(QStringLiteral("Velquarine Updates"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // 440 wide, as tall as the content
    view_ = new UpdateResultView(model, services);
    layout->addWidget(view_);
    setOpeningSize(sizeHint(), sizeHint());
    connect(view_->doneButton(), &QPushButton::clicked, this, &QDialog::accept);
    // finished fires whether the sheet is accepted or rejected, so showsResult is cleared on every
    // close.
    connect(this, &QDialog::finished, &model, [&model] { model.setShowsResult(false); });
}

UpdateResultPresenter::UpdateResultPresenter(QWidget* window, MacUpdateModel& model, AppServices services)
    : QObject(window), window_(window), model_(model), services_(services) {
    connect(&model_, &MacUpdateModel::showsResultChanged, this, &UpdateResultPresenter::follow);
    // The immediate call shows the sheet if showsResult is already true at construction.
    follow();
}

void UpdateResultPresenter::follow() {
    // QPointer turns null once a finished sheet is deleted, so the next true opens a fresh sheet;
    // while one exists, another true does nothing.
    if (model_.showsResult() && !sheet_) {
        sheet_ = new UpdateResultSheet(window_, model_, services_);
        connect(sheet_, &QDialog::finished, sheet_, &QObject::deleteLater);
        sheet_->open();
    } else if (!model_.showsResult() && sheet_ && sheet_->isVisible()) {
        sheet_->reject();
    }
}

QAction* addUpdateCommand(QMenu* menu, QAction* before, MacUpdateModel& model) {
    auto* action = new QAction(QStringLiteral("Check for Updates\u2026"), menu);
    action->setObjectName(QStringLiteral("checkForUpdatesCommand"));
    menu->insertAction(before, action);
    QObject::connect(action, &QAction::triggered, &model, [&model] { model.check(true); });
    // Sets the enabled state now and again on each statusChanged, disabled only while the status
    // is checking.
    auto follow = [action, &model] { action->setEnabled(model.status() != MacUpdateModel::Status::checking); };
    QObject::connect(&model, &MacUpdateModel::statusChanged, action, follow);
    follow();
    return action;
}

}  // namespace vq
