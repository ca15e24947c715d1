// One recommended team as a card: its planning summary, how it differs from the top pick, the
// swapped-team banner, the member cells, what needs building, the Hydra team plan or the Clan
// Boss shield note and build comparison, why the team works, its speed order, what to check
// before battle, the verdict row and the battle-record button. Everything it shows arrives as
// values (TeamCardInputs); every action leaves through a callback, and the card is rebuilt
// from the changed state. Its one state of its own is whether the build comparison is open.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QWidget>

#include "recommendations/cards/member_cell.hpp"
#include "recommendations/results_list.hpp"

class QAbstractButton;
class QToolButton;

namespace vq {

struct TeamCardActions {
    std::function<void(std::int64_t verdict)> verdict;   // 1 worked, -1 did not
    std::function<void()> recordBattle;
    std::function<void()> undoSwaps;
    MemberCellActions members;
};

// Members one below the other from this base text size up (the desktop's large text sizes).
inline constexpr qreal kRowLayoutPointSize = 17;
MemberCell::Layout memberLayoutFor(qreal basePointSize);

class TeamCard : public QWidget {
    Q_OBJECT
public:
    TeamCard(TeamCardInputs inputs, TeamCardActions actions, MemberCell::Layout layout, QWidget* parent = nullptr);

    const TeamCardInputs& inputs() const { return inputs_; }
    const std::vector<MemberCell*>& memberCells() const { return cells_; }
    QAbstractButton* recordBattleButton() const { return recordBattle_; }
    QAbstractButton* verdictButton(std::int64_t verdict) const;
    bool showsBuildComparison() const { return showBuildComparison_; }
    void setShowBuildComparison(bool shown);
    // A run started or ended: recording a battle is possible only when none is calculating.
    void setCanRecordBattle(bool canRecord);

private:
    QWidget* planningSummary(const raid::TeamPlanningAssessment& assessment);
    QWidget* swappedBanner();
    QWidget* memberArea(MemberCell::Layout layout);
    QWidget* hydraPlan(const raid::HydraTeamAssessment& assessment);
    void addClanBossBlock(const raid::ClanBossTeamAssessment& assessment);
    QWidget* reasonsSection();
    QWidget* speedOrderSection();
    QWidget* checksSection(const std::vector<raid::Reason>& gaps);
    QWidget* verdictRow();

    TeamCardInputs inputs_;
    TeamCardActions actions_;
    std::vector<MemberCell*> cells_;
    QAbstractButton* recordBattle_ = nullptr;
    QAbstractButton* worked_ = nullptr;
    QAbstractButton* didNotWork_ = nullptr;
    QToolButton* comparisonToggle_ = nullptr;
    QWidget* comparison_ = nullptr;
    bool showBuildComparison_ = false;
};

}  // namespace vq
