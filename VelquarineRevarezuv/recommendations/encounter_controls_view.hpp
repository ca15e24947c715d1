// The widgets heading the recommendation list: the encounter summary card with the content's
// difficulty or strategy picker, the enemy team card, the boss affinity chips, the planning
// mode card, the team goal, "Battle settings" and the readout of the stored battle settings;
// and the one-team-per-key note shown with Hydra's teams. Each control writes a setting or a
// value of the screen state, whose change starts a new run.
#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "recommendations/encounter_controls.hpp"
#include "recommendations/team_sheets.hpp"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;

namespace vq {

class RecommendationScreenState;

// A row of exclusive segments; `onPick` gets the index of a segment the user picks.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const QStringList& segments, int selected, std::function<void(int)> onPick, QWidget* parent = nullptr);
    int selected() const;
    QAbstractButton* segment(int index) const;

private:
    QButtonGroup* group_;
};

class PlanningModeCard : public QWidget {
    Q_OBJECT
public:
    PlanningModeCard(raid::TeamPlanningMode mode, const PlannedRosterSummary& summary,
                     std::function<void(raid::TeamPlanningMode)> onChange, QWidget* parent = nullptr);
    QLabel* caption() const { return caption_; }

private:
    QLabel* caption_;
};

class ChampionLockNote : public QWidget {
    Q_OBJECT
public:
    ChampionLockNote(raid::GameContent content, std::int64_t teamCount, std::int64_t keyCount, QWidget* parent = nullptr);
};

class AffinityPicker : public QWidget {
    Q_OBJECT
public:
    AffinityPicker(std::optional<raid::Affinity> selection, std::function<void(std::optional<raid::Affinity>)> onChange,
                   QWidget* parent = nullptr);
    QAbstractButton* chip(raid::Affinity affinity) const;
};

class EncounterSummaryView : public QWidget {
    Q_OBJECT
public:
    // `scrollToSingleCarry` moves the list to the single-carry alternative's heading.
    EncounterSummaryView(RecommendationScreenState& state, const RecommendationSheetMakers& sheets,
                         std::function<void()> scrollToSingleCarry, QWidget* parent = nullptr);
    const EncounterSummaryElements& elements() const { return elements_; }

private:
    EncounterSummaryElements elements_;
};

}  // namespace vq
