/*
 * Builds the Find page and keeps its widgets in step with two sources: the in-memory `search_` and
 * the roster store. Every control that edits the search ends in `searchChanged`. That call syncs
 * the scope picker and the Refine badge, swaps the start content for the abilities and results
 * sections, rescues the keyboard focus, and reruns the search through `showResults`. A store
 * observation calls `rosterChanged`, which rereads the owned rows and updates the results in
 * place. The profile, effect picker and refinement sheets are held through `QPointer`, delete
 * themselves on close, and report edits back through signals.
 */
#include "finder/champion_finder_view.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "champions/champion_profile_view.hpp"
#include "champions/refinement_sheet.hpp"
#include "champions/roster_changes.hpp"
#include "champions/roster_toasts.hpp"
#include "finder/finder_abilities_section.hpp"
#include "finder/finder_effect_picker.hpp"
#include "finder/finder_result_card.hpp"
#include "finder/finder_start.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/fieldable_copy_count.hpp"
#include "ui/icons.hpp"
#include "ui/list_keys.hpp"
#include "ui/segmented_control.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// The count of chosen refinements on the toolbar's "Refine" button: a 17-point gold circle with
// the number in black. It floats over the toolbar, beside the button, and lets clicks through.
class FinderRefineBadge : public QWidget {
public:
    static constexpr int kSide = 17;
    static constexpr int kShift = 7;   // right of and above the button's top trailing corner

    // Parented to the toolbar rather than the button, so it can overhang the button's edges. It
    // ignores the mouse so clicks reach the button beneath, and it stays hidden until a positive
    // count arrives.
    explicit FinderRefineBadge(QWidget* toolbar) : QWidget(toolbar) {
        setObjectName(QStringLiteral("finderRefineBadge"));
        setFixedSize(kSide, kSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // A count of zero hides the badge; any other count shows it and schedules a repaint with the
    // new number.
    void setCount(std::size_t count) {
        count_ = count;
        setVisible(count > 0);
        update();
    }
    // On the button's top trailing corner, moved right and up.
    void place(const QRect& button) { move(button.right() + 1 + kShift - kSide, button.top() - kShift); }

protected:
    // Fills the whole 17-point square with a gold ellipse, then centres the count over it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::accentGold());
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(Qt::black);
        painter.setFont(style::font(style::TextStyle::caption2, QFont::Bold));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(count_));
    }

private:
    std::size_t count_ = 0;
};

// The toolbar's "Refine" button: the sliders symbol on a toolbar button. The badge follows it.
class FinderRefineButton : public QToolButton {
public:
    // The badge is a sibling of the button, not its child, so both share the toolbar's
    // coordinates.
    explicit FinderRefineButton(QWidget* toolbar) : QToolButton(toolbar), badge_(new FinderRefineBadge(toolbar)) {
        setObjectName(QStringLiteral("finderRefine"));
        setCursor(Qt::PointingHandCursor);
        setIcon(symbolIcon("slider.horizontal.3", style::accentGold()));
        setIconSize(QSize(20, 20));
        setToolTip(QStringLiteral("Refine"));
        setAutoRaise(true);
        setFixedSize(32, 28);
    }
    // Keeps the accessible name and the visible badge on the same count.
    void setCount(std::size_t count) {
        setAccessibleName(refineButtonAccessibleLabel(count));
        badge_->setCount(count);
    }

protected:
    // `geometry()` is in toolbar coordinates, the badge's own frame. For a button spanning x
    // 900–931 with top 12, `place` moves the badge to x 922 and y 5, so it sticks out 7 points
    // right of and above the button.
    void moveEvent(QMoveEvent* event) override {
        QToolButton::moveEvent(event);
        badge_->place(geometry());
    }
    void resizeEvent(QResizeEvent* event) override {
        QToolButton::resizeEvent(event);
        badge_->place(geometry());
    }

private:
    FinderRefineBadge* badge_;
};

// Opaque-free white: the colour white with the given alpha, from 0 to 1.
QColor finderWhiteAt(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

}  // namespace

// With no `env.store`, `store_` is null. Then the roster reads as empty, nothing is observed, and
// `addToRoster` and `undoAdd` return at once.
ChampionFinderView::ChampionFinderView(const AppEnvironment& env, QWidget* parent)
    : QWidget(parent), env_(env), store_(env.store ? env.store->rosterStore() : nullptr) {
    setObjectName(QStringLiteral("championFinderView"));
    setMinimumSize(560, 540);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new AppBackground(false);
    outer->addWidget(background);
    auto* page = columnIn(background, 0);
    page->addWidget(makeToolbar());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20 + 24);
    column->setSpacing(18);

    // Shows a count of 0 until `readRoster` below sets the real one.
    intro_ = new FinderIntroCard(0);
    column->addWidget(intro_);

    scopePicker_ = new SegmentedControl(QStringLiteral("Search scope"),
                                        {finderScopeTitle(FinderScope::owned), finderScopeTitle(FinderScope::all)},
                                        {QStringLiteral("finderScopeOwned"), QStringLiteral("finderScopeAll")});
    scopePicker_->setObjectName(QStringLiteral("finderScope"));
    scopePicker_->setAccessibleDescription(QStringLiteral("Choose whether to search your roster or every champion"));
    // Index 0 is the owned scope and index 1 is every champion, matching the order of the titles
    // above.
    connect(scopePicker_, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { setScope(index == 0 ? FinderScope::owned : FinderScope::all); });
    column->addWidget(scopePicker_);

    start_ = new FinderStartContent([this](const FinderPreset& preset) { applyPreset(preset); },
                                    [this] { openEffectPicker(); });
    column->addWidget(start_);

    abilities_ = new FinderAbilitiesSection(search_);
    connect(abilities_, &FinderAbilitiesSection::searchChanged, this, &ChampionFinderView::searchChanged);
    connect(abilities_, &FinderAbilitiesSection::addAbilitiesRequested, this, &ChampionFinderView::openEffectPicker);
    column->addWidget(abilities_);

    column->addWidget(makeResultsSection());
    column->addStretch(1);
    scroll_ = backdropScrollArea(content);
    scroll_->setObjectName(QStringLiteral("finderScroll"));
    page->addWidget(scroll_, 1);

    addedToast_ = new ChampionAddedToast(this, [this](const raid::Champion& shown) { undoAdd(shown); });

    // `observation_` keeps the subscription alive for the page's lifetime. The roster is read
    // before the first `searchChanged`, so the owned set exists when any results are built.
    if (store_) observation_ = store_->observe([this] { rosterChanged(); });
    readRoster();
    searchChanged();
}

ChampionFinderView::~ChampionFinderView() = default;

ChampionProfileView* ChampionFinderView::profile() const { return profile_; }
FinderEffectPicker* ChampionFinderView::effectPicker() const { return picker_; }
FinderRefinementView* ChampionFinderView::refinements() const { return refinements_; }

QWidget* ChampionFinderView::makeToolbar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 12, 0);
    auto* title = new QLabel(QStringLiteral("Find Champions"));
    title->setObjectName(QStringLiteral("finderTitle"));
    title->setFont(style::font(style::TextStyle::title2, QFont::Bold));
    style::setTextColor(title, style::primaryText());
    row->addWidget(title);
    row->addStretch(1);
    // The toolbar's margins above and beside the button leave the badge its room.
    auto* refine = new FinderRefineButton(bar);
    // Sets the initial accessible name and leaves the badge hidden.
    refine->setCount(0);
    connect(refine, &QToolButton::clicked, this, &ChampionFinderView::openRefinements);
    // Stored as a plain button. `searchChanged` casts it back to `FinderRefineButton`, which holds
    // because this is the only assignment.
    refine_ = refine;
    row->addWidget(refine);
    return bar;
}

QWidget* ChampionFinderView::makeResultsSection() {
    resultsSection_ = new QWidget;
    resultsSection_->setObjectName(QStringLiteral("finderResults"));
    auto* column = columnIn(resultsSection_, 12);
    auto* header = new QHBoxLayout;
    resultCount_ = new QLabel;
    resultCount_->setObjectName(QStringLiteral("finderResultCount"));
    resultCount_->setFont(style::displayFont(19, QFont::DemiBold));
    style::setTextColor(resultCount_, style::primaryText());
    header->addWidget(resultCount_, 0, Qt::AlignBottom);
    header->addStretch(1);
    resultScope_ = new QLabel;
    resultScope_->setObjectName(QStringLiteral("finderResultScope"));
    resultScope_->setFont(style::font(style::TextStyle::caption));
    style::setTextColor(resultScope_, finderWhiteAt(0.55));
    header->addWidget(resultScope_, 0, Qt::AlignBottom);
    column->addLayout(header);
    list_ = new FinderResultList([this](const raid::Champion& champion) { addToRoster(champion); },
                                 [this](const raid::Champion& champion) { openProfile(champion); });
    column->addWidget(list_);
    emptyHolder_ = new QWidget;
    columnIn(emptyHolder_, 0);
    column->addWidget(emptyHolder_);
    return resultsSection_;
}

void ChampionFinderView::readRoster() {
    // A missing store yields an empty roster, so the owned IDs and the intro's count are empty or
    // zero.
    owned_ = store_ ? store_->fetch<OwnedChampion>() : std::vector<std::shared_ptr<OwnedChampion>>{};
    ownedIDs_ = ownedChampionIDs(owned_);
    intro_->setOwnedCount(fieldableCopyCount(owned_));
}

void ChampionFinderView::rosterChanged() {
    readRoster();
    // An empty search shows no results, so only the roster data needs refreshing. Passing true
    // keeps the existing cards of champions still listed.
    if (!search_.isEmpty()) showResults(true);
}

void ChampionFinderView::searchChanged() {
    scopePicker_->setCurrentIndex(search_.scope == FinderScope::owned ? 0 : 1);
    // The badge shows how many refinements the search holds, whether or not any abilities are
    // chosen.
    static_cast<FinderRefineButton*>(refine_)->setCount(search_.refinementCount());

    const bool started = !search_.isEmpty();
    // The control the player used may go with the search it changed (a preset card, Clear, a
    // chip). Its focus would fall to the window, ringing the whole window and sending the next
    // Tab back to the sidebar; it goes to the control that carries the search on instead.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const bool focusInSearch = focused && (start_->isAncestorOf(focused) || abilities_->isAncestorOf(focused) ||
                                           resultsSection_->isAncestorOf(focused));
    // Moves the focus only when it started inside the start, abilities or results areas and its
    // control is now gone or hidden. Focus anywhere else is left alone.
    const auto keepFocusFrom = [&](QWidget* next) {
        if (focusInSearch && (!focused || !focused->isVisible()) && next) next->setFocus(Qt::OtherFocusReason);
    };
    // Visibility changes come before any `keepFocusFrom` call, so that `isVisible` already
    // reflects the new layout.
    start_->setVisible(!started);
    abilities_->setVisible(started);
    resultsSection_->setVisible(started);
    if (!started) {
        // With no search, the cards and stored results are dropped so nothing refers to a stale
        // list.
        list_->setEntries({});
        results_ = FinderResults();
        keepFocusFrom(start_->findChild<FinderPresetCard*>());   // the first preset
        return;
    }
    abilities_->refresh();
    // After `refresh` has rebuilt the chips, the abilities section's add button takes over a focus
    // that was lost.
    keepFocusFrom(abilities_->addButton());
    showResults(false);
    showSearchResultsFromTheirHead(scroll_, resultsSection_);
}

void ChampionFinderView::showResults(bool sameSearch) {
    // Runs the search over the dataset, limited to `owned_` or not according to the scope.
    FinderResults results(search_, *env_.championDataset, owned_);
    std::vector<FinderResultList::Entry> entries;
    entries.reserve(results.size());
    for (const raid::ChampionFinderResult& result : results.list())
        entries.push_back({&result, ownedIDs_.count(result.champion->id) > 0});
    // Before the results the cards showed go.
    if (sameSearch) list_->updateEntries(std::move(entries));
    else list_->setEntries(std::move(entries));
    results_ = std::move(results);
    resultCount_->setText(finderResultCountText(results_.size()));
    resultScope_->setText(finderScopeResultText(search_.scope));
    // An empty result hides the list and shows the empty notice instead.
    list_->setVisible(results_.size() > 0);
    const bool none = results_.size() == 0;
    // The notice is rebuilt only when the scope differs from the one it was made for.
    // `emptyScope_` starts unset, so the first empty result always builds one; a repeat in the
    // same scope reuses it.
    if (none && emptyScope_ != search_.scope) {
        if (empty_) {
            empty_->hide();
            empty_->deleteLater();   // its button may have asked for this
        }
        empty_ = new FinderEmptyResults(
            search_.scope, [this] { setScope(FinderScope::all); }, [this] { clearSearch(); });
        emptyHolder_->layout()->addWidget(empty_);
        empty_->show();
        emptyScope_ = search_.scope;
    }
    emptyHolder_->setVisible(none);
}

// Each of these actions edits `search_` and then refreshes the whole page through `searchChanged`.
void ChampionFinderView::setScope(FinderScope scope) {
    search_.scope = scope;
    searchChanged();
}

void ChampionFinderView::applyPreset(const FinderPreset& preset) {
    search_.applyPreset(preset);
    searchChanged();
}

void ChampionFinderView::clearSearch() {
    search_.clear();
    searchChanged();
}

void ChampionFinderView::addToRoster(const raid::Champion& champion) {
    // Without a store, or for a champion already owned, nothing is written and no toast appears.
    if (!store_ || ownedIDs_.count(champion.id)) return;
    // The results, and the champion they refer to, are made anew once the save is told.
    const raid::Champion added = champion;
    // Stamps the new row with the current time from the environment's services.
    insertChampionByHand(*store_, added.id, rosterTimeNow(env_.services));
    // The toast with Undo appears only after a successful save.
    if (saveRosterChanges(*store_, this, kCouldNotAddChampion)) addedToast_->setChampion(added);
}

void ChampionFinderView::undoAdd(const raid::Champion& champion) {
    if (!store_) return;
    // If the row is already gone, for example after a save elsewhere, Undo does nothing.
    const std::shared_ptr<OwnedChampion> row = findOwnedChampion(*store_, champion.id);
    if (!row) return;
    store_->remove(row);
    // A failed removal reports under the same "Couldn't add champion" title as adding.
    saveRosterChanges(*store_, this, kCouldNotAddChampion);
}

void ChampionFinderView::openProfile(const raid::Champion& champion) {
    // Only one profile is open at a time. `WA_DeleteOnClose` deletes the old one, which turns
    // `profile_` null.
    if (profile_) profile_->close();
    profile_ = new ChampionProfileView(champion, std::nullopt, env_, this);
    profile_->setAttribute(Qt::WA_DeleteOnClose);
    profile_->open();
}

void ChampionFinderView::openEffectPicker() {
    // While a picker is open, further requests are ignored. Once it closes and is deleted,
    // `picker_` reads null and the picker can open again.
    if (picker_) return;
    picker_ = new FinderEffectPicker(search_.query.effects, this);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker_, &FinderEffectPicker::selectionChanged, this, [this] {
        // Lets the search react to the new effect set before the page rebuilds from it.
        search_.abilitiesChanged();
        searchChanged();
    });
    picker_->open();
}

void ChampionFinderView::openRefinements() {
    // Like the picker, only one refinement sheet exists at a time; each change it reports reruns
    // `searchChanged`.
    if (refinements_) return;
    refinements_ = new FinderRefinementView(search_.query, this);
    refinements_->setAttribute(Qt::WA_DeleteOnClose);
    connect(refinements_, &FinderRefinementView::refinementsChanged, this, &ChampionFinderView::searchChanged);
    refinements_->open();
}

}  // namespace vq
