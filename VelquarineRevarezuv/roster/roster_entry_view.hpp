// The first-run roster entry of one content: "Who would you consider fielding?", how many more
// champions a first team needs, one-tap suggestions of early-game and farming champions, and a
// search of the whole catalogue by name. Each tap adds or removes a champion at once and is
// confirmed by a notice with Undo. Its rows are the shared ChampionRow, made only while in view
// (RosterRowList), and the list is worked out once per action.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "catalogue/game_content.hpp"
#include "champions/champion_row.hpp"
#include "roster/roster_entry.hpp"
#include "store/build_readiness.hpp"
#include "ui/app_environment.hpp"

class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QVBoxLayout;

namespace vq {

class ChampionAddedToast;
class ChampionRemovedToast;

class ProgressHeader : public QWidget {
    Q_OBJECT
public:
    ProgressHeader(std::int64_t ownedCount, std::int64_t neededCount, raid::GameContent content,
                   QWidget* parent = nullptr);
    void setCounts(std::int64_t ownedCount, std::int64_t neededCount);

private:
    raid::GameContent content_;
    QLabel* progress_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

class RosterRowList;

class RosterEntryView : public QWidget {
    Q_OBJECT
public:
    // The environment's store (with its SQLite store), catalogue and services are required.
    RosterEntryView(raid::GameContent content, std::int64_t ownedCount, std::int64_t neededCount,
                    const AppEnvironment& environment, QWidget* parent = nullptr);
    ~RosterEntryView() override;

    // The caller passes the current counts whenever they change.
    void setCounts(std::int64_t ownedCount, std::int64_t neededCount);
    const RosterEntryState& state() const { return state_; }
    QLineEdit* searchField() const { return search_; }

private:
    // Works out the listed champions again and shows them.
    void rebuild();
    void tapped(const raid::Champion& champion);
    // Runs one of the page's own store actions, then shows what the state now holds (the
    // search text, the list, the notices and the alert): the list once, though the store and
    // the search field both say so on the way.
    void act(const std::function<void()>& action);

    raid::GameContent content_;
    std::int64_t ownedCount_;
    std::int64_t neededCount_;
    RosterStore& store_;
    std::shared_ptr<const raid::ChampionDataset> dataset_;
    AppServices services_;
    RosterEntryState state_;
    RosterStore::Observation observation_;
    bool acting_ = false;
    std::vector<const raid::Champion*> listed_;
    QLineEdit* search_ = nullptr;
    ProgressHeader* header_ = nullptr;
    QLabel* suggestionsHeader_ = nullptr;
    QLabel* resultsHeader_ = nullptr;
    QLabel* noMatch_ = nullptr;
    RosterRowList* rows_ = nullptr;
    int rowHeight_ = 0;
    ChampionAddedToast* addedToast_ = nullptr;
    ChampionRemovedToast* removedToast_ = nullptr;
    QMessageBox* alert_ = nullptr;
};

}  // namespace vq
