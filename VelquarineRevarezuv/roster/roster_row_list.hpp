// The roster's champion rows, all of one height, made only while they are in view of the
// scroll area the list sits in (and one screen either side) and dropped once far out of it:
// a roster of a thousand champions costs only the rows on screen.
#pragma once

#include <cstddef>
#include <functional>
#include <map>

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace vq {

class RosterRowList : public QWidget {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget*(std::size_t index)>;

    explicit RosterRowList(QWidget* parent = nullptr);
    // Replaces every row: `count` rows of `rowHeight`, `spacing` apart, each made by `makeRow`
    // when it comes into view. Rows made before are deleted once control is back in the
    // event loop (the one whose click asked for the change among them).
    void setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow);
    std::size_t rowCount() const { return count_; }
    // The rows made now, by position.
    const std::map<std::size_t, QWidget*>& madeRows() const { return made_; }
    // Makes the rows now in view; the list does it by itself as it moves, resizes or scrolls.
    void placeRows();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScrollArea();

    std::size_t count_ = 0;
    int rowHeight_ = 1;
    int spacing_ = 0;
    MakeRow makeRow_;
    std::map<std::size_t, QWidget*> made_;
    bool placing_ = false;
    QPointer<QScrollArea> scrollArea_;
    QPointer<QWidget> viewport_;
};

}  // namespace vq
