#include "teams/arena_opponents.hpp"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gmock/gmock.h>

#include "champions/champion_row.hpp"
#include "teams/arena_opponent_views.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace arena_opponents_test {

using ::testing::ElementsAre;

// Names out of order, one twice (kept in catalogue order), one lower-case (sorts after capitals).
std::shared_ptr<const raid::ChampionDataset> smallCatalogue() {
    raid::ChampionDataset dataset;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"kael", "Kael"}, {"athel", "Athel"}, {"elhain", "Elhain"}, {"galek", "Galek"},
             {"ursuga", "Ursuga Warcaller"}, {"twin", "Athel"}, {"zed", "zed"}, {"scyl", "Scyl of the Drakes"}})
        dataset.champions.push_back(raid::testing::champion(id, name));
    return std::make_shared<const raid::ChampionDataset>(std::move(dataset));
}

std::vector<std::string> idsOf(const std::vector<const raid::Champion*>& champions) {
    std::vector<std::string> ids;
    for (const raid::Champion* champion : champions) ids.push_back(champion->id);
    return ids;
}

TEST(ArenaOpponents, TheListIsTheCatalogueByNameUntilTheSearchHoldsALetter) {
    const auto catalogue = smallCatalogue();
    for (const char* blank : {"", "   ", " - . ,"}) {
        SCOPED_TRACE(blank);
        EXPECT_THAT(idsOf(arenaOpponentCandidates(*catalogue, blank)),
                    ElementsAre("athel", "twin", "elhain", "galek", "kael", "scyl", "ursuga", "zed"));
    }
    EXPECT_THAT(idsOf(arenaOpponentCandidates(*catalogue, "war")), ElementsAre("ursuga"));
    EXPECT_THAT(idsOf(chosenArenaOpponents(*catalogue, {"zed", "kael", "unknown"})), ElementsAre("kael", "zed"));
}

TEST(ArenaOpponents, AtMostFourAreChosenAndChoosingClearsTheSearch) {
    ArenaOpponentSelection selection{{"kael", "athel", "galek"}, "elh"};
    EXPECT_TRUE(selection.toggle("elhain"));
    EXPECT_EQ(selection.searchText, "");
    EXPECT_EQ(selection.ids.size(), 4u);
    EXPECT_FALSE(selection.rowEnabled("zed"));
    EXPECT_TRUE(selection.rowEnabled("kael"));
    selection.searchText = "ze";
    EXPECT_FALSE(selection.toggle("zed"));
    EXPECT_EQ(selection.ids.size(), 4u);
    // Removing keeps the search.
    EXPECT_TRUE(selection.toggle("kael"));
    EXPECT_EQ(selection.searchText, "ze");
    // An id the catalogue does not know still counts toward the four.
    ArenaOpponentSelection unknown{{"gone-1", "gone-2", "gone-3", "gone-4"}, ""};
    EXPECT_FALSE(unknown.toggle("kael"));
    EXPECT_EQ(selectedOpponentsHeader(unknown.ids.size()), "Selected (4/4)");
}

TEST(ArenaOpponents, ARemovedChosenRowHandsItsFocusToTheNextElseThePrevious) {
    const auto catalogue = smallCatalogue();
    // Listed as Athel, Athel (twin), Galek, Kael.
    const auto chosen = chosenArenaOpponents(*catalogue, {"kael", "athel", "twin", "galek"});
    const struct {
        const char* removed;
        std::optional<std::string> heir;
    } cases[] = {{"athel", "twin"}, {"twin", "galek"}, {"kael", "galek"}, {"unknown", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(opponentAfterRemoval(chosen, c.removed), c.heir) << c.removed;
    EXPECT_EQ(opponentAfterRemoval(chosenArenaOpponents(*catalogue, {"kael"}), "kael"), std::nullopt);
}

// The catalogue row of that champion now listed; rows the list has let go of are hidden until
// they are deleted.
ChampionRow* listedRow(const QWidget& picker, const std::string& id) {
    for (ChampionRow* row : picker.findChildren<ChampionRow*>(QStringLiteral("championRow-") + QString::fromStdString(id)))
        if (!row->isHidden()) return row;
    return nullptr;
}

TEST(ArenaOpponentPickerView, EditsTheChosenSetRowByRow) {
    std::vector<std::set<std::string>> changes;
    ArenaOpponentPickerView picker(nullptr, smallCatalogue(), {"kael"},
                                   [&](std::set<std::string> ids) { changes.push_back(std::move(ids)); });
    picker.show();
    const auto row = [&](const char* id) { return listedRow(picker, id); };
    const auto header = [&] { return testing::find<ListSection>(&picker, QStringLiteral("selectedEnemies"))->header()->text(); };
    EXPECT_EQ(header(), QStringLiteral("Selected (1/4)"));
    EXPECT_TRUE(row("kael")->isOwned());

    picker.searchField()->setText(QStringLiteral("gal"));
    EXPECT_EQ(row("athel"), nullptr);
    row("galek")->click();
    EXPECT_EQ(picker.searchField()->text(), QString());
    ASSERT_NE(row("athel"), nullptr);
    EXPECT_TRUE(row("athel")->isVisibleTo(&picker));
    row("athel")->click();
    row("elhain")->click();
    EXPECT_EQ(header(), QStringLiteral("Selected (4/4)"));
    EXPECT_FALSE(row("zed")->isEnabled());
    EXPECT_TRUE(row("kael")->isEnabled());
    EXPECT_EQ(changes.back(), (std::set<std::string>{"athel", "elhain", "galek", "kael"}));

    // The chosen row in the Selected section removes its champion; the search stays.
    picker.searchField()->setText(QStringLiteral("z"));
    testing::find<QPushButton>(&picker, QStringLiteral("selectedEnemy-kael"))->click();
    EXPECT_EQ(picker.searchField()->text(), QStringLiteral("z"));
    EXPECT_EQ(changes.back(), (std::set<std::string>{"athel", "elhain", "galek"}));
    EXPECT_TRUE(row("zed")->isEnabled());
    picker.searchField()->clear();
    ASSERT_NE(row("kael"), nullptr);
    EXPECT_FALSE(row("kael")->isOwned());
}

// Return or Space on a chosen row removes its champion and keeps the focus in the Selected
// section: on the next row, else the previous one, else the search field; the next Tab goes on
// from there rather than starting over at Done.
TEST(ArenaOpponentPickerView, ARemovalFromTheKeysKeepsTheFocusInTheSelectedSection) {
    const struct {
        const char* name;
        std::set<std::string> chosen;
        const char* removed;
        Qt::Key key;
        const char* focus;
        const char* afterTab;
    } cases[] = {
        {"the first of three", {"elhain", "galek", "kael"}, "elhain", Qt::Key_Return, "selectedEnemy-galek", "selectedEnemy-kael"},
        {"the middle one", {"elhain", "galek", "kael"}, "galek", Qt::Key_Space, "selectedEnemy-kael", "championRow-athel"},
        {"the last one", {"elhain", "galek", "kael"}, "kael", Qt::Key_Return, "selectedEnemy-galek", "championRow-athel"},
        {"the only one", {"kael"}, "kael", Qt::Key_Space, "enemySearch", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaOpponentPickerView picker(nullptr, smallCatalogue(), c.chosen, [](const std::set<std::string>&) {});
        picker.resize(600, 640);
        picker.show();
        QApplication::setActiveWindow(&picker);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        auto* row = testing::find<QPushButton>(&picker, QStringLiteral("selectedEnemy-") + QString::fromLatin1(c.removed));
        ASSERT_NE(row, nullptr);
        row->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(row, c.key);
        QApplication::processEvents();
        EXPECT_FALSE(picker.selection().ids.contains(c.removed));
        QWidget* focused = picker.focusWidget();
        ASSERT_NE(focused, nullptr) << "no control holds the focus";
        EXPECT_EQ(testing::describe(focused), c.focus);
        EXPECT_TRUE(focused->isVisible());
        if (!c.afterTab) continue;
        QTest::keyClick(focused, Qt::Key_Tab);
        ASSERT_NE(picker.focusWidget(), nullptr);
        EXPECT_EQ(testing::describe(picker.focusWidget()), c.afterTab);
    }
}

// A left click at a point of the picker's window, routed as the window system's are: to the
// widget under the point when the window takes it. Queued, it lands once the picker's work ends.
// `press` is MouseButtonDblClick for the second press of a double click. Made `gap` milliseconds
// after the last click, on the test library's clock of events (which it moves on by its
// double-click time after each release): the window system stamps each click with when the
// player made it.
void clickWindowAt(QWidget& window, QPoint at, bool queued = false, QEvent::Type press = QEvent::MouseButtonPress,
                   int gap = 80) {
    QWindow* handle = window.windowHandle();
    // (Time 0 is no time: that of an event the program makes itself.)
    const int made = QTest::lastMouseTimestamp = std::max(1, QTest::lastMouseTimestamp + gap - QTest::mouseDoubleClickInterval);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;   // a click the picker's work makes comes after
    for (const auto type : {press, QEvent::MouseButtonRelease}) {
        auto* event = new QMouseEvent(type, QPointF(at), QPointF(window.mapToGlobal(at)), Qt::LeftButton,
                                      type == press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event->setTimestamp(quint64(made));
        if (queued) {
            QCoreApplication::postEvent(handle, event);
        } else {
            QCoreApplication::sendEvent(handle, event);
            delete event;
        }
    }
}

// The player waits out the time in which a press is taken for one aimed at the rows before they
// moved.
void letTheRowsSettle() { QTest::lastMouseTimestamp += QApplication::doubleClickInterval(); }

// The whole shipped catalogue, as the player meets it: a search, a choice from it by a click,
// and clicks that land while the rows move under the pointer.
TEST(ArenaOpponentPickerView, ListsTheWholeCatalogueByMakingOnlyTheRowsInView) {
    const auto& catalogue = testing::shippedCatalogue();
    QWidget* window = nullptr;
    QPoint kaelSpot;
    int changes = 0;
    // The player clicks Kael's spot again while the picker is still at work on the first click.
    ArenaOpponentPickerView picker(nullptr, catalogue, {}, [&](const std::set<std::string>&) {
        if (++changes == 1) clickWindowAt(*window, kaelSpot, true);
    });
    window = &picker;
    picker.resize(600, 640);
    picker.show();
    QApplication::processEvents();
    ArenaOpponentRowList* list = picker.candidateList();
    ASSERT_EQ(list->rowCount(), catalogue->champions.size());
    EXPECT_LT(list->madeRows().size(), 40u);
    ASSERT_NE(listedRow(picker, "abbess"), nullptr);

    picker.searchField()->setText(QStringLiteral("kael"));
    QApplication::processEvents();
    EXPECT_EQ(list->rowCount(), arenaOpponentCandidates(*catalogue, "kael").size());
    EXPECT_EQ(listedRow(picker, "abbess"), nullptr);
    ChampionRow* kael = listedRow(picker, "kael");
    ASSERT_NE(kael, nullptr);
    kaelSpot = kael->mapTo(&picker, kael->rect().center());

    // Clicked as soon as it shows, the row is chosen. Neither the click queued during the work
    // nor one right after it (a double click) chooses the champion whose row has moved under
    // the pointer.
    clickWindowAt(picker, kaelSpot, false, QEvent::MouseButtonPress, QTest::mouseDoubleClickInterval);
    QApplication::processEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"kael"}));
    EXPECT_EQ(picker.searchField()->text(), QString());
    EXPECT_EQ(list->rowCount(), catalogue->champions.size());
    EXPECT_NE(testing::find<QPushButton>(&picker, QStringLiteral("selectedEnemy-kael")), nullptr);
    clickWindowAt(picker, kaelSpot);
    QApplication::processEvents();
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"kael"}));

    // The same spot later chooses what the player sees there.
    letTheRowsSettle();
    auto* under = qobject_cast<ChampionRow*>(picker.childAt(kaelSpot));
    ASSERT_NE(under, nullptr);
    const std::string underID = under->objectName().sliced(qsizetype(sizeof "championRow-" - 1)).toStdString();
    clickWindowAt(picker, kaelSpot);
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"kael", underID}));
    EXPECT_LT(list->madeRows().size(), 40u);

    // Clearing the search brings the whole catalogue back with the chosen rows marked.
    picker.searchField()->setText(QStringLiteral("zzzz"));
    EXPECT_EQ(list->rowCount(), 0u);
    picker.searchField()->clear();
    QApplication::processEvents();
    EXPECT_EQ(list->rowCount(), catalogue->champions.size());
    ASSERT_NE(listedRow(picker, underID), nullptr);
    ASSERT_FALSE(list->madeRows().empty());
    for (const auto& [index, made] : list->madeRows()) {
        const auto* row = static_cast<const ChampionRow*>(made);
        const std::string id = row->objectName().sliced(qsizetype(sizeof "championRow-" - 1)).toStdString();
        EXPECT_EQ(row->isOwned(), picker.selection().ids.contains(id)) << id;
    }
}

// Typed and clicked as a player does: the row in view is chosen however soon after the last
// key, and the search a choice empties keeps no clear button.
TEST(ArenaOpponentPickerView, ARowClickedRightAfterTypingIsChosenAndTheEmptiedSearchHasNoClearButton) {
    const auto& catalogue = testing::shippedCatalogue();
    ArenaOpponentPickerView picker(nullptr, catalogue, {}, {});
    picker.resize(600, 640);
    picker.show();
    QApplication::processEvents();
    auto* search = testing::find<QLineEdit>(&picker, QStringLiteral("enemySearch"));
    auto* clearButton = search->findChild<QToolButton*>();
    ASSERT_NE(clearButton, nullptr);
    // The button fades in and out; gone is hidden or fully faded.
    const auto clearShown = [&] { return clearButton->isVisible() && clearButton->property("opacity").toReal() > 0; };

    QTest::keyClicks(search, QStringLiteral("aox"));
    EXPECT_TRUE(testing::waitUntil(clearShown));
    ChampionRow* aox = listedRow(picker, "aox_the_rememberer");
    ASSERT_NE(aox, nullptr);
    QTest::mouseClick(aox, Qt::LeftButton);
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"aox_the_rememberer"}));
    EXPECT_EQ(search->text(), QString());
    EXPECT_TRUE(testing::waitUntil([&] { return !clearShown(); }));

    // Typed again, the field offers its button again, and the button empties it.
    QTest::keyClicks(search, QStringLiteral("kae"));
    EXPECT_TRUE(testing::waitUntil(clearShown));
    QTest::mouseClick(clearButton, Qt::LeftButton);
    EXPECT_EQ(search->text(), QString());
    EXPECT_TRUE(testing::waitUntil([&] { return !clearShown(); }));

    // A double click on a row of the whole list: the first click chooses it and the rows move
    // down under the Selected section's new row; the second press, which the window system
    // sends as a double click, chooses nothing.
    const std::string id = arenaOpponentCandidates(*catalogue, "").at(2)->id;
    ChampionRow* row = listedRow(picker, id);
    ASSERT_NE(row, nullptr);
    const QPoint spot = row->mapTo(&picker, row->rect().center());
    QTest::mouseClick(row, Qt::LeftButton);
    clickWindowAt(picker, spot, false, QEvent::MouseButtonDblClick);
    QApplication::processEvents();
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"aox_the_rememberer", id}));
    // Another row clicked at once is a new choice.
    const std::string next = arenaOpponentCandidates(*catalogue, "").at(4)->id;
    ASSERT_NE(listedRow(picker, next), nullptr);
    QTest::mouseClick(listedRow(picker, next), Qt::LeftButton);
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"aox_the_rememberer", id, next}));
}

// Whether the player sees the whole control: shown, and not cut off by the list's edges.
bool whollyInView(QWidget* control) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    return control && control->isVisible() && control->visibleRegion().boundingRect() == control->rect();
}

// The keyboard alone: after a choice the focus stays on a control the player sees, so that the
// next key acts on it. A choice from a search leaves the focus in the emptied search; one from
// the whole list keeps it on the row, brought back into view when the Selected section grows
// above it.
TEST(ArenaOpponentPickerView, AChoiceFromTheKeyboardLeavesTheFocusOnAControlInView) {
    const auto& catalogue = testing::shippedCatalogue();
    ArenaOpponentPickerView picker(nullptr, catalogue, {}, {});
    picker.resize(600, 640);
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QLineEdit* search = picker.searchField();
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search, QStringLiteral("kael"));
    ChampionRow* kael = listedRow(picker, "kael");
    ASSERT_NE(kael, nullptr);
    for (int press = 0; press < 6 && QApplication::focusWidget() != kael; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), kael);
    QTest::keyClick(kael, Qt::Key_Return);
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"kael"}));
    EXPECT_EQ(QApplication::focusWidget(), search);
    EXPECT_TRUE(whollyInView(QApplication::focusWidget()));
    // Space there types; it chooses no champion out of view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(picker.selection().ids, (std::set<std::string>{"kael"}));
    picker.close();

    // The lowest row wholly in view, chosen with Return: the new row above pushes it down.
    ArenaOpponentPickerView whole(nullptr, catalogue, {"kael"}, {});
    whole.resize(600, 640);
    whole.show();
    QApplication::setActiveWindow(&whole);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&whole));
    ChampionRow* lowest = nullptr;
    for (const auto& [index, made] : whole.candidateList()->madeRows())
        if (whollyInView(made)) lowest = static_cast<ChampionRow*>(made);
    ASSERT_NE(lowest, nullptr);
    const QString lowestName = lowest->objectName();
    lowest->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lowest, Qt::Key_Return);
    EXPECT_EQ(whole.selection().ids.size(), 2u);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), lowestName);
    EXPECT_TRUE(whollyInView(QApplication::focusWidget()));
}

TEST(ArenaOpponentCard, OffersToAddAnEmptyTeamAndToEditOrClearAChosenOne) {
    int edits = 0;
    int clears = 0;
    ArenaOpponentCard empty({}, [&] { ++edits; }, [&] { ++clears; });
    EXPECT_EQ(empty.editButton()->text(), QStringLiteral("Add enemy team"));
    EXPECT_EQ(empty.clearButton(), nullptr);
    empty.editButton()->click();

    const auto catalogue = smallCatalogue();
    ArenaOpponentCard chosen({catalogue->champions[0], catalogue->champions[4]}, [&] { ++edits; }, [&] { ++clears; });
    EXPECT_EQ(chosen.editButton()->text(), QStringLiteral("Edit enemy team"));
    ASSERT_NE(chosen.clearButton(), nullptr);
    chosen.clearButton()->click();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(clears, 1);
    const auto texts = chosen.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("Recommendations are adjusted for the selected enemy team.");
    }));
}

}  // namespace arena_opponents_test
}  // namespace vq
