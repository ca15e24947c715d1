/*
 * Checks the search state and its results against the shipped catalogue. The tests cover presets
 * over the whole collection, the roster scope being limited to owned rows the catalogue knows, the
 * resets the search actions perform, and the fixed words of the page's controls, preset rows and
 * icons. Small helpers build roster rows from ids, find presets by title and collect result ids in
 * order.
 */
#include "finder/finder_search.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "finder/finder_presets.hpp"
#include "testing/research_fixtures.hpp"
#include "ui/icons.hpp"

namespace vq {
namespace finder_search_test {

using raid::ChampionFinderMatchMode;
using raid::ChampionFinderTarget;
using raid::EffectKind;

const raid::ChampionDataset& catalogue() { return raid::testing::shippedCatalogue(); }

// Every row gets the same fields apart from its id; only championId matters to the roster search.
std::vector<std::shared_ptr<OwnedChampion>> rosterOf(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<OwnedChampion>> rows;
    for (const std::string& id : ids)
        rows.push_back(std::make_shared<OwnedChampion>(
            OwnedChampion::make(id, 6, std::nullopt, 0, false, {}, 1, BuildReadiness::usable)));
    return rows;
}

// An unknown title records a test failure but still returns the first preset, so the test can go
// on without a dangling reference.
const FinderPreset& preset(const char* title) {
    for (const FinderPreset& p : FinderPreset::all())
        if (p.title == QString::fromUtf8(title)) return p;
    ADD_FAILURE() << "no preset " << title;
    return FinderPreset::all().front();
}

// Ids come out in result order, so comparisons of these lists also check the ranking.
std::vector<std::string> idsOf(const FinderResults& results) {
    std::vector<std::string> ids;
    for (const auto& result : results.list()) ids.push_back(result.champion->id);
    return ids;
}

bool landsOnAllies(raid::SkillTarget target) {
    return raid::includes(ChampionFinderTarget::allies, target);
}

TEST(FinderSearch, PresetsSearchTheWholeCollectionAsTheyPromise) {
    FinderSearch search;
    search.scope = FinderScope::all;
    search.applyPreset(preset("Speed opener"));
    // No rows are passed, because the whole-collection scope never reads them.
    const FinderResults speed(search, catalogue(), {});
    ASSERT_FALSE(speed.list().empty());
    // Any one of the two abilities suffices, on an ally: a champion that only boosts the turn
    // meter is found, and no match lands on an enemy.
    const std::vector<std::string> speedIDs = idsOf(speed);
    // Achak the Wendarin is expected among the results even though it only boosts the turn meter,
    // which shows the preset matches on any of its abilities.
    EXPECT_NE(std::find(speedIDs.begin(), speedIDs.end(), "achak_the_wendarin"), speedIDs.end());
    for (const auto& result : speed.list()) {
        SCOPED_TRACE(result.champion->id);
        ASSERT_FALSE(result.effectMatches.empty());
        for (const auto& match : result.effectMatches) {
            EXPECT_TRUE(match.effect == EffectKind::turnMeterBoost || match.effect == EffectKind::increaseSpeed);
            EXPECT_TRUE(landsOnAllies(match.target));
        }
    }
    // Most matches first, then by name.
    for (std::size_t i = 1; i < speed.size(); ++i) {
        const auto& before = speed.list()[i - 1];
        const auto& after = speed.list()[i];
        EXPECT_GE(before.effectMatches.size(), after.effectMatches.size());
    }

    // Applying a second preset replaces the first one's abilities, so the query ends with exactly
    // the five crowd-control effects.
    search.applyPreset(preset("Crowd control"));
    const FinderResults control(search, catalogue(), {});
    EXPECT_GT(control.size(), 50u);
    EXPECT_EQ(search.query.effects.size(), 5u);
    EXPECT_EQ(search.scope, FinderScope::all);   // a preset keeps the scope
}

TEST(FinderSearch, TheRosterScopeSearchesOnlyOwnedChampionsTheCatalogueKnows) {
    // "retired_champion" is an id the catalogue lacks, so it stands for a row that must be
    // skipped.
    const auto roster = rosterOf({"geomancer", "retired_champion", "abbess", "lady_mikage"});
    FinderSearch search;   // "My roster"
    search.applyPreset(preset("Decrease DEF"));
    // Only Abbess of the roster lowers enemy defense; the row the catalogue lacks never shows.
    EXPECT_EQ(idsOf(FinderResults(search, catalogue(), roster)), std::vector<std::string>{"abbess"});

    // A refinement alone lists every owned candidate it admits, whatever their skills, the one
    // with more effects (Geomancer, six) first.
    search.clear();
    search.query.roles = {raid::Role::attack};
    // Geomancer comes before Abbess although it is listed first in the roster anyway; the ranking
    // by effect count is what places it there.
    EXPECT_EQ(idsOf(FinderResults(search, catalogue(), roster)), (std::vector<std::string>{"geomancer", "abbess"}));
    // Without an ability no effect is a match (the cards say "Matches your refinements").
    const FinderResults attackers(search, catalogue(), roster);
    for (const auto& result : attackers.list()) EXPECT_TRUE(result.effectMatches.empty());

    // An empty roster or an empty catalogue gives nothing in either scope.
    EXPECT_EQ(FinderResults(search, catalogue(), {}).size(), 0u);
    search.scope = FinderScope::all;
    // The whole-collection scope over an empty dataset gives nothing, whatever rows are passed.
    EXPECT_EQ(FinderResults(search, raid::ChampionDataset{}, roster).size(), 0u);
    // The same refinement over the full catalogue gives over a hundred results, so the two empty
    // cases above are caused by the empty inputs.
    EXPECT_GT(FinderResults(search, catalogue(), {}).size(), 100u);
}

TEST(FinderSearch, ActionsKeepTheScopeAndResetTheTargetWithTheLastAbility) {
    FinderSearch search;
    search.scope = FinderScope::all;
    // The target and the match mode alone leave the search empty.
    search.query.effectTarget = ChampionFinderTarget::selfOnly;
    search.query.effectMatchMode = ChampionFinderMatchMode::any;
    EXPECT_TRUE(search.isEmpty());

    // The preset is expected to bring poison and HP burn with the enemies target and the any match
    // mode, as the checks that follow rely on.
    search.applyPreset(preset("Poison damage"));
    search.query.rarities = {raid::Rarity::epic, raid::Rarity::rare};
    search.query.factions = {raid::Faction::theCorrupted};
    // Two rarities and one faction make three refinements.
    EXPECT_EQ(search.refinementCount(), 3u);   // abilities do not count
    search.removeEffect(EffectKind::poison);
    // With one ability still chosen, abilitiesChanged returns early and the preset's target
    // survives.
    EXPECT_EQ(search.query.effectTarget, ChampionFinderTarget::enemies);   // one ability left
    EXPECT_EQ(search.query.effectMatchMode, ChampionFinderMatchMode::any);
    // Removing the last ability triggers the reset of the target and the match mode.
    search.removeEffect(EffectKind::hpBurn);
    EXPECT_EQ(search.query.effectTarget, std::nullopt);
    EXPECT_EQ(search.query.effectMatchMode, ChampionFinderMatchMode::all);
    EXPECT_FALSE(search.isEmpty());   // the refinements remain

    search.clear();
    EXPECT_TRUE(search.isEmpty());
    EXPECT_EQ(search.refinementCount(), 0u);
    EXPECT_EQ(search.scope, FinderScope::all);
}

TEST(FinderSearch, WordsOfThePageControls) {
    EXPECT_EQ(finderResultCountText(0), QStringLiteral("0 champions found"));
    EXPECT_EQ(finderResultCountText(1), QStringLiteral("1 champion found"));
    EXPECT_EQ(finderResultCountText(12), QStringLiteral("12 champions found"));
    EXPECT_EQ(finderScopeResultText(FinderScope::owned), QStringLiteral("in your roster"));
    EXPECT_EQ(finderScopeResultText(FinderScope::all), QStringLiteral("in the collection"));
    EXPECT_EQ(refineButtonAccessibleLabel(0), QStringLiteral("Refine results"));
    EXPECT_EQ(refineButtonAccessibleLabel(3), QStringLiteral("Refine results, 3 filters active"));
    EXPECT_EQ(finderTargetMenuLabel(std::nullopt), QStringLiteral("Any target"));
    EXPECT_EQ(finderTargetMenuLabel(ChampionFinderTarget::selfOnly), QStringLiteral("Affects self"));
    EXPECT_EQ(finderTargetMenuLabel(ChampionFinderTarget::allies), QStringLiteral("Affects allies"));
    EXPECT_EQ(finderMatchModeTitle(ChampionFinderMatchMode::all), QStringLiteral("Match all"));
    EXPECT_EQ(finderMatchModeTitle(ChampionFinderMatchMode::any), QStringLiteral("Match any"));
    EXPECT_EQ(finderScopeFromTitle(QStringLiteral("All champions")), FinderScope::all);
    // The lookup is case-sensitive, so a lower-case title maps to nothing.
    EXPECT_EQ(finderScopeFromTitle(QStringLiteral("my roster")), std::nullopt);

    // Chips by display name, character by character: capitals and dots as they come.
    EXPECT_EQ(finderChipOrder({EffectKind::stun, EffectKind::blockBuffs, EffectKind::increaseCritRate,
                               EffectKind::increaseCritDamage, EffectKind::increaseAtk}),
              (std::vector<EffectKind>{EffectKind::blockBuffs, EffectKind::increaseAtk, EffectKind::increaseCritDamage,
                                       EffectKind::increaseCritRate, EffectKind::stun}));

    EXPECT_EQ(finderIntroSubtitle(0), QStringLiteral("Search any mechanic, then add champions you own."));
    // An owned count of 1 switches the subtitle to "the champion" with no number.
    EXPECT_EQ(finderIntroSubtitle(1), QStringLiteral("Search the champion you own, or explore the full collection."));
    EXPECT_EQ(finderIntroSubtitle(27), QStringLiteral("Search the 27 champions you own, or explore the full collection."));

    // Without accessibility text sizes the presets come in three rows of at least two cards; with
    // them, six rows.
    const auto rows = finderPresetRows(false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0]->title, QStringLiteral("Speed opener"));
    EXPECT_EQ(rows[0][1]->title, QStringLiteral("Decrease DEF"));
    EXPECT_EQ(rows[2][1]->title, QStringLiteral("Crowd control"));
    EXPECT_EQ(finderPresetRows(true).size(), 6u);
}

TEST(FinderSearch, EverySymbolTheSectionAndTheProfileDrawHasAnIcon) {
    std::vector<std::string_view> symbols{"sparkles.rectangle.stack.fill", "sparkle.magnifyingglass", "chevron.right",
                                          "slider.horizontal.3", "xmark", "plus", "scope", "plus.circle.fill",
                                          "checkmark", "checkmark.circle.fill", "magnifyingglass", "crown.fill", "link",
                                          "hourglass", "exclamationmark.bubble"};
    for (const FinderPreset& p : FinderPreset::all()) symbols.push_back(p.symbol);
    // Each symbol, fixed or taken from a preset, must resolve to an icon resource.
    for (const std::string_view symbol : symbols) EXPECT_TRUE(symbolResource(symbol)) << symbol;
}

}  // namespace finder_search_test
}  // namespace vq
