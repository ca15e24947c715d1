// A column of rows of known heights inside a scroll area, each row made only while it is in
// view (and one screen either side) and dropped once far out of it: a list of hundreds of
// champions costs only the rows on screen. Subclasses make the rows. The rows answer the list
// keys (KeyboardList), made as those keys reach them.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ui/list_keys.hpp"

class QScrollArea;

namespace vq {

class LazyRowColumn : public QWidget, public KeyboardList {
    Q_OBJECT
public:
    explicit LazyRowColumn(QWidget* parent = nullptr);

    // Replaces every row: one height each, `spacing` apart. With `keys` (one per row, naming
    // everything the row shows), a made row whose key comes back is kept and moved to its new
    // place rather than made again, so a row under the pointer or holding the focus is not
    // swapped for a copy. Rows not kept are deleted once control is back in the event loop (the
    // one whose button asked for the change among them); the keyboard focus of one goes to the
    // row now in its place, without scrolling.
    void setRowHeights(const std::vector<int>& heights, int spacing, std::vector<std::string> keys = {});
    std::size_t rowCount() const { return tops_.size() - 1; }
    // The rows made now, by position.
    const std::map<std::size_t, QWidget*>& madeRows() const { return rows_; }
    // Makes the rows now in view; the column does it by itself as it moves, resizes or scrolls.
    void updateRows();

    // Where the rows stand, for what keeps the rows in view in their place: the rows that column
    // pixels [top, bottom) show, as positions [first, last); a row's top in the column; its key
    // (empty without keys); and the top of the row with `key`, none when no row has it now.
    std::pair<std::size_t, std::size_t> rowsIn(int top, int bottom) const;
    int rowTop(std::size_t index) const { return tops_.at(index); }
    std::string_view rowKey(std::size_t index) const {
        return index < keys_.size() ? std::string_view(keys_[index]) : std::string_view();
    }
    std::optional<int> rowTopOf(std::string_view key) const;
    // The position of the made row that holds `widget` (or is it), none when no row does.
    std::optional<std::size_t> rowHolding(const QWidget* widget) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Every row is about to be replaced (setRowHeights), the focus still where the player left it.
    void rowsAboutToBeReplaced();
    // Every row was replaced (setRowHeights): rows may have moved inside the column though the
    // column itself stayed where it was.
    void rowsReplaced();

protected:
    // A new row for position `index`, parented to this column.
    virtual QWidget* makeRow(std::size_t index) = 0;
    // After the rows in view were made and placed.
    virtual void rowsPlaced() {}

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<ListRowSpan> listRowSpans() const override;
    std::optional<std::size_t> listRowOf(const QWidget* control) const override;
    QWidget* listRowControl(std::size_t index) override;
    std::vector<std::pair<std::size_t, QWidget*>> madeListRows() const override;
    int listPageHeight() const override;

private:
    // One past the last line of row `index`: the next row's top less the spacing.
    int rowBottom(std::size_t index) const;
    void watchScrollArea();
    void placeRows();
    // Hides and deletes rows, keyed by the position whose row (if made) takes a focused one's focus.
    void retireRows(std::map<std::size_t, QWidget*> rows);
    std::vector<int> tops_;   // each row's top; one more entry: the column's height
    int spacing_ = 0;
    std::map<std::size_t, QWidget*> rows_;
    std::vector<std::string> keys_;                // empty: rows are not matched across lists
    std::unordered_map<std::string_view, std::size_t> keyPositions_;   // into keys_; the first row of a key
    std::map<std::size_t, QWidget*> replaced_;     // rows of the previous list, by their position there
    bool updating_ = false;
    bool updateAgain_ = false;
    QPointer<QScrollArea> scroll_;
    QPointer<QWidget> viewport_;         // the scroll area's, read while it is being torn down too
    const QObject* watched_ = nullptr;   // compared only, never used
};

}  // namespace vq
