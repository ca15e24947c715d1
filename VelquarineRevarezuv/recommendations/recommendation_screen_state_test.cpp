#include "recommendations/recommendation_screen_state.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QThreadPool>

#include <gmock/gmock.h>

#include "common/uuid.hpp"
#include "json/json.hpp"
#include "recommendations/encounter_controls_view.hpp"
#include "recommendations/recommendation_settings.hpp"
#include "recommendations/recommendation_view.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/held_runs.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"
#include "ui/work_pool.hpp"
#include "ui/user_defaults.hpp"

namespace vq {
namespace recommendation_screen_state_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string screenChampionID(std::size_t i) { return testing::shippedCatalogue()->champions.at(i).id; }

// A Clan Boss screen's environment: six owned champions in a real store, the shipped
// catalogue and fake desktop services.
struct ScreenFixture {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    AppEnvironment env;

    explicit ScreenFixture(std::size_t owned = 6) {
        env.championDataset = testing::shippedCatalogue();
        env.store = folder.context;
        env.services = fakes.services();
        for (std::size_t i = 0; i < owned; ++i) testing::addOwned(folder.store, screenChampionID(i));
    }
    RecommendationScreenOptions options(std::string version = "1.2.0") {
        return {&folder.store, env.championDataset, env.services, std::move(version), runRecommendation};
    }
    UserDefaults& defaults() { return *fakes.defaults; }
    std::vector<std::shared_ptr<TeamFeedback>> verdicts() { return folder.store.fetch<TeamFeedback>(); }
};

bool settled(const RecommendationScreenState& state) { return state.run().result && !state.isCalculating(); }

TEST(RecommendationScreenState, SettingsReadTheirDefaultsAndTheEncounterAsStored) {
    ScreenFixture f;
    RecommendationScreenState state(raid::GameContent::clanBoss, f.options());
    EXPECT_EQ(state.settings(), RecommendationSettings{});
    EXPECT_EQ(state.storedEncounter(), raid::EncounterContext{});

    f.defaults().setText(settings_key::clanBossDifficulty, QStringLiteral("brutal"));
    f.defaults().setText(settings_key::dungeonDifficulty, QStringLiteral("hard"));
    EXPECT_EQ(state.settings().clanBossDifficulty, raid::ClanBossDifficulty::ultraNightmare);
    EXPECT_EQ(state.settings().dungeonDifficulty, raid::DungeonDifficulty::hard);

    // An encounter that decodes but does not validate is read as stored; the key says so.
    raid::EncounterContext invalid;
    invalid.stage = -3;
    const std::string bytes = json::write(raid::encode(invalid));
    f.defaults().setBytes(settings_key::encounter(raid::GameContent::clanBoss), QByteArray::fromStdString(bytes));
    EXPECT_EQ(state.storedEncounter(), invalid);
    EXPECT_THAT(state.refreshKey(), HasSubstr("|encounter=invalid|"));

    // Writing one is refused: the stored bytes stay and the alert explains.
    raid::EncounterContext other = invalid;
    other.rotation = "A3 first";
    state.setStoredEncounter(other);
    EXPECT_EQ(f.defaults().bytes(settings_key::encounter(raid::GameContent::clanBoss)).toStdString(), bytes);
    EXPECT_EQ(state.persistenceError(), std::string(raid::kEncounterCheckSentence));
    // Another content's encounter is its own.
    EXPECT_EQ(RecommendationScreenState(raid::GameContent::hydra, f.options()).storedEncounter(), raid::EncounterContext{});
}

TEST(RecommendationScreenState, LockedPreferredAndOpponentChampionsComeFromTheRows) {
    ScreenFixture f(0);
    const auto content = raid::GameContent::clanBoss;
    auto pinned = testing::addOwned(f.folder.store, screenChampionID(0), 2);
    pinned->setLocked(true, content, 1);
    auto lockedButAway = testing::addOwned(f.folder.store, screenChampionID(1));
    lockedButAway->setLocked(true, content, 0);
    lockedButAway->unavailableContentRawValues = {"clan_boss"};   // as an older version may have left it
    auto preferred = testing::addOwned(f.folder.store, screenChampionID(2), 3);
    preferred->isPreferred = true;
    f.folder.store.save();

    RecommendationScreenState state(content, f.options());
    const auto& catalogue = *testing::shippedCatalogue();
    ASSERT_EQ(state.lockedChampions().size(), 1u);
    EXPECT_EQ(state.lockedChampions()[0].id, screenChampionID(0) + "#copy2");
    EXPECT_EQ(state.lockedChampions()[0].name, catalogue.champions[0].name + " #2");
    ASSERT_EQ(state.preferredChampions().size(), 1u);
    EXPECT_EQ(state.preferredChampions()[0].name, catalogue.champions[2].name + " #1");
    EXPECT_EQ(state.ownedRecords(ContentList::unavailable).size(), 1u);

    state.setOpponentIDs({screenChampionID(3), "no_such_champion", screenChampionID(4)});
    auto opponents = state.opponentChampions();
    ASSERT_EQ(opponents.size(), 2u);
    EXPECT_LE(opponents[0].name, opponents[1].name);
}

using testing::HeldRuns;

// The run works on the program's own pool: Qt's global pool is the one its painting waits on.
TEST(RecommendationView, TheRunWorksOnTheProgramsOwnPool) {
    workPool().waitForDone();   // what earlier tests left running
    ScreenFixture f;
    HeldRuns held;
    RecommendationView view(raid::GameContent::clanBoss, f.env, nullptr, held.runner());
    view.show();
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));
    EXPECT_EQ(workPool().activeThreadCount(), 1);
}

TEST(RecommendationView, ChangesDuringARunStartOneMoreRunAndOnlyItsResultIsShown) {
    ScreenFixture f;
    HeldRuns held;
    RecommendationView view(raid::GameContent::clanBoss, f.env, nullptr, held.runner());
    RecommendationScreenState& state = view.state();
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));
    EXPECT_TRUE(view.loadingView()->isVisible());
    EXPECT_EQ(state.runsStarted(), 1);

    // Three changes while the first run works: none starts a run of its own.
    f.defaults().setText(settings_key::clanBossDifficulty, QStringLiteral("nightmare"));
    f.defaults().setText(settings_key::arenaStrategy, QStringLiteral("go_second"));
    state.setBossAffinity(raid::Affinity::force);
    EXPECT_EQ(state.runsStarted(), 1);
    EXPECT_TRUE(state.isCalculating());

    held.permits.release(1);   // the first run ends; its result belongs to an old key
    ASSERT_TRUE(testing::waitUntil([&] { return state.runsStarted() == 2 && held.waiting == 1; }));
    EXPECT_FALSE(state.run().result.has_value());
    EXPECT_TRUE(view.loadingView()->isVisible());

    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_EQ(state.runsStarted(), 2);
    EXPECT_EQ(state.run().activeRecommendationKey, state.refreshKey());
    EXPECT_EQ(state.run().activeRequest->clanBossDifficulty, raid::ClanBossDifficulty::nightmare);
    EXPECT_EQ(state.run().activeBossAffinity, raid::Affinity::force);
    EXPECT_FALSE(state.run().result->teams.empty());
    EXPECT_TRUE(view.list()->isVisible());
    EXPECT_NE(testing::find(view.list(), QStringLiteral("teamRow-0")), nullptr);

    // A later run keeps the teams on screen under the updating overlay.
    auto rows = f.folder.store.fetch<OwnedChampion>();
    rows[0]->setLocked(true, raid::GameContent::clanBoss, 0);
    f.folder.store.save();
    ASSERT_TRUE(testing::waitUntil([&] { return state.runsStarted() == 3 && held.waiting == 1; }));
    EXPECT_TRUE(view.updatingOverlay()->isVisible());
    EXPECT_TRUE(view.updatingOverlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_NE(testing::find(view.list(), QStringLiteral("teamRow-0")), nullptr);
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_FALSE(view.updatingOverlay()->isVisible());
    EXPECT_EQ(state.runsStarted(), 3);
}

// The planning card says what the chosen mode does as soon as it is chosen, while the run for
// that mode still works; the counts wait for that run's plan.
TEST(RecommendationView, ThePlanningCaptionFollowsTheModeBeforeItsRunEnds) {
    ScreenFixture f;
    testing::addOwned(f.folder.store, screenChampionID(6), 1, BuildReadiness::unbuilt);
    HeldRuns held;
    RecommendationView view(raid::GameContent::clanBoss, f.env, nullptr, held.runner());
    RecommendationScreenState& state = view.state();
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state) && !view.isListPending(); }));
    // The caption and the mode picker the list shows now (replaced rows stay hidden until deleted).
    const auto shownCaption = [&] {
        for (QLabel* label : view.list()->findChildren<QLabel*>(QStringLiteral("planningModeCaption")))
            if (label->isVisible()) return label->text().toStdString();
        return std::string("(none shown)");
    };
    const auto pick = [&](int segment) {
        for (auto* picker : view.list()->findChildren<SegmentedPicker*>(QStringLiteral("teamPlanningMode")))
            if (picker->isVisible()) return picker->segment(segment)->click();
        FAIL() << "no planning mode picker shown";
    };
    EXPECT_EQ(shownCaption(), "Leaves out 1 champion you rated Unbuilt, unless you locked them.");

    pick(1);
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));   // its run has not ended
    EXPECT_EQ(shownCaption(), "Counts Unbuilt champions as if they were built, and marks the ones a team needs built.");
    // Back while that run still works: the last plan is still one made for ready now.
    pick(0);
    EXPECT_EQ(shownCaption(), "Leaves out 1 champion you rated Unbuilt, unless you locked them.");
    pick(1);
    EXPECT_EQ(shownCaption(), "Counts Unbuilt champions as if they were built, and marks the ones a team needs built.");

    held.permits.release(2);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state) && !view.isListPending(); }));
    EXPECT_EQ(state.run().plannedRoster.mode, raid::TeamPlanningMode::planUpgrades);
    EXPECT_EQ(shownCaption(), "Counts Unbuilt champions as if they were built, and marks the ones a team needs built.");
    // Ready now once more: until its plan arrives, the plan for the other mode counts nothing.
    pick(0);
    EXPECT_EQ(shownCaption(), "Leaves out champions you rated Unbuilt, unless you locked them.");
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state) && !view.isListPending(); }));
    EXPECT_EQ(shownCaption(), "Leaves out 1 champion you rated Unbuilt, unless you locked them.");
}

// A run in flight goes with the screen: the screen no longer says it is calculating, the run's
// result is never shown, and coming back runs again.
TEST(RecommendationView, LeavingDuringARunDropsItAndComingBackRunsAgain) {
    ScreenFixture f;
    HeldRuns held;
    RecommendationView view(raid::GameContent::clanBoss, f.env, nullptr, held.runner());
    RecommendationScreenState& state = view.state();
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));
    ASSERT_TRUE(state.isCalculating());

    view.hide();
    EXPECT_FALSE(state.isCalculating());
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 0; }));
    testing::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(state.run().result.has_value());
    EXPECT_FALSE(state.isCalculating());

    view.show();
    EXPECT_TRUE(state.isCalculating());
    ASSERT_TRUE(testing::waitUntil([&] { return held.waiting == 1; }));
    EXPECT_EQ(state.runsStarted(), 2);
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
}

TEST(RecommendationScreenState, AVerdictIsRecordedChangedAndWithdrawn) {
    ScreenFixture f;
    RecommendationScreenState state(raid::GameContent::clanBoss, f.options("1.2.0"));
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_EQ(state.run().topRevealCount, 0);   // the first showing asks for no scroll
    const raid::TeamRecommendation team = state.run().result->teams.at(0);

    state.recordVerdict(1, team);
    ASSERT_THAT(f.verdicts(), ::testing::SizeIs(1));
    EXPECT_EQ(f.verdicts()[0]->verdict, 1);
    EXPECT_FALSE(state.run().showTopAfterUpdate);
    EXPECT_EQ(f.fakes.review.requests, 1);
    EXPECT_EQ(f.defaults().text(settings_key::reviewPromptedVersion), QStringLiteral("1.2.0"));
    // The verdict changed the key: a click while that run works changes nothing.
    EXPECT_TRUE(state.isCalculating());
    state.recordVerdict(-1, team);
    EXPECT_EQ(f.verdicts()[0]->verdict, 1);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));

    f.fakes.clock.current += std::chrono::hours(1);
    const std::int64_t runsBefore = state.runsStarted();
    state.recordVerdict(-1, team);
    ASSERT_THAT(f.verdicts(), ::testing::SizeIs(1));
    EXPECT_EQ(f.verdicts()[0]->verdict, -1);
    EXPECT_EQ(f.verdicts()[0]->recordedAt, 1'800'003'600);
    EXPECT_TRUE(state.run().showTopAfterUpdate);
    // A run cancelled by a newer key leaves the request for the run that completes.
    RecommendationSettings goSecond = state.settings();
    goSecond.arenaStrategy = raid::ArenaStrategy::goSecond;
    state.setSettings(goSecond);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_EQ(state.runsStarted(), runsBefore + 2);   // the verdict's run, dropped, and the setting's
    // The team is now left out, with a way back; that run asked for the list's top, once.
    ASSERT_THAT(state.run().rejectedLineups, ::testing::SizeIs(1));
    EXPECT_FALSE(state.run().showTopAfterUpdate);
    EXPECT_EQ(state.run().topRevealCount, 1);
    state.setSettings(RecommendationSettings{});   // a later run keeps the page
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_EQ(state.run().topRevealCount, 1);

    state.recordVerdict(-1, team);   // the same verdict again withdraws it
    EXPECT_THAT(f.verdicts(), IsEmpty());
    EXPECT_FALSE(state.run().showTopAfterUpdate);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_EQ(state.run().topRevealCount, 1);   // only the run after the negative verdict scrolled

    raid::TeamRecommendation short_ = team;
    short_.members.pop_back();
    state.recordVerdict(1, short_);
    EXPECT_THAT(f.verdicts(), IsEmpty());
    EXPECT_EQ(f.fakes.review.requests, 1);

    // One more positive verdict in the same version asks for no review; a new version may.
    state.recordVerdict(1, team);
    EXPECT_EQ(f.fakes.review.requests, 1);
    RecommendationScreenState(raid::GameContent::clanBoss, f.options("1.3.0")).requestReviewIfNeeded();
    EXPECT_EQ(f.fakes.review.requests, 2);
}

TEST(RecommendationScreenState, AFailedSaveLeavesEveryVerdictAsItWas) {
    ScreenFixture f;
    RecommendationScreenState state(raid::GameContent::clanBoss, f.options());
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    const raid::TeamRecommendation team = state.run().result->teams.at(0);
    // The same team's verdict twice: under an older catalogue and under this one.
    raid::TeamBattleSetup setup = state.run().activeRequest->battleSetup(team, std::nullopt, {});
    raid::TeamBattleSetup older = setup;
    older.datasetVersion = "2024.01";
    for (auto record : {TeamFeedback::forVerdict(1, older, 100), TeamFeedback::forVerdict(1, setup, 200)})
        f.folder.store.insert(std::make_shared<TeamFeedback>(std::move(record)));
    f.folder.store.save();
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    const std::string before = testing::databaseDump(f.folder.file());

    {
        auto lock = testing::holdWriteLock(f.folder.file());
        state.recordVerdict(-1, team);
    }
    EXPECT_EQ(testing::databaseDump(f.folder.file()), before);
    EXPECT_THAT(f.verdicts(), ::testing::SizeIs(2));
    EXPECT_TRUE(state.persistenceError().has_value());
    EXPECT_FALSE(state.run().showTopAfterUpdate);

    // Saved: the older duplicate goes and the newer one turns negative, in one save.
    state.setPersistenceError(std::nullopt);
    state.recordVerdict(-1, team);
    ASSERT_THAT(f.verdicts(), ::testing::SizeIs(1));
    EXPECT_EQ(f.verdicts()[0]->verdict, -1);
    EXPECT_EQ(f.verdicts()[0]->setupFingerprint, setup.fingerprint());
}

TEST(RecommendationScreenState, BringingALineupBackDeletesOnlyItsNegativeVerdicts) {
    ScreenFixture f;
    RecommendationScreenState state(raid::GameContent::clanBoss, f.options());
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    const raid::TeamRecommendation team = state.run().result->teams.at(0);
    state.recordVerdict(-1, team);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    ASSERT_THAT(state.run().rejectedLineups, ::testing::SizeIs(1));
    EXPECT_THAT(state.run().result->teams, ::testing::Not(::testing::Contains(team)));

    // A positive verdict and a battle record under the same fingerprint stay.
    std::vector<std::string> fingerprints = state.run().rejectedLineups[0].fingerprints;
    const raid::TeamBattleSetup setup = state.run().activeRequest->battleSetup(team, std::nullopt, {});
    f.folder.store.insert(std::make_shared<TeamFeedback>(TeamFeedback::forVerdict(1, setup, 50)));
    raid::TeamBattleEvidence draft;
    draft.id = raid::randomUUID();
    draft.recordedAt = 60;
    draft.setup = setup;
    draft.goal = "One key";
    draft.source = "Battle results screen";
    draft.damage = 2e7;
    f.folder.store.insert(std::make_shared<TeamFeedback>(TeamFeedback::forAttempt(raid::TeamBattleEvidence::record(draft))));
    f.folder.store.save();
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));

    fingerprints.push_back("fingerprint-of-no-record");
    state.bringBackLineup(fingerprints);
    const auto left = f.verdicts();
    ASSERT_THAT(left, ::testing::SizeIs(2));
    for (const auto& record : left) EXPECT_TRUE(record->verdict >= 0 || record->battleEvidenceData);
    ASSERT_TRUE(testing::waitUntil([&] { return settled(state); }));
    EXPECT_THAT(state.run().rejectedLineups, IsEmpty());
}

}  // namespace recommendation_screen_state_test
}  // namespace vq
