#include "shell/content_picker_view.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <gmock/gmock.h>

#include "roster/roster_entry_view.hpp"
#include "shell/root_view.hpp"
#include "teams/team_builder_view.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"
#include "ui/navigation.hpp"
#include "ui/styles.hpp"

namespace vq {
namespace content_picker_view_test {

TEST(ContentPicker, AsManyColumnsAsFitAt260PointsWith16Between) {
    const struct {
        int width;
        int columns;
    } cases[] = {{200, 1}, {535, 1}, {536, 2}, {811, 2}, {812, 3}, {1040, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(contentGridColumns(c.width), c.columns);
    }
}

// Seven cards three to a row: 0 1 2 / 3 4 5 / 6. The arrows stop where a grid of cards ends:
// at a row's ends across, at the top and bottom rows up and down.
TEST(ContentPicker, ArrowsGoAlongARowAndStopAtItsEnds) {
    const struct {
        const char* name;
        int from;
        int key;
        bool rightToLeft;
        std::optional<int> to;
    } cases[] = {
        {"Right along the row", 0, Qt::Key_Right, false, 1},
        {"Right on the row's last card stays", 2, Qt::Key_Right, false, 2},
        {"Left on the row's first card stays", 3, Qt::Key_Left, false, 3},
        {"Left along the row", 4, Qt::Key_Left, false, 3},
        {"Right on the last card, alone in its row, stays", 6, Qt::Key_Right, false, 6},
        {"Right to left: Left goes to the next card", 1, Qt::Key_Left, true, 2},
        {"Right to left: Left on the row's last card stays", 2, Qt::Key_Left, true, 2},
        {"Right to left: Right on the row's first card stays", 3, Qt::Key_Right, true, 3},
        {"Down a row", 1, Qt::Key_Down, false, 4},
        {"Down above the short last row, to its last card", 5, Qt::Key_Down, false, 6},
        {"Down on the last row stays", 6, Qt::Key_Down, false, 6},
        {"Up on the first row stays", 1, Qt::Key_Up, false, 1},
        {"Up a row", 6, Qt::Key_Up, false, 3},
        {"Not an arrow", 1, Qt::Key_Home, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contentGridCardAfterArrow(c.from, 7, 3, c.key, c.rightToLeft), c.to);
    }
}

struct PickerFixture {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    AppEnvironment env{testing::shippedCatalogue(), folder.context, fakes.services()};
};

TEST(ContentPicker, ShowsEveryContentAndTheBannerWhileTheRosterIsEmpty) {
    PickerFixture f;
    std::vector<raid::GameContent> opened;
    int setUp = 0;
    ContentPickerView picker(
        f.env, [&] { ++setUp; }, [] {}, [&](raid::GameContent c) { opened.push_back(c); });
    picker.resize(1600, 900);
    picker.show();
    EXPECT_TRUE(picker.showsBanner());
    // A wide window stops the page's column at 1080 points: three columns.
    ASSERT_TRUE(testing::waitUntil([&] { return picker.columnCount() == 3; }));
    for (const raid::GameContent content : raid::kAllGameContents) {
        SCOPED_TRACE(std::string(raid::rawValue(content)));
        MacContentCard* card = picker.card(content);
        card->click();
        EXPECT_EQ(opened.back(), content);
        EXPECT_EQ(card->toolTip(), QStringLiteral("Build your %1 team").arg(QString::fromUtf8(raid::title(content).data())));
    }
    testing::find<QAbstractButton>(&picker, QStringLiteral("setUpRoster"))->click();
    EXPECT_EQ(setUp, 1);

    MacContentCard* card = picker.card(raid::GameContent::hydra);
    EXPECT_EQ(card->borderColor(), QColor::fromRgbF(1, 1, 1, 0.16f));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_EQ(card->borderColor(), style::accentGold());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    EXPECT_FALSE(card->isHovered());

    // The first champion stored takes the banner away at once; a narrow window has one column.
    testing::addOwned(f.folder.store, "kael");
    EXPECT_FALSE(picker.showsBanner());
    picker.resize(560, 900);
    EXPECT_TRUE(testing::waitUntil([&] { return picker.columnCount() == 1; }));
}

// The pointer is moved by the platform's own cursor, which sends the window the enter, leave
// and move events a real pointer would; the cards then move under it without one.
TEST(ContentPicker, OnlyTheCardUnderThePointerIsHoveredWhenCardsMoveUnderIt) {
    PickerFixture f;
    const QPoint restore = QCursor::pos();
    ContentPickerView picker(f.env, [] {}, [] {}, [](raid::GameContent) {});
    const auto cardAt = [&](QPoint global) -> MacContentCard* {
        for (const raid::GameContent content : raid::kAllGameContents) {
            MacContentCard* card = picker.card(content);
            if (card->isVisible() && card->rect().contains(card->mapFromGlobal(global))) return card;
        }
        return nullptr;
    };
    const auto hovered = [&] {
        std::vector<raid::GameContent> shown;
        for (const raid::GameContent content : raid::kAllGameContents)
            if (picker.card(content)->isHovered()) shown.push_back(content);
        return shown;
    };
    // Layouts settle over a few turns of the event loop: in the end only the card under the
    // pointer, if any, is hovered.
    const auto followsThePointer = [&] {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            testing::spin(30);
        }
        return testing::waitUntil([&] {
            MacContentCard* under = cardAt(QCursor::pos());
            return hovered() == (under ? std::vector<raid::GameContent>{under->content()} : std::vector<raid::GameContent>{});
        }, 3000);
    };

    // Shown under a pointer that has not moved: the card there is hovered, and only that one.
    QCursor::setPos(206, 420);
    picker.setGeometry(0, 0, 800, 580);
    picker.show();
    ASSERT_TRUE(testing::waitUntil([&] { return picker.windowHandle()->isExposed() && picker.columnCount() == 2; }));
    EXPECT_TRUE(followsThePointer());
    EXPECT_NE(cardAt(QCursor::pos()), nullptr);

    // The pointer moves onto Dragon; then the window narrows to one column and Dragon moves away.
    MacContentCard* dragon = picker.card(raid::GameContent::dragon);
    QCursor::setPos(dragon->mapToGlobal(dragon->rect().center()));
    ASSERT_TRUE(testing::waitUntil([&] { return hovered() == std::vector{raid::GameContent::dragon}; }, 3000));
    picker.resize(560, 580);
    ASSERT_TRUE(testing::waitUntil([&] { return picker.columnCount() == 1; }));
    EXPECT_TRUE(followsThePointer()) << "Dragon keeps the border";
    MacContentCard* now = cardAt(QCursor::pos());
    EXPECT_NE(now, nullptr);
    EXPECT_NE(now, dragon);

    // A scroll moves the cards under the still pointer too.
    auto* scroll = picker.findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 200);
    EXPECT_TRUE(followsThePointer());
    EXPECT_NE(cardAt(QCursor::pos()), now);

    // Out of the window, no card keeps the border, whichever card Qt last saw the pointer over.
    QCursor::setPos(790, 590);
    EXPECT_TRUE(followsThePointer());
    EXPECT_EQ(hovered(), std::vector<raid::GameContent>{});
    QCursor::setPos(restore);
}

TEST(ContentPicker, ACardOpensItsTeamBuilderInTheBuildSection) {
    PickerFixture f;
    RootView root(f.env);
    root.resize(1180, 820);
    root.show();
    root.setSection(RootSection::build);
    auto* picker = static_cast<ContentPickerView*>(root.page(RootSection::build));
    picker->card(raid::GameContent::hydra)->click();
    NavigationStack* stack = root.navigation(RootSection::build);
    ASSERT_EQ(stack->depth(), 2);
    auto* builder = qobject_cast<TeamBuilderView*>(root.currentPage());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->content(), raid::GameContent::hydra);
    EXPECT_NE(qobject_cast<RosterEntryView*>(builder->currentPage()), nullptr);   // an empty roster
    testing::find<QAbstractButton>(builder, QStringLiteral("navigationBack"))->click();
    EXPECT_EQ(stack->depth(), 1);

    // Away to another section and back: Build shows its grid again, whichever way it is left.
    for (const char* away : {"macSection-Find", "macSection-Help"}) {
        SCOPED_TRACE(away);
        picker->card(raid::GameContent::spider)->click();
        ASSERT_EQ(stack->depth(), 2);
        testing::find<QAbstractButton>(&root, QString::fromUtf8(away))->click();
        testing::find<QAbstractButton>(&root, QStringLiteral("macSection-Build"))->click();
        EXPECT_EQ(stack->depth(), 1);
        EXPECT_EQ(root.currentPage(), picker);
    }
    // Choosing Build again while on it leaves the open page as it is.
    picker->card(raid::GameContent::dragon)->click();
    testing::find<QAbstractButton>(&root, QStringLiteral("macSection-Build"))->click();
    EXPECT_EQ(stack->depth(), 2);
    root.setSection(std::nullopt);   // no selection shows Build too
    EXPECT_EQ(stack->depth(), 2);
    stack->pop();

    testing::find<QAbstractButton>(picker, QStringLiteral("scanRoster"))->click();
    EXPECT_EQ(root.section(), RootSection::roster);
}

}  // namespace content_picker_view_test
}  // namespace vq
