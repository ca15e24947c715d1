/*
 * Qt-side state of one content's recommendation screen. It holds the store rows and user-default
 * settings and recomputes a refresh key from them. When the key changes, it runs the engine on the
 * work pool and applies the result. Any store change or relevant defaults change reloads the
 * inputs and calls refresh(). A generation counter, bumped on every new task and when the screen
 * is hidden, marks older runs as stale, so their output is dropped when they end. Only one run is
 * in flight at a time; a newer task waits and starts from runEnded(). User actions write the store
 * or the defaults and reach the shown result through those observers. Verdicts, swaps and battle
 * records use the values of the run that showed the team.
 */
#include "recommendations/recommendation_screen_state.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QtConcurrent/QtConcurrentRun>

#include "catalogue/champion_copy_id.hpp"
#include "recommendations/recommendation_settings.hpp"
#include "ui/app_version.hpp"
#include "ui/fieldable_copy_count.hpp"
#include "ui/user_defaults.hpp"
#include "ui/work_pool.hpp"

namespace vq {

// The run in flight and what it was started from; its output joins these when it ends.
struct RecommendationScreenState::InFlight {
    // Equals generation_ at the end only if no refresh or hide happened since this run started.
    std::uint64_t generation = 0;
    std::string key;
    RecommendationRequest request;
    std::optional<raid::Affinity> bossAffinity;
    std::set<std::string> opponentIDs;
};

RecommendationScreenState::RecommendationScreenState(raid::GameContent content, RecommendationScreenOptions options,
                                                     QObject* parent)
    : QObject(parent),
      content_(content),
      options_(std::move(options)),
      dataset_(options_.dataset),
      catalogue_(std::make_shared<const CatalogueIndex>(*dataset_)),
      store_(*options_.store) {
    // An empty version falls back to the app's own, which the review prompt compares against.
    if (options_.appVersion.empty()) options_.appVersion = appVersion();
    // Inputs are loaded before the observers are installed, so the first refresh has data.
    reloadStore();
    reloadDefaults();
    // Every store change, including the screen's own saves, reloads all rows and may start a new
    // run.
    storeObservation_ = store_.observe([this] {
        reloadStore();
        Q_EMIT inputsChanged();
        refresh();
    });
    // Other keys are ignored, so unrelated defaults do not reload settings or start runs.
    connect(options_.services.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key != settings_key::planningMode && key != settings_key::clanBossDifficulty &&
            key != settings_key::dungeonDifficulty && key != settings_key::arenaStrategy &&
            key != settings_key::encounter(content_))
            return;
        reloadDefaults();
        Q_EMIT inputsChanged();
        refresh();
    });
    // The watcher's finished signal is delivered on this object's thread, where runEnded updates
    // the state.
    connect(&watcher_, &QFutureWatcher<RecommendationRunOutput>::finished, this, &RecommendationScreenState::runEnded);
}

// A run still in flight finishes on the work pool with its own copies; its end is not awaited.
RecommendationScreenState::~RecommendationScreenState() = default;

void RecommendationScreenState::reloadStore() {
    owned_ = store_.fetch<OwnedChampion>();
    feedback_ = store_.fetch<TeamFeedback>();
}

void RecommendationScreenState::reloadDefaults() {
    settings_ = readRecommendationSettings(*options_.services.defaults);
    storedEncounter_ = readStoredEncounter(*options_.services.defaults, content_);
}

void RecommendationScreenState::setShown(bool shown) {
    // Showing or hiding again in the same state does nothing.
    if (shown == shown_) return;
    shown_ = shown;
    if (shown_) {
        refresh();
    } else if (run_.isCalculating) {
        // The task goes with the screen: a run in flight is dropped when it ends. A result
        // already shown stays current while nothing changes, so showing the screen again
        // without a change starts no run. Nothing is calculating for the screen any more.
        taskKey_.reset();
        // Clearing taskKey_ makes the next refresh start a run even with the same key, because the
        // dropped run never delivered its result.
        ++generation_;
        waiting_ = false;
        setCalculating(false);
    }
}

std::string RecommendationScreenState::refreshKey() const {
    return vq::refreshKey(content_, settings_, bossAffinity_, owned_, opponentIDs_, storedEncounter_, feedback_);
}

void RecommendationScreenState::refresh() {
    if (!shown_) return;
    std::string key = refreshKey();
    // A task for this key is already running or already shown, so no run is needed.
    if (taskKey_ == key) return;
    taskKey_ = std::move(key);
    ++generation_;   // whatever runs now belongs to a cancelled task
    setCalculating(true);
    // A run is already in flight; runEnded starts the newest task once that run finishes and is
    // found stale.
    if (inFlight_) {
        waiting_ = true;
        return;
    }
    startRun();
}

void RecommendationScreenState::startRun() {
    waiting_ = false;
    auto run = std::make_unique<InFlight>();
    run->generation = generation_;
    run->key = refreshKey();
    run->request = makeRecommendationRequest(content_, owned_, *catalogue_, feedback_, settings_, storedEncounter_);
    run->bossAffinity = bossAffinity_;
    run->opponentIDs = opponentIDs_;
    ++runsStarted_;
    // The worker owns copies of everything it reads; the catalogue is shared, never changed.
    watcher_.setFuture(QtConcurrent::run(
        &workPool(), [runner = options_.runner, request = run->request, catalogue = catalogue_, dataset = dataset_,
         bossAffinity = run->bossAffinity, opponentIDs = run->opponentIDs] {
            return runner(request, *catalogue, bossAffinity, opponentIDs);
        }));
    inFlight_ = std::move(run);
}

void RecommendationScreenState::runEnded() {
    // Taking ownership clears inFlight_, so startRun can set a new one.
    std::unique_ptr<InFlight> ended = std::move(inFlight_);
    if (!ended) return;
    // Only a run from the current task is applied; a stale one falls through to start the waiting
    // task.
    if (ended->generation == generation_) {
        // The count is saved first so that topRevealCountChanged is emitted only when applying the
        // run moved it.
        const std::int64_t reveals = run_.topRevealCount;
        applyCompletedRun(run_, CompletedRun{std::move(ended->key), std::move(ended->request), ended->bossAffinity,
                                             std::move(ended->opponentIDs), watcher_.result()});
        Q_EMIT resultChanged();
        Q_EMIT calculatingChanged();
        if (run_.topRevealCount != reveals) Q_EMIT topRevealCountChanged();
        return;
    }
    // A cancelled run: its values are dropped and the task that replaced it starts now.
    if (waiting_ && shown_) startRun();
}

void RecommendationScreenState::setCalculating(bool calculating) {
    // Emits only on an actual change.
    if (run_.isCalculating == calculating) return;
    run_.isCalculating = calculating;
    Q_EMIT calculatingChanged();
}

void RecommendationScreenState::setStoredEncounter(const raid::EncounterContext& context) {
    // The write reaches the screen through the defaults' changed signal, which reloads the
    // encounter and refreshes. A failed write is shown as a persistence error.
    try {
        writeStoredEncounter(*options_.services.defaults, content_, context);
    } catch (const std::exception& error) {
        setPersistenceError(error.what());
    }
}

void RecommendationScreenState::setSettings(const RecommendationSettings& settings) {
    // Like the encounter, the new settings take effect only through the defaults' changed signal.
    writeRecommendationSettings(*options_.services.defaults, settings);
}

void RecommendationScreenState::setGoal(raid::SelectionGoal goal) {
    // Reads the stored encounter from the defaults, not the cached copy, and changes only its
    // goal.
    raid::EncounterContext context = readStoredEncounter(*options_.services.defaults, content_);
    context.goal = goal;
    setStoredEncounter(context);
}

void RecommendationScreenState::setBossAffinity(std::optional<raid::Affinity> affinity) {
    // An unchanged affinity neither signals nor refreshes.
    if (affinity == bossAffinity_) return;
    bossAffinity_ = affinity;
    Q_EMIT inputsChanged();
    refresh();
}

void RecommendationScreenState::setOpponentIDs(std::set<std::string> ids) {
    // An unchanged opponent set neither signals nor refreshes.
    if (ids == opponentIDs_) return;
    opponentIDs_ = std::move(ids);
    Q_EMIT inputsChanged();
    refresh();
}

std::optional<std::string> RecommendationScreenState::shortRosterMessage() const {
    // The message uses the roster summary of the last applied run, not of the current settings.
    return vq::shortRosterMessage(content_, settings_.planningMode, run_.plannedRoster,
                                  !ownedRecords(ContentList::unavailable).empty());
}

std::int64_t RecommendationScreenState::fieldableCopyCount() const { return vq::fieldableCopyCount(owned_); }

std::vector<std::shared_ptr<OwnedChampion>> RecommendationScreenState::ownedRecords(ContentList list) const {
    // Rows are matched by the content's raw value in their locked or unavailable lists.
    const std::string_view raw = raid::rawValue(content_);
    std::vector<std::shared_ptr<OwnedChampion>> rows;
    for (const auto& row : owned_) {
        const auto& values = list == ContentList::locked ? row->lockedContentRawValues : row->unavailableContentRawValues;
        if (std::find(values.begin(), values.end(), raw) != values.end()) rows.push_back(row);
    }
    return rows;
}

std::vector<raid::Champion> RecommendationScreenState::lockedChampions() const {
    std::vector<raid::Champion> champions;
    for (const auto& row : ownedRecords(ContentList::locked)) {
        // Rows the catalogue lacks are skipped.
        const raid::Champion* catalogueChampion = catalogue_->find(row->championId);
        if (!catalogueChampion) continue;
        const auto pinned = row->plannedLockedInstanceID(content_);   // none while marked unavailable
        if (!pinned) continue;
        // Only the copy whose instance id matches the pinned one is shown, and at most one per
        // row.
        for (raid::Champion& copy : row->champions(*catalogueChampion)) {
            if (copy.id != *pinned) continue;
            champions.push_back(std::move(copy));
            break;
        }
    }
    return champions;
}

std::vector<raid::Champion> RecommendationScreenState::preferredChampions() const {
    std::vector<raid::Champion> champions;
    for (const auto& row : owned_) {
        // A preferred row contributes only its first copy, if it has any.
        if (!row->isPreferred) continue;
        const raid::Champion* catalogueChampion = catalogue_->find(row->championId);
        if (!catalogueChampion) continue;
        auto copies = row->champions(*catalogueChampion);
        if (!copies.empty()) champions.push_back(std::move(copies.front()));
    }
    return champions;
}

std::vector<raid::Champion> RecommendationScreenState::opponentChampions() const {
    std::vector<raid::Champion> champions;
    // Ids not in the catalogue are skipped. The stable sort keeps ties in the set's id order.
    for (const std::string& id : opponentIDs_)
        if (const raid::Champion* champion = catalogue_->find(id)) champions.push_back(*champion);
    std::stable_sort(champions.begin(), champions.end(),
                     [](const raid::Champion& a, const raid::Champion& b) { return a.name < b.name; });
    return champions;
}

void RecommendationScreenState::recordVerdict(std::int64_t verdict, const raid::TeamRecommendation& team) {
    // Ignored while a run is pending or before any run is applied, and for teams of the wrong size
    // for this content.
    if (run_.isCalculating || !run_.activeRequest) return;
    if (static_cast<std::int64_t>(team.members.size()) != raid::teamSize(content_)) return;
    const raid::TeamBattleSetup setup =
        run_.activeRequest->battleSetup(team, run_.activeBossAffinity, run_.activeOpponentIDs);
    // The clock's time since its epoch, in seconds as a double, matching recordedAt.
    const double now = std::chrono::duration<double>(options_.services.clock->now().time_since_epoch()).count();
    try {
        // Of the stored verdicts matching this setup, only the newest is kept; the rest are
        // removed in the same save.
        const TeamFeedbackList matches = matchingVerdicts(setup, feedback_);
        if (!matches.empty()) {
            std::shared_ptr<TeamFeedback> newest = matches.front();
            for (const auto& match : matches)
                if (match->recordedAt > newest->recordedAt) newest = match;
            for (const auto& match : matches)
                if (match != newest) store_.remove(match);
            if (newest->verdict == verdict) {
                // The same verdict again withdraws it.
                store_.remove(newest);
                store_.save();
                return;
            }
            // A different verdict overwrites the newest record and restamps it instead of adding
            // another.
            newest->verdict = verdict;
            newest->recordedAt = now;
        } else {
            store_.insert(std::make_shared<TeamFeedback>(TeamFeedback::forVerdict(verdict, setup, now)));
        }
        store_.save();
    } catch (const std::exception& error) {
        // A failed save rolls back every removal and change made above, and the follow-up below is
        // skipped.
        store_.rollback();
        setPersistenceError(error.what());
        return;
    }
    // A team marked as not working leaves the list once the new run ends; the list then shows
    // its top, where the team that now leads and the way back to the one left out stand.
    if (verdict >= 1) {
        requestReviewIfNeeded();
    } else {
        run_.showTopAfterUpdate = true;
    }
}

void RecommendationScreenState::bringBackLineup(const std::vector<std::string>& fingerprints) {
    // Removes only plain negative verdicts, not battle records, whose fingerprint is among those
    // given. Verdicts without a fingerprint are never touched.
    const std::set<std::string> wanted(fingerprints.begin(), fingerprints.end());
    for (const auto& record : feedback_)
        if (!record->battleEvidenceData && record->verdict < 0 && record->setupFingerprint &&
            wanted.contains(*record->setupFingerprint))
            store_.remove(record);
    saveOrRollBack();
}

void RecommendationScreenState::saveOrRollBack() {
    // Used by the row edits below; a failed save rolls back the pending changes and shows the
    // error.
    try {
        store_.save();
    } catch (const std::exception& error) {
        store_.rollback();
        setPersistenceError(error.what());
    }
}

std::shared_ptr<OwnedChampion> RecommendationScreenState::ownedRow(std::string_view championID) const {
    // The first row with this champion id, or null if none.
    for (const auto& row : owned_)
        if (row->championId == championID) return row;
    return nullptr;
}

std::optional<raid::TeamBattleSetup> RecommendationScreenState::battleSetupFor(const raid::TeamRecommendation& team) const {
    if (!run_.activeRequest) return std::nullopt;
    return run_.activeRequest->battleSetup(team, run_.activeBossAffinity, run_.activeOpponentIDs);
}

void RecommendationScreenState::toggleMemberLock(const std::string& instanceID) {
    // The row is found by the instance's base champion id; unknown ids do nothing.
    const auto row = ownedRow(raid::baseChampionID(instanceID));
    if (!row) return;
    row->toggleLock(content_, instanceID);
    saveOrRollBack();
}

void RecommendationScreenState::markUnavailable(const std::string& baseChampionID) {
    const auto row = ownedRow(baseChampionID);
    if (!row) return;
    row->setUnavailable(true, content_);
    saveOrRollBack();
}

void RecommendationScreenState::clearLocks() {
    // Clears locks only for this content on rows locked for it.
    for (const auto& row : ownedRecords(ContentList::locked)) row->setLocked(false, content_, std::nullopt);
    saveOrRollBack();
}

void RecommendationScreenState::bringBackLeftOut() {
    // Removes this content from each row's unavailable list and keeps the other contents in it.
    for (const auto& row : ownedRecords(ContentList::unavailable))
        row->unavailableContentRawValues =
            OwnedChampion::updatedContentList(row->unavailableContentRawValues, content_, false);
    saveOrRollBack();
}

void RecommendationScreenState::beginSwap(const raid::TeamMember& member, std::int64_t teamIndex,
                                          const raid::TeamRecommendation& shownTeam, bool preserveSingleCarry) {
    // A swap needs an applied result and no pending run.
    if (run_.isCalculating || !run_.activeRequest || !run_.result) return;
    // The shown teams no longer match the roster and settings: the new run will replace them.
    if (run_.activeRecommendationKey != refreshKey()) return;
    SwapRequest request;
    request.id = raid::Uuid::random();
    request.content = content_;
    request.recommendationKey = *run_.activeRecommendationKey;
    request.teamIndex = teamIndex;
    request.team = shownTeam;
    request.member = member;
    request.request = *run_.activeRequest;
    request.dataset = dataset_;
    request.bossAffinity = run_.activeBossAffinity;
    request.opponentIDs = run_.activeOpponentIDs;
    request.preserveSingleCarry = preserveSingleCarry;
    const auto& teams = run_.result->teams;
    // Every other shown team, with its swapped version if present, is handed to the swap, either
    // as members it may not use or as titled teams it can compare against.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(teams.size()); ++i) {
        if (i == teamIndex) continue;
        const auto swapped = run_.swappedTeams.find(i);
        const raid::TeamRecommendation& other = swapped != run_.swappedTeams.end() ? swapped->second : teams[std::size_t(i)];
        std::set<std::string> ids;
        for (const raid::TeamMember& m : other.members) ids.insert(m.champion.id);
        // Hydra's keys share no champions, so a swap may not take one from another key.
        if (raid::isHydra(content_)) request.unavailableIDs.insert(ids.begin(), ids.end());
        else request.otherTeams.push_back({otherTeamTitle(i), std::move(ids)});
    }
    swapping_ = std::move(request);
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::applySwap(const raid::SwapOption& option, const SwapRequest& request) {
    // Checked when the swap is applied: a run started or inputs changed since beginSwap mean the
    // option no longer fits the shown teams.
    const bool current = !run_.isCalculating && refreshKey() == request.recommendationKey;
    swapping_.reset();
    if (current) run_.swappedTeams[request.teamIndex] = option.team;
    Q_EMIT sheetsChanged();
    if (current) Q_EMIT swapsChanged();
    else setPersistenceError("The roster or encounter changed. Open Swap again to compare the updated team.");
}

void RecommendationScreenState::markUnavailableFromSwap(const SwapRequest& request) {
    // The sheet is closed before the row is changed, since the save's store observation refreshes
    // the screen.
    swapping_.reset();
    Q_EMIT sheetsChanged();
    markUnavailable(raid::baseChampionID(request.member.champion.id));
}

void RecommendationScreenState::undoSwaps(std::int64_t teamIndex) {
    // Nothing to undo means no signal.
    if (run_.swappedTeams.erase(teamIndex) == 0) return;
    Q_EMIT swapsChanged();
}

void RecommendationScreenState::openProfile(const raid::TeamMember& member, const raid::TeamRecommendation& shownTeam) {
    // The profile shows the catalogue champion for the base id; an id the catalogue lacks opens
    // nothing.
    const raid::Champion* champion = catalogue_->find(raid::baseChampionID(member.champion.id));
    if (!champion) return;
    profile_ = ProfileRequest{raid::Uuid::random(), *champion,
                              ChampionProfileTeamContext{std::string(raid::title(content_)), member.champion.name, shownTeam.reasons}};
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::beginBattleRecord(const raid::TeamRecommendation& shownTeam) {
    // Not offered while a run is pending or before any run is applied, since the setup comes from
    // the active request.
    if (run_.isCalculating) return;
    auto setup = battleSetupFor(shownTeam);
    if (!setup) return;
    recordingBattle_ = BattleRecordRequest{raid::Uuid::random(), std::move(*setup)};
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::setShowingEncounterSettings(bool showing) {
    if (showing == showingEncounterSettings_) return;
    showingEncounterSettings_ = showing;
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::setShowingOpponentPicker(bool showing) {
    if (showing == showingOpponentPicker_) return;
    showingOpponentPicker_ = showing;
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::closeSwap() {
    if (!swapping_) return;
    swapping_.reset();
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::closeProfile() {
    if (!profile_) return;
    profile_.reset();
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::closeBattleRecord() {
    if (!recordingBattle_) return;
    recordingBattle_.reset();
    Q_EMIT sheetsChanged();
}

void RecommendationScreenState::requestReviewIfNeeded() {
    UserDefaults& defaults = *options_.services.defaults;
    const QString version = QString::fromStdString(options_.appVersion);
    // Already prompted for this version, so nothing happens.
    if (defaults.text(settings_key::reviewPromptedVersion).value_or(QString()) == version) return;
    // Remembered first: the platform alone decides whether a prompt shows, and the screen
    // never asks twice for one version.
    defaults.setText(settings_key::reviewPromptedVersion, version);
    if (options_.services.review) options_.services.review->requestReview();
}

void RecommendationScreenState::setPersistenceError(std::optional<std::string> error) {
    // Emits only when the message changes; passing nullopt clears it.
    if (error == persistenceError_) return;
    persistenceError_ = std::move(error);
    Q_EMIT persistenceErrorChanged();
}

}  // namespace vq
