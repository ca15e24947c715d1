/*
 * Builds the roster page: a toolbar, a sync card, an empty-roster panel, a rating prompt and a
 * lazily filled row list inside a scroll area, all kept in step with the roster store. A store
 * observation calls rebuild, which refetches the owned champions newest first, refreshes the title
 * and prompt text, then calls showRows; a change of search text calls showRows alone. Edits (add,
 * prefer, remove and the two undos) go through helpers that take both the page state and the
 * store, and each is followed by reflectState. reflectState pushes that state into the search
 * field, the two notices and a save-failure alert. The legend and rating sheets are kept in
 * members that stop a second copy from opening while one is shown.
 */
#include "roster/roster_browser_view.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/champion_search.hpp"
#include "champions/champion_profile_view.hpp"
#include "champions/roster_toasts.hpp"
#include "champions/tile_legend.hpp"
#include "core/mac_account_sync.hpp"
#include "roster/roster_entry_view.hpp"
#include "roster/roster_import_sheet.hpp"
#include "roster/roster_rating_sheet.hpp"
#include "roster/roster_row_list.hpp"
#include "roster/roster_sync_card.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/fieldable_copy_count.hpp"
#include "ui/icons.hpp"
#include "ui/list_keys.hpp"
#include "ui/qt_text.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Gap in pixels between rows, handed to RosterRowList::setRows together with the row height.
constexpr int kRosterRowSpacing = 2;

// The prompt row that leads to "Rate builds": a plain button holding a row of its own.
class RosterRatingPromptButton : public QAbstractButton {
public:
    RosterRatingPromptButton() {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Depends on the layout the constructor installs on the prompt; layout() is null until then,
    // so the size hint must not be asked for before that layout exists.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The white fill's alpha is 30 while pressed, 20 under the pointer and 10 otherwise;
        // pressed is tested first, so pressing under the pointer gives 30.
        painter.setBrush(QColor(255, 255, 255, isDown() ? 30 : underMouse() ? 20 : 10));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// The label lets mouse events pass through, so clicks on the symbol reach the enclosing prompt
// button instead of stopping at the label.
QLabel* rosterSymbol(std::string_view symbol, int size, const QColor& color, qreal dpr) {
    auto* label = new QLabel;
    label->setPixmap(symbolPixmap(symbol, size, color, dpr));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The text serves as both tooltip and accessible name, because the button shows only its gold
// symbol; the object name lets the button be found by name.
QToolButton* rosterToolButton(std::string_view symbol, const QString& text, const char* objectName) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(symbolIcon(symbol, style::accentGold()));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// store_ is a reference to the environment's roster store, so that store must outlive the view; a
// pending removal passed in goes into the state and appears in the removed notice once
// reflectState runs at the end.
RosterBrowserView::RosterBrowserView(const AppEnvironment& env, std::optional<RosterRemoval> pendingRemoval,
                                     QWidget* parent)
    : QWidget(parent), env_(env), store_(*env.store->rosterStore()) {
    setObjectName(QStringLiteral("rosterBrowserView"));
    setMinimumSize(560, 540);
    state_.removal = std::move(pendingRemoval);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new AppBackground(true);
    outer->addWidget(background);
    auto* page = columnIn(background, 0);
    page->addWidget(makeToolbar());

    syncCard_ = new MacRosterSyncView(env_);
    auto* cardHolder = new QVBoxLayout;
    cardHolder->setContentsMargins(20, 16, 20, 12);
    cardHolder->addWidget(syncCard_);
    page->addLayout(cardHolder);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 70);   // room for the notices at the bottom
    column->setSpacing(8);
    column->setAlignment(Qt::AlignTop);

    // The empty roster: a panel and the way to the screenshot import.
    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("rosterEmpty"));
    auto* emptyColumn = columnIn(empty_, 14);
    emptyColumn->setContentsMargins(0, 40, 0, 0);
    // Read once so every symbol pixmap on the page is rendered at the same device pixel ratio.
    const qreal dpr = devicePixelRatioF();
    emptyColumn->addWidget(rosterSymbol("person.crop.circle.badge.plus", 44, style::secondaryText(), dpr), 0, Qt::AlignHCenter);
    auto* emptyTitle = makeText(QStringLiteral("No champions yet"), style::TextStyle::title2, style::primaryText(), QFont::Bold);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    auto* emptyText = makeText(QStringLiteral("Sync from RAID above, search for champions by name, or import your "
                                              "roster from in-game screenshots."),
                               style::TextStyle::body, style::secondaryText());
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    auto* scan = new QPushButton(QStringLiteral("Scan roster screenshots"));
    scan->setObjectName(QStringLiteral("scanRosterScreenshots"));
    scan->setCursor(Qt::PointingHandCursor);
    scan->setFont(style::font(style::TextStyle::headline));
    scan->setStyleSheet(QStringLiteral("QPushButton { color: black; background: %1; border: none; border-radius: 20px;"
                                       " padding: 12px 18px; }")
                            .arg(style::accentGold().name()));
    // Opens the same import sheet as the toolbar button; setShowRosterImport does nothing if that
    // sheet is already showing.
    connect(scan, &QPushButton::clicked, this, [this] { setShowRosterImport(true); });
    emptyColumn->addWidget(scan, 0, Qt::AlignHCenter);
    column->addWidget(empty_);

    // The rating prompt.
    auto* prompt = new RosterRatingPromptButton;
    prompt_ = prompt;
    prompt_->setObjectName(QStringLiteral("ratingPrompt"));
    auto* promptRow = new QHBoxLayout(prompt_);
    promptRow->setContentsMargins(12, 10, 12, 10);
    promptRow->setSpacing(12);
    promptRow->addWidget(rosterSymbol("hammer.fill", 22, style::accentGold(), dpr));
    auto* promptTexts = new QVBoxLayout;
    promptTexts->setSpacing(2);
    // Left empty here; rebuild fills it from the unrated count.
    promptTitle_ = makeText(QString(), style::TextStyle::subheadline, style::primaryText(), QFont::DemiBold);
    promptTitle_->setObjectName(QStringLiteral("ratingPromptTitle"));
    promptTitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    promptTexts->addWidget(promptTitle_);
    auto* promptDetail = makeText(QStringLiteral("Rate builds so teams favor champions you can field."),
                                  style::TextStyle::caption, style::secondaryText());
    promptDetail->setAttribute(Qt::WA_TransparentForMouseEvents);
    promptTexts->addWidget(promptDetail);
    promptRow->addLayout(promptTexts, 1);
    promptRow->addWidget(rosterSymbol("chevron.right", 12, QColor(255, 255, 255, 90), dpr));
    connect(prompt_, &QAbstractButton::clicked, this, &RosterBrowserView::openRatingSheet);
    column->addWidget(prompt_);

    list_ = new RosterRowList;
    column->addWidget(list_);
    // The scroll area wraps the whole column, so the empty panel and the prompt scroll together
    // with the rows.
    scroll_ = backdropScrollArea(content);
    scroll_->setObjectName(QStringLiteral("rosterList"));
    makeListScrollArea(scroll_);
    page->addWidget(scroll_, 1);

    // The notices clear their value themselves (after their time, or on Undo before it runs);
    // the page's state follows them.
    addedToast_ = new ChampionAddedToast(this, [this](const raid::Champion& champion) { undoAdd(champion); });
    // Whenever the notice changes its champion, including when it clears, the state copies that
    // value, so reflectState never brings back a notice that has already gone.
    connect(addedToast_, &ChampionAddedToast::championChanged, this, [this] { state_.justAdded = addedToast_->champion(); });
    removedToast_ = new ChampionRemovedToast(this, [this](const RosterRemoval& removal) { undoRemoval(removal); });
    connect(removedToast_, &ChampionRemovedToast::removalChanged, this, [this] { state_.removal = removedToast_->removal(); });

    // The observation is kept as a member, and every store change triggers a full rebuild; the
    // rebuild and reflectState below fill the page for its first display.
    observation_ = store_.observe([this] { rebuild(); });
    rebuild();
    reflectState();
}

RosterBrowserView::~RosterBrowserView() = default;

QWidget* RosterBrowserView::makeToolbar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("rosterToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 14, 14, 0);
    row->setSpacing(10);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("rosterTitle"));
    title_->setFont(style::displayFont(22, QFont::Bold));
    style::setTextColor(title_, style::primaryText());
    row->addWidget(title_);
    row->addStretch(1);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("rosterSearch"));
    search_->setPlaceholderText(QStringLiteral("Search all champions"));
    search_->setClearButtonEnabled(true);
    search_->setInputMethodHints(Qt::ImhNoPredictiveText);
    search_->setMinimumWidth(200);
    search_->setMaximumWidth(320);
    connect(search_, &QLineEdit::textChanged, this, &RosterBrowserView::setSearchText);
    row->addWidget(search_, 1);
    QToolButton* account = rosterToolButton("arrow.triangle.2.circlepath", QStringLiteral("Account and iPhone sync"), "macSyncOpen");
    connect(account, &QToolButton::clicked, this, [this] {
        // Account sync is optional in the environment; without it the button does nothing.
        if (env_.accountSync) env_.accountSync->setShowConnection(true);
    });
    row->addWidget(account);
    QToolButton* import = rosterToolButton("photo.badge.plus", QStringLiteral("Import roster screenshots"), "rosterImportScreenshots");
    connect(import, &QToolButton::clicked, this, [this] { setShowRosterImport(true); });
    row->addWidget(import);
    QToolButton* legend = rosterToolButton("info.circle", QStringLiteral("Tile legend"), "rosterTileLegend");
    connect(legend, &QToolButton::clicked, this, [this] {
        // While legend_ still refers to an open sheet, a second click is ignored; the sheet
        // deletes itself when closed.
        if (legend_) return;
        auto* sheet = new TileLegendView(this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        legend_ = sheet;
        sheet->open();
    });
    row->addWidget(legend);
    return bar;
}

QString RosterBrowserView::title() const { return title_->text(); }

// The height is taken once, from the first champion in the dataset, and cached in rowHeight_. With
// an empty dataset rowHeight_ stays 0, the result is clamped to 1 and the measurement is tried
// again on the next call.
int RosterBrowserView::rowHeight() {
    if (rowHeight_ == 0 && !env_.championDataset->champions.empty())
        rowHeight_ = RosterRowList::championRowHeight(env_.championDataset->champions.front());
    return std::max(rowHeight_, 1);
}

void RosterBrowserView::rebuild() {
    // Only path that refetches from the store; the title counts fieldable copies, and
    // unratedCount_ also controls whether the prompt is shown in showRows.
    owned_ = rosterNewestFirst(store_.fetch<OwnedChampion>());
    title_->setText(qtext(rosterBrowserTitle(fieldableCopyCount(owned_))));
    unratedCount_ = rosterUnratedRows(owned_).size();
    promptTitle_->setText(qtext(ratingPromptTitle(unratedCount_)));
    showRows();
}

void RosterBrowserView::showRows() {
    // Records which text the rows were built for, so setSearchText can tell whether they are
    // stale.
    rowsSearchText_ = state_.searchText;
    const bool blank = raid::ChampionSearch::isBlankQuery(state_.searchText);
    empty_->setVisible(showsEmptyRoster(owned_, state_.searchText));
    // The prompt shows only with a blank query and at least one unrated row.
    prompt_->setVisible(blank && unratedCount_ > 0);
    rows_ = rosterBrowserRows(*env_.championDataset, owned_, state_.searchText);
    // A row that shows the same as before stays as it is: a store change or a keystroke leaves
    // the row under the pointer (or holding the focus) alone.
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    // Key layout: id, then three 0/1 flags for record, preferred and locked, then copy count, then
    // readiness or "-". An owned, unpreferred, locked champion "x" with 2 copies and readiness 3
    // gives "x|101|2|3".
    for (const RosterBrowserRow& row : rows_)
        keys.push_back(row.champion->id + '|' + char('0' + (row.record != nullptr)) + char('0' + row.isPreferred) +
                       char('0' + row.isLocked) + '|' + std::to_string(row.copyCount) + '|' +
                       (row.readiness ? std::to_string(int(*row.readiness)) : std::string("-")));
    // The factory is called per index when the list needs a widget, and reads rows_ through this
    // at that moment, so it always sees the rows built just above.
    list_->setRows(rows_.size(), rowHeight(), kRosterRowSpacing, [this](std::size_t index) -> QWidget* {
        const RosterBrowserRow& row = rows_.at(index);
        // Copied by value so the click and menu lambdas do not point into rows_, which the next
        // showRows replaces.
        const raid::Champion champion = *row.champion;
        const bool owned = row.record != nullptr;
        // A click opens the profile for a row with a stored record and adds the champion
        // otherwise; that choice is fixed when the widget is built.
        auto* widget = new ChampionRow(champion, row.isOwned, row.isPreferred, row.isLocked, row.copyCount, row.readiness,
                                       [this, champion, owned] {
                                           if (owned)
                                               openProfile(champion);
                                           else
                                               addChampion(champion);
                                       });
        // Only rows with a stored record get a context menu, since both menu actions edit an owned
        // record.
        if (owned) {
            widget->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(widget, &QWidget::customContextMenuRequested, this, [this, widget, champion](const QPoint& at) {
                // A new menu is built on each request and deletes itself on close, so its items
                // always match the current record.
                rowMenu(champion)->popup(widget->mapToGlobal(at));
            });
        }
        return widget;
    }, std::move(keys));
}

void RosterBrowserView::reflectState() {
    // Brings the field into line with the state; if the rows were already built for this text,
    // setSearchText returns without rebuilding them.
    setSearchText(qtext(state_.searchText));
    // At most one notice: the state holds at most one of the two values.
    const auto removal = state_.removal;
    const auto added = state_.justAdded;
    removedToast_->setRemoval(removal);
    addedToast_->setChampion(added);
    // An alert opens only when there is an error and no alert is already open; dismissing it
    // clears the error, so a later failure can open a new one.
    if (!state_.persistenceError || alert_) return;
    alert_ = openSaveFailureAlert(this, qtext(kCouldNotUpdateRoster), *state_.persistenceError, [this] {
        state_.persistenceError.reset();
    });
    alert_->setObjectName(QStringLiteral("rosterSaveAlert"));
}

// Passed on to the sync card, which shows the import error.
void RosterBrowserView::setImportError(std::optional<std::string> error) { syncCard_->setImportError(std::move(error)); }

void RosterBrowserView::setShowRosterImport(bool show) {
    // Asking for the current state does nothing. Hiding rejects the open sheet, and its finished
    // handler then clears importSheet_ and emits false.
    if (show == showsRosterImport()) return;
    if (!show) {
        importSheet_->reject();
        return;
    }
    importSheet_ = openRosterImportSheet(this, env_);
    // When no sheet could be opened, nothing is connected or emitted, so showsRosterImport keeps
    // reporting false.
    if (!importSheet_) return;
    connect(importSheet_, &QDialog::finished, this, [this] {
        importSheet_ = nullptr;
        Q_EMIT showRosterImportChanged(false);
    });
    Q_EMIT showRosterImportChanged(true);
}

void RosterBrowserView::setSearchText(const QString& text) {
    // The state is updated first, so the re-entrant call that textChanged triggers finds the rows
    // already current and returns early.
    state_.searchText = text.toStdString();
    if (search_->text() != text) search_->setText(text);   // comes back here through textChanged
    // Judged by the rows, not by the state: an addition clears the state's text after its save
    // has already shown the rows for the old one.
    if (rowsSearchText_ == state_.searchText) return;
    // The roster itself is unchanged: only the rows follow the text, shown from their first.
    showRows();
    // Called only when the rows were actually rebuilt.
    showSearchResultsFromTheirHead(scroll_);
}

void RosterBrowserView::addChampion(const raid::Champion& champion) {
    // The row clicked (or pressed with the keys) goes with the results, and so would its focus,
    // to whichever row ended up near where the results were scrolled: out of view once the list
    // is back at its head, where Return would open a profile the player cannot see.
    const QWidget* focused = QApplication::focusWidget();
    // Checked before the add, because the add rebuilds the rows and may replace the focused
    // widget.
    const bool listHadFocus = focused && list_->isAncestorOf(focused);
    // Returns false when nothing was added; reflectState still runs so any error or notice the
    // helper set is shown.
    const bool added = addChampionByHand(state_, store_, champion, rosterTimeNow(env_.services));
    reflectState();
    if (!added) return;
    // Back on the roster, the new champion at its head is in view however far the results were
    // scrolled, and the focus goes with it.
    scroll_->verticalScrollBar()->setValue(0);
    if (!listHadFocus) return;
    // Looks the champion up by id in the rows the add's save rebuilt; if it is not there, the
    // focus is left alone.
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const RosterBrowserRow& r) { return r.champion->id == champion.id; });
    if (row != rows_.end()) list_->focusRow(std::size_t(row - rows_.begin()), Qt::OtherFocusReason);
}

void RosterBrowserView::togglePreferred(const raid::Champion& champion) {
    // A champion that is no longer owned is ignored; otherwise the flag is flipped on the fetched
    // record and saved through the shared state, where any failure is recorded.
    const auto row = findOwnedChampion(store_, champion.id);
    if (!row) return;
    row->isPreferred = !row->isPreferred;
    saveRosterEdit(state_, store_);
    reflectState();
}

void RosterBrowserView::removeChampion(const raid::Champion& champion) {
    removeChampionRow(state_, store_, champion);
    reflectState();
}

void RosterBrowserView::undoAdd(const raid::Champion& champion) {
    undoChampionAdded(state_, store_, champion);
    reflectState();
}

void RosterBrowserView::undoRemoval(const RosterRemoval& removal) {
    undoChampionRemoved(state_, store_, removal);
    reflectState();
}

void RosterBrowserView::openRatingSheet() {
    // The targets are recomputed on every click, but a new sheet is built only if none is open; an
    // open sheet keeps the targets it was given.
    ratingTargets_ = ratingPromptTargets(rosterUnratedRows(owned_));
    if (rating_) return;
    auto* sheet = new RosterRatingSheet(ratingTargets_, env_.championDataset, store_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    rating_ = sheet;
    sheet->open();
}

RosterRatingSheet* RosterBrowserView::ratingSheet() const { return rating_.data(); }

void RosterBrowserView::openProfile(const raid::Champion& champion) { openChampionProfile(this, env_, champion.id); }

QMenu* RosterBrowserView::rowMenu(const raid::Champion& champion) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rosterRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // If the champion has since left the roster, the menu comes back empty and still pops up.
    const auto row = findOwnedChampion(store_, champion.id);
    if (!row) return menu;
    const RosterRowAction prefer = rosterPreferAction(row->isPreferred);
    QAction* preferItem = menu->addAction(symbolIcon(prefer.symbol, QColor(255, 204, 0)), qtext(prefer.title));
    preferItem->setObjectName(QStringLiteral("rosterRowPrefer"));
    connect(preferItem, &QAction::triggered, this, [this, champion] { togglePreferred(champion); });
    // The remove item's title and symbol depend on the copy count the record holds.
    const RosterRowAction remove = rosterRemoveAction(row->copyCount);
    QAction* removeItem = menu->addAction(symbolIcon(remove.symbol, style::destructiveText()), qtext(remove.title));
    removeItem->setObjectName(QStringLiteral("rosterRowRemove"));
    connect(removeItem, &QAction::triggered, this, [this, champion] { removeChampion(champion); });
    return menu;
}

}  // namespace vq
