#include "teams/arena_opponent_views.hpp"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "champions/champion_row.hpp"
#include "champions/champion_tile.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/list_keys.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A chosen enemy in the Selected section: tile, name, and the cross that removes it.
QPushButton* chosenOpponentRow(const raid::Champion& champion, std::function<void()> remove) {
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("selectedEnemy-") + qtext(champion.id));
    button->setAccessibleName(qtext(champion.name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    auto* tile = new ChampionTileView(champion, 36);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    QLabel* name = makeText(qtext(champion.name), style::TextStyle::body);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name, 1);
    auto* cross = new QLabel;
    cross->setPixmap(symbolPixmap("xmark.circle.fill", 18, style::secondaryText(), button->devicePixelRatioF()));
    cross->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(cross);
    button->setMinimumHeight(row->sizeHint().height());
    QObject::connect(button, &QPushButton::clicked, button, [remove = std::move(remove)] { remove(); });
    return button;
}

// The catalogue rows' look: every row is a ChampionRow of one height, the tile's.
constexpr int kCandidateSpacing = 2;

int candidateRowHeight(const raid::Champion& sample) {
    const ChampionRow row(sample, true, false, false, 1, std::nullopt, {});
    return static_cast<const QWidget&>(row).sizeHint().height();
}

}  // namespace

ArenaOpponentRowList::ArenaOpponentRowList(QWidget* parent) : LazyRowColumn(parent) {}

void ArenaOpponentRowList::setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow,
                                   std::vector<std::string> keys) {
    makeRow_ = std::move(makeRow);
    setRowHeights(std::vector<int>(count, rowHeight), spacing, std::move(keys));
}

ArenaOpponentPickerView::ArenaOpponentPickerView(QWidget* parent, std::shared_ptr<const raid::ChampionDataset> dataset,
                                                 std::set<std::string> selection,
                                                 std::function<void(std::set<std::string>)> onChange)
    : ListSheet(parent, QStringLiteral("Enemy Team"), ToolbarPlacement::confirmationAction),
      dataset_(std::move(dataset)),
      selection_{std::move(selection), {}},
      onChange_(std::move(onChange)) {
    setObjectName(QStringLiteral("arenaOpponentPicker"));

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("enemySearch"));
    search_->setPlaceholderText(QStringLiteral("Search enemy champions"));
    search_->setClearButtonEnabled(true);
    search_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    auto* searchRow = new QWidget;
    auto* searchInsets = new QHBoxLayout(searchRow);
    searchInsets->setContentsMargins(20, 0, 20, 4);
    searchInsets->addWidget(search_);
    addFixedContent(searchRow);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        selection_.searchText = text.toStdString();
        showCandidates();
        showSearchResultsFromTheirHead(scrollArea());
    });

    addSection()->addRow(makeText(QStringLiteral("Select up to four enemy champions. Leave this empty for a general "
                                                 "Arena Offense recommendation."),
                                  style::TextStyle::subheadline, style::secondaryText()));

    chosenSection_ = addSection(qtext(selectedOpponentsHeader(0)));
    chosenSection_->setObjectName(QStringLiteral("selectedEnemies"));
    chosen_ = new QWidget;
    chosenRows_ = columnIn(chosen_, 8);
    chosenSection_->addRow(chosen_);

    ListSection* catalogue = addSection(QStringLiteral("Champions"));
    // The section pads its row; the list places its rows edge to edge within that padding.
    auto* padded = new QWidget;
    candidates_ = new ArenaOpponentRowList;
    candidates_->setObjectName(QStringLiteral("enemyCandidates"));
    makeListScrollArea(scrollArea());
    // At the top: while the sections above are laid out anew, the list must not stray to the
    // middle of a space its old length left, out of view, where it would make no rows.
    columnIn(padded, 0)->addWidget(candidates_, 0, Qt::AlignTop);
    catalogue->addRow(padded);
    if (!dataset_->champions.empty()) rowHeight_ = candidateRowHeight(dataset_->champions.front());
    showChosen();
    showCandidates();
}

bool ArenaOpponentPickerView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) choiceByKeys_ = true;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) choiceByKeys_ = false;
    return ListSheet::eventFilter(watched, event);
}

void ArenaOpponentPickerView::toggle(const std::string& championID) {
    const bool wasSearching = !selection_.searchText.empty();
    QWidget* focused = QApplication::focusWidget();
    const bool rowHadFocus = focused && candidates_->isAncestorOf(focused);
    const bool chosenRowHadFocus = focused && chosen_->isAncestorOf(focused);
    const std::optional<std::string> heir =
        chosenRowHadFocus ? opponentAfterRemoval(chosenArenaOpponents(*dataset_, selection_.ids), championID) : std::nullopt;
    if (!selection_.toggle(championID)) return;
    // Emptied with its signal, so that the field also hides its clear button; the signal lists
    // the whole catalogue again.
    const bool searchEmptied = wasSearching && selection_.searchText.empty();
    if (searchEmptied) search_->clear();
    showChosen(heir, chosenRowHadFocus);
    if (rowHadFocus) {
        if (searchEmptied) {
            // The focused row went far down the whole list, out of view, and the focus with it to
            // a row the player cannot see: it goes back to the search, where the next enemy is
            // typed.
            search_->setFocus(Qt::OtherFocusReason);
        } else if (choiceByKeys_ && focused == QApplication::focusWidget()) {
            // The Selected section grew or shrank above the row: once the sheet is laid out
            // anew, the list brings the row back into view, so that the next key acts on the
            // row the player sees. (A row clicked stays under the pointer.)
            QTimer::singleShot(0, focused, [this, row = focused] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                for (QWidget* holder = candidates_->parentWidget(); holder; holder = holder->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(holder)) {
                        area->ensureWidgetVisible(row, 0, 0);
                        break;
                    }
            });
        }
    }
    if (onChange_) onChange_(selection_.ids);
}

void ArenaOpponentPickerView::showCandidates() {
    listed_ = arenaOpponentCandidates(*dataset_, selection_.searchText);
    // A row stays while its champion stays listed, so the rows in view are all a keystroke makes.
    std::vector<std::string> keys;
    keys.reserve(listed_.size());
    for (const raid::Champion* champion : listed_) keys.push_back(champion->id);
    candidates_->setRows(listed_.size(), std::max(rowHeight_, 1), kCandidateSpacing, [this](std::size_t index) -> QWidget* {
        const raid::Champion& champion = *listed_.at(index);
        const std::string id = champion.id;
        auto* row = new ChampionRow(champion, selection_.ids.contains(id), false, false, 1, std::nullopt,
                                    [this, id] { toggle(id); });
        row->setEnabled(selection_.rowEnabled(id));
        row->installEventFilter(this);
        return row;
    }, std::move(keys));
}

void ArenaOpponentPickerView::showChosen(std::optional<std::string> focusOn, bool removedRowHadFocus) {
    chosenSection_->header()->setText(qtext(selectedOpponentsHeader(selection_.ids.size())));
    // The old rows go once the new ones stand: a focused row hidden first would hand its focus
    // to whatever Qt finds next, and the removal from the keys would leave no control focused.
    std::vector<QWidget*> old;
    while (QLayoutItem* item = chosenRows_->takeAt(0)) {
        if (QWidget* row = item->widget()) old.push_back(row);
        delete item;
    }
    if (selection_.ids.empty()) {
        chosenRows_->addWidget(makeText(QStringLiteral("No enemy team selected"), style::TextStyle::body,
                                        style::secondaryText()));
    } else {
        for (const raid::Champion* champion : chosenArenaOpponents(*dataset_, selection_.ids)) {
            const std::string id = champion->id;
            QPushButton* row = chosenOpponentRow(*champion, [this, id] { toggle(id); });
            row->installEventFilter(this);
            chosenRows_->addWidget(row);
            if (focusOn == id) {
                row->show();
                row->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    // The last one removed: the search takes the focus, where the next enemy is typed.
    if (removedRowHadFocus && !focusOn) search_->setFocus(Qt::OtherFocusReason);
    for (QWidget* row : old) {
        row->hide();
        row->deleteLater();
    }
    // Rows not made yet take the marks as they are made.
    for (const auto& [index, made] : candidates_->madeRows()) {
        auto* row = static_cast<ChampionRow*>(made);
        const std::string& id = listed_.at(index)->id;
        row->setOwned(selection_.ids.contains(id));
        row->setEnabled(selection_.rowEnabled(id));
    }
}

ArenaOpponentPickerView* openArenaOpponentPicker(QWidget* parent, std::shared_ptr<const raid::ChampionDataset> dataset,
                                                 const std::set<std::string>& selection,
                                                 std::function<void(std::set<std::string>)> onChange) {
    auto* sheet = new ArenaOpponentPickerView(parent, std::move(dataset), selection, std::move(onChange));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

ArenaOpponentCard::ArenaOpponentCard(std::vector<raid::Champion> champions, std::function<void()> onEdit,
                                     std::function<void()> onClear, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("arenaOpponentCard"));
    auto* column = columnIn(this, 12);
    column->addWidget(makeText(champions.empty()
                                   ? QStringLiteral("Add the four champions you're facing and we'll pick counters and "
                                                    "explain why.")
                                   : QStringLiteral("Recommendations are adjusted for the selected enemy team."),
                               style::TextStyle::subheadline, style::secondaryText()));
    if (!champions.empty()) {
        auto* enemies = new QHBoxLayout;
        enemies->setSpacing(8);
        for (const raid::Champion& champion : champions) {
            auto* enemy = new QVBoxLayout;
            enemy->setSpacing(3);
            enemy->addWidget(new ChampionTileView(champion, 42), 0, Qt::AlignHCenter);
            QLabel* name = makeText({}, style::TextStyle::caption2);
            name->setWordWrap(false);
            name->setMaximumWidth(72);
            name->setText(name->fontMetrics().elidedText(qtext(champion.name), Qt::ElideRight, 72));
            name->setToolTip(qtext(champion.name));
            enemy->addWidget(name, 0, Qt::AlignHCenter);
            enemies->addLayout(enemy);
        }
        enemies->addStretch(1);
        column->addLayout(enemies);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    edit_ = new QPushButton(champions.empty() ? QStringLiteral("Add enemy team") : QStringLiteral("Edit enemy team"));
    edit_->setObjectName(QStringLiteral("editEnemyTeam"));
    if (champions.empty()) style::makeProminent(edit_);
    else style::makeBordered(edit_);
    connect(edit_, &QPushButton::clicked, this, [onEdit = std::move(onEdit)] {
        if (onEdit) onEdit();
    });
    buttons->addWidget(edit_);
    if (!champions.empty()) {
        clear_ = new QPushButton(QStringLiteral("Clear"));
        clear_->setObjectName(QStringLiteral("clearEnemyTeam"));
        style::makeDestructive(clear_);
        connect(clear_, &QPushButton::clicked, this, [onClear = std::move(onClear)] {
            if (onClear) onClear();
        });
        buttons->addWidget(clear_);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
}

}  // namespace vq
