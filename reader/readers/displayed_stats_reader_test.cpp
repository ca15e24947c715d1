// The totals the game shows, read from its stats views in the fake game's memory.
#include "reader/readers/displayed_stats_reader.hpp"

#include <gtest/gtest.h>

#include "account/equipped_stats_calculator.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "reader/testing/reader_fixtures.hpp"

namespace raid::reader {
namespace displayed_stats_reader_test {

using fake::BuiltAccount;
using fake::FakeGame;
namespace kind = fake::kind;

// The fake game must define classes with exactly the names the reader searches for.
constexpr const char* kTab = "Client.ViewModel.Contextes.HeroStatsOverlay.Tabs.AllHeroStatsTabContext";
constexpr const char* kPanel = "Client.ViewModel.Contextes.HeroesInfoDialog.HeroesInfoOverlayContext";

// What one open view shows.
struct View {
    // Arguments follow the test tables: panel or tab, hero id and the eight totals, then the tab's
    // area filter and form values, and an optional Clan Boss area item.
    View(bool panel, std::int32_t hero, std::array<std::int32_t, 8> totals, std::int32_t area = 0, std::int32_t form = 0,
         std::optional<std::int32_t> ignoreDefense = std::nullopt)
        : panel(panel), hero(hero), totals(totals), area(area), form(form), ignoreDefense(ignoreDefense) {}

    bool panel = false;
    std::int32_t hero = 12;
    std::array<std::int32_t, 8> totals{};  // hp, attack, defense, speed, critical rate and damage, resistance, accuracy
    std::int32_t area = 0;                 // the tab's area filter
    std::int32_t form = 0;
    std::optional<std::int32_t> ignoreDefense;  // the tab's Clan Boss area item
    // A preview gives the panel's stats view a non-null _artifactId, which the reader rejects.
    bool preview = false;                       // the panel shows an item preview
};

// The game's stat views, as classes of the fake game and objects that show `views`.
struct Views {
    // Each class the reader walks is defined with the fields it reads, and reference fields use
    // kind::reference.
    explicit Views(BuiltAccount& built) : b(built), g(built.game) {
        const auto ref = [](const char* name) { return fake::FieldShape(name, kind::reference); };
        intProperty = g.defineClass("Client.MVVM.Base.ViewModel.Properties.IntProperty", {{"_value", kind::int32}});
        metamorph = g.defineClass("Client.ViewModel.Contextes.Metamorphs.SwitchButton.MetamorphSwitchButtonContext", {ref("_form")});
        holder = g.defineClass("Client.MVVM.Base.Collections.ObservableCollection", {ref("_list")});
        tab = g.defineClass(kTab, {{"_enabled", kind::boolean, 1}, {"_heroId", kind::int32}, ref("_sortingLocation"),
                                   ref("_metamorphSwitch"), ref("_statBonusContexts")});
        bonus = g.defineClass("Client.ViewModel.Contextes.HeroStatsOverlay.ItemContextes.StatBonusContext",
                              {{"_statKind", kind::int32}, ref("_totalStat"), ref("_areaBonus")});
        numeric = g.defineClass("Client.ViewModel.Contextes.HeroStatsOverlay.ItemContextes.NumericStatBonusContext", {ref("_value")});
        // The panel's _heroId is an 8-byte generic instance, which is how the fake game lays out
        // the nullable id the reader reads.
        panel = g.defineClass(kPanel, {{"_enabled", kind::boolean, 1}, {"_heroId", kind::genericInstance, 8},
                                       ref("_selectedHeroContext"), ref("_heroDetailsContext")});
        selected = g.defineClass("Client.ViewModel.Contextes.HeroesInfoDialog.SelectedHero.SelectedHeroContext",
                                 {ref("_hero"), {"_heroInfoLoading", kind::boolean, 1}});
        details = g.defineClass("Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.HeroDetailsContext", {ref("Equipment")});
        equipment = g.defineClass("Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.Equipment.HeroEquipmentContext",
                                  {{"_enabled", kind::boolean, 1}, ref("_stats")});
        // StatKindIds is flagged differently from the instance fields and is filled through
        // setStaticUInt64 below.
        stats = g.defineClass("Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.HeroStatsContext",
                              {{"_enabled", kind::boolean, 1}, {"_heroId", kind::genericInstance, 8},
                               {"_artifactId", kind::genericInstance, 8}, {"_form", kind::int32}, ref("_stats"),
                               {"StatKindIds", kind::array, 0, true}});
        statItem = g.defineClass("Client.ViewModel.Contextes.HeroesInfoDialog.HeroDetails.HeroStatContext",
                                 {ref("_baseWithBonusValue")});
        // Each stat kind is written as four little-endian bytes; for example, 0x0102 becomes 02 01
        // 00 00.
        std::vector<std::uint8_t> kinds;
        for (std::int32_t k : fake::GameEnums().statKinds)
            for (int byte = 0; byte < 4; ++byte) kinds.push_back(static_cast<std::uint8_t>(k >> (8 * byte)));
        // An 8-element array of 4-byte ints, so the reader's array read succeeds without needing
        // the list fallback.
        g.setStaticUInt64(stats, "StatKindIds", g.newArray(g.int32Class(), 4, 8, kinds));
    }

    // Wraps a number in an IntProperty object, the shape the reader's intProperty follows.
    std::uint64_t integer(std::int32_t value) {
        const std::uint64_t object = g.newObject(intProperty);
        g.setInt32(object, "_value", value);
        return object;
    }
    // Wraps a reference list in a holder object under _list, matching the reader's uint64("_list")
    // step.
    std::uint64_t list(FakeGame::ClassId element, const std::vector<std::uint64_t>& items) {
        const std::uint64_t object = g.newObject(holder);
        g.setUInt64(object, "_list", g.newReferenceList(element, items));
        return object;
    }

    // Builds the object graph of one tab or panel and returns the view's own address, which is the
    // object the reader's scan must find.
    std::uint64_t add(const View& v) {
        const auto kinds = fake::GameEnums().statKinds;
        if (!v.panel) {
            const std::uint64_t object = g.newObject(tab);
            // _enabled is written as a single byte at the field's address, matching the reader's
            // byte read.
            g.write8(b.field(object, "_enabled"), 1);
            g.setInt32(object, "_heroId", v.hero);
            g.setUInt64(object, "_sortingLocation", integer(v.area));
            const std::uint64_t form = g.newObject(metamorph);
            g.setUInt64(form, "_form", integer(v.form));
            g.setUInt64(object, "_metamorphSwitch", form);
            std::vector<std::uint64_t> items;
            // Item i gets the i-th stat kind and the i-th total, in the order given by
            // GameEnums().statKinds.
            for (std::size_t i = 0; i < 8; ++i) {
                const std::uint64_t item = g.newObject(bonus);
                g.setInt32(item, "_statKind", kinds[i]);
                const std::uint64_t total = g.newObject(numeric);
                g.setUInt64(total, "_value", integer(v.totals[i]));
                g.setUInt64(item, "_totalStat", total);
                items.push_back(item);
            }
            // The Clan Boss item sets only _areaBonus, since the reader never reads its
            // _totalStat.
            if (v.ignoreDefense) {
                const std::uint64_t item = g.newObject(bonus);
                g.setInt32(item, "_statKind", fake::GameEnums().ignoreDefence);
                const std::uint64_t area = g.newObject(numeric);
                g.setUInt64(area, "_value", integer(*v.ignoreDefense));
                g.setUInt64(item, "_areaBonus", area);
                items.push_back(item);
            }
            g.setUInt64(object, "_statBonusContexts", list(bonus, items));
            return object;
        }
        const std::uint64_t object = g.newObject(panel);
        g.write8(b.field(object, "_enabled"), 1);
        g.setNullableInt32(object, "_heroId", v.hero);
        const std::uint64_t chosen = g.newObject(selected);
        // The panel points at the sample hero object itself, so the reader's Id check holds; at()
        // throws for a hero missing from the sample.
        g.setUInt64(chosen, "_hero", b.heroes.at(v.hero));
        g.setUInt64(object, "_selectedHeroContext", chosen);
        const std::uint64_t shown = g.newObject(stats);
        g.write8(b.field(shown, "_enabled"), 1);
        g.setNullableInt32(shown, "_heroId", v.hero);
        g.setNullableInt32(shown, "_artifactId", v.preview ? std::optional<std::int32_t>(7001) : std::nullopt);
        g.setInt32(shown, "_form", v.form);
        std::vector<std::uint64_t> items;
        // Panel items follow the totals in the same order as the static StatKindIds array, so item
        // i pairs with kind i.
        for (std::int32_t total : v.totals) {
            const std::uint64_t item = g.newObject(statItem);
            g.setUInt64(item, "_baseWithBonusValue", integer(total));
            items.push_back(item);
        }
        g.setUInt64(shown, "_stats", list(statItem, items));
        const std::uint64_t gear = g.newObject(equipment);
        g.write8(b.field(gear, "_enabled"), 1);
        g.setUInt64(gear, "_stats", shown);
        const std::uint64_t detail = g.newObject(details);
        g.setUInt64(detail, "Equipment", gear);
        g.setUInt64(object, "_heroDetailsContext", detail);
        return object;
    }

    BuiltAccount& b;
    FakeGame& g;
    FakeGame::ClassId intProperty, metamorph, holder, tab, bonus, numeric, panel, selected, details, equipment, stats, statItem;
};

// The whole-number totals the game shows for hero 12 of the sample account.
std::array<std::int32_t, 8> shownTotals() {
    // The expected totals come from the calculator applied to a real capture of the sample
    // account, so a match means the reader agrees with the calculation.
    fake::SampleGame game;
    const AccountSnapshot snapshot = RaidLiveReader(fake::readerOptions(game.connection)).captureAccount();
    const auto totals = EquippedStatsCalculator::calculate(snapshot.champions[1], StatCalculationScope::equipment)
                            .displayedTotals.presentValues();
    std::array<std::int32_t, 8> shown{};
    // Casting to int32 truncates each displayed total toward zero.
    for (std::size_t i = 0; i < 8; ++i) shown[i] = static_cast<std::int32_t>(totals[i]);
    return shown;
}

// The views are built into the fake game before reading, and then the live reader runs its full
// displayed-stats read.
EquippedStatsValidation readWith(const std::vector<View>& views, StatCalculationScope scope) {
    fake::SampleGame game(fake::sampleAccount(), [&](BuiltAccount& built) {
        Views made(built);
        for (const View& view : views) made.add(view);
    });
    RaidLiveReader reader(fake::readerOptions(game.connection));
    return reader.readDisplayedStats(scope);
}

TEST(DisplayedStats, TheOneOpenTotalStatsTabBecomesAValidationRecord) {
    const auto totals = shownTotals();
    // One tab for hero 12 whose totals equal the calculated ones gives a record that matches.
    const EquippedStatsValidation record = readWith({{false, 12, totals}}, StatCalculationScope::equipment);
    EXPECT_EQ(record.instanceID, "raid-hero:12");
    EXPECT_EQ(record.source, "RAID Total Stats tab; main form, No Area Selected; no aura or battle effects");
    EXPECT_EQ(record.scope, StatCalculationScope::equipment);
    EXPECT_EQ(record.capturedAt, fake::kNow);
    EXPECT_FALSE(record.displayedAreaIgnoreDefense);
    // The record carries the whole captured account, which has three champions.
    EXPECT_EQ(record.snapshot.champions.size(), 3u);
    EXPECT_EQ(record.overallStatus(), "match");

    // In the Clan Boss scope the tab carries an area item of 4. It becomes the record's displayed
    // area ignore-defense and its last comparison.
    const EquippedStatsValidation clanBoss =
        readWith({{false, 12, totals, 5, 0, 4}}, StatCalculationScope::clanBoss);
    EXPECT_EQ(clanBoss.source, "RAID Total Stats tab; main form, Demon Lord Battles; no aura or battle effects");
    EXPECT_EQ(clanBoss.displayedAreaIgnoreDefense, 4);
    EXPECT_EQ(clanBoss.comparisons().back().stat, "areaIgnoreDefense");
    EXPECT_EQ(clanBoss.comparisons().back().status(), "match");
}

TEST(DisplayedStats, TheEquipmentPanelCountsOnlyInTheEquipmentScopeAndWithoutAReadyTab) {
    const auto totals = shownTotals();
    const View panel{true, 12, totals};
    const EquippedStatsValidation record = readWith({panel}, StatCalculationScope::equipment);
    EXPECT_EQ(record.source, "RAID main-form equipment panel; no item preview, area bonus, aura or battle effects");
    // A ready tab wins over the panel, whatever hero the panel shows.
    EXPECT_EQ(readWith({{true, 9, {1, 1, 1, 1, 1, 1, 1, 1}}, {false, 12, totals}}, StatCalculationScope::equipment).source,
              "RAID Total Stats tab; main form, No Area Selected; no aura or battle effects");
}

// Every case leaves zero or several usable views. Two tabs are both kept. A panel in the Clan Boss
// scope is filtered out. A tab on the other form, or without its Clan Boss area item, fails to
// read. A preview makes the panel unreadable.
TEST(DisplayedStats, NoneOrSeveralUsableViewsAskThePlayerToOpenOne) {
    const auto totals = shownTotals();
    const ReaderError equipment = ReaderError::runtime(
        "open one champion's Total Stats tab with No Area Selected and its main form, then retry");
    const ReaderError clanBoss = ReaderError::runtime(
        "open one champion's Total Stats tab with Demon Lord Battles and its main form, then retry");
    View alternativeForm{false, 12, totals};
    alternativeForm.form = 1;
    View preview{true, 12, totals};
    preview.preview = true;
    const struct {
        const char* name;
        std::vector<View> views;
        StatCalculationScope scope;
        ReaderError error;
    } cases[] = {
        {"two tabs", {{false, 12, totals}, {false, 9, totals}}, StatCalculationScope::equipment, equipment},
        {"a panel in the Clan Boss scope", {{true, 12, totals}}, StatCalculationScope::clanBoss, clanBoss},
        {"a tab of the alternative form", {alternativeForm}, StatCalculationScope::equipment, equipment},
        {"a Clan Boss tab without its area item", {{false, 12, totals, 5}}, StatCalculationScope::clanBoss, clanBoss},
        {"a panel with an item preview", {preview}, StatCalculationScope::equipment, equipment},
        {"no views at all", {}, StatCalculationScope::equipment, equipment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE names the failing case in the test output.
        EXPECT_EQ(errorOf([&] { readWith(c.views, c.scope); }), c.error);
    }
}

TEST(DisplayedStats, AnObjectWhoseMonitorWordIsSetIsNotFound) {
    const auto totals = shownTotals();
    fake::SampleGame game(fake::sampleAccount(), [&](BuiltAccount& built) {
        Views made(built);
        // The word at offset 8 follows the class pointer. Setting it nonzero means the scan's
        // class-then-zero match misses the tab, so no view is found.
        built.game.write64(made.add({false, 12, totals}) + 8, 1);
    });
    RaidLiveReader reader(fake::readerOptions(game.connection));
    EXPECT_EQ(errorOf([&] { reader.readDisplayedStats(StatCalculationScope::equipment); }),
              ReaderError::runtime("open one champion's Total Stats tab with No Area Selected and its main form, then retry"));
}

}  // namespace displayed_stats_reader_test
}  // namespace raid::reader
