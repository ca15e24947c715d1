/*
 * GoogleTest cases for the encounter_controls functions. They cover which controls each content
 * shows, the planning card's dependence on Unbuilt copies, the strings that read out the stored
 * encounter, the counts in the planning caption, and the lock note and affinity chip helpers. The
 * content and caption cases run from tables, and SCOPED_TRACE names the content whenever a case
 * fails.
 */
#include "recommendations/encounter_controls.hpp"

#include <gmock/gmock.h>

#include "recommendations/testing/generated_results.hpp"

namespace vq {
namespace encounter_controls_test {

// Each table row lists the expected dungeon, Clan Boss, arena and affinity controls; hydra and
// both arena contents show no affinity picker.
TEST(EncounterSummary, EachContentShowsItsOwnControls) {
    const struct {
        raid::GameContent content;
        bool dungeon, clanBoss, arena, affinity;
    } cases[] = {
        {raid::GameContent::clanBoss, false, true, false, true},
        {raid::GameContent::sandDevil, false, false, false, true},
        {raid::GameContent::dragon, true, false, false, true},
        {raid::GameContent::hydra, false, false, false, false},
        {raid::GameContent::arenaOffense, false, false, true, false},
        {raid::GameContent::arenaDefense, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(raid::rawValue(c.content));
        // An empty roster, a default encounter and a null result isolate the effect of the content
        // alone.
        const auto shown = encounterSummaryElements(c.content, {}, raid::EncounterContext{}, nullptr);
        EXPECT_EQ(shown.dungeonDifficulty, c.dungeon);
        EXPECT_EQ(shown.clanBossDifficulty, c.clanBoss);
        EXPECT_EQ(shown.arenaStrategy, c.arena);
        EXPECT_EQ(shown.affinityPicker, c.affinity);
        // The default encounter shows no readout lines.
        EXPECT_FALSE(shown.stageLine || shown.hydraLine || shown.playLine || shown.singleCarryButton);
    }
}

TEST(EncounterSummary, PlanningCardOnlyWhileACopyIsRatedUnbuilt) {
    testing::StoreFolder folder;
    const auto& catalogue = *testing::shippedCatalogue();
    // The row starts rated usable, so the roster has no Unbuilt copy yet.
    auto row = testing::addOwned(folder.store, catalogue.champions[0].id, 2, BuildReadiness::usable);
    const raid::EncounterContext none;
    EXPECT_FALSE(encounterSummaryElements(raid::GameContent::clanBoss, folder.store.fetch<OwnedChampion>(), none, nullptr).planningMode);
    // Rating one copy Unbuilt is enough to show the card; the roster is fetched again from the
    // store.
    row->setReadiness(BuildReadiness::unbuilt, 1);
    EXPECT_TRUE(encounterSummaryElements(raid::GameContent::clanBoss, folder.store.fetch<OwnedChampion>(), none, nullptr).planningMode);
    // A generated synced roster rates some copies Unbuilt by their captured builds.
    EXPECT_TRUE(rosterHasUnbuiltCopy(testing::generatedRoster().store.fetch<OwnedChampion>()));
}

TEST(EncounterSummary, ReadoutOfTheStoredEncounter) {
    raid::EncounterContext encounter;
    encounter.stage = 20;
    encounter.hydraDifficulty = raid::HydraDifficulty::brutal;
    // A single preset keeps the play line shown, even though play is still Full Auto.
    encounter.presets["kael"] = raid::BattleSkillPreset{};
    const auto shown = encounterSummaryElements(raid::GameContent::hydra, {}, encounter, nullptr);
    EXPECT_TRUE(shown.stageLine && shown.hydraLine && shown.playLine);
    EXPECT_EQ(encounterStageLine(20), "Stage 20");
    EXPECT_EQ(encounterHydraLine(raid::HydraDifficulty::brutal, ""), "Brutal Hydra \u00b7 Rotation not specified");
    EXPECT_EQ(encounterHydraLine(raid::HydraDifficulty::nightmare, "Decay first"), "Nightmare Hydra \u00b7 Decay first");
    // "1 ... presets" confirms that the count stays plural.
    EXPECT_EQ(encounterPlayLine(encounter), "Full Auto \u00b7 1 explicit copy presets");
    encounter.fullAuto = false;
    encounter.presets.clear();
    EXPECT_EQ(encounterPlayLine(encounter), "Manual play \u00b7 0 explicit copy presets");
    // A result with a single-carry alternative offers the jump to it.
    raid::RecommendationResult result;
    // Any single-carry alternative, even a default one, shows the button.
    result.singleCarryAlternative = raid::TeamRecommendation{};
    EXPECT_TRUE(encounterSummaryElements(raid::GameContent::clanBoss, {}, {}, &result).singleCarryButton);
}

TEST(PlanningModeCard, CaptionCountsOnlyASummaryOfTheChosenMode) {
    // Builds a summary for a given mode and counts, so each table row states only what it varies.
    const auto summary = [](raid::TeamPlanningMode mode, std::int64_t champions, std::int64_t duplicates) {
        PlannedRosterSummary s;
        s.mode = mode;
        s.excludedChampionCount = champions;
        s.excludedDuplicateCount = duplicates;
        return s;
    };
    using enum raid::TeamPlanningMode;
    const struct {
        raid::TeamPlanningMode mode;
        PlannedRosterSummary summary;
        const char* caption;
    } cases[] = {
        {planUpgrades, summary(planUpgrades, 4, 1),
         "Counts Unbuilt champions as if they were built, and marks the ones a team needs built."},
        {readyNow, summary(readyNow, 1, 0), "Leaves out 1 champion you rated Unbuilt, unless you locked them."},
        {readyNow, summary(readyNow, 3, 2),
         "Leaves out 3 champions and 2 duplicates you rated Unbuilt, unless you locked them."},
        {readyNow, summary(readyNow, 0, 1), "Leaves out 1 duplicate you rated Unbuilt, unless you locked them."},
        {readyNow, summary(planUpgrades, 3, 2), "Leaves out champions you rated Unbuilt, unless you locked them."},
    };
    for (const auto& c : cases) EXPECT_EQ(planningModeCaption(c.mode, c.summary), c.caption);
}

TEST(LockNoteAndAffinity, ShortfallAndChipClicks) {
    EXPECT_EQ(lockNoteExplanation(raid::GameContent::hydra),
              "Each champion can fight Hydra once per week, so these teams share no champions. Use Key 1's team first.");
    // Teams equal to keys give no shortfall.
    EXPECT_EQ(lockNoteShortfall(3, 3), std::nullopt);
    EXPECT_EQ(lockNoteShortfall(2, 3), "Your roster covers 2 of 3 keys. Add more champions to field a team for every key.");
    EXPECT_EQ(affinityChipText(raid::Affinity::void_), "Void");
    using raid::Affinity;
    EXPECT_EQ(affinityAfterClick(std::nullopt, Affinity::force), Affinity::force);
    // A second click on the selected chip clears the selection, and a click on another chip moves
    // it.
    EXPECT_EQ(affinityAfterClick(Affinity::force, Affinity::force), std::nullopt);
    EXPECT_EQ(affinityAfterClick(Affinity::force, Affinity::void_), Affinity::void_);
}

}  // namespace encounter_controls_test
}  // namespace vq
