// One member of a team card: the portrait tile with its leader, lock and needs-building
// badges, the name and the role label, as one button that opens the champion's profile; and
// below it the "Options" menu with the actions on the member (view, swap, lock or unlock, not
// available), also offered as the cell's context menu. Members stand side by side as columns,
// or, at large text sizes, one below the other as rows. The cell changes nothing itself.
#pragma once

#include <functional>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QWidget>

#include "recommendation/recommendation_result.hpp"
#include "recommendations/cards/team_card_text.hpp"

class QMenu;
class QToolButton;

namespace vq {

struct MemberCellActions {
    std::function<void(const raid::TeamMember&)> viewProfile;
    std::function<void(const raid::TeamMember&)> swap;
    std::function<void(const std::string& instanceID)> toggleLock;
    std::function<void(const std::string& baseChampionID)> markUnavailable;
};

// The tile at 44 with the member's badges around it.
class MemberPortrait : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileSide = 44;
    static constexpr int kBadgeRoom = 6;   // the badges stand out of the tile by up to 5

    MemberPortrait(const raid::TeamMember& member, bool isLocked, bool needsBuilding, QWidget* parent = nullptr);
};

class MemberCell : public QWidget {
    Q_OBJECT
public:
    enum class Layout { column, row };

    MemberCell(raid::GameContent content, const raid::TeamMember& member, const MemberLockState& lock,
               bool needsBuilding, Layout layout, MemberCellActions actions, QWidget* parent = nullptr);

    const raid::TeamMember& member() const { return member_; }
    // The button that opens the profile (Return and Space press it when it has the focus).
    QAbstractButton* memberButton() const { return button_; }
    QToolButton* optionsButton() const { return options_; }
    // The options menu, made on first use.
    QMenu* optionsMenu();
    // Opens the options menu under the cell's button (as the Menu key and Shift+F10 do).
    void popUpOptions();
    // Where the arrow keys pressed on the cell's button go (the list moves the focus).
    void setNavigator(std::function<void(MemberCell* cell, int key)> navigator) { navigator_ = std::move(navigator); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void act(MemberAction action);

    raid::GameContent content_;
    raid::TeamMember member_;
    MemberLockState lock_;
    MemberCellActions actions_;
    std::function<void(MemberCell*, int)> navigator_;
    QAbstractButton* button_;
    QToolButton* options_;
    QMenu* menu_ = nullptr;
};

}  // namespace vq
