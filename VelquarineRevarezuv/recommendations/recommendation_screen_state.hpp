// The state of the recommendation screen of one content, apart from its widgets: the roster
// and verdicts as stored (kept current by watching the store), the shared settings and the
// content's encounter (kept current by watching the user defaults), the boss affinity and
// arena opponents chosen on the screen, and the run state of recommendation_run.hpp.
//
// Whenever the refresh key changes, the run task changes: the old one is cancelled (its result
// will be dropped) and a new one starts. The engine runs off the GUI thread, at most one run at
// a time: a task started while a run is in flight waits for that run to end and then runs with
// the state of that moment, so quick changes never stack up runs whose results are certain to
// be thrown away.
//
// Team cards (and everything else laid out over the result) read `run()` and act through the
// actions below; every change ends in one of the signals. A roster change is saved at once; a
// failed save rolls the store back and leaves its sentence in `persistenceError`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QFutureWatcher>
#include <QObject>

#include "recommendation/swap_option.hpp"
#include "recommendations/recommendation_run.hpp"
#include "recommendations/team_actions.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

namespace vq {

// The background computation of one run; the screen's own is runRecommendation. Tests hand
// in one that wraps it to hold a run in flight.
using RecommendationRunner =
    std::function<RecommendationRunOutput(const RecommendationRequest&, const CatalogueIndex&,
                                          std::optional<raid::Affinity>, const std::set<std::string>&)>;

struct RecommendationScreenOptions {
    RosterStore* store = nullptr;   // required; outlives the state
    std::shared_ptr<const raid::ChampionDataset> dataset;   // required
    AppServices services;           // defaults, clock and review requester required
    std::string appVersion;         // empty: the installed program's version
    RecommendationRunner runner = runRecommendation;
};

// Which of a roster row's per-content lists to read.
enum class ContentList { locked, unavailable };

class RecommendationScreenState : public QObject {
    Q_OBJECT
public:
    RecommendationScreenState(raid::GameContent content, RecommendationScreenOptions options, QObject* parent = nullptr);
    ~RecommendationScreenState() override;

    raid::GameContent content() const { return content_; }
    const raid::ChampionDataset& dataset() const { return *dataset_; }

    // --- the task: runs only while the screen is shown ---
    // Showing starts the run task for the current key unless its result is already shown;
    // hiding cancels a task still calculating (its run is dropped when it ends and
    // `isCalculating` keeps its value).
    void setShown(bool shown);
    // Runs started since the state was made, cancelled ones included.
    std::int64_t runsStarted() const { return runsStarted_; }

    // --- inputs ---
    const std::vector<std::shared_ptr<OwnedChampion>>& owned() const { return owned_; }
    const TeamFeedbackList& feedbackRecords() const { return feedback_; }
    const RecommendationSettings& settings() const { return settings_; }
    // Writes the four shared settings; every content screen follows them.
    void setSettings(const RecommendationSettings& settings);
    // The stored encounter as decoded (not validated); the default when none decodes.
    const raid::EncounterContext& storedEncounter() const { return storedEncounter_; }
    // Validates and stores; a refusal sets the persistence error and stores nothing.
    void setStoredEncounter(const raid::EncounterContext& context);
    // The team goal is kept inside the stored encounter: read, changed and written back.
    void setGoal(raid::SelectionGoal goal);
    std::optional<raid::Affinity> bossAffinity() const { return bossAffinity_; }
    void setBossAffinity(std::optional<raid::Affinity> affinity);
    const std::set<std::string>& opponentIDs() const { return opponentIDs_; }
    void setOpponentIDs(std::set<std::string> ids);

    // --- what the runs stored ---
    const RecommendationRunState& run() const { return run_; }
    bool isCalculating() const { return run_.isCalculating; }
    std::string refreshKey() const;
    std::optional<std::string> shortRosterMessage() const;

    // --- derived from the roster ---
    // Copies of the whole roster that can be fielded now (the loading view's count).
    std::int64_t fieldableCopyCount() const;
    // Rows whose list holds this content, in store order.
    std::vector<std::shared_ptr<OwnedChampion>> ownedRecords(ContentList list) const;
    // The copy the planner pins per row locked for the content (not marked unavailable).
    std::vector<raid::Champion> lockedChampions() const;
    // The first present copy of each preferred row.
    std::vector<raid::Champion> preferredChampions() const;
    // The chosen opponents the catalogue holds, by name.
    std::vector<raid::Champion> opponentChampions() const;

    // --- actions on the stored verdicts ---
    // Stores, changes or withdraws the verdict (1 worked, -1 did not) on a full team of the
    // shown result, under the setup of the run that showed it. Ignored while calculating.
    void recordVerdict(std::int64_t verdict, const raid::TeamRecommendation& team);
    // Deletes the negative verdicts behind a rejected lineup so the engine may suggest it again.
    void bringBackLineup(const std::vector<std::string>& fingerprints);
    // Once per application version: remembers the version, then asks for a review.
    void requestReviewIfNeeded();

    // --- actions of the team cards and the notes below them ---
    // The setup a shown team's verdicts and records are kept under: that of the run that showed
    // it; nothing before a run has completed.
    std::optional<raid::TeamBattleSetup> battleSetupFor(const raid::TeamRecommendation& team) const;
    // Locks the copy for the content (moving the lock from another copy), or unlocks it when
    // it is the copy the planner pins.
    void toggleMemberLock(const std::string& instanceID);
    // Marks the champion not available for the content, which drops its lock.
    void markUnavailable(const std::string& baseChampionID);
    // Unlocks every row locked for the content; brings back every row marked not available.
    void clearLocks();
    void bringBackLeftOut();
    // Opens the swap sheet for a member of a shown team (the single-carry alternative's index
    // is the number of teams). Ignored while calculating, before a result, or when the shown
    // result no longer belongs to the current refresh key.
    void beginSwap(const raid::TeamMember& member, std::int64_t teamIndex, const raid::TeamRecommendation& shownTeam,
                   bool preserveSingleCarry);
    // The sheet's choice: shown in place of the team while the key is unchanged and no run is
    // calculating; refused with the alert otherwise. Either way the sheet closes.
    void applySwap(const raid::SwapOption& option, const SwapRequest& request);
    void markUnavailableFromSwap(const SwapRequest& request);
    void undoSwaps(std::int64_t teamIndex);
    void openProfile(const raid::TeamMember& member, const raid::TeamRecommendation& shownTeam);
    void beginBattleRecord(const raid::TeamRecommendation& shownTeam);

    // --- the sheets the screen presents: each set while its sheet shows ---
    const std::optional<SwapRequest>& swapping() const { return swapping_; }
    const std::optional<ProfileRequest>& profile() const { return profile_; }
    const std::optional<BattleRecordRequest>& recordingBattle() const { return recordingBattle_; }
    bool showingEncounterSettings() const { return showingEncounterSettings_; }
    bool showingOpponentPicker() const { return showingOpponentPicker_; }
    void setShowingEncounterSettings(bool showing);
    void setShowingOpponentPicker(bool showing);
    // A sheet closed by the user.
    void closeSwap();
    void closeProfile();
    void closeBattleRecord();

    // The message of the "Couldn't save changes" alert while one is due.
    const std::optional<std::string>& persistenceError() const { return persistenceError_; }
    void setPersistenceError(std::optional<std::string> error);

Q_SIGNALS:
    // The roster, verdicts, settings, encounter, affinity or opponents changed.
    void inputsChanged();
    // A completed run stored its values.
    void resultChanged();
    void calculatingChanged();
    void persistenceErrorChanged();
    // Each increment of topRevealCount asks the list to scroll to its top; after resultChanged.
    void topRevealCountChanged();
    // A swap was applied or undone.
    void swapsChanged();
    // A sheet opened or closed.
    void sheetsChanged();

private:
    void reloadStore();
    void reloadDefaults();
    // Re-evaluates the key; a new key replaces the run task.
    void refresh();
    void startRun();
    void runEnded();
    void setCalculating(bool calculating);
    void saveOrRollBack();
    std::shared_ptr<OwnedChampion> ownedRow(std::string_view championID) const;

    raid::GameContent content_;
    RecommendationScreenOptions options_;
    std::shared_ptr<const raid::ChampionDataset> dataset_;
    std::shared_ptr<const CatalogueIndex> catalogue_;
    RosterStore& store_;
    RosterStore::Observation storeObservation_;

    std::vector<std::shared_ptr<OwnedChampion>> owned_;
    TeamFeedbackList feedback_;
    RecommendationSettings settings_;
    raid::EncounterContext storedEncounter_;
    std::optional<raid::Affinity> bossAffinity_;
    std::set<std::string> opponentIDs_;
    std::optional<std::string> persistenceError_;
    std::optional<SwapRequest> swapping_;
    std::optional<ProfileRequest> profile_;
    std::optional<BattleRecordRequest> recordingBattle_;
    bool showingEncounterSettings_ = false;
    bool showingOpponentPicker_ = false;

    RecommendationRunState run_;
    bool shown_ = false;
    std::optional<std::string> taskKey_;   // the identity of the current run task
    std::uint64_t generation_ = 0;         // changes with every new or cancelled task
    bool waiting_ = false;                 // the current task waits for the run in flight
    std::int64_t runsStarted_ = 0;
    struct InFlight;
    std::unique_ptr<InFlight> inFlight_;
    QFutureWatcher<RecommendationRunOutput> watcher_;
};

}  // namespace vq
