/*
 * Tests the rating rows and section against a store environment. The first test checks that
 * unmatched targets are dropped, that the rest are ordered by rarity, then name, then copy, and
 * that an empty section keeps its header and footer. The second checks that a row shows a captured
 * assessment, writes picks into the record without saving, and shows the stored value again after
 * a rollback.
 */
#include "champions/readiness_rating.hpp"

#include <QComboBox>
#include <QLabel>

#include <gmock/gmock.h>

#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace readiness_rating_test {

using ::testing::ElementsAre;

// Reduces rows to their "<id>#<copy>" identities so the order can be compared as plain strings.
std::vector<std::string> identities(const std::vector<ReadinessRatingRowData>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.identity());
    return ids;
}

// The catalogue's legendary champion with the latest name and epic one with the earliest (the
// shipped catalogue has no mythical champion).
std::pair<const raid::Champion*, const raid::Champion*> lateLegendaryEarlyEpic(const raid::ChampionDataset& catalogue) {
    // Takes the legendary with the greatest name and the epic with the least. Name order alone
    // would then put the epic first, so only the rarity ordering can put the legendary ahead.
    const raid::Champion* legendary = nullptr;
    const raid::Champion* epic = nullptr;
    for (const raid::Champion& c : catalogue.champions) {
        if (c.rarity == raid::Rarity::legendary && (!legendary || c.name > legendary->name)) legendary = &c;
        if (c.rarity == raid::Rarity::epic && (!epic || c.name < epic->name)) epic = &c;
    }
    return {legendary, epic};
}

TEST(ReadinessRatingRows, DropsWhatNoLongerMatchesAndOrdersByRarityThenNameThenCopy) {
    testing::StoreEnvironment h;
    const auto [higher, lower] = lateLegendaryEarlyEpic(*h.env.championDataset);
    ASSERT_TRUE(higher && lower && higher->name > lower->name);
    // The epic gets two copies and the legendary three, so copy 2 is valid for one and out of
    // range for the other.
    h.addRow(lower->id)->setCopyCount(2, BuildReadiness::notRated);
    h.addRow(higher->id)->setCopyCount(3, BuildReadiness::notRated);
    h.addRow("no_such_champion");
    h.store().save();
    // The targets are listed out of order on purpose. The expected result is the legendary's
    // copies 0 and 2, then the epic's copies 0 and 1.
    const std::vector<RatingTarget> targets{
        {lower->id, 1}, {higher->id, 2}, {lower->id, 0}, {higher->id, 0},
        {lower->id, 2},          // beyond its copies
        {"kael", 0},                 // removed from the roster
        {"no_such_champion", 0},     // not in the catalogue
    };
    EXPECT_THAT(identities(readinessRatingRows(targets, *h.env.championDataset, h.store().fetch<OwnedChampion>())),
                ElementsAre(higher->id + "#0", higher->id + "#2", lower->id + "#0", lower->id + "#1"));

    // Every target dropped: the section keeps only its header and footer.
    ReadinessRatingSection section({{"kael", 0}}, h.env.championDataset, h.store());
    // A section whose only target is absent from the roster builds zero rows.
    EXPECT_EQ(section.rowCount(), 0);
    EXPECT_EQ(section.header()->text(), QStringLiteral("Rate their builds"));
    EXPECT_TRUE(section.footer()->text().startsWith(QStringLiteral("Screenshots show who you own")));

    // Copy index 2 shows as 3; a single copy gives the empty string.
    EXPECT_EQ(ratingCopyLine(2, 5), "Copy 3 of 5");
    EXPECT_EQ(ratingCopyLine(0, 1), "");
}

TEST(ReadinessRatingRow, ShowsTheCapturedRatingUntilOneIsChosenAndWritesWithoutSaving) {
    testing::StoreEnvironment h;
    auto row = h.addRow("geomancer");
    row->setCopyCount(2, BuildReadiness::notRated);
    row->setReadiness(BuildReadiness::notRated, 0);
    auto assessed = testing::capturedCopy("g-1", "geomancer");
    // An empty but present gear list counts as read, which gives copy 0 an assessment.
    assessed.gear = std::vector<raid::AccountGear>{};   // read, and empty: assessed
    row->syncedCopiesData = encodeSyncedCopies({{0, assessed, true}});
    h.store().save();
    // The database file is dumped now so the test can later prove that choosing ratings writes
    // nothing to disk.
    const std::string stored = testing::databaseDump(h.file);
    const auto assessment = row->syncedAssessment(0);
    ASSERT_TRUE(assessment.has_value());
    // Shifts the assessment's rating by one place to get the BuildReadiness the picker is expected
    // to show.
    const auto assessedAs = static_cast<BuildReadiness>(int(assessment->rating) + 1);   // unbuilt, usable, strong

    int rated = 0;
    // The targets are given in reverse copy order, and rows are looked up by identity rather than
    // by position.
    ReadinessRatingSection section({{"geomancer", 1}, {"geomancer", 0}}, h.env.championDataset, h.store());
    QObject::connect(&section, &ReadinessRatingSection::rated, [&] { ++rated; });
    ReadinessRatingRow* first = section.row("geomancer#0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(testing::find<QLabel>(first, QStringLiteral("ratingRowCopy"))->text(), QStringLiteral("Copy 1 of 2"));
    EXPECT_EQ(first->picker()->currentIndex(), int(assessedAs));
    // Copy 1 has no captured build, so it shows not rated.
    EXPECT_EQ(section.row("geomancer#1")->picker()->currentIndex(), int(BuildReadiness::notRated));

    // Choosing elite for copy 0 changes only the first copy's raw value; copy 1's entry stays
    // "not_rated".
    first->choose(BuildReadiness::elite);
    EXPECT_EQ(row->readinessRawValue, "elite");
    EXPECT_EQ(row->extraCopyReadinessRawValues, std::vector<std::string>{"not_rated"}) << "copy 2 keeps what it showed";
    // Choosing not rated stores "not_rated", yet the picker still shows the assessment, because
    // the effective rating falls back on the captured build.
    first->choose(BuildReadiness::notRated);
    EXPECT_EQ(row->readinessRawValue, "not_rated");
    EXPECT_EQ(first->picker()->currentIndex(), int(assessedAs)) << "the captured build still rates it";
    // Two choices so far, so two rated signals.
    EXPECT_EQ(rated, 2);
    EXPECT_EQ(testing::databaseDump(h.file), stored) << "nothing saved";

    // A rollback puts the stored value back on screen.
    first->choose(BuildReadiness::strong);
    // Rolling back notifies the store's observers, and the section rebuilds its rows. The row is
    // therefore looked up again rather than reused.
    h.store().rollback();
    EXPECT_EQ(section.row("geomancer#0")->picker()->currentIndex(), int(assessedAs));
}

}  // namespace readiness_rating_test
}  // namespace vq
