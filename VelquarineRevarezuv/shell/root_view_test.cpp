/*
 * Checks the root view without application models. Whether the in-memory roster has copies decides
 * the first section: Account & Sync when empty, Build otherwise. Each sidebar row must route to
 * its page, and clearing the selection must fall back to the Build picker with no row checked.
 */
#include "shell/root_view.hpp"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include "testing/fake_services.hpp"
#include "testing/widget_testing.hpp"
#include "ui/memory_roster_store.hpp"

namespace vq {
namespace root_view_test {

struct RootHarness {
    testing::FakeServices fakes;
    AppEnvironment env;
    // Fake services and a MemoryRosterStore of summaries, but no models, so Account & Sync and
    // Roster show empty pages.
    explicit RootHarness(std::vector<RosterRecordSummary> roster) {
        env.services = fakes.services();
        env.store = std::make_shared<MemoryRosterStore>(std::move(roster));
    }
};

QString pageName(const RootView& view) { return view.currentPage()->objectName(); }

TEST(RootView, FirstShownWithoutARosterGoesToAccountAndSync) {
    RootHarness empty({});
    RootView view(empty.env);
    view.show();
    EXPECT_EQ(view.section(), RootSection::account);
    EXPECT_EQ(pageName(view), QStringLiteral("emptySection-Account & Sync"));
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("sidebarCopyCount"))->text(), QStringLiteral("0 champion copies"));

    // One summary with a count of 3, which the sidebar reads as "3 champion copies".
    RootHarness owned({{"kael", 3, std::nullopt}});
    RootView withRoster(owned.env);
    withRoster.show();
    EXPECT_EQ(withRoster.section(), RootSection::build);
    EXPECT_EQ(testing::find<QLabel>(&withRoster, QStringLiteral("sidebarCopyCount"))->text(),
              QStringLiteral("3 champion copies"));
}

TEST(RootView, SidebarRowsRouteToTheirPagesAndNoSelectionShowsBuild) {
    RootHarness h({{"kael", 1, std::nullopt}});
    RootView view(h.env);
    view.show();
    const struct {
        const char* row;
        const char* page;
    } routes[] = {
        {"macSection-Roster", "emptySection-Roster"},
        {"macSection-Find", "championFinderView"},
        {"macSection-Help", "helpView"},
        {"macSection-Account & Sync", "emptySection-Account & Sync"},
        {"macSection-Build", "contentPicker"},
    };
    // Rows are clicked in order, ending on Build so its contentPicker page is checked last.
    for (const auto& r : routes) {
        SCOPED_TRACE(r.row);
        auto* row = testing::find<QAbstractButton>(&view, QString::fromUtf8(r.row));
        ASSERT_NE(row, nullptr);
        row->click();
        EXPECT_EQ(pageName(view), QString::fromUtf8(r.page));
    }
    // Going from Help to no section shows the Build page but leaves no row checked, Help included.
    view.setSection(RootSection::help);
    view.setSection(std::nullopt);
    EXPECT_EQ(pageName(view), QStringLiteral("contentPicker"));
    EXPECT_FALSE(testing::find<QAbstractButton>(&view, QStringLiteral("macSection-Help"))->isChecked());
}

}  // namespace root_view_test
}  // namespace vq
