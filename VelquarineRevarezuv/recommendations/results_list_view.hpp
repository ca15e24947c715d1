// The rows of the recommendation list made of team items and notes: one team item (its title
// row with the share menu, for the first team the lead note, the team card, and for the first
// team the single-carry alternative), the left-out lineups with "Bring back", and the notes on
// the champions locked for the content or left out of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "recommendations/cards/team_card.hpp"
#include "ui/app_environment.hpp"

namespace vq {

class RecommendationScreenState;

// The card actions bound to the screen state for the team at `teamIndex` as shown.
TeamCardActions teamCardActions(RecommendationScreenState& state, std::int64_t teamIndex,
                                const raid::TeamRecommendation& shownTeam, bool isSingleCarryAlternative);

class TeamResultItem : public QWidget {
    Q_OBJECT
public:
    TeamResultItem(RecommendationScreenState& state, std::size_t index, MemberCell::Layout layout, AppServices services,
                   QWidget* parent = nullptr);

    TeamCard* card() const { return card_; }
    // The single-carry alternative's heading and card, in the first item only.
    QWidget* singleCarryHeading() const { return singleCarryHeading_; }
    // The heading's row, the element "View single-carry alternative" brings to the top.
    QWidget* singleCarryRow() const { return singleCarryRow_; }
    TeamCard* singleCarryCard() const { return singleCarryCard_; }
    void setCalculating(bool calculating);
    // Opens or closes each card's build comparison as `shownBefore`, the item made for the same
    // place in the list earlier, had it.
    void keepOpenPanelsOf(const TeamResultItem& shownBefore);

private:
    TeamCard* card_ = nullptr;
    QWidget* singleCarryHeading_ = nullptr;
    QWidget* singleCarryRow_ = nullptr;
    TeamCard* singleCarryCard_ = nullptr;
    bool readyNow_ = false;   // the planning mode the item was made under
};

// "Left out: …" with one row per lineup and its "Bring back" button.
QWidget* leftOutSection(const std::vector<RejectedLineup>& lineups,
                        std::function<void(const std::vector<std::string>& fingerprints)> bringBack);
// The note under "Build around your current team", with "Clear locks".
QWidget* lockNoteView(raid::GameContent content, const std::vector<raid::Champion>& lockedChampions,
                      std::function<void()> clearLocks);
// The note under "Not available", with "Bring back".
QWidget* leftOutNoteView(raid::GameContent content, const std::vector<std::string>& names,
                         std::function<void()> bringBack);

}  // namespace vq
