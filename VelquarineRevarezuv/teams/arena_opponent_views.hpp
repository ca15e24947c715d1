// Arena offense against a known enemy team: the "Enemy Team" sheet, in which the player picks up
// to four enemy champions from the catalogue, and the card on the recommendation screen that
// sums up the chosen team with its edit and clear actions. The chosen set belongs to the
// recommendation screen; the picker changes it at once, row by row, and stores nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QWidget>

#include "champions/list_sheet.hpp"
#include "teams/arena_opponents.hpp"
#include "ui/lazy_row_column.hpp"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vq {


// The picker's catalogue rows, all of one height, made only while in view (LazyRowColumn): the
// whole catalogue costs only the rows on screen, so a keystroke or a choice answers at once.
class ArenaOpponentRowList : public LazyRowColumn {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget*(std::size_t index)>;

    explicit ArenaOpponentRowList(QWidget* parent = nullptr);
    // Replaces every row; a made row whose key comes back stays (LazyRowColumn).
    void setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow, std::vector<std::string> keys);

protected:
    QWidget* makeRow(std::size_t index) override { return makeRow_(index); }

private:
    MakeRow makeRow_;
};

class ArenaOpponentPickerView : public ListSheet {
    Q_OBJECT
public:
    // `onChange` gets the whole chosen set after every change.
    ArenaOpponentPickerView(QWidget* parent, std::shared_ptr<const raid::ChampionDataset> dataset,
                            std::set<std::string> selection, std::function<void(std::set<std::string>)> onChange);

    const ArenaOpponentSelection& selection() const { return selection_; }
    QLineEdit* searchField() const { return search_; }
    // A catalogue row's action.
    void toggle(const std::string& championID);
    // The catalogue list under the search, its rows made only while in view.
    ArenaOpponentRowList* candidateList() const { return candidates_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCandidates();
    // `focusOn`: a chosen row that takes the focus from the removed row that had it (empty: the
    // search field does).
    void showChosen(std::optional<std::string> focusOn = std::nullopt, bool removedRowHadFocus = false);

    std::shared_ptr<const raid::ChampionDataset> dataset_;
    ArenaOpponentSelection selection_;
    std::function<void(std::set<std::string>)> onChange_;
    QLineEdit* search_ = nullptr;
    ListSection* chosenSection_ = nullptr;
    QWidget* chosen_ = nullptr;
    QVBoxLayout* chosenRows_ = nullptr;
    ArenaOpponentRowList* candidates_ = nullptr;
    // The champions listed under the search, in the order shown.
    std::vector<const raid::Champion*> listed_;
    int rowHeight_ = 0;
    // The last key or press on a row was a key: a choice from the keyboard.
    bool choiceByKeys_ = false;
};

// Opens the picker window-modal over `parent` (not blocking) and returns it; it deletes itself
// when closed.
ArenaOpponentPickerView* openArenaOpponentPicker(QWidget* parent, std::shared_ptr<const raid::ChampionDataset> dataset,
                                                 const std::set<std::string>& selection,
                                                 std::function<void(std::set<std::string>)> onChange);

class ArenaOpponentCard : public QWidget {
    Q_OBJECT
public:
    // `champions`: the chosen catalogue champions, in the order to show them (by name).
    ArenaOpponentCard(std::vector<raid::Champion> champions, std::function<void()> onEdit,
                      std::function<void()> onClear, QWidget* parent = nullptr);
    QPushButton* editButton() const { return edit_; }
    QPushButton* clearButton() const { return clear_; }

private:
    QPushButton* edit_ = nullptr;
    QPushButton* clear_ = nullptr;
};

}  // namespace vq
