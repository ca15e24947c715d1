// The keys of a list, the same in every list of the window (the roster, Find's results, the
// Enemy Team's catalogue, the swap candidates, the abilities to choose, the saved battle
// records): Up and Down go to the row above or below, Page Up and Page Down a page further,
// Home and End to the first and last row, each time to a row shown whole with its ring, and at
// the list's ends the focus stays. The row the focus was on last is the list's current row: Tab
// (or Shift+Tab) into the list lands on it, or on the first row in view while none is current,
// never on a row out of view nor on the list as a whole.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QScrollArea;
class QWidget;

namespace vq {

// Where a row stands in its list, top to bottom, in pixels of the list; `bottom` is past its
// last line.
struct ListRowSpan {
    int top = 0;
    int bottom = 0;
};

// The row a list key takes the current row to from row `from` of `rows` (in order), a page
// being `page` pixels: a page is what the list shows at once, so Page Down goes to the last row
// that is wholly within a page below the top of `from` (the next row at least), and Page Up
// mirrors it. `from` itself at the list's ends; none for a key that is not a list key or a
// `from` that is no row.
std::optional<std::size_t> rowAfterListKey(const std::vector<ListRowSpan>& rows, std::size_t from, int key, int page);

// A list that answers the list keys. The list's widget (`holder`, an ancestor of every row)
// tells which rows it has and where they stand; the keys, the current row and Tab into the list
// are this class's.
class KeyboardList {
public:
    explicit KeyboardList(QWidget* holder);
    virtual ~KeyboardList();
    KeyboardList(const KeyboardList&) = delete;
    KeyboardList& operator=(const KeyboardList&) = delete;

    QWidget* listHolder() const { return holder_; }
    // The row the focus was on last, while the list still has it.
    virtual std::optional<std::size_t> currentRow() const;
    // The row Tab into the list lands on: the current row, else the first row wholly in view;
    // null when neither is there.
    QWidget* entryRow();
    // Gives the focus to row `index`, as a list key does, and shows it whole with its ring.
    bool focusRow(std::size_t index, Qt::FocusReason reason);

    // The list keys on the focused row `control` of the list; false when `key` is not one of them.
    bool answerKey(QWidget* control, const QKeyEvent& key);
    // The focus came to `control`: when it is one of the rows, that row is now current.
    void noteFocus(const QWidget* control);

    // The list that `widget` is a row of, or whose holder is above it.
    static KeyboardList* of(const QWidget* widget);
    // The row `widget` is in, with everything shown with it (a saved attempt's details): the
    // largest widget around `widget`, under the holder, that holds one row and no other; null
    // when `widget` is in no row.
    const QWidget* rowExtentAround(const QWidget* widget) const;

protected:
    virtual std::vector<ListRowSpan> listRowSpans() const = 0;
    // Which row `control` is, when it is one (the control of a row that holds its focus).
    virtual std::optional<std::size_t> listRowOf(const QWidget* control) const = 0;
    // The control of row `index`, made now (and scrolled to) when the list makes rows only in
    // view; null when there is none.
    virtual QWidget* listRowControl(std::size_t index) = 0;
    // The rows that stand made now, by position.
    virtual std::vector<std::pair<std::size_t, QWidget*>> madeListRows() const = 0;
    // How tall a page of the list is: the part of it the player sees at once.
    virtual int listPageHeight() const;

    // For a list whose rows were replaced: row `index` is the current one now (none: no row is).
    void setCurrentRow(std::optional<std::size_t> index) {
        current_ = index;
        currentControl_ = nullptr;
    }
    // The control that was the current row when the focus or a key last went to it; null once
    // the rows were replaced.
    const QWidget* currentRowControl() const { return currentControl_; }

private:
    QWidget* holder_;
    std::optional<std::size_t> current_;
    QPointer<const QWidget> currentControl_;
};

// A list whose rows are plain widgets, all made: `rows` gives, top to bottom, the control of
// every row shown now (hidden rows, as a search leaves them, are no rows). The current row is
// the same widget wherever a search moves it, and none while the search hides it.
class WidgetRowList : public QObject, public KeyboardList {
public:
    WidgetRowList(QWidget* holder, std::function<std::vector<QWidget*>()> rows);
    std::optional<std::size_t> currentRow() const override;

protected:
    std::vector<ListRowSpan> listRowSpans() const override;
    std::optional<std::size_t> listRowOf(const QWidget* control) const override;
    QWidget* listRowControl(std::size_t index) override;
    std::vector<std::pair<std::size_t, QWidget*>> madeListRows() const override;

private:
    std::function<std::vector<QWidget*>()> rows_;
};

// For the application's key rules: a list key on a focused row goes to its list (true when it
// was answered), and a row that takes the focus becomes its list's current row.
bool answerListKey(QWidget* focused, const QKeyEvent& key);
void noteListFocus(const QWidget* focused);

// After a click that changed a list around its row `row` (a row shown above it, the list
// made anew): when `row` holds the focus but is no longer wholly in view, the list scrolls the
// least that shows it whole, so that the next key acts on the row the player sees.
void keepFocusedRowInView(const QWidget* row);

// For the window's Tab order, where a list is one stop, as the desktop's own lists are: Tab into
// the list lands on its current row (or the first row in view), goes on to the controls inside
// that row (a result's Add), and then leaves the list. A control among the rows that is in no
// row (Choose abilities' "Clear selected abilities" above its rows) is a stop of its own, and
// the rows are entered from it as from any control outside the list.
// Whether Tab passes over `candidate` on its way from `current`: a control in another row of the
// list whose row the focus is in.
bool tabPassesOver(const QWidget* candidate, const QWidget* current);
// `next`, about to take the focus from `current`, is in a row of a list the focus is in no row
// of yet: the row the list lands on instead. `next` itself otherwise.
QWidget* listEntryInstead(QWidget* next, const QWidget* current);

// A list that a search filters shows the results from their first row each time the search
// changes, as a search box's results do, however far the list was scrolled: a page of `area`
// scrolled down past `head` (what the results start with; the page's top when null) goes back
// up to it, and a page that shows it already stays. Only a change of the search does this: a
// list that changes otherwise (a capture landing) keeps its rows in place.
void showSearchResultsFromTheirHead(QScrollArea* area, const QWidget* head = nullptr);

// A scroll area that is a list: Tab goes to its rows, never to the area as a whole.
void makeListScrollArea(QScrollArea* area);

}  // namespace vq
