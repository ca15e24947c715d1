/*
 * Builds the main window's content: a sidebar of section rows beside a stacked detail area holding
 * one navigation stack per section. It also drives the model work behind that content while the
 * view is shown. setSection is the one way sections change, whether from clicks, arrow keys, page
 * callbacks or start-up. It resets Build's stack when Build is left and moves sidebar focus along.
 * A show that is not a restore starts capture watching, roster observation and a
 * CaptureImportLink, whose import error goes to the account, roster, status card and sheet views;
 * hiding stops all of it. The account sheet follows the account sync's showConnection flag.
 */
#include "shell/root_view.hpp"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QButtonGroup>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/capture_import_link.hpp"
#include "core/mac_account_sync.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "recommendations/recommendation_view.hpp"
#include "roster/roster_browser_view.hpp"
#include "roster/roster_entry_view.hpp"
#include "finder/champion_finder_view.hpp"
#include "shell/account_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/help_view.hpp"
#include "shell/sidebar_status_card.hpp"
#include "store/legacy_lock_migration.hpp"
#include "store/roster_store.hpp"
#include "teams/team_builder_view.hpp"
#include "ui/app_background.hpp"
#include "ui/artwork.hpp"
#include "ui/brand_panels.hpp"
#include "ui/fieldable_copy_count.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/icons.hpp"
#include "ui/navigation.hpp"
#include "ui/qt_text.hpp"

namespace vq {

namespace {

// A sidebar row. Up and Down show the section above or below, the focus going with them, and
// stop at the ends, wherever the focus came from (Qt's own arrows in a group move the focus
// alone unless the row is the chosen one).
class SectionRow : public QToolButton {
public:
    // step is called with -1 for Up or 1 for Down; the view decides whether a section lies there.
    explicit SectionRow(std::function<void(int step)> step) : step_(std::move(step)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Plain means no modifier besides the keypad one, so keypad arrows count while Shift+Up or
        // Ctrl+Down fall through to the button's own handling.
        const bool plain = !(event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
        if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            step_(event->key() == Qt::Key_Up ? -1 : 1);
            // Returning without passing the event on keeps QToolButton from moving the focus on
            // its own.
            return;
        }
        QToolButton::keyPressEvent(event);
    }

private:
    std::function<void(int step)> step_;
};

// A page for a section whose screen is not built yet: its title and nothing else.
QWidget* titledEmptyPage(RootSection section) {
    auto* page = new ScrollPage(false);
    page->setObjectName(QStringLiteral("emptySection-") + qtext(title(section)));
    auto* heading = new QLabel(qtext(title(section)));
    heading->setFont(style::displayFont(27, QFont::Bold));
    style::setTextColor(heading, style::primaryText());
    page->column()->addWidget(heading);
    return page;
}

}  // namespace

QString championCopiesText(std::int64_t count) { return QString::number(count) + QStringLiteral(" champion copies"); }

// Makes one page per section in kAllRootSections order. Roster and Account get their real views
// only when the environment has a roster store or a model respectively; otherwise they get a
// titled empty page.
RootView::RootView(const AppEnvironment& environment, QWidget* parent) : QWidget(parent), env_(environment) {
    setObjectName(QStringLiteral("rootView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal);
    // Dragging the handle cannot collapse either side to nothing.
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    layout->addWidget(split);

    split->addWidget(makeSidebar());
    detail_ = new QStackedWidget;
    for (const RootSection section : kAllRootSections) {
        QWidget* page = nullptr;
        if (section == RootSection::help) {
            page = new HelpView(env_.services);
        } else if (section == RootSection::build) {
            // Build's page gets three callbacks: go to Roster, go to Roster with its import shown,
            // and open the team builder for the chosen content.
            page = new ContentPickerView(
                env_, [this] { setSection(RootSection::roster); },
                [this] {
                    setSection(RootSection::roster);
                    // roster_ stays null when Roster got an empty page, hence the check.
                    if (roster_) roster_->setShowRosterImport(true);
                },
                [this](raid::GameContent content) { openTeamBuilder(content); });
        } else if (section == RootSection::find) {
            page = new ChampionFinderView(env_);
        } else if (section == RootSection::roster && env_.store && env_.store->rosterStore()) {
            roster_ = new RosterBrowserView(env_);
            page = roster_;
        } else if (section == RootSection::account && env_.revarezuv) {
            account_ = new AccountView(*env_.revarezuv, env_.services, [this] { setSection(RootSection::roster); });
            page = account_;
        } else {
            page = titledEmptyPage(section);
        }
        // Every section gets an entry in pages_ and stacks_ here, so later stacks_.at lookups
        // always find one.
        pages_[section] = page;
        auto* stack = new NavigationStack(page);
        stack->setObjectName(QStringLiteral("sectionStack-") + qtext(title(section)));
        stacks_[section] = stack;
        detail_->addWidget(stack);
    }
    split->addWidget(detail_);
    split->setStretchFactor(1, 1);
    // Starting widths of 230 and 950; the sidebar's own 210 to 280 limits still hold, and the
    // stretch factor of 1 gives any extra width to the detail.
    split->setSizes({230, 950});
    // Starts on Build; the first show may switch to Account when there is no roster.
    setSection(RootSection::build);
    // Both are needed, since the sheet builds an AccountView on the model.
    if (env_.accountSync && env_.revarezuv)
        connect(env_.accountSync, &MacAccountSync::showConnectionChanged, this, &RootView::updateAccountSheet);
}

RootView::~RootView() = default;

QWidget* RootView::makeSidebar() {
    auto* sidebar = new AppBackground(false);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setMinimumWidth(210);
    sidebar->setMaximumWidth(280);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Brand header.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(12, 16 - 12, 12, 18);
    headerColumn->setSpacing(8);
    auto* logo = new QLabel;
    logo->setPixmap(roundedArtwork(kLaunchLogo, 72, 16, {0.2, 8, 4}, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(logo);
    auto* name = new QLabel(QStringLiteral("Velquarine"));
    name->setFont(style::displayFont(24, QFont::Bold));
    name->setAlignment(Qt::AlignCenter);
    style::setTextColor(name, style::accentGold());
    headerColumn->addWidget(name);
    auto* tagline = new QLabel(QStringLiteral("VIZ REVAREZUV"));
    QFont small = style::font(style::TextStyle::caption2, QFont::DemiBold);
    small.setPixelSize(10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    tagline->setFont(small);
    tagline->setAlignment(Qt::AlignCenter);
    style::setTextColor(tagline, style::secondaryText());
    headerColumn->addWidget(tagline);
    // Starts at 0; refreshRoster sets the real count on the first show and on each roster change.
    copyCount_ = makeText(championCopiesText(0), style::TextStyle::caption, style::secondaryText());
    copyCount_->setObjectName(QStringLiteral("sidebarCopyCount"));
    copyCount_->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(copyCount_);
    column->addWidget(header);

    // Section rows.
    rows_ = new QButtonGroup(this);
    rows_->setExclusive(true);
    for (const RootSection section : kAllRootSections) {
        auto* row = new SectionRow([this](int step) { stepSection(step); });
        const QString text = qtext(title(section));
        row->setObjectName(QStringLiteral("macSection-") + text);
        row->setAccessibleName(text);
        // An & in button text marks a mnemonic, so the one in Account & Sync is doubled to show as
        // written; the accessible name keeps the plain title.
        row->setText(QStringLiteral("  ") + QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        row->setIcon(symbolIcon(symbolName(section), style::accentGold()));
        row->setIconSize(QSize(18, 18));
        row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->setCheckable(true);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setMinimumHeight(34);
        row->setFont(style::font(style::TextStyle::body));
        row->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; border-radius: 6px; padding: 4px 10px; text-align: left; color: white; }"
            "QToolButton:checked { background: rgba(242, 191, 71, 46); }"
            "QToolButton:hover:!checked { background: rgba(255, 255, 255, 14); }"));
        // The section's enum value is its button id, so idClicked and setSection convert in both
        // directions with a cast.
        rows_->addButton(row, int(section));
        auto* holder = new QHBoxLayout;
        holder->setContentsMargins(10, 1, 10, 1);
        holder->addWidget(row);
        column->addLayout(holder);
    }
    connect(rows_, &QButtonGroup::idClicked, this, [this](int id) { setSection(static_cast<RootSection>(id)); });
    column->addStretch(1);

    // The status card's action opens Account & Sync.
    statusCard_ = new SidebarStatusCard(env_, [this] { setSection(RootSection::account); });
    column->addWidget(statusCard_);
    return sidebar;
}

void RootView::openTeamBuilder(raid::GameContent content) {
    // Stores held only in memory (tests of the windows alone) have no rows to build teams from.
    RosterStore* store = env_.store ? env_.store->rosterStore() : nullptr;
    if (!store) return;
    NavigationStack* stack = stacks_.at(RootSection::build);
    TeamBuilderPageMakers makers;
    makers.rosterEntry = [this](TeamBuilderView& host, raid::GameContent c, std::int64_t owned, std::int64_t needed) {
        auto* entry = new RosterEntryView(c, owned, needed, env_);
        // The entry follows the builder's owned count, while needed stays at the value it was made
        // with.
        connect(&host, &TeamBuilderView::ownedCountChanged, entry,
                [entry, needed](std::int64_t count) { entry->setCounts(count, needed); });
        return static_cast<QWidget*>(entry);
    };
    makers.recommendations = [this](raid::GameContent c) {
        return static_cast<QWidget*>(new RecommendationView(c, env_, nullptr, runRecommendation, sectionSheetMakers(env_)));
    };
    // Anything already pushed over Build's grid is popped first, so only one builder sits on the
    // stack; its close callback pops it back off.
    stack->popToRoot();
    stack->push(new TeamBuilderView(content, *store, std::move(makers), [stack] { stack->pop(); }));
}

void RootView::setSection(std::optional<RootSection> section) {
    // Build's grid is made afresh, with nothing pushed over it, whenever the player comes back
    // to it from another section: the pages opened from it go as the section is left.
    const RootSection leaving = section_.value_or(RootSection::build);
    // Null counts as Build on both sides, so only an actual change away from Build resets its
    // stack; Build to Build keeps it.
    if (leaving == RootSection::build && section.value_or(RootSection::build) != RootSection::build)
        stacks_.at(RootSection::build)->popToRoot();
    section_ = section;
    if (section) {
        rows_->button(int(*section))->setChecked(true);
    } else if (QAbstractButton* checked = rows_->checkedButton()) {
        rows_->setExclusive(false);
        checked->setChecked(false);
        rows_->setExclusive(true);
    }
    // A null section shows Build's stack with no row checked.
    const RootSection shown = section.value_or(RootSection::build);
    detail_->setCurrentWidget(stacks_.at(shown));
    // The rows are one stop for Tab, at the section shown (focus_order.hpp); a focus on the
    // sidebar goes with the choice.
    if (rows_->buttons().contains(QApplication::focusWidget())) rows_->button(int(shown))->setFocus(Qt::OtherFocusReason);
}

void RootView::stepSection(int step) {
    // Finds the current section's position, Build when null, and adds step; moving past either end
    // does nothing, so Up on Build gives -1 and returns.
    const auto* at = std::find(kAllRootSections.begin(), kAllRootSections.end(), section_.value_or(RootSection::build));
    const auto index = (at - kAllRootSections.begin()) + step;
    if (index < 0 || index >= std::ssize(kAllRootSections)) return;
    setSection(kAllRootSections[std::size_t(index)]);   // the focus goes with it
}

QWidget* RootView::currentPage() const {
    // Each page in detail_ is a NavigationStack, so the cast holds; the result is the top page of
    // the stack shown.
    return static_cast<NavigationStack*>(detail_->currentWidget())->currentWidget();
}

void RootView::refreshRoster() {
    std::int64_t count = 0;
    if (RosterStore* store = env_.store ? env_.store->rosterStore() : nullptr) {
        // The store's own rows keep their decoded synced copies between counts.
        count = fieldableCopyCount(store->fetch<OwnedChampion>());
    } else if (env_.store) {
        count = fieldableCopyCount(env_.store->rosterRecords());
    }
    copyCount_->setText(championCopiesText(count));
}

bool RootView::focusNextPrevChild(bool next) {
    // focusNextPrevInWindow decides when it can; an empty result falls back to Qt's own order.
    if (const std::optional<bool> moved = focusNextPrevInWindow(this, next)) return *moved;
    return QWidget::focusNextPrevChild(next);
}

void RootView::keyPressEvent(QKeyEvent* event) {
    // A key that pressFocusedButton handles stops here.
    if (pressFocusedButton(window(), event)) return;
    QWidget::keyPressEvent(event);
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;   // restored from minimised: the work never stopped
    // The one-time steps run only on the first non-spontaneous show; later shows only restart the
    // model work.
    if (!firstShown_) {
        firstShown_ = true;
        // Old single lock flags become per-content locks before anything reads the roster.
        if (RosterStore* store = env_.store ? env_.store->rosterStore() : nullptr) migrateLegacyLocks(*store);
        // A player without a roster starts where the account is read.
        refreshRoster();
        // No store, or an empty roster, opens on Account & Sync instead of Build.
        if (!env_.store || env_.store->rosterRecords().empty()) setSection(RootSection::account);
    }
    startModelWork();
}

void RootView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) stopModelWork();   // the window went away, not just minimised
}

void RootView::startModelWork() {
    MacRevarezuvModel* model = env_.revarezuv;
    if (!model) return;
    if (model->isSyncEnabled()) model->enableSync(false);
    model->watchCaptureFile();
    if (RosterStore* store = env_.store ? env_.store->rosterStore() : nullptr) {
        // Imports the current capture at once (a capture refused before is tried again),
        // then each new one.
        rosterObservation_ = store->observe([this] { refreshRoster(); });
        importLink_ = std::make_unique<CaptureImportLink>(*model, *store, env_.championDataset);
        connect(importLink_.get(), &CaptureImportLink::importErrorChanged, this,
                [this] { setImportError(importLink_->importError()); });
        // Read once now, since the link may have set an error while it was being made, before the
        // connection above existed.
        setImportError(importLink_->importError());
        refreshRoster();
    }
    // Now that the view is visible, the sheet may need opening.
    updateAccountSheet();
}

void RootView::stopModelWork() {
    // The link and the roster observation go first, so imports and count refreshes stop before the
    // model's watches do.
    importLink_.reset();
    rosterObservation_ = {};
    MacRevarezuvModel* model = env_.revarezuv;
    if (!model) return;
    model->stopCaptureFileWatch();
    model->pauseLiveReading();
    model->stopSync();
}

void RootView::setImportError(std::optional<std::string> error) {
    // Equal values return early, so the signal fires only on a real change; repeating the same
    // message, or null again, does nothing.
    if (error == importError_) return;
    importError_ = std::move(error);
    if (account_) account_->setImportError(importError_);
    if (roster_) roster_->setImportError(importError_);
    if (statusCard_) statusCard_->setImportError(importError_);
    // The sheet holds its own AccountView, found here as a child.
    if (accountSheet_) accountSheet_->findChild<AccountView*>()->setImportError(importError_);
    Q_EMIT importErrorChanged();
}

void RootView::updateAccountSheet() {
    // The sheet shows only while account sync asks for it and this view is visible.
    const bool show = env_.accountSync && env_.accountSync->showConnection() && isVisible();
    // Nothing to do when the sheet's presence already matches what is wanted.
    if (show == (accountSheet_ != nullptr)) return;
    if (!show) {
        // reject emits finished, whose handler below deletes the sheet and clears the flag.
        accountSheet_->reject();
        return;
    }
    accountSheet_ = new Sheet(this, QSize(650, 640), QSize(740, 740));
    accountSheet_->setObjectName(QStringLiteral("accountSheet"));
    accountSheet_->setWindowTitle(QStringLiteral("Account & Sync"));
    auto* column = new QVBoxLayout(accountSheet_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("accountSheetDone"));
    // The sheet opens on Done, where Return closes it, rather than on the first button Qt
    // finds (Open Plarium Play, which starts the launcher).
    done->setDefault(true);
    style::makeBordered(done);
    // Escape closes the dialog as "Done" does.
    connect(done, &QPushButton::clicked, accountSheet_, &QDialog::reject);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->addStretch(1);
    bar->addWidget(done);
    column->addLayout(bar);
    auto* account = new AccountView(*env_.revarezuv, env_.services);   // no "View your roster" here
    account->setImportError(importError_);
    column->addWidget(account, 1);
    // On any close the sheet is deleted later rather than at once, because this runs inside its
    // own signal; clearing the flag makes the next request build a fresh sheet.
    connect(accountSheet_, &QDialog::finished, this, [this] {
        accountSheet_->deleteLater();
        accountSheet_ = nullptr;
        if (env_.accountSync) env_.accountSync->setShowConnection(false);
    });
    // open shows the sheet window-modal and returns at once, unlike exec.
    accountSheet_->open();
}

}  // namespace vq
