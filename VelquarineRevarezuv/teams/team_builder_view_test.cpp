/*
 * Tests the page choice for several contents, then a view over a real store folder whose makers
 * return labelled placeholders and record each entry page's counts. The view test walks the roster
 * up to a full clan boss team and back, checking the shown page, the counts handed to the entry
 * maker and every ownedCountChanged emission.
 */
#include "teams/team_builder_view.hpp"

#include <QAbstractButton>
#include <QLabel>

#include <gmock/gmock.h>

#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace team_builder_view_test {

// The expected pages imply the team sizes: hydra switches between 5 and 6 fieldable, arena offense
// already recommends at 4, and spider still asks for entry at 4.
TEST(TeamBuilderPage, RecommendsOnceTheRosterFieldsAFullTeam) {
    const struct {
        raid::GameContent content;
        std::int64_t fieldable;
        TeamBuilderPage page;
    } cases[] = {
        {raid::GameContent::clanBoss, 0, TeamBuilderPage::rosterEntry},
        {raid::GameContent::hydra, 5, TeamBuilderPage::rosterEntry},
        {raid::GameContent::hydra, 6, TeamBuilderPage::recommendations},
        {raid::GameContent::arenaOffense, 4, TeamBuilderPage::recommendations},
        {raid::GameContent::spider, 4, TeamBuilderPage::rosterEntry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(raid::rawValue(c.content)) + " " + std::to_string(c.fieldable));
        EXPECT_EQ(teamBuilderPage(c.content, c.fieldable), c.page);
    }
}

TEST(TeamBuilderView, FollowsTheStoredRosterBetweenEntryAndRecommendations) {
    testing::StoreFolder folder;
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;   // (owned, needed) of each entry page made
    std::vector<std::int64_t> counts;
    TeamBuilderPageMakers makers;
    makers.rosterEntry = [&](TeamBuilderView&, raid::GameContent, std::int64_t owned, std::int64_t needed) {
        entries.emplace_back(owned, needed);
        auto* page = new QLabel(QStringLiteral("entry"));
        page->setObjectName(QStringLiteral("entryPage"));
        return page;
    };
    makers.recommendations = [](raid::GameContent) {
        auto* page = new QLabel(QStringLiteral("recommendations"));
        page->setObjectName(QStringLiteral("recommendationPage"));
        return page;
    };
    bool wentBack = false;
    TeamBuilderView view(raid::GameContent::clanBoss, folder.store, makers, [&] { wentBack = true; });
    QObject::connect(&view, &TeamBuilderView::ownedCountChanged, [&](std::int64_t n) { counts.push_back(n); });
    view.show();
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("entryPage"));
    // Clan boss needs 5, so the first entry page is made with 0 owned and 5 needed.
    EXPECT_EQ(entries, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 5}}));
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("navigationTitle"))->text(), QStringLiteral("Clan Boss"));
    EXPECT_GE(view.minimumWidth(), 560);
    EXPECT_GE(view.minimumHeight(), 540);

    // Three champions, and one with two copies of which the capture no longer holds one.
    for (const char* id : {"kael", "athel", "galek"}) testing::addOwned(folder.store, id);
    // Elhain first counts both of its copies; the capture data saved next marks copy 0 true and
    // copy 1 false, after which the view counts 4.
    auto twice = testing::addOwned(folder.store, "elhain", 2);
    twice->syncedCopiesData = encodeSyncedCopies(
        {{0, testing::capturedCopy("c-1", "elhain"), true}, {1, testing::capturedCopy("c-2", "elhain"), false}});
    folder.store.save();
    // The condition never holds, so this only pumps events for 20 ms to let the deferred page
    // check run; the page must still be the entry one.
    testing::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(view.ownedCount(), 4);
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("entryPage"));

    // A fifth fieldable champion fills the team of 5. The counts below show that each addOwned
    // notifies the view without an explicit save.
    auto fifth = testing::addOwned(folder.store, "warmaiden");
    ASSERT_TRUE(testing::waitUntil([&] { return view.page() == TeamBuilderPage::recommendations; }));
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("recommendationPage"));

    folder.store.remove(fifth);
    folder.store.save();
    ASSERT_TRUE(testing::waitUntil([&] { return view.page() == TeamBuilderPage::rosterEntry; }));
    EXPECT_EQ(entries.back(), (std::pair<std::int64_t, std::int64_t>{4, 5}));
    // One per save that changed it: the two-copy row counted both copies until its capture
    // data arrived, and the page never switched for that moment.
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3, 5, 4, 5, 4}));
    // Two entry pages in all, the first and the one rebuilt after the removal; the brief count of
    // 5 made none, since the deferred check saw 4 again.
    EXPECT_EQ(entries.size(), 2u);

    // Clicking back must run the onBack given to the constructor.
    testing::find<QAbstractButton>(&view, QStringLiteral("navigationBack"))->click();
    EXPECT_TRUE(wentBack);
}

}  // namespace team_builder_view_test
}  // namespace vq
