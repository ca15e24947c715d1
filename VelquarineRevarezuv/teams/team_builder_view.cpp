/*
 * Hosts one content's page under a navigation bar and swaps between the roster entry page and the
 * recommendations as the stored roster changes. The constructor counts fieldable copies, picks and
 * shows the first page, then observes the store. Each store notification runs recount(), which
 * emits ownedCountChanged on a new count and, when the wanted page differs, queues a deferred
 * showPage(). showPage() builds the new page through the injected makers and retires the old one.
 */
#include "teams/team_builder_view.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/fieldable_copy_count.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

// With a team size of 5, a count of 4 gives rosterEntry, and 5 or more gives recommendations.
TeamBuilderPage teamBuilderPage(raid::GameContent content, std::int64_t fieldableCount) {
    return fieldableCount < raid::teamSize(content) ? TeamBuilderPage::rosterEntry : TeamBuilderPage::recommendations;
}

TeamBuilderView::TeamBuilderView(raid::GameContent content, RosterStore& store, TeamBuilderPageMakers makers,
                                 std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), content_(content), store_(store), makers_(std::move(makers)) {
    const std::string_view title = raid::title(content), raw = raid::rawValue(content);
    setObjectName(QStringLiteral("teamBuilder-") + QString::fromUtf8(raw.data(), qsizetype(raw.size())));
    setMinimumSize(560, 540);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The navigation bar: back to the grid, and the content's title.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("navigationBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, style::backdropTop());
    bar->setPalette(barPalette);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(10, 6, 10, 6);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("navigationBack"));
    back->setIcon(symbolIcon("chevron.left", style::accentGold()));
    back->setText(QStringLiteral("Build"));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setAutoRaise(true);
    back->setAccessibleName(QStringLiteral("Back"));
    back->setShortcut(QKeySequence::Back);
    connect(back, &QToolButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack) onBack();
    });
    barRow->addWidget(back);
    auto* heading = new QLabel(QString::fromUtf8(title.data(), qsizetype(title.size())));
    heading->setObjectName(QStringLiteral("navigationTitle"));
    heading->setFont(style::font(style::TextStyle::headline));
    heading->setAlignment(Qt::AlignCenter);
    barRow->addWidget(heading, 1);
    // Spacing as wide as the back button balances the row, so the stretched heading is centred on
    // the whole bar rather than on the space right of the button.
    barRow->addSpacing(back->sizeHint().width());
    column->addWidget(bar);

    stack_ = new QStackedWidget;
    column->addWidget(stack_, 1);

    // The count is taken before the first page is made because the roster entry maker receives it.
    ownedCount_ = fieldableCopyCount(store_.fetch<OwnedChampion>());
    page_ = teamBuilderPage(content_, ownedCount_);
    showPage();
    observation_ = store_.observe([this] { recount(); });
}

void TeamBuilderView::recount() {
    const std::int64_t count = fieldableCopyCount(store_.fetch<OwnedChampion>());
    if (count != ownedCount_) {
        ownedCount_ = count;
        Q_EMIT ownedCountChanged(count);
    }
    // Only one deferred switch is queued at a time; later notifications before it runs just update
    // the count.
    if (teamBuilderPage(content_, count) == page_ || switchPending_) return;
    // The store says so in the middle of a save, often one the current page started: the page
    // is replaced once that page's handler has returned.
    switchPending_ = true;
    // With this view as the timer's context, the call is dropped if the view is destroyed first.
    // The page is chosen again from the latest count, so a count that crossed the team size and
    // came back before the timer fired switches nothing.
    QTimer::singleShot(0, this, [this] {
        switchPending_ = false;
        const TeamBuilderPage wanted = teamBuilderPage(content_, ownedCount_);
        if (wanted == page_) return;
        page_ = wanted;
        showPage();
    });
}

void TeamBuilderView::showPage() {
    QWidget* old = current_;
    current_ = page_ == TeamBuilderPage::rosterEntry
                   ? makers_.rosterEntry(*this, content_, ownedCount_, raid::teamSize(content_))
                   : makers_.recommendations(content_);
    // The new page is shown before the old one is removed, and the old one is deleted later rather
    // than at once, since this can run right after its own handler started a save.
    stack_->addWidget(current_);
    stack_->setCurrentWidget(current_);
    if (old) {
        stack_->removeWidget(old);
        old->deleteLater();
    }
}

}  // namespace vq
