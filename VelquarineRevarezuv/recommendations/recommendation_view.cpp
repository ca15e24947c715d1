#include "recommendations/recommendation_view.hpp"

#include <algorithm>

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "recommendations/encounter_controls_view.hpp"
#include "recommendations/guidance_note_views.hpp"
#include "recommendations/guidance_notes.hpp"
#include "recommendations/recommendation_card.hpp"
#include "recommendations/recommendation_progress_views.hpp"
#include "recommendations/results_list.hpp"
#include "recommendations/results_list_view.hpp"
#include "recommendations/swap/swap_sheet.hpp"
#include "recommendations/team_actions.hpp"
#include "store/roster_store.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/qt_text.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/scroll_reveal.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

RecommendationScreenOptions screenOptions(const AppEnvironment& environment, RecommendationRunner runner) {
    RecommendationScreenOptions options;
    options.store = environment.store ? environment.store->rosterStore() : nullptr;
    options.dataset = environment.championDataset;
    options.services = environment.services;
    options.runner = std::move(runner);
    return options;
}

std::string joinedIDs(const std::set<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) joined += id + ",";
    return joined;
}

}  // namespace

RecommendationView::RecommendationView(raid::GameContent content, const AppEnvironment& environment, QWidget* parent,
                                       RecommendationRunner runner, RecommendationSheetMakers sheets)
    : QWidget(parent),
      services_(environment.services),
      sheets_(std::move(sheets)),
      state_(std::make_unique<RecommendationScreenState>(content, screenOptions(environment, std::move(runner)))) {
    setObjectName(QStringLiteral("recommendationView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget;
    layout->addWidget(pages_);

    loading_ = new RecommendationLoadingView(content, state_->fieldableCopyCount());
    pages_->addWidget(loading_);

    results_ = new AppBackground(true);
    auto* resultsLayout = new QVBoxLayout(results_);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    auto* listContent = new QWidget;
    rows_ = new QVBoxLayout(listContent);
    rows_->setContentsMargins(0, 8, 0, 8);
    rows_->setSpacing(0);
    rows_->setAlignment(Qt::AlignTop);
    list_ = backdropScrollArea(listContent);
    list_->setObjectName(QStringLiteral("recommendationList"));
    resultsLayout->addWidget(list_);
    overlay_ = new RecommendationUpdatingOverlay(content, results_);
    overlay_->hide();
    pages_->addWidget(results_);

    connect(state_.get(), &RecommendationScreenState::resultChanged, this, &RecommendationView::rebuildList);
    connect(state_.get(), &RecommendationScreenState::swapsChanged, this, &RecommendationView::rebuildList);
    connect(state_.get(), &RecommendationScreenState::inputsChanged, this, [this] {
        loading_->setRosterCount(state_->fieldableCopyCount());
        if (!state_->run().result) return;
        // Most changes start a run and leave the teams as they are until it completes; only
        // the rows that show the changed values are laid out again now. The controls at the
        // top follow at once even when the rest of the list is made again: a new list is shown
        // only once all its teams are made, and a run that ends first starts it over.
        const bool headerChanged = headerInputs() != shownHeaderInputs_;
        if (listInputs() != shownListInputs_ || listPending_) rebuildList();
        if (headerChanged) rebuildHeader();
    });
    connect(state_.get(), &RecommendationScreenState::calculatingChanged, this, [this] {
        showProgress();
        // A run disables the cards' record buttons: a focused one would hand the focus down the
        // list, which scrolls to the next card's Share. The list holds the focus meanwhile, and
        // gives it back to that button, or to the one in its place, once the run has ended.
        QWidget* focused = window()->focusWidget();
        std::optional<std::pair<std::string, FocusPlace>> held;
        if (focused && list_->widget()->isAncestorOf(focused))
            for (std::size_t row = 0; row < shownRows_.size() && !held; ++row)
                if (shownRows_[row]->isAncestorOf(focused))
                    if (const auto place = focusPlaceIn(shownRows_[row])) held = {{shownKeys_[row], *place}};
        if (held) list_->setFocus(Qt::OtherFocusReason);
        for (TeamResultItem* item : items_) item->setCalculating(state_->isCalculating());
        if (held && focused->isEnabled()) {
            focused->setFocus(Qt::OtherFocusReason);
        } else if (held) {
            heldFocus_ = held;
        }
        giveHeldFocusBack();
    });
    connect(state_.get(), &RecommendationScreenState::persistenceErrorChanged, this,
            &RecommendationView::showPersistenceError);
    connect(state_.get(), &RecommendationScreenState::sheetsChanged, this, &RecommendationView::presentSheets);
    connect(state_.get(), &RecommendationScreenState::topRevealCountChanged, this, [this] {
        // The run's list is still being made, team by team: it shows the top once it is whole.
        revealTopPending_ = true;
        if (!listPending_) revealTop(nullptr);
    });
    showProgress();
}

RecommendationView::~RecommendationView() {
    // The sheets go with the screen that opened them, without telling a state that is going too.
    state_->disconnect(this);
    for (QWidget* sheet : {static_cast<QWidget*>(swapSheet_.data()), profileSheet_.data(), battleRecordSheet_.data(),
                           encounterSheet_.data(), opponentSheet_.data()}) {
        if (!sheet) continue;
        sheet->disconnect(this);
        delete sheet;
    }
}

QWidget* RecommendationView::loadingView() const { return loading_; }
QWidget* RecommendationView::updatingOverlay() const { return overlay_; }
TeamSwapSheet* RecommendationView::swapSheet() const { return swapSheet_; }

void RecommendationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) state_->setShown(true);
}

void RecommendationView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) state_->setShown(false);
}

void RecommendationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlay();
}

void RecommendationView::showProgress() {
    const bool hasResult = state_->run().result.has_value();
    pages_->setCurrentWidget(hasResult ? results_ : static_cast<QWidget*>(loading_));
    overlay_->setVisible(hasResult && state_->isCalculating());
    if (overlay_->isVisible()) {
        placeOverlay();
        overlay_->raise();
    }
}

void RecommendationView::placeOverlay() {
    overlay_->adjustSize();
    overlay_->move((results_->width() - overlay_->width()) / 2, 0);
}

std::string RecommendationView::headerInputs() const {
    const RecommendationSettings& s = state_->settings();
    const raid::EncounterContext& e = state_->storedEncounter();
    const auto& planned = state_->run().plannedRoster;
    std::string key = std::string(raid::rawValue(s.planningMode)) + "|" + std::string(raid::rawValue(s.clanBossDifficulty)) +
                      "|" + std::string(raid::rawValue(s.dungeonDifficulty)) + "|" + std::string(raid::rawValue(s.arenaStrategy));
    key += "|" + (state_->bossAffinity() ? std::string(raid::rawValue(*state_->bossAffinity())) : std::string("none"));
    key += "|" + joinedIDs(state_->opponentIDs());
    key += "|" + std::string(rosterHasUnbuiltCopy(state_->owned()) ? "unbuilt" : "built");
    key += "|" + std::string(raid::rawValue(e.goal)) + "|" + std::to_string(e.stage.value_or(-1)) + "|" +
           (e.hydraDifficulty ? std::string(raid::rawValue(*e.hydraDifficulty)) : std::string()) + "|" + e.rotation + "|" +
           (e.fullAuto ? "auto" : "manual") + "|" + std::to_string(e.presets.size());
    key += "|" + std::string(raid::rawValue(planned.mode)) + ":" + std::to_string(planned.excludedChampionCount) + ":" +
           std::to_string(planned.excludedDuplicateCount);
    return key;
}

std::string RecommendationView::listInputs() const {
    const RecommendationSettings& s = state_->settings();
    const raid::GameContent content = state_->content();
    std::string key = std::string(raid::rawValue(s.planningMode)) + "|" + std::string(raid::rawValue(s.dungeonDifficulty)) +
                      "|" + std::string(raid::rawValue(s.arenaStrategy)) + "|" + state_->shortRosterMessage().value_or("");
    key += "|locked=" + joinedIDs(lockedInstanceIDs(state_->owned(), content)) + (canLockMore(state_->owned(), content) ? "+" : "");
    std::set<std::string> unavailable, preferred;
    for (const auto& row : state_->ownedRecords(ContentList::unavailable)) unavailable.insert(row->championId);
    for (const auto& row : state_->owned())
        if (row->isPreferred) preferred.insert(row->championId);
    key += "|out=" + joinedIDs(unavailable) + "|preferred=" + joinedIDs(preferred);
    // The verdicts and battle records the cards show.
    std::vector<std::string> feedback;
    for (const auto& record : state_->feedbackRecords())
        if (record->contentRawValue == raid::rawValue(content))
            feedback.push_back(record->setupFingerprint.value_or("") + ":" + std::to_string(record->verdict) +
                               (record->battleEvidenceData ? ":battle" : ""));
    std::sort(feedback.begin(), feedback.end());
    key += "|feedback=";
    for (const std::string& entry : feedback) key += entry + ",";
    return key;
}

QWidget* RecommendationView::makeHeaderRow() {
    shownHeaderInputs_ = headerInputs();
    auto* summary = new EncounterSummaryView(*state_, sheets_, [this] {
        for (TeamResultItem* item : items_)
            if (item->singleCarryRow()) scrollTo(item->singleCarryRow());
    });
    QWidget* row = recommendationCard(summary, false);
    row->setObjectName(QStringLiteral("resultsTop"));
    return row;
}

void RecommendationView::rebuildHeader() {
    if (!header_) return;
    QWidget* replacement = makeHeaderRow();
    delete rows_->replaceWidget(header_, replacement);
    std::replace(shownRows_.begin(), shownRows_.end(), header_, replacement);
    // As in finishList: a hidden control's focus would move on and scroll the list to it. The
    // control the player used (the difficulty picker, a chip, a segment) gives its focus to its
    // replacement.
    const auto place = focusPlaceIn(header_);
    if (place) list_->setFocus(Qt::OtherFocusReason);
    replacement->show();
    if (place) restoreFocusPlace(replacement, *place);
    header_->hide();
    header_->deleteLater();   // a control of the old header may be in its own signal
    header_ = replacement;
}

void RecommendationView::rebuildList() {
    shownListInputs_ = listInputs();
    // Rows of an older rebuild still being made are dropped (never shown).
    for (QWidget* row : pending_.rows) {
        rows_->removeWidget(row);
        row->deleteLater();
    }
    pending_ = {};
    const std::uint64_t generation = ++listGeneration_;
    listPending_ = true;
    const auto& run = state_->run();
    if (!run.result) {
        finishList();
        return;
    }
    const raid::RecommendationResult& result = *run.result;
    const raid::GameContent content = state_->content();
    RecommendationScreenState* screen = state_.get();

    pending_.header = makeHeaderRow();
    addPendingRow(pending_.header, "header");
    const auto shortRoster = state_->shortRosterMessage();
    if (shortRoster) {
        auto* message = new SymbolLabel("person.crop.circle.badge.exclamationmark", qtext(*shortRoster), style::warningText(),
                                        style::font(style::TextStyle::subheadline, QFont::Medium));
        QWidget* row = recommendationCard(message, false);
        row->setObjectName(QStringLiteral("shortRosterMessage"));
        addPendingRow(row, "shortRosterMessage");
    }
    if (raid::isHydra(content) && !result.teams.empty())
        addPendingRow(recommendationCard(new ChampionLockNote(content, static_cast<std::int64_t>(result.teams.size()), 3), false),
                      "oneTeamPerKey");
    const auto leftOut = listedRejectedLineups(run.rejectedLineups, result.teams);
    for (const RejectedLineup& lineup : leftOut) pending_.leftOut.insert(lineup.id());
    if (!leftOut.empty())
        addPendingRow(recommendationCard(
            leftOutSection(leftOut, [screen](const std::vector<std::string>& fingerprints) { screen->bringBackLineup(fingerprints); }),
            false), "rejectedLineups");
    continueList(generation, 0);
}

void RecommendationView::addPendingRow(QWidget* row, std::string key) {
    // Hidden until the whole list is made: the layout passes over it, so the list is laid out
    // once, when the rows change places with the shown ones.
    row->hide();
    rows_->addWidget(row);
    pending_.rows.push_back(row);
    pending_.keys.push_back(std::move(key));
    // Measured and laid out now, at the list's width, so that the swap lays out little more
    // than the order of the rows.
    const int width = list_->widget()->width() - rows_->contentsMargins().left() - rows_->contentsMargins().right();
    if (width > 0 && row->layout()) {
        row->resize(width, row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height());
        row->layout()->activate();
    }
}

void RecommendationView::continueList(std::uint64_t generation, std::size_t index) {
    if (generation != listGeneration_ || !state_->run().result) return;   // a newer rebuild took over
    const raid::RecommendationResult& result = *state_->run().result;
    if (index < result.teams.size()) {
        const MemberCell::Layout layout = memberLayoutFor(QApplication::font().pointSizeF());
        auto* item = new TeamResultItem(*state_, index, layout, services_);
        pending_.items.push_back(item);
        for (TeamCard* card : {item->card(), item->singleCarryCard()}) {
            if (!card) continue;
            pending_.cellRows.push_back(card->memberCells());
            for (MemberCell* cell : card->memberCells())
                cell->setNavigator([this](MemberCell* from, int key) { moveMemberFocus(from, key); });
        }
        addPendingRow(item, "team-" + std::to_string(index));
        // One team per turn of the event loop, so the window keeps answering meanwhile.
        QTimer::singleShot(0, this, [this, generation, index] { continueList(generation, index + 1); });
        return;
    }
    addRowsBelowTeams();
    finishList();
}

void RecommendationView::finishList() {
    // A focused widget that is hidden hands the focus to the next one, and the list scrolls to
    // it: row after row of the old list would pull it down. The list takes the focus while its
    // rows change places; then the control the player was on gives it to its replacement: the
    // same control of the row in its place, or the member cell at the same place in the cards
    // (the window's focus: a sheet may be closing over it).
    std::optional<std::size_t> focusedRow;
    std::optional<FocusPlace> focusedPlace;
    std::optional<ControlTrail> focusedTrail;
    std::optional<std::pair<std::size_t, std::size_t>> focusedCell;
    std::string focusedMember;
    QPointer<QWidget> leaving;
    QRect leftFrom;
    bool focusWasSeen = false;
    bool leftTeamOut = false;
    const QWidget* viewport = list_->viewport();
    const auto topInView = [viewport](const QWidget* widget) { return widget->mapTo(viewport, QPoint(0, 0)).y(); };
    if (QWidget* focused = window()->focusWidget(); focused && list_->widget()->isAncestorOf(focused)) {
        leaving = focused;
        leftFrom = QRect(focused->mapTo(focused->window(), QPoint(0, 0)), focused->size());
        focusWasSeen = isWhollyInView(focused);
        leftTeamOut = focused->objectName() == QLatin1String("verdictDidNotWork");
        for (std::size_t row = 0; row < shownRows_.size() && !focusedRow; ++row)
            if (shownRows_[row]->isAncestorOf(focused)) {
                focusedRow = row;
                focusedPlace = focusPlaceIn(shownRows_[row]);
                focusedTrail = controlTrail(shownRows_[row], focused);
            }
        for (std::size_t row = 0; row < cellRows_.size(); ++row)
            for (std::size_t column = 0; column < cellRows_[row].size(); ++column)
                if (cellRows_[row][column]->isAncestorOf(focused)) {
                    focusedCell = {row, column};
                    focusedMember = cellRows_[row][column]->member().champion.id;
                }
        list_->setFocus(Qt::OtherFocusReason);
    }
    // The row the page keeps where the player sees it: the one they work in (a verdict, "Bring
    // back", "Clear locks", a lock or a swap), while it is in view; else the row at the view's
    // top. With it, the control they pressed when its row is made again, else the row's top.
    std::optional<std::size_t> keptRow;
    int keptRowAt = 0;
    std::optional<ControlTrail> keptTrail;
    int keptControlAt = 0;
    const auto inView = [&](const QWidget* widget) {
        const int top = topInView(widget);
        return top < viewport->height() && top + widget->height() > 0;
    };
    if (focusedRow && inView(shownRows_[*focusedRow])) {
        keptRow = focusedRow;
        if (focusedTrail && inView(leaving)) {
            keptTrail = focusedTrail;
            keptControlAt = topInView(leaving);
        }
    } else {
        for (std::size_t row = 0; row < shownRows_.size() && !keptRow; ++row)
            if (shownRows_[row]->isVisible() && topInView(shownRows_[row]) + shownRows_[row]->height() > 0) keptRow = row;
    }
    if (keptRow) keptRowAt = topInView(shownRows_[*keptRow]);
    const std::vector<std::string> oldKeys = std::move(shownKeys_);
    const std::set<std::string> oldLeftOut = std::move(shownLeftOut_);
    // A team row is known by its place in the list: the card made anew there keeps its build
    // comparison open or closed, whatever team it now shows.
    for (std::size_t index = 0; index < std::min(items_.size(), pending_.items.size()); ++index)
        pending_.items[index]->keepOpenPanelsOf(*items_[index]);
    QScrollBar* bar = list_->verticalScrollBar();
    const int scrolled = bar->value();
    // A row may be laid out again from inside one of its own clicks: old rows go once the
    // event has ended.
    for (QWidget* row : shownRows_) {
        rows_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    shownRows_ = std::move(pending_.rows);
    shownKeys_ = std::move(pending_.keys);
    shownLeftOut_ = std::move(pending_.leftOut);
    items_ = std::move(pending_.items);
    cellRows_ = std::move(pending_.cellRows);
    header_ = pending_.header;
    pending_ = {};
    for (QWidget* row : shownRows_) row->show();
    bar->setValue(scrolled);
    listPending_ = false;
    // The row in the kept one's place (the team that took the place of one left out, the row
    // that moved up into the place of a note that went) stands where the player saw that one;
    // where none follows, the list shows its end. A list at its top with nothing of the
    // player's in it simply grows.
    std::optional<std::size_t> heirRow;
    if (keptRow) heirRow = rowInPlaceOf(oldKeys, *keptRow, shownKeys_);
    if (keptRow && (scrolled > bar->minimum() || focusedRow)) {
        layOutPendingWidgets();
        if (!heirRow) {
            bar->setValue(bar->maximum());
        } else {
            QWidget* heir = shownRows_[*heirRow];
            QWidget* pressed = keptTrail && shownKeys_[*heirRow] == oldKeys[*keptRow] ? findByTrail(heir, *keptTrail) : nullptr;
            if (pressed && pressed->isVisibleTo(heir)) {
                bar->setValue(bar->value() + topInView(pressed) - keptControlAt);
            } else {
                bar->setValue(bar->value() + topInView(heir) - keptRowAt);
            }
        }
    }
    MemberCell* swapped = swappedMemberCell();
    appliedSwap_.reset();
    // The team the player has just marked as not working, now listed as left out.
    QWidget* newWayBack = nullptr;
    for (const std::string& id : shownLeftOut_)
        if (!oldLeftOut.contains(id))
            if (auto* row = list_->widget()->findChild<QWidget*>(QStringLiteral("rejectedLineup-") + qtext(id)); row && row->isVisible())
                newWayBack = row->findChild<QWidget*>(QStringLiteral("bringBackLineup"));
    QWidget* bringBack = leftTeamOut ? newWayBack : nullptr;
    if (swapped && (focusedCell || !window()->focusWidget() || window()->focusWidget() == list_)) {
        // Chosen from the keys, the new member is shown whole, portrait and name: the sheet gave
        // the focus back to its Options button, below them.
        if (window()->testAttribute(Qt::WA_KeyboardFocusChange))
            focusInView(swapped->memberButton(), Qt::OtherFocusReason);
        else
            swapped->memberButton()->setFocus(Qt::OtherFocusReason);
    } else if (bringBack && canTakeFocus(bringBack) && isWhollyInView(bringBack)) {
        // The way back, when the player sees it: the next Space undoes the verdict.
        bringBack->setFocus(Qt::OtherFocusReason);
    } else if (focusedCell && focusedCell->first < cellRows_.size() && !cellRows_[focusedCell->first].empty()) {
        // The champion the player was on, wherever the new team places it ("Build around" moves
        // it to the first slot); else the champion now in its slot.
        const auto& cells = cellRows_[focusedCell->first];
        const auto same = std::find_if(cells.begin(), cells.end(),
                                       [&](MemberCell* cell) { return cell->member().champion.id == focusedMember; });
        MemberCell* heir = same != cells.end() ? *same : cells[std::min(focusedCell->second, cells.size() - 1)];
        heir->memberButton()->setFocus(Qt::OtherFocusReason);
    } else if (focusedRow && focusedPlace) {
        // The same control in the row in its place: the pressed verdict of the team that took the
        // place of the one left out.
        const std::optional<std::size_t> heir = rowInPlaceOf(oldKeys, *focusedRow, shownKeys_);
        QWidget* same = heir && focusedTrail ? findByTrail(shownRows_[*heir], *focusedTrail) : nullptr;
        if (canTakeFocus(same)) {
            same->setFocus(Qt::OtherFocusReason);
        } else if (heir) {
            restoreFocusPlace(shownRows_[*heir], *focusedPlace);
        }
    }
    giveHeldFocusBack();
    // A control made no more ("Undo swaps", "Clear locks"), or one the page could not keep in
    // view (the page ended above it): a control in view near where it stood takes the focus,
    // rather than the whole list or a control out of sight that the next key would press.
    QWidget* now = window()->focusWidget();
    if (leaving && (now == list_ || (focusWasSeen && now && list_->widget()->isAncestorOf(now) && !isWhollyInView(now)))) {
        layOutPendingWidgets();
        QWidget* heir = nullptr;
        if (heirRow && now != list_)
            for (QWidget* control : screenTabOrder(shownRows_[*heirRow]))
                if (!heir && canTakeFocus(control) && isWhollyInView(control)) heir = control;
        if (!heir) heir = nearestControlInView(leaving, leftFrom, list_);
        if (heir) heir->setFocus(Qt::OtherFocusReason);
    }
    if (revealTopPending_) revealTop(newWayBack);
    showProgress();
}

void RecommendationView::revealTop(QWidget* wayBack) {
    revealTopPending_ = false;
    if (!header_) return;
    layOutPendingWidgets();
    QScrollBar* bar = list_->verticalScrollBar();
    if (revealAnimation_) revealAnimation_->stop();
    const int from = bar->value();
    const int to = std::clamp(header_->mapTo(list_->widget(), QPoint(0, 0)).y(), bar->minimum(), bar->maximum());
    // The focus goes where the player will look once the list is at its top: the way back to
    // the team just left out, else the first control seen whole there, never one out of view
    // that the next Space or Return would press unseen. Found with the list put there for the
    // moment; it then moves there in steps.
    bar->setValue(to);
    QWidget* focus = canTakeFocus(wayBack) && isWhollyInView(wayBack) ? wayBack : nullptr;
    if (!focus)
        for (QWidget* control : screenTabOrder(list_->widget()))
            if (canTakeFocus(control) && isWhollyInView(control)) {
                focus = control;
                break;
            }
    bar->setValue(from);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    if (from == to) return;
    auto* scroll = new QPropertyAnimation(bar, "value", this);
    scroll->setDuration(250);
    scroll->setEasingCurve(QEasingCurve::InOutQuad);
    scroll->setStartValue(from);
    scroll->setEndValue(to);
    revealAnimation_ = scroll;
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

bool RecommendationView::isRevealingTop() const {
    return revealTopPending_ || (revealAnimation_ && revealAnimation_->state() == QAbstractAnimation::Running);
}

void RecommendationView::giveHeldFocusBack() {
    if (!heldFocus_) return;
    // The player took the focus elsewhere meanwhile: theirs stays.
    if (window()->focusWidget() != list_) {
        heldFocus_.reset();
        return;
    }
    const auto& [key, place] = *heldFocus_;
    const auto row = std::find(shownKeys_.begin(), shownKeys_.end(), key);
    if (!listPending_ && row != shownKeys_.end() && restoreFocusPlace(shownRows_[std::size_t(row - shownKeys_.begin())], place))
        heldFocus_.reset();
}

MemberCell* RecommendationView::swappedMemberCell() const {
    if (!appliedSwap_) return nullptr;
    std::vector<TeamCard*> cards;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (std::int64_t(index) == appliedSwap_->teamIndex) cards.push_back(items_[index]->card());
        // The single-carry alternative goes by the number of teams.
        if (appliedSwap_->teamIndex == std::int64_t(items_.size()) && items_[index]->singleCarryCard())
            cards.push_back(items_[index]->singleCarryCard());
    }
    for (TeamCard* card : cards)
        for (MemberCell* cell : card ? card->memberCells() : std::vector<MemberCell*>{})
            if (cell->member().champion.id == appliedSwap_->replacementID) return cell;
    return nullptr;
}

void RecommendationView::addRowsBelowTeams() {
    const auto& run = state_->run();
    const raid::RecommendationResult& result = *run.result;
    const raid::GameContent content = state_->content();
    const RecommendationSettings& settings = state_->settings();
    RecommendationScreenState* screen = state_.get();
    const auto locked = state_->lockedChampions();
    if (!locked.empty()) {
        addPendingRow(sectionHeader(QStringLiteral("Build around your current team")), "lockHeading");
        addPendingRow(recommendationCard(lockNoteView(content, locked, [screen] { screen->clearLocks(); }), false), "lockNote");
    } else if (const auto preferred = state_->preferredChampions(); !preferred.empty()) {
        addPendingRow(sectionHeader(QStringLiteral("Your preferred picks")), "preferredHeading");
        QString names;
        for (const raid::Champion& champion : preferred)
            names += (names.isEmpty() ? QString() : QStringLiteral(" \u00b7 ")) + qtext(champion.name);
        QLabel* line = makeText(names, style::TextStyle::subheadline, style::secondaryText());
        line->setObjectName(QStringLiteral("preferredPicks"));
        addPendingRow(recommendationCard(line, false), "preferredPicks");
    }
    const auto unavailable = state_->ownedRecords(ContentList::unavailable);
    if (!unavailable.empty()) {
        addPendingRow(sectionHeader(QStringLiteral("Not available")), "unavailableHeading");
        const CatalogueIndex catalogue(state_->dataset());
        addPendingRow(recommendationCard(
            leftOutNoteView(content, leftOutNames(unavailable, catalogue), [screen] { screen->bringBackLeftOut(); }), false),
            "unavailableNote");
    }
    const bool showsHint =
        rosterHintShows(content, settings.planningMode, run.plannedRoster, state_->shortRosterMessage().has_value());
    const auto advice = shownRosterAdvice(result);
    if (showsHint || !advice.empty()) {
        addPendingRow(sectionHeader(QStringLiteral("Your roster")), "rosterHeading");
        addPendingRow(recommendationCard(rosterNoteView(showsHint, run.plannedRoster.fieldableCount, advice), false),
                      "rosterNote");
    }
    const auto tips = fightTips(content, settings.dungeonDifficulty, settings.arenaStrategy);
    if (!tips.empty()) {
        addPendingRow(sectionHeader(QStringLiteral("How this fight works")), "fightHeading");
        addPendingRow(recommendationCard(fightTipsView(tips), false), "fightTips");
    }
    if (!result.teams.empty())
        addPendingRow(footerLine(qtext(footerText(content, settings.planningMode, result))), "footer");
}

void RecommendationView::moveMemberFocus(MemberCell* from, int key) {
    for (std::size_t row = 0; row < cellRows_.size(); ++row) {
        const auto& cells = cellRows_[row];
        const auto found = std::find(cells.begin(), cells.end(), from);
        if (found == cells.end()) continue;
        auto column = static_cast<std::size_t>(found - cells.begin());
        std::size_t targetRow = row;
        if (key == Qt::Key_Left && column > 0) --column;
        if (key == Qt::Key_Right && column + 1 < cells.size()) ++column;
        if (key == Qt::Key_Up && row > 0) --targetRow;
        if (key == Qt::Key_Down && row + 1 < cellRows_.size()) ++targetRow;
        const auto& target = cellRows_[targetRow];
        if (target.empty()) return;
        MemberCell* cell = target[std::min(column, target.size() - 1)];
        cell->memberButton()->setFocus(Qt::TabFocusReason);
        list_->ensureWidgetVisible(cell, 20, 40);
        return;
    }
}

void RecommendationView::scrollTo(QWidget* row) {
    list_->verticalScrollBar()->setValue(row->mapTo(list_->widget(), QPoint(0, 0)).y());
}

void RecommendationView::presentSheets() {
    RecommendationScreenState* screen = state_.get();
    // Swap: one sheet per request; the state forgets the request when the sheet closes.
    const auto& swapping = state_->swapping();
    if (swapSheet_ && (!swapping || swapping->id != swapSheet_->request().id)) {
        TeamSwapSheet* old = swapSheet_;
        swapSheet_ = nullptr;
        old->close();   // deletes itself
    }
    if (swapping && !swapSheet_) {
        const SwapRequest request = *swapping;
        auto* sheet = new TeamSwapSheet(
            request,
            [this, screen, request](const raid::SwapOption& option) {
                appliedSwap_ = AppliedSwap{request.teamIndex, option.replacement.id};
                screen->applySwap(option, request);
            },
            [screen, request] { screen->markUnavailableFromSwap(request); }, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (swapSheet_ == sheet) state_->closeSwap();
        });
        swapSheet_ = sheet;
        sheet->open();
    }
    const auto forgetWhenClosed = [this](QWidget* sheet, std::function<void()> closed) {
        connect(sheet, &QObject::destroyed, this, [closed = std::move(closed)] { closed(); });
    };
    if (state_->profile() && !profileSheet_) {
        profileSheet_ = sheets_.profile(this, *state_->profile());
        if (profileSheet_) forgetWhenClosed(profileSheet_, [screen] { screen->closeProfile(); });
        else state_->closeProfile();
    }
    if (state_->recordingBattle() && !battleRecordSheet_) {
        battleRecordSheet_ = sheets_.battleRecord(this, *state_->recordingBattle());
        if (battleRecordSheet_) forgetWhenClosed(battleRecordSheet_, [screen] { screen->closeBattleRecord(); });
        else state_->closeBattleRecord();
    }
    if (state_->showingEncounterSettings() && !encounterSheet_) {
        // The copies of the last completed run; none before it.
        const auto& active = state_->run().activeRequest;
        encounterSheet_ = sheets_.encounterSettings(
            this, state_->content(), active ? active->roster : std::vector<raid::Champion>{}, state_->storedEncounter(),
            [screen](const raid::EncounterContext& context) { screen->setStoredEncounter(context); });
        if (encounterSheet_) forgetWhenClosed(encounterSheet_, [screen] { screen->setShowingEncounterSettings(false); });
        else state_->setShowingEncounterSettings(false);
    }
    if (state_->showingOpponentPicker() && !opponentSheet_) {
        opponentSheet_ = sheets_.opponentPicker(this, state_->opponentIDs(),
                                                [screen](std::set<std::string> ids) { screen->setOpponentIDs(std::move(ids)); });
        if (opponentSheet_) forgetWhenClosed(opponentSheet_, [screen] { screen->setShowingOpponentPicker(false); });
        else state_->setShowingOpponentPicker(false);
    }
}

void RecommendationView::showPersistenceError() {
    const auto& error = state_->persistenceError();
    if (alert_) {
        // A newer failure replaces the sentence shown; none closes the alert.
        if (!error) alert_->close();
        else alert_->setText(error->empty() ? QStringLiteral("Please try again.") : qtext(*error));
        return;
    }
    if (!error) return;
    alert_ = openSaveFailureAlert(this, QStringLiteral("Couldn't save changes"), *error, [this] {
        alert_ = nullptr;
        state_->setPersistenceError(std::nullopt);
    });
    alert_->setObjectName(QStringLiteral("persistenceAlert"));
}

}  // namespace vq
