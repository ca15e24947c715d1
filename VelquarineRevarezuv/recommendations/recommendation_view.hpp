// The recommendation screen of one content: the loading view until the first result, then the
// list of notes and teams, with the updating overlay over its top while a later run works; and
// the "Couldn't save changes" alert. Its state and the engine runs live in
// RecommendationScreenState; the view only lays that state out.
//
// The rows of the list, top to bottom: the header ("resultsTop"), the short-roster message,
// one row per team, "Your roster", "How this fight works", and the footer. The team rows come
// from a factory, so that the team cards can be laid into the screen without changing it;
// until then a row shows the team's header with its share menu over its members.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "recommendations/recommendation_screen_state.hpp"

class QMessageBox;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace vq {

class RecommendationLoadingView;
class RecommendationUpdatingOverlay;

// What a team row is made from. The state outlives the row.
struct TeamRowContext {
    std::size_t index = 0;                  // position in the result's teams
    const raid::TeamRecommendation* team;   // with its swap applied, if any
    const raid::RecommendationResult* result;
    RecommendationScreenState* state;
    AppServices services;
    // Opens the battle record sheet for the team (under the setup of the run that showed it).
    std::function<void(const raid::TeamRecommendation&)> recordBattle;
};
using TeamRowFactory = std::function<QWidget*(const TeamRowContext&)>;

// "Top pick", then "Alternative 1", "Alternative 2"…; for Hydra "Key 1 team", "Key 2 team"…
QString teamTitle(raid::GameContent content, std::size_t index);
// The row shown for a team until the team cards land: header, member names and "Record battle".
QWidget* plainTeamRow(const TeamRowContext& context);

class RecommendationView : public QWidget {
    Q_OBJECT
public:
    // The environment's store (with its SQLite store), catalogue and services are required.
    RecommendationView(raid::GameContent content, const AppEnvironment& environment, QWidget* parent = nullptr,
                       RecommendationRunner runner = runRecommendation);
    ~RecommendationView() override;

    RecommendationScreenState& state() { return *state_; }
    void setTeamRowFactory(TeamRowFactory factory);

    // The parts tests and the smoke test look at.
    QWidget* loadingView() const;
    QScrollArea* list() const { return list_; }
    QWidget* updatingOverlay() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildList();
    // Until the encounter controls land: "Battle settings" and, for Arena offense, the enemy team card.
    QWidget* teamSetupRow();
    // What the rows show apart from the result: the notes' settings and the short-roster message.
    std::string listInputs() const;
    void showProgress();
    void placeOverlay();
    void showPersistenceError();
    void scrollToTop();

    AppServices services_;
    AppEnvironment environment_;   // for the team setup sheets
    std::unique_ptr<RecommendationScreenState> state_;
    TeamRowFactory teamRows_ = plainTeamRow;
    QStackedWidget* pages_ = nullptr;
    RecommendationLoadingView* loading_ = nullptr;
    QWidget* results_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    RecommendationUpdatingOverlay* overlay_ = nullptr;
    QMessageBox* alert_ = nullptr;
    std::string shownListInputs_;
};

}  // namespace vq
