/*
 * Checks the refresh key and the short-roster message. `KeyFixture` keeps a store folder and the
 * other key inputs, and `key()` fetches owned rows and feedback from that store on each call, so
 * store changes show up in the next key. The key test builds a base roster, then runs each change
 * on a fresh fixture holding copies of those rows and compares the keys from before and after. The
 * message test is a table of content, mode, plan summary and unavailability flag, paired with the
 * expected text or none.
 */
#include "recommendations/refresh_key.hpp"

#include <functional>

#include <gmock/gmock.h>

#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"

namespace vq {
namespace refresh_key_test {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct KeyFixture {
    testing::StoreFolder folder;
    raid::GameContent content = raid::GameContent::clanBoss;
    RecommendationSettings settings;
    std::optional<raid::Affinity> affinity;
    std::set<std::string> opponents;
    raid::EncounterContext encounter;

    std::string key() const {
        return refreshKey(content, settings, affinity, folder.store.fetch<OwnedChampion>(), opponents, encounter,
                          folder.store.fetch<TeamFeedback>());
    }
    // Saves right away so that the next `key()` call fetches the new record.
    void add(TeamFeedback record) {
        folder.store.insert(std::make_shared<TeamFeedback>(std::move(record)));
        folder.store.save();
    }
};

TEST(RefreshKey, AnEmptyRosterWithDefaultsReadsPartByPart) {
    KeyFixture f;
    // With no rows, opponents or feedback, the roster, opponent and verdict segments are empty.
    EXPECT_EQ(f.key(), "clan_boss|ready_now|neutral||opponent=|ultra_nightmare|dungeon=normal|arena=speed|encounter=" +
                           raid::EncounterContext{}.fingerprint() + "|verdicts=");
    f.encounter.stage = -4;   // decodes, but fails validation
    EXPECT_THAT(f.key(), HasSubstr("|encounter=invalid|"));
}

TEST(RefreshKey, ChangesWithWhatTheEngineDependsOnAndNothingElse) {
    KeyFixture f;
    auto locked = testing::addOwned(f.folder.store, "kael", 2);
    testing::addOwned(f.folder.store, "athel");
    // Locking copy index 1 puts "kael#copy2" in place of "unlocked" in kael's entry.
    locked->setLocked(true, f.content, 1);
    f.folder.store.save();
    f.opponents = {"athel", "kael"};
    // athel sorts before kael, and both rows read "manual" for the account and fingerprint fields.
    EXPECT_THAT(f.key(), HasSubstr("athel:usable:false:unlocked:false:manual:manual,"
                                   "kael:usable/usable:false:kael#copy2:false:manual:manual|opponent=athel,kael|"));

    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    const struct {
        const char* name;
        std::function<void(KeyFixture&)> change;
        bool changesKey;
    } cases[] = {
        {"the same opponents chosen in another order", [](KeyFixture& k) { k.opponents = {"kael", "athel"}; }, false},
        {"a verdict on another content",
         [&](KeyFixture& k) {
             TeamFeedback record = TeamFeedback::forVerdict(-1, setup, 5);
             // Changing the content text makes `refreshKey` skip the record even though its setup
             // matches.
             record.contentRawValue = "hydra";
             k.add(std::move(record));
         },
         false},
        {"a stored rating without setup fingerprint",
         [](KeyFixture& k) { k.add(TeamFeedback::make(raid::GameContent::clanBoss, {"m1"}, -1, 1)); }, false},
        {"a verdict on this content", [&](KeyFixture& k) { k.add(TeamFeedback::forVerdict(-1, setup, 5)); }, true},
        {"the arena strategy, on the Clan Boss screen",
         [](KeyFixture& k) { k.settings.arenaStrategy = raid::ArenaStrategy::goSecond; }, true},
        {"a boss affinity", [](KeyFixture& k) { k.affinity = raid::Affinity::void_; }, true},
        {"a rating",
         [](KeyFixture& k) {
             k.folder.store.fetch<OwnedChampion>()[1]->setReadiness(BuildReadiness::elite, 0);
             k.folder.store.save();
         },
         true},
        {"captured builds of the same ratings",
         [](KeyFixture& k) {
             auto row = k.folder.store.fetch<OwnedChampion>()[1];
             // The readiness stays the same; only the captured-build data changes, yet the key is
             // expected to differ.
             row->syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("copy-1", "athel"), true}});
             k.folder.store.save();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own copies of the base rows, so one case's change cannot leak
        // into the next or into `f`.
        KeyFixture copy;
        for (const auto& row : f.folder.store.fetch<OwnedChampion>()) {
            auto again = std::make_shared<OwnedChampion>(*row);
            copy.folder.store.insert(again);
        }
        copy.folder.store.save();
        copy.opponents = f.opponents;
        // The key is taken before the change so that only that case's change can make the keys
        // differ.
        const std::string before = copy.key();
        c.change(copy);
        EXPECT_EQ(copy.key() != before, c.changesKey);
    }

    // Marking the locked champion not available for the content drops its lock from the key.
    locked->setUnavailable(true, f.content);
    f.folder.store.save();
    EXPECT_THAT(f.key(), HasSubstr("kael:usable/usable:false:unlocked:true:manual:manual|"));
    // A battle record enters with its date.
    f.add(TeamFeedback::forAttempt(raid::testing::completedAttempt()));
    // The record time appears in full with its fraction, as `refreshKeySeconds` writes it.
    EXPECT_THAT(f.key(), HasSubstr(":battle:1754000000.5"));
}

TEST(ShortRosterMessage, NamesTheHintsThatApply) {
    // Fields are mode, fieldable count, excluded champions, excluded duplicates, unbuilt IDs; the
    // first summary has one exclusion, so the switch hint can apply.
    PlannedRosterSummary threeWithUnbuilt{raid::TeamPlanningMode::readyNow, 3, 1, 0, {}};
    PlannedRosterSummary threeAllIn{raid::TeamPlanningMode::readyNow, 3, 0, 0, {}};
    const struct {
        const char* name;
        raid::GameContent content;
        raid::TeamPlanningMode mode;
        PlannedRosterSummary plan;
        bool unavailable;
        std::optional<std::string> message;
    } cases[] = {
        {"all three hints", raid::GameContent::clanBoss, raid::TeamPlanningMode::readyNow, threeWithUnbuilt, true,
         "Only 3 of your champions can play Clan Boss right now, short of a full team of 5. To fill it, switch to Plan "
         "upgrades to count Unbuilt ones, bring back a champion you marked Not available or add more in the Roster "
         "tab."},
        {"the roster hint alone", raid::GameContent::hydra, raid::TeamPlanningMode::readyNow, threeAllIn, false,
         "Only 3 of your champions can play Hydra right now, short of a full team of 6. To fill it, add more in the "
         "Roster tab."},
        {"the last two hints", raid::GameContent::arenaOffense, raid::TeamPlanningMode::readyNow, threeAllIn, true,
         "Only 3 of your champions can play Arena Offense right now, short of a full team of 4. To fill it, bring back "
         "a champion you marked Not available or add more in the Roster tab."},
        {"plan upgrades never suggests itself", raid::GameContent::clanBoss, raid::TeamPlanningMode::planUpgrades,
         {raid::TeamPlanningMode::planUpgrades, 3, 1, 1, {}}, false,
         "Only 3 of your champions can play Clan Boss right now, short of a full team of 5. To fill it, add more in the "
         "Roster tab."},
        {"a plan of the other mode says nothing", raid::GameContent::clanBoss, raid::TeamPlanningMode::planUpgrades,
         threeWithUnbuilt, true, std::nullopt},
        {"a full team", raid::GameContent::arenaDefense, raid::TeamPlanningMode::readyNow,
         {raid::TeamPlanningMode::readyNow, 4, 3, 0, {}}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shortRosterMessage(c.content, c.mode, c.plan, c.unavailable), c.message);
    }
}

}  // namespace refresh_key_test
}  // namespace vq
