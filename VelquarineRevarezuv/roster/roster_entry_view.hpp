// The first-run roster entry of one content: "Who would you consider fielding?", how many more
// champions a first team needs, one-tap suggestions of early-game and farming champions, and a
// search of the whole catalogue by name. Each tap adds or removes a champion at once and is
// confirmed by a notice with Undo. Its rows are the shared ChampionRow.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
};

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
    void rebuild();
    void tapped(const raid::Champion& champion);
    // Shows what the state now holds: notices, the alert and the search text.
    void reflectState();

    raid::GameContent content_;
    std::int64_t ownedCount_;
    std::int64_t neededCount_;
    RosterStore& store_;
    std::shared_ptr<const raid::ChampionDataset> dataset_;
    AppServices services_;
    RosterEntryState state_;
    RosterStore::Observation observation_;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* list_ = nullptr;
    ChampionAddedToast* addedToast_ = nullptr;
    ChampionRemovedToast* removedToast_ = nullptr;
    QMessageBox* alert_ = nullptr;
};

}  // namespace vq
