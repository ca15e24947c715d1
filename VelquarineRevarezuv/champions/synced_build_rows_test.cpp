/*
 * Checks the formatting helpers and the row builders against fixed US English text, and the
 * widgets through their object names. The number cases cover ties-to-even rounding, grouping and
 * decimal marks. The stat cases cover which record supplies the values and when the unrounded
 * speed caption appears. The gear cases cover row order and bonus captions; the widget cases cover
 * the messages, hiding when empty, and gear bodies built on demand.
 */
#include "champions/synced_build_rows.hpp"

#include <QLabel>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace vq {
namespace synced_build_rows_test {

using ::testing::ElementsAre;

// A fixed locale keeps the expected separators and decimal points the same on every machine that
// runs the tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

BuildRow row(const char* label, const char* value, bool caption = false) {
    return {QString::fromUtf8(label), QString::fromUtf8(value), caption};
}

// Prints a row as "label = value" with a caption mark, for readable failure messages.
void PrintTo(const BuildRow& r, std::ostream* out) {
    *out << r.label.toStdString() << " = " << r.value.toStdString() << (r.caption ? " (caption)" : "");
}

TEST(SyncedBuildRows, NumbersRoundTiesToEvenAndFollowTheLocale) {
    const struct {
        double value;
        const char* text;
    } whole[] = {{62.5, "62"}, {63.5, "64"}, {45123.5, "45,124"}, {45122.5, "45,122"}, {-0.4, "0"}};
    for (const auto& c : whole) EXPECT_EQ(wholeNumberStatText(c.value, kEnglish), QString::fromUtf8(c.text)) << c.value;
    EXPECT_EQ(gearStatText(5.25, true, kEnglish), QStringLiteral("5.25%"));
    EXPECT_EQ(gearStatText(12, false, kEnglish), QStringLiteral("12"));
    EXPECT_EQ(gearStatText(4.5, false, kEnglish), QStringLiteral("4.5"));
    // Checks rounding to 2 digits and thousands grouping in one value.
    EXPECT_EQ(gearStatText(1234.567, false, kEnglish), QStringLiteral("1,234.57"));
    EXPECT_EQ(gearStatText(5.25, true, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("5,25%"));
}

// The displayed record replaces the captured one as a whole. HP and both critical stats show
// through it because it was copied from the capture; speed 188 and accuracy 250 come from its own
// changes. The caption still uses the captured 187.6.
TEST(SyncedBuildRows, StatRowsShowTheDisplayedRecordWholeAndTheCapturedSpeedUnrounded) {
    raid::EquippedStats captured;
    captured.hp = 45123.5;
    captured.speed = 187.6;
    captured.criticalRate = 100;
    captured.criticalDamage = 212.5;
    raid::EquippedStats displayed = captured;
    displayed.speed = 188;
    displayed.accuracy = 250;
    EXPECT_THAT(syncedStatsContent(captured, displayed, kEnglish).rows,
                ElementsAre(row("HP", "45,124"), row("Speed", "188"), row("Unrounded speed", "187.60", true),
                            row("Critical rate", "100%"), row("Critical damage", "212%"), row("Accuracy", "250")));

    // A displayed record with nothing in it shows no stat; the captured speed still shows unrounded.
    const SyncedStatsContent empty = syncedStatsContent(captured, raid::EquippedStats{}, kEnglish);
    EXPECT_FALSE(empty.missingStats);
    EXPECT_THAT(empty.rows, ElementsAre(row("Unrounded speed", "187.60", true)));

    // With both records empty, the message flag is set and there are no rows at all.
    const SyncedStatsContent nothing = syncedStatsContent(raid::EquippedStats{}, raid::EquippedStats{}, kEnglish);
    EXPECT_TRUE(nothing.missingStats);
    EXPECT_TRUE(nothing.rows.empty());

    // A speed within 0.000001 of a whole number gets no caption; with no displayed record, the
    // captured speed itself shows.
    raid::EquippedStats nearlyWhole;
    nearlyWhole.speed = 187.0000004;
    EXPECT_THAT(syncedStatsContent(nearlyWhole, std::nullopt, kEnglish).rows, ElementsAre(row("Speed", "187")));
}

// A default copy gives no rows, while present zero values and an empty relic list still give rows.
TEST(SyncedBuildRows, ProgressionRowsShowWhatTheCaptureHolds) {
    raid::AccountChampion copy;
    EXPECT_TRUE(syncedProgressionRows(copy).empty());
    copy.awakening = raid::AccountAwakening{3, std::nullopt};
    copy.empowerLevel = 0;
    copy.relics = std::vector<raid::AccountRelic>{};
    EXPECT_THAT(syncedProgressionRows(copy),
                ElementsAre(row("Awakening", "3\u2605"), row("Empowerment", "+0"), row("Equipped relics", "0")));
    copy.relics->push_back(raid::AccountRelic{"r1", 7, 5, 10, {}});
    copy.relics->push_back(raid::AccountRelic{"r2", 8, 6, 1200, {}});
    EXPECT_THAT(syncedProgressionRows(copy),
                ElementsAre(row("Awakening", "3\u2605"), row("Empowerment", "+0"), row("Equipped relics", "2"),
                            row("Relic 1", "5\u2605 \u00B7 Level 10"), row("Relic 2", "6\u2605 \u00B7 Level 1200")));
}

// The weapon covers every row kind. Its main stat has no bonuses; one substat has glyph 0, which
// shows, and rarity 0, which does not; another substat has both bonuses; and the ascension stat
// shows as "Other bonus".
TEST(SyncedBuildRows, GearGroupsNameTheItemAndListItsStatLinesWithTheirBonuses) {
    raid::AccountGear weapon;
    weapon.slot = raid::GearSlot::weapon;
    weapon.rank = 6;
    weapon.level = 16;
    weapon.rarity = raid::GearRarity::legendary;
    weapon.setName = "Speed";
    weapon.mainStat = raid::GearStat{"attack", 265, false, std::nullopt, std::nullopt};
    weapon.substats = {raid::GearStat{"speed", 12, false, 0.0, 0.0},
                       raid::GearStat{"criticalRate", 5.25, true, 2.0, 1.5}};
    weapon.ascensionBonus = raid::GearStat{"raid-stat:19", 3, true, std::nullopt, std::nullopt};
    raid::AccountGear ring;
    ring.slot = raid::GearSlot::ring;
    ring.rank = 5;
    ring.level = 8;
    ring.rarity = raid::GearRarity::epic;
    // The ring has no set name, so its detail is the rarity alone.
    ring.substats = {raid::GearStat{"hp", 400, false, std::nullopt, std::nullopt}};

    const auto groups = syncedGearGroups({weapon, ring}, kEnglish);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].title, QStringLiteral("Weapon \u00B7 6\u2605 +16"));
    EXPECT_EQ(groups[0].detail, QStringLiteral("Legendary \u00B7 Speed"));
    EXPECT_THAT(groups[0].rows,
                ElementsAre(row("Main \u00B7 Attack", "265"), row("Substat \u00B7 Speed", "12"), row("Glyph bonus", "0", true),
                            row("Substat \u00B7 Critical rate", "5.25%"), row("Glyph bonus", "2%", true),
                            row("Rarity bonus", "1.5%", true), row("Ascension \u00B7 Other bonus", "3%")));
    EXPECT_EQ(groups[1].detail, QStringLiteral("Epic"));
    EXPECT_THAT(groups[1].rows, ElementsAre(row("Substat \u00B7 HP", "400")));
}

TEST(SyncedBuildRows, WidgetsShowTheMessagesAndOpenGearGroupsOnDemand) {
    const SyncedGearRows none(std::vector<raid::AccountGear>{});
    ASSERT_NE(none.findChild<QLabel*>(QStringLiteral("syncedGearNone")), nullptr);
    EXPECT_EQ(none.findChild<QLabel*>(QStringLiteral("syncedGearNone"))->text(), QStringLiteral("No equipped gear"));

    const SyncedStatsRows missing(raid::EquippedStats{}, std::nullopt);
    ASSERT_NE(missing.findChild<QLabel*>(QStringLiteral("syncedStatsMissing")), nullptr);
    EXPECT_EQ(missing.findChild<QLabel*>(QStringLiteral("syncedStatsMissing"))->text(),
              QStringLiteral("This sync didn't include equipped stats."));

    // A block with nothing to show takes no row of its host's list: a copy without progression,
    // a shown record without values while the capture has some.
    const auto shownInAHost = [](QWidget* block) {
        // A widget that was never shown is not visible by itself, so visibility is asked relative
        // to a host. isVisibleTo is false only for a block that hid itself. The host owns the
        // block and deletes it when the lambda returns.
        QWidget host;
        block->setParent(&host);
        return block->isVisibleTo(&host);
    };
    // An empty capture with no displayed record still shows, since the missing-stats message is
    // owed.
    EXPECT_TRUE(shownInAHost(new SyncedStatsRows(raid::EquippedStats{}, std::nullopt)));
    EXPECT_FALSE(shownInAHost(new SyncedProgressionRows(raid::AccountChampion{})));
    raid::AccountChampion empowered;
    empowered.empowerLevel = 1;
    EXPECT_TRUE(shownInAHost(new SyncedProgressionRows(empowered)));
    raid::EquippedStats captured;
    captured.hp = 30120;
    // A displayed record without values over a capture with values hides the block; the same
    // capture alone shows.
    EXPECT_FALSE(shownInAHost(new SyncedStatsRows(captured, raid::EquippedStats{})));
    EXPECT_TRUE(shownInAHost(new SyncedStatsRows(captured, std::nullopt)));

    raid::AccountGear boots;
    boots.slot = raid::GearSlot::boots;
    boots.substats = {raid::GearStat{"speed", 20, false, std::nullopt, std::nullopt}};
    // Two identical items still give two separate groups.
    SyncedGearRows gear({boots, boots});
    const auto groups = gear.findChildren<GearItemGroup*>(QStringLiteral("syncedGearItem"));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_FALSE(groups[0]->isExpanded());
    // No value label exists before any group opens, so the bodies are not built up front.
    EXPECT_TRUE(gear.findChildren<QLabel*>(QStringLiteral("buildRowValue")).isEmpty());
    groups[0]->setExpanded(true);
    const auto values = gear.findChildren<QLabel*>(QStringLiteral("buildRowValue"));
    // Only the opened group has built its row; the second group stays closed and empty.
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0]->text(), QStringLiteral("20"));
    groups[0]->setExpanded(false);
    groups[0]->setExpanded(true);
    // Closing and reopening reuses the first body, so there is still exactly one value label.
    EXPECT_EQ(gear.findChildren<QLabel*>(QStringLiteral("buildRowValue")).size(), 1);
}

}  // namespace synced_build_rows_test
}  // namespace vq
