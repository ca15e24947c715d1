/*
 * Checks the roster summary's texts against a fixed English locale, then checks that a live
 * RosterSummary widget follows its row through a store's save and rollback. The text test walks
 * one copy, two copies with a mixed rating, locked and ruled-out contents, and a stored count of
 * zero. The widget test finds its labels by object name and checks their visibility and text after
 * each store step.
 */
#include "champions/roster_summary.hpp"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"

namespace vq {
namespace roster_summary_test {

// A fixed locale keeps the "and" list and its commas the same on every machine, whatever the
// system locale is.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// A captured copy with all six main slots at +10: assessed usable.
raid::AccountChampion usableCopy(std::string id) {
    raid::AccountChampion copy = testing::capturedCopy(std::move(id), "kestrel", 6, 60);
    copy.gear.emplace();
    for (const auto slot : {raid::GearSlot::weapon, raid::GearSlot::helmet, raid::GearSlot::shield, raid::GearSlot::gloves,
                            raid::GearSlot::chest, raid::GearSlot::boots}) {
        raid::AccountGear item;
        // Appending the slot's raw name to the copy id gives each of the six pieces its own
        // instance id, such as "k0" plus the weapon's raw name.
        item.instanceID = id + std::string(raid::kGearSlotRaw.raw(slot));
        item.slot = slot;
        item.rank = 6;
        item.level = 10;
        copy.gear->push_back(item);
    }
    return copy;
}

// This mirrors the widget: the title and build line are always shown, and the three optional lines
// only when they are not empty.
std::vector<QString> shownLines(const RosterSummaryText& text) {
    std::vector<QString> lines{text.title, text.buildLine};
    for (const QString& optional : {text.preferred, text.builtAround, text.unavailable})
        if (!optional.isEmpty()) lines.push_back(optional);
    return lines;
}

TEST(RosterSummary, SaysCopiesRatingsPreferenceAndContents) {
    OwnedChampion one = OwnedChampion::make("kestrel", 6, std::nullopt, 0, false, {}, 1, BuildReadiness::strong);
    EXPECT_EQ(shownLines(rosterSummaryText(one, kEnglish)),
              (std::vector<QString>{QStringLiteral("On your roster"), QStringLiteral("Build: Strong")}));

    // Copy 1 unrated, but its captured build is assessed usable.
    OwnedChampion two = OwnedChampion::make("kestrel", 6, std::nullopt, 0, true, {}, 2, BuildReadiness::strong);
    // The second copy (index 1) gets no rating, so the expected line rates it from its captured
    // build, which usableCopy makes usable: "Copy 2: Usable".
    two.setReadiness(BuildReadiness::notRated, 1);
    two.syncedCopiesData = encodeSyncedCopies({{0, usableCopy("k0"), true}, {1, usableCopy("k1"), true}});
    // This holds a duplicate "spider" and an unknown value; the expected line drops both and puts
    // the contents in content order, so "Clan Boss" comes before "Spider".
    two.lockedContentRawValues = {"spider", "clan_boss", "spider", "no_such_content"};
    // The stored order is rearranged into content order. Three names get the English serial comma,
    // while the two locked names above are joined by a bare "and".
    two.unavailableContentRawValues = {"arena_defense", "hydra", "dragon"};
    EXPECT_EQ(shownLines(rosterSummaryText(two, kEnglish)),
              (std::vector<QString>{QStringLiteral("On your roster \u00D7" "2"),
                                    QStringLiteral("Copy 1: Strong \u00B7 Copy 2: Usable"),
                                    QStringLiteral("Preferred when it fits"),
                                    QStringLiteral("Built around in Clan Boss and Spider"),
                                    QStringLiteral("Not available for Hydra, Dragon, and Arena Defense")}));

    // A count of 0 is never written, but reads as one copy.
    OwnedChampion none = one;
    // No "×0" or "×1" appears, because the title adds the count only from two copies on.
    none.copyCount = 0;
    EXPECT_EQ(shownLines(rosterSummaryText(none, kEnglish)),
              (std::vector<QString>{QStringLiteral("On your roster"), QStringLiteral("Build: Strong")}));
}

TEST(RosterSummary, FollowsItsRowWhenTheStoreSavesOrRollsBack) {
    QTemporaryDir folder;
    auto store = RosterStore::openInFolder(folder.path().toStdString());
    auto row = std::make_shared<OwnedChampion>(
        OwnedChampion::make("kestrel", 6, std::nullopt, 0, false, {}, 1, BuildReadiness::usable));
    store->insert(row);
    store->save();

    RosterSummary summary(row, store.get());
    auto* preferred = summary.findChild<QLabel*>(QStringLiteral("rosterSummaryPreferred"));
    auto* built = summary.findChild<QLabel*>(QStringLiteral("rosterSummaryBuiltAround"));
    // Both rows are empty at the start (not preferred, nothing locked), so their labels are
    // hidden.
    EXPECT_FALSE(preferred->isVisibleTo(&summary));
    EXPECT_FALSE(built->isVisibleTo(&summary));

    row->isPreferred = true;
    row->setLocked(true, raid::GameContent::hydra, std::nullopt);
    // Only the save makes the store tell its observers. The widget then re-reads the shared row,
    // and the hidden labels appear.
    store->save();
    EXPECT_TRUE(preferred->isVisibleTo(&summary));
    EXPECT_TRUE(built->isVisibleTo(&summary));
    EXPECT_TRUE(built->text().startsWith(QStringLiteral("Built around in Hydra")));

    row->setCopyCount(3, BuildReadiness::elite);
    // The copy count was changed but never saved, and the rollback undoes it. The title the widget
    // re-reads still has no "×3".
    store->rollback();
    EXPECT_EQ(summary.findChild<QLabel*>(QStringLiteral("rosterSummaryTitle"))->text(), QStringLiteral("On your roster"));
}

}  // namespace roster_summary_test
}  // namespace vq
