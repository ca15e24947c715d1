/*
 * Tests the swap search, the candidate text and the sheet, using generated runs and the shipped
 * catalogue. topPickSwap builds the request the screen would open for the top pick's second
 * member. HeldSearch blocks the search on a semaphore so a test can see the comparing state, or
 * close the sheet before the search ends. Tests that wait on a real search allow up to two
 * minutes.
 */
#include "recommendations/swap/swap_sheet.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>

#include <gmock/gmock.h>

#include "recommendations/testing/generated_results.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace swap_sheet_test {

using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::Optional;

// The swap of the top pick's second member, as the screen would open it after a run.
SwapRequest topPickSwap(raid::GameContent content, raid::TeamPlanningMode mode = raid::TeamPlanningMode::readyNow) {
    const auto& run = testing::generatedRun(content, mode);
    SwapRequest request;
    request.id = raid::Uuid::random();
    request.content = content;
    // at() throws if the run has no team or the team has fewer than two members, which stops the
    // test early.
    request.team = run.output.result.teams.at(0);
    request.member = request.team.members.at(1);
    request.request = run.request;
    request.dataset = testing::shippedCatalogue();
    // Other teams start at index 1, so the top pick is never listed as its own duplicate. Each is
    // titled with otherTeamTitle of its index.
    for (std::size_t i = 1; i < run.output.result.teams.size(); ++i) {
        std::set<std::string> ids;
        for (const raid::TeamMember& member : run.output.result.teams[i].members) ids.insert(member.champion.id);
        request.otherTeams.push_back({otherTeamTitle(static_cast<std::int64_t>(i)), ids});
    }
    return request;
}

TEST(SwapSearch, ClanBossCandidatesCarryTheirSurvivalVerdict) {
    const SwapRequest request = topPickSwap(raid::GameContent::clanBoss);
    const auto options = searchSwapOptions(request);
    ASSERT_FALSE(options.empty());
    // The bound is kSwapOptionLimit.
    EXPECT_LE(options.size(), 8u);
    const auto heading = swapCandidatesHeading(options, raid::SelectionGoal::balanced);
    EXPECT_EQ(heading.header, "Candidates to test");
    EXPECT_EQ(heading.footer,
              "Safer options come first, then higher team scores within each risk level. Test any lineup in game "
              "before relying on it.");
    // The same options with a damage-type goal switch only the footer.
    EXPECT_EQ(swapCandidatesHeading(options, raid::SelectionGoal::fastClear).footer,
              "Ordered for your damage goal. Survival risks are still shown; test them in game.");
    for (std::size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(options[i].replacement.id);
        ASSERT_TRUE(options[i].clanBossSurvival.has_value());
        const auto row = swapOptionRowContent(options[i], request, i == 0);
        // The risk's title on every row, the first one too, in place of "Best fit".
        EXPECT_EQ(row.badge, std::string(raid::title(options[i].clanBossSurvival->risk)));
        EXPECT_EQ(row.survivalWarnings, options[i].clanBossSurvival->warnings);
        const auto changes = raid::SwapOption::lineChanges(request.team.reasons, options[i].team.reasons);
        EXPECT_EQ(row.coversSameNeeds, changes.gained.empty() && changes.lost.empty());
        EXPECT_EQ(row.adds.size(), changes.gained.size());
        EXPECT_EQ(row.accessibilityHint, "Puts " + options[i].replacement.name + " in this slot");
        // No candidate may be one of the members who stay on the team.
        for (const raid::TeamMember& member : request.team.members) {
            if (member.champion.id != request.member.champion.id) {
                EXPECT_NE(options[i].replacement.id, member.champion.id);
            }
        }
    }
}

// Dragon candidates have no survival verdict, so the plain heading and the "Best fit" badge apply.
TEST(SwapSearch, OtherContentsRankBestFitFirstAndNoOneLeftIsSaid) {
    const SwapRequest request = topPickSwap(raid::GameContent::dragon);
    const auto options = searchSwapOptions(request);
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(swapCandidatesHeading(options, raid::SelectionGoal::damage).header, "Best replacements");
    EXPECT_EQ(swapOptionRowContent(options[0], request, true).badge, "Best fit");
    // Without a verdict, a row that is not the best has no badge at all.
    EXPECT_EQ(swapOptionRowContent(options[1], request, false).badge, std::nullopt);
    // A single-carry search for a team that is no Clan Boss single-carry team finds no one.
    SwapRequest singleCarry = request;
    singleCarry.preserveSingleCarry = true;
    EXPECT_THAT(searchSwapOptions(singleCarry), IsEmpty());
}

TEST(SwapRows, LabelsOfChangesAndDuplicateLineups) {
    // Only the part before ": " survives; a title without ": " comes back unchanged.
    EXPECT_EQ(changeLineLabel("Decrease DEF: more damage from everyone"), "Decrease DEF");
    EXPECT_EQ(changeLineLabel("Cooldown cycling"), "Cooldown cycling");
    SwapRequest request = topPickSwap(raid::GameContent::clanBoss);
    raid::SwapOption option;
    option.team = testing::generatedRun(raid::GameContent::clanBoss).output.result.teams.at(0);
    // The first entry's single made-up ID never matches. The second is filled with the option's
    // own members, so it must match.
    request.otherTeams = {{"Alternative 1", {"x#copy1"}}, {"Top pick", {}}};
    for (const raid::TeamMember& member : option.team.members) request.otherTeams[1].memberIDs.insert(member.champion.id);
    EXPECT_EQ(duplicateLineupTitle(option, request), "Top pick");
    // The matched title "Top pick" is lowered in the row's text.
    EXPECT_EQ(swapOptionRowContent(option, request, false).duplicateLine, "Same lineup as your top pick");
    // Only the non-matching entry is left, so no duplicate is found.
    request.otherTeams.pop_back();
    EXPECT_EQ(duplicateLineupTitle(option, request), std::nullopt);
    EXPECT_EQ(swapNotAvailableFooter(request),
              "Leaves " + request.member.champion.name + " out of every Clan Boss team until you bring them back.");
}

// A search the test lets go of.
struct HeldSearch {
    // The permit starts at zero, so the search blocks until the test releases it. Both counters
    // are shared pointers, so the search's copies outlive HeldSearch and the sheet.
    std::shared_ptr<QSemaphore> permit = std::make_shared<QSemaphore>(0);
    // Counts finished searches, which lets a test see the worker end even when no sheet is left to
    // receive the result.
    std::shared_ptr<std::atomic<int>> finished = std::make_shared<std::atomic<int>>(0);
    SwapSearch search() {
        return [permit = permit, finished = finished](const SwapRequest& request) {
            permit->acquire();
            auto options = searchSwapOptions(request);
            ++*finished;
            return options;
        };
    }
};

TEST(TeamSwapSheet, ComparesThenListsAndChoosesWithoutClosingItself) {
    const SwapRequest request = topPickSwap(raid::GameContent::dragon);
    HeldSearch held;
    std::vector<std::string> chosen;
    int markedUnavailable = 0;
    TeamSwapSheet sheet(request, [&](const raid::SwapOption& option) { chosen.push_back(option.replacement.id); },
                        [&] { ++markedUnavailable; }, nullptr, held.search());
    sheet.show();
    // Before the release, the progress row and the not-available button are both present.
    EXPECT_NE(testing::find<QWidget>(&sheet, QStringLiteral("swapComparing")), nullptr);
    EXPECT_NE(testing::find<QAbstractButton>(&sheet, QStringLiteral("swapNotAvailable")), nullptr);
    held.permit->release();
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.options().has_value(); }, std::chrono::minutes(2)));
    const auto& options = *sheet.options();
    ASSERT_FALSE(options.empty());
    auto* row = testing::find<QAbstractButton>(&sheet, QStringLiteral("swapOption-") + QString::fromStdString(options[1].replacement.id));
    ASSERT_NE(row, nullptr);
    // The click calls onChoose_ at once, so chosen can be checked without waiting.
    row->click();
    EXPECT_EQ(chosen, std::vector<std::string>{options[1].replacement.id});
    testing::find<QAbstractButton>(&sheet, QStringLiteral("swapNotAvailable"))->click();
    EXPECT_EQ(markedUnavailable, 1);
    EXPECT_TRUE(sheet.isVisible());   // the owner closes it
    sheet.doneButton()->click();       // Cancel
    EXPECT_FALSE(sheet.isVisible());
    // Cancel closes the sheet without adding a choice.
    EXPECT_EQ(chosen.size(), 1u);
}

// Each candidate's name stays on one line while the row has room for it, the needs-building
// symbol right beside it, and its badge is a capsule one line high.
void expectOneLineNames(const SwapRequest& request, bool unbuilt) {
    // This uses the real searchSwapOptions, because the default search argument applies.
    TeamSwapSheet sheet(request, [](const raid::SwapOption&) {}, [] {}, nullptr);
    sheet.resize(560, 540);   // the sheet's least size
    sheet.show();
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.options().has_value(); }, std::chrono::minutes(2)));
    ASSERT_FALSE(sheet.options()->empty());
    // Lets pending layout passes settle before any geometry is read.
    testing::spin(10);
    for (const raid::SwapOption& option : *sheet.options()) {
        SCOPED_TRACE(option.replacement.name);
        auto* row = testing::find<QAbstractButton>(&sheet, QStringLiteral("swapOption-") + QString::fromStdString(option.replacement.id));
        ASSERT_NE(row, nullptr);
        QLabel* name = nullptr;
        // The name label is found by its text, not its object name.
        for (QLabel* label : row->findChildren<QLabel*>())
            if (label->text() == QString::fromStdString(option.replacement.name)) name = label;
        ASSERT_NE(name, nullptr);
        auto* badge = testing::find<QLabel>(row, QStringLiteral("swapBadge"));
        // A badge is required only for ready-now Clan Boss rows. In the unbuilt run a row may lack
        // one.
        if (!unbuilt) ASSERT_NE(badge, nullptr) << "every Clan Boss candidate ready now carries its survival verdict";
        const QFontMetrics nameLines(name->font());
        // Guard on the check itself: name plus badge plus 40 px of slack must fit in the row less
        // the 44 px tile and 12 px spacing. Otherwise wrapping would be correct and the test would
        // mean nothing.
        ASSERT_LT(nameLines.horizontalAdvance(name->text()) + (badge ? badge->width() : 0) + 40, row->width() - 44 - 12)
            << "the row is too narrow for this check";
        EXPECT_GE(name->width(), nameLines.horizontalAdvance(name->text()));
        // Anything under two line spacings means the name took one line.
        EXPECT_LT(name->height(), 2 * nameLines.lineSpacing()) << "a name that fits was wrapped";
        if (badge) {
            const QFontMetrics badgeLines(badge->font());
            EXPECT_GE(badge->width(), badgeLines.horizontalAdvance(badge->text()));
            EXPECT_LT(badge->height(), 2 * badgeLines.lineSpacing()) << "the capsule stretched past one line";
        }
        auto* hammer = testing::find<QLabel>(row, QStringLiteral("swapNeedsBuilding"));
        ASSERT_EQ(hammer != nullptr, unbuilt);
        // geometry().right() is x + width − 1, so subtracting 1 more gives the true gap. It may be
        // at most the title's 6 px spacing plus 1.
        if (hammer) EXPECT_LE(hammer->x() - name->geometry().right() - 1, 6 + 1) << "a gap before the hammer";
    }
}

TEST(TeamSwapSheet, NamesThatFitTakeOneLineAndBadgesStayOneLineHigh) {
    expectOneLineNames(topPickSwap(raid::GameContent::clanBoss), false);
    // Planning upgrades, with every copy of the roster rated Unbuilt: each name has the hammer.
    SwapRequest planning = topPickSwap(raid::GameContent::clanBoss, raid::TeamPlanningMode::planUpgrades);
    // Marking every roster copy as unbuilt should put the hammer on every candidate.
    for (const raid::Champion& copy : planning.request.roster) planning.request.unbuiltInstanceIDs.insert(copy.id);
    expectOneLineNames(planning, true);
}

// Every name of the catalogue, as a candidate to build with a badge, in a row of the sheet's
// least width: one line, the hammer right after it.
TEST(SwapOptionRow, EveryNameFitsOnOneLineBesideItsHammer) {
    // Counts the names actually checked, so the final bound proves the skip below did not empty
    // the test.
    int checked = 0;
    for (const raid::Champion& champion : testing::shippedCatalogue()->champions) {
        raid::SwapOption option;
        option.replacement = champion;
        SwapOptionRowContent content;
        content.name = champion.name;
        content.isUnbuilt = true;
        // A long badge text leaves the name the least room.
        content.badge = "Build evidence missing";
        SwapOptionRow row(option, content);
        row.resize(480, row.heightForWidth(480));   // 560 less the list's insets and the tile
        // Activating the layout applies the geometry without an event loop.
        row.layout()->activate();
        auto* name = testing::find<QLabel>(&row, QStringLiteral("swapOptionName"));
        auto* hammer = testing::find<QLabel>(&row, QStringLiteral("swapNeedsBuilding"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(hammer, nullptr);
        const QFontMetrics lines(name->font());
        // Names wider than 200 px may wrap legitimately, so they are left out.
        if (lines.horizontalAdvance(name->text()) > 200) continue;   // long enough to wrap anyway
        SCOPED_TRACE(champion.name);
        EXPECT_LT(name->height(), 2 * lines.lineSpacing()) << "a name that fits was wrapped";
        EXPECT_LE(hammer->x() - name->geometry().right() - 1, 6 + 1) << "a gap before the hammer";
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

// The sheet is destroyed at the closing brace before the search is released. The choice callback
// must never run afterwards.
TEST(TeamSwapSheet, ASearchEndingAfterTheSheetClosedGoesWithIt) {
    HeldSearch held;
    int chosen = 0;
    {
        TeamSwapSheet sheet(topPickSwap(raid::GameContent::dragon), [&](const raid::SwapOption&) { ++chosen; }, [] {},
                            nullptr, held.search());
        sheet.show();
    }
    held.permit->release();
    // Waits for the worker to finish, which proves the search really ran to completion.
    ASSERT_TRUE(testing::waitUntil([&] { return held.finished->load() == 1; }, std::chrono::minutes(2)));
    testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));   // any late delivery would come now
    EXPECT_EQ(chosen, 0);
}

TEST(TeamSwapSheet, NoOneElseSaysSo) {
    SwapRequest request = topPickSwap(raid::GameContent::dragon);
    // An empty roster leaves no one to propose, which should produce the empty-state text.
    request.request.roster.clear();   // nobody to propose
    TeamSwapSheet sheet(request, [](const raid::SwapOption&) {}, [] {}, nullptr);
    sheet.show();
    // Uses waitUntil's default timeout; the search over an empty roster is expected to be quick.
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.options().has_value(); }));
    EXPECT_THAT(*sheet.options(), IsEmpty());
    auto* none = testing::find<QLabel>(&sheet, QStringLiteral("swapNoCandidates"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("No one else on your roster can take this slot."));
}

}  // namespace swap_sheet_test
}  // namespace vq
