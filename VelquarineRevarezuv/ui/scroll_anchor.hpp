// What the player looks at stays put when something above it changes: a block that appears,
// grows, shrinks or goes above what the player sees (the game starting or stopping, a phone's
// first sync) no longer pushes the page's content up or down under the pointer. The page
// remembers two blocks in view and where they stood on the screen: the first (at the view's
// top) and the last (at its bottom). Once the page has been laid out again it scrolls by however
// far the block it keeps moved, so that the block, and what the player sees with it, stands where
// it stood:
// - a change the player made with a click or a key (a group opened) keeps the first block, as a
//   browser does: the page opens downwards from what the player pressed;
// - a change the program made by itself keeps the last block: the controls in view stay where
//   the player saw them, and what came or went above them moves the part above.
// A list that places its own rows (a LazyRowColumn) is a block whose rows move inside it: kept,
// it keeps the rows the player sees by their keys, the focused row first. When the scroll area
// itself moves in the window (a card above it grows or shrinks), the page scrolls by as much, so
// that what it shows stays where it stood on the screen. A page at its top simply grows. Only a
// scroll by the player (the wheel, the scroll bar, the keys) or by the program chooses the blocks
// anew; a control whose own work changes the page later (a sync it started) can ask for a block
// to be kept in place of those in view until then.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace vq {

// A box on the page and its span there (in page pixels), as the anchor's choice sees it.
template <class Box>
struct AnchorCandidate {
    Box box;
    int top = 0;
    int bottom = 0;          // one past its last row
    bool holdsBoxes = true;  // false: chosen as a whole (a list that places its own rows)
};

// The block a page scrolled to show page rows [viewTop, viewBottom) keeps in place: the one
// whose top is the highest in view, looked for inside every box that the view's top edge cuts,
// down to the deepest; when no box starts in view (the view shows the middle of one tall box),
// the deepest box the top edge cuts. With `wholly`, only a box wholly in view is a block to keep,
// and every other box in view is looked inside. The chain from that block up to the box just
// under `page` (the block's holders, which take its place should it go), or empty when the view
// shows nothing. `boxesIn(box)` lists the boxes a box holds, as AnchorCandidate<Box>.
template <class Box, class BoxesIn>
std::vector<Box> scrollAnchorChain(const Box& page, int viewTop, int viewBottom, const BoxesIn& boxesIn,
                                   bool wholly = false) {
    struct Found {
        std::vector<Box> chain;   // the block first, its holders after
        int top = 0;
        bool startsInView = false;
    };
    const auto better = [](const Found& found, const Found& than) {
        if (found.startsInView != than.startsInView) return found.startsInView;
        if (found.startsInView) return found.top < than.top;
        return found.chain.size() > than.chain.size();
    };
    const auto search = [&](const auto& self, const Box& holder) -> std::optional<Found> {
        std::optional<Found> best;
        for (const AnchorCandidate<Box>& candidate : boxesIn(holder)) {
            if (candidate.bottom <= candidate.top || candidate.bottom <= viewTop || candidate.top >= viewBottom) continue;
            Found here;
            if (candidate.top >= viewTop && (!wholly || candidate.bottom <= viewBottom)) {
                here = {{candidate.box}, candidate.top, true};
            } else {
                std::optional<Found> inside = candidate.holdsBoxes ? self(self, candidate.box) : std::nullopt;
                here = inside ? std::move(*inside) : Found{{}, candidate.top, false};
                here.chain.push_back(candidate.box);
            }
            if (!best || better(here, *best)) best = std::move(here);
        }
        return best;
    };
    std::optional<Found> found = search(search, page);
    return found ? std::move(found->chain) : std::vector<Box>{};
}

// A row the player saw in a list that places its own rows: its top then and now in the list's
// pixels (none: the list no longer has it), and whether it held the focus.
struct SeenRow {
    int wasAt = 0;
    std::optional<int> isAt;
    bool focused = false;
};

// How far the rows the player saw moved, given in the list's order: the move of the focused row,
// else of the first row, that moved together with a row next to it. A row that moved alone was
// sorted away from the rows around it, and the view does not follow it; none when no row moved
// with its neighbour (they went, or each went its own way).
std::optional<int> seenRowsMove(const std::vector<SeenRow>& rows);

// The scroll value that keeps the anchor where the player saw it: the page was scrolled to
// `scrollWas` with the anchor's top at `anchorWasAt` (page pixels), which now stands at
// `anchorIsAt`; within [minimum, maximum]. A page that was at its top stays there.
int scrollKeepingAnchor(int scrollWas, int anchorWasAt, int anchorIsAt, int minimum, int maximum);

// Keeps a block in view of a scroll area's page in its place on the screen while the page is
// laid out again; attached to the area, it lives as long as the area does.
class ScrollAnchor : public QObject {
    Q_OBJECT
public:
    explicit ScrollAnchor(QScrollArea* area);

    // Keeps `block` of the page where it stands on the screen through the changes to come, in
    // place of the blocks in view, until the player scrolls or `release()`.
    void hold(QWidget* block);
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWidget> widget;
        int top = 0;   // on the page, when chosen
        // For a list that places its own rows: the rows in view, by key, with their tops in the
        // list, top down; and the focused one's key, when it was in view.
        std::vector<std::pair<std::string, int>> rows;
        std::string focusedRow;
    };
    using Chain = std::vector<Held>;   // the block, then its holders
    // Chooses the blocks in view anew, where the page stands now.
    void choose();
    // The chain of `widget` and its holders up to the page, each where it stands now.
    Chain chainOf(const std::vector<QWidget*>& widgets) const;
    // The top of the area's viewport in what holds the page still: the page of the scroll area
    // around it, or the window.
    int viewportPlace() const;
    // How far the block (or, when it went, the nearest of its holders still shown) moved on the
    // page since it was chosen; nothing when none of them is left.
    std::optional<int> heldOffset(const Chain& chain) const;
    // The move of the block this change keeps: the first block's for the player's own change,
    // else the last's.
    std::optional<int> keptOffset() const;
    // That move and the viewport's own in the window: how far the page is to scroll.
    std::optional<int> keptMove() const;
    // Scrolls the page by that much, so that the block stands where it stood on the screen.
    void keep();
    void watchChains(bool watch);
    // Notes which row of each list held holds the focus now (the player may have clicked one
    // since the rows were chosen), before the rows are replaced and a row that goes hands its
    // focus on.
    void noteFocusedRows();
    void chooseOnceSettled();

    QScrollArea* area_;
    Chain first_;   // the block at the view's top
    Chain last_;    // the block at its bottom
    int scrollWas_ = 0;
    int viewportWasAt_ = 0;
    bool holding_ = false;      // a block asked for, kept until released or the player scrolls
    bool keeping_ = false;      // our own scroll: not the player's
    bool clamping_ = false;     // the scroll bar's range took its value with it
    bool settling_ = false;
};

// Whether the page changing now is the player's doing: a click or key press of theirs is being
// handled, or the events its handling posted (the layouts it asked for) are.
bool playerIsActing();

// Attaches a ScrollAnchor to `area`.
void keepAnchorInView(QScrollArea* area);

// The ScrollAnchor of the scroll area whose page holds `widget`, or null.
ScrollAnchor* scrollAnchorOf(const QWidget* widget);

}  // namespace vq
