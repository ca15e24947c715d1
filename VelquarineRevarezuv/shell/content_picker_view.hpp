// The Build section's home: "Optimize Champion Teams" over a grid with one card per game
// content, each opening that content's team builder page. While the stored roster is empty a
// banner above the grid sends the player to enter champions or to scan roster screenshots.
// It reads the roster only to know whether it is empty.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "catalogue/game_content.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

class QGridLayout;
class QKeyEvent;

namespace vq {

// As many columns as fit at 260 points each with 16 between them, at least one.
int contentGridColumns(int width);

// The card an arrow key goes to from card `index` of `count` laid out `columns` to a row, as in a
// grid of cards: Left and Right go along the row and stop at its ends, Up and Down go a row up
// or down (from above a shorter last row, to its last card) and stop at the grid's edges.
// `index` itself at an end; none for a key that is not an arrow.
std::optional<int> contentGridCardAfterArrow(int index, int count, int columns, int key, bool rightToLeft);

// One content's card: emblem, title and tagline on the content's gradient; a gold border
// while the pointer is over it.
class MacContentCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit MacContentCard(raid::GameContent content, QWidget* parent = nullptr);
    raid::GameContent content() const { return content_; }
    bool isHovered() const { return hovered_; }
    QColor borderColor() const;
    // Hovered when the pointer, at `global` and over this card's window, is on the card's
    // shown part.
    void followPointer(QPoint global, bool pointerOverWindow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    raid::GameContent content_;
    bool hovered_ = false;
};

// "Set up your roster" and "Big roster? Scan screenshots".
class RosterSetupBanner : public QWidget {
    Q_OBJECT
public:
    RosterSetupBanner(std::function<void()> onAddManually, std::function<void()> onScan, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ContentPickerView : public QWidget {
    Q_OBJECT
public:
    // `onOpen` pushes the content's team builder page onto the section's navigation.
    ContentPickerView(const AppEnvironment& environment, std::function<void()> onSetUpRoster,
                      std::function<void()> onScanRoster, std::function<void(raid::GameContent)> onOpen,
                      QWidget* parent = nullptr);
    ~ContentPickerView() override;

    bool showsBanner() const;
    MacContentCard* card(raid::GameContent content) const { return cards_.at(content); }
    int columnCount() const { return columns_; }
    // Re-reads whether the roster is empty (stores held in memory say nothing of changes).
    void refreshRoster();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layOutGrid();
    // An arrow key on a card: the focus moves within the grid; false for any other key.
    bool moveFocusInGrid(QObject* watched, const QKeyEvent& key);
    // Enter and leave come only when the pointer moves: a card that moves under a still pointer
    // (a new column count, the banner going, a scroll) asks where the pointer really is.
    void followPointerSoon();

    const AppEnvironment& env_;
    RosterStore::Observation observation_;
    RosterSetupBanner* banner_ = nullptr;
    QWidget* column_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::map<raid::GameContent, MacContentCard*> cards_;
    int columns_ = 0;
    bool followingPointer_ = false;
};

}  // namespace vq
