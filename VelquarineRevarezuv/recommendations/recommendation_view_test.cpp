#include "recommendations/recommendation_view.hpp"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <gmock/gmock.h>

#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "json/json.hpp"
#include "recommendations/cards/team_card.hpp"
#include "recommendations/encounter_controls_view.hpp"
#include "recommendations/recommendation_card.hpp"
#include "recommendations/recommendation_progress_views.hpp"
#include "recommendations/recommendation_settings.hpp"
#include "recommendations/results_list_view.hpp"
#include "recommendations/swap/swap_sheet.hpp"
#include "recommendations/team_header.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/focus_ring.hpp"
#include "ui/user_defaults.hpp"

namespace vq {
namespace recommendation_view_test {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(RecommendationView, TheLoadingViewCountsTheFieldableRoster) {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    AppEnvironment env{testing::shippedCatalogue(), folder.context, fakes.services()};
    for (std::size_t i = 0; i < 10; ++i) testing::addOwned(folder.store, testing::shippedCatalogue()->champions[i].id);
    testing::addOwned(folder.store, testing::shippedCatalogue()->champions[10].id, 2);

    // Never shown, so no run starts and no result arrives.
    RecommendationView view(raid::GameContent::hydra, env);
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("recommendationLoadingCount"))->text(),
              QStringLiteral("Comparing 12 champions for your Hydra team."));
    EXPECT_EQ(view.loadingView()->accessibleName(),
              QStringLiteral("Analyzing your roster. Comparing 12 champions for your Hydra team."));
}

TEST(TeamHeader, SharesTheTeamAsAnImageOrAMessage) {
    testing::FakeServices fakes;
    raid::testing::TemporaryDirectory folder("vq-share");
    std::vector<raid::Champion> champions(testing::shippedCatalogue()->champions.begin(),
                                          testing::shippedCatalogue()->champions.begin() + 5);
    TeamHeader header(QStringLiteral("Top pick"), true,
                      TeamShareImage{raid::GameContent::clanBoss, testing::teamOf(champions, true)}, fakes.services());
    EXPECT_EQ(header.shareButton()->accessibleName(), QStringLiteral("Share this Clan Boss team as an image"));
    const auto action = [&](const char* name) {
        return header.shareButton()->menu()->findChild<QAction*>(QString::fromUtf8(name));
    };

    action("copyTeamMessage")->trigger();
    ASSERT_EQ(fakes.clipboard.texts.size(), 1u);
    EXPECT_THAT(fakes.clipboard.texts[0].toStdString(),
                StartsWith("My Clan Boss team, built by Velquarine from the champions I own: https://"));
    EXPECT_THAT(fakes.clipboard.texts[0].toStdString(), HasSubstr("&ct=teamcard&mt=8"));

    action("copyTeamImage")->trigger();
    ASSERT_EQ(fakes.clipboard.images.size(), 1u);
    EXPECT_EQ(fakes.clipboard.images[0].width(), 1200);   // 400 points at three pixels each

    const std::filesystem::path saved = folder / "shared" / "Velquarine Team.png";
    std::filesystem::create_directory(folder / "shared");
    fakes.files.nextFile = QString::fromStdString(saved.string());
    action("saveTeamImage")->trigger();
    const QImage read(QString::fromStdString(saved.string()), "PNG");
    EXPECT_EQ(read.width(), 1200);
    EXPECT_EQ(read.height(), fakes.clipboard.images[0].height());

    // A destination whose folder is a file: the player is told, and nothing is left behind.
    fakes.files.nextFile = QString::fromStdString((saved / "inside-a-file.png").string());
    action("saveTeamImage")->trigger();
    auto* alert = testing::find<QMessageBox>(&header, QStringLiteral("shareSaveFailed"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't save image"));
    EXPECT_THAT(alert->informativeText().toStdString(), StartsWith("The image could not be saved"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "shared"), {}), 1);
}

// The list's rows by object name, top to bottom (unnamed rows as "-").
std::vector<std::string> rowNames(RecommendationView& view) {
    std::vector<std::string> names;
    QLayout* rows = view.list()->widget()->layout();
    for (int i = 0; i < rows->count(); ++i) {
        QWidget* row = rows->itemAt(i)->widget();
        if (!row || row->isHidden()) continue;
        QString name = row->objectName();
        if (name.isEmpty())
            if (auto* title = row->findChild<QLabel*>(QStringLiteral("sectionHeader"))) name = title->text();
        names.push_back(name.isEmpty() ? "-" : name.toStdString());
    }
    return names;
}

// The named widget in view (rows laid out anew leave their old widgets hidden until deleted).
template <class T = QWidget>
T* shown(const QWidget* root, const QString& name) {
    for (T* widget : root->findChildren<T*>(name))
        if (widget->isVisible()) return widget;
    return nullptr;
}

struct ShownScreen {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    AppEnvironment env{testing::shippedCatalogue(), folder.context, fakes.services()};
    std::unique_ptr<RecommendationView> view;

    // `prepare` sets the user defaults the screen starts from.
    ShownScreen(raid::GameContent content, std::size_t copies, const std::function<void(UserDefaults&)>& prepare = {}) {
        testing::importCatalogueCapture(folder.store, *testing::shippedCatalogue(), copies);
        if (prepare) prepare(*fakes.defaults);
        view = std::make_unique<RecommendationView>(content, env);
        view->resize(950, 820);
        view->show();
        settle();
    }
    // The view as the active window, so that the keyboard reaches it.
    RecommendationView& activated() {
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return *view;
    }
    bool settle() {
        return testing::waitUntil(
            [&] {
                return view->state().run().result && !view->state().isCalculating() && !view->isListPending() &&
                       !view->isRevealingTop();
            },
            std::chrono::minutes(2));
    }
};

TEST(RecommendationView, RowsStandInTheirOrder) {
    ShownScreen hydra(raid::GameContent::hydra, 160);
    ASSERT_FALSE(hydra.view->state().run().result->teams.empty());
    const auto names = rowNames(*hydra.view);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "resultsTop");
    EXPECT_EQ(names.back(), "-");   // the footer line
    const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("-"), at("teamRow-0"));   // the one-team-per-key note, a card, comes before the teams
    EXPECT_NE(testing::find(hydra.view->list(), QStringLiteral("championLockNote")), nullptr);
    EXPECT_LT(at("teamRow-0"), at("teamRow-1"));
    EXPECT_EQ(testing::find(hydra.view->list(), QStringLiteral("startingPointNote"))->isVisible(), true);

    // A roster too small for a team: the short-roster message stands right under the header.
    ShownScreen small(raid::GameContent::clanBoss, 3);
    const auto smallNames = rowNames(*small.view);
    ASSERT_GE(smallNames.size(), 2u);
    EXPECT_EQ(smallNames[1], "shortRosterMessage");
    EXPECT_EQ(shown(small.view->list(), QStringLiteral("rosterHint")), nullptr);   // the message says it all
}

TEST(RecommendationView, TheSingleCarryHeadingReadsAsItsTextAndIsNamedByItsIdentifier) {
    ShownScreen s(raid::GameContent::clanBoss, 160);
    ASSERT_TRUE(s.view->state().run().result->singleCarryAlternative);
    const QWidget* heading = shown(s.view->list(), QStringLiteral("singleCarryAlternativeHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->accessibleName(), QStringLiteral("Single-carry alternative"));
    EXPECT_EQ(heading, s.view->teamItems()[0]->singleCarryHeading());
}

TEST(RecommendationView, TheSingleCarryJumpBringsItsWholeCardToTheTop) {
    ShownScreen s(raid::GameContent::clanBoss, 160);
    ASSERT_TRUE(s.view->state().run().result->singleCarryAlternative);
    QScrollArea* list = s.view->list();
    testing::spin(10);   // the list takes the height of its new rows
    auto* jump = shown<QAbstractButton>(list, QStringLiteral("showSingleCarryAlternative"));
    ASSERT_NE(jump, nullptr);
    jump->click();
    QWidget* row = shown(list, QStringLiteral("singleCarryAlternative"));
    ASSERT_NE(row, nullptr);
    QWidget* card = row->findChild<QWidget*>(QStringLiteral("recommendationCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_LT(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum()) << "the list could not go further";
    EXPECT_NEAR(row->mapTo(list->viewport(), QPoint(0, 0)).y(), 0, 1);
    // Its border and padding are in view, not above the list's top.
    EXPECT_GE(card->mapTo(list->viewport(), QPoint(0, 0)).y(), 0);
}

// A Dragon encounter stored with a stage no battle has: it decodes, but does not validate.
void storeInvalidDragonEncounter(UserDefaults& defaults) {
    raid::EncounterContext invalid;
    invalid.stage = -5;
    const std::string bytes = json::write(raid::encode(invalid));
    defaults.setBytes(settings_key::encounter(raid::GameContent::dragon), QByteArray::fromStdString(bytes));
}

TEST(RecommendationView, ARefusedGoalLeavesThePickerOnTheStoredGoal) {
    ShownScreen s(raid::GameContent::dragon, 60, storeInvalidDragonEncounter);
    auto* picker = shown<QComboBox>(s.view->list(), QStringLiteral("selectionGoal"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText().toStdString(), "Balanced team");
    const int damage = picker->findText(QStringLiteral("Maximum damage"));
    ASSERT_GE(damage, 0);
    picker->setCurrentIndex(damage);   // what the pop-up does before it tells of the choice
    Q_EMIT picker->activated(damage);
    auto* alert = testing::find<QMessageBox>(s.view.get(), QStringLiteral("persistenceAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't save changes"));
    EXPECT_EQ(alert->informativeText().toStdString(), raid::kEncounterCheckSentence);
    EXPECT_EQ(readStoredEncounter(*s.fakes.defaults, raid::GameContent::dragon).goal, raid::SelectionGoal::balanced);
    picker = shown<QComboBox>(s.view->list(), QStringLiteral("selectionGoal"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText().toStdString(), "Balanced team");
    alert->accept();
    ASSERT_TRUE(testing::waitUntil([&] { return !s.view->state().persistenceError(); }));
    picker = shown<QComboBox>(s.view->list(), QStringLiteral("selectionGoal"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText().toStdString(), "Balanced team");
}

// Ten notches of the wheel over "Team goal" scroll the list; the goal stays as stored and no
// run starts.
TEST(RecommendationView, TheWheelScrollsTheListPastTheTeamGoal) {
    ShownScreen s(raid::GameContent::clanBoss, 60);
    s.view->resize(950, 500);
    auto* picker = shown<QComboBox>(s.view->list(), QStringLiteral("selectionGoal"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Balanced team"));
    const std::int64_t runs = s.view->state().runsStarted();
    const testing::WheelPast past = testing::turnWheelPast(picker, 10);
    EXPECT_GT(past.scrolled, 0);
    EXPECT_TRUE(past.choicesKept);
    EXPECT_EQ(readStoredEncounter(*s.fakes.defaults, raid::GameContent::clanBoss).goal, raid::SelectionGoal::balanced);
    EXPECT_EQ(s.view->state().runsStarted(), runs);
}

// The "Your roster" card of that encounter holds one line, padded 16 on every edge.
TEST(RecommendationView, AOneLineRosterCardIsAsTallAsItsLinePlusItsPadding) {
    ShownScreen s(raid::GameContent::dragon, 60, [](UserDefaults& defaults) {
        storeInvalidDragonEncounter(defaults);
        defaults.setText(settings_key::planningMode, QStringLiteral("plan_upgrades"));
    });
    auto* note = shown(s.view->list(), QStringLiteral("rosterNote"));
    ASSERT_NE(note, nullptr);
    const auto lines = note->findChildren<SymbolLabel*>();
    ASSERT_EQ(lines.size(), 1u);
    QLabel* text = lines[0]->titleLabel();
    ASSERT_LT(QFontMetrics(text->font()).horizontalAdvance(text->text()), text->width()) << "the line does not fit here";
    EXPECT_LT(text->height(), 2 * QFontMetrics(text->font()).lineSpacing());
    QWidget* card = note->parentWidget();
    ASSERT_EQ(card->objectName(), QStringLiteral("recommendationCard"));
    EXPECT_NEAR(card->height(), text->height() + 2 * RecommendationCard::kInnerMargin, 1);
}

// The row of the list that holds `widget`.
QWidget* listRowOf(const RecommendationView& view, QWidget* widget) {
    while (widget && widget->parentWidget() != view.list()->widget()) widget = widget->parentWidget();
    return widget;
}

void pressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// "Build around" chosen from the keys moves the champion to the first slot; the focus goes with
// it, rather than staying on the slot and the champion that has moved into it.
TEST(RecommendationView, TheFocusGoesWithTheChampionThatBuildAroundMoves) {
    for (const std::size_t slot : {std::size_t(2), std::size_t(4)}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        ShownScreen s(raid::GameContent::clanBoss, 160);
        RecommendationView& view = s.activated();
        const auto cells = [&] { return view.teamItems()[0]->card()->memberCells(); };
        ASSERT_GT(cells().size(), slot);
        const std::string anchor = cells()[slot]->member().champion.id;
        QAbstractButton* member = cells()[slot]->memberButton();
        member->setFocus(Qt::TabFocusReason);
        QAction* lock = cells()[slot]->optionsMenu()->findChild<QAction*>(QStringLiteral("memberLock"));
        ASSERT_NE(lock, nullptr);
        lock->trigger();   // as Return on the menu's item does
        ASSERT_TRUE(testing::waitUntil([&] { return shown(view.list(), QStringLiteral("lockNote")) != nullptr; }));
        ASSERT_TRUE(s.settle());
        ASSERT_EQ(cells().front()->member().champion.id, anchor) << "the champion built around is not first";
        auto* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, cells().front()->memberButton()) << testing::describe(focused);
    }
}

TEST(RecommendationView, MembersAreReachedByKeyboardAndActThroughTheirMenus) {
    ShownScreen s(raid::GameContent::clanBoss, 160);
    RecommendationView& view = *s.view;
    ASSERT_GE(view.teamItems().size(), 2u);
    const auto cells = [&](std::size_t item) { return view.teamItems()[item]->card()->memberCells(); };
    QAbstractButton* first = cells(0)[0]->memberButton();
    first->setFocus();
    pressKey(first, Qt::Key_Right);
    EXPECT_TRUE(cells(0)[1]->memberButton()->hasFocus());
    pressKey(cells(0)[1]->memberButton(), Qt::Key_Down);
    // The single-carry card, when the result has one, stands between the first two teams.
    QAbstractButton* below = view.teamItems()[0]->singleCarryCard() ? view.teamItems()[0]->singleCarryCard()->memberCells()[1]->memberButton()
                                                                      : cells(1)[1]->memberButton();
    EXPECT_TRUE(below->hasFocus());

    // Return opens the member's profile (the stand-in names the champion).
    const raid::TeamMember member = cells(0)[1]->member();
    pressKey(cells(0)[1]->memberButton(), Qt::Key_Return);
    ASSERT_TRUE(view.state().profile().has_value());
    auto* profile = testing::find<QWidget>(&view, QStringLiteral("championProfile"));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->windowTitle().toStdString(), view.state().profile()->champion.name);
    profile->close();
    ASSERT_TRUE(testing::waitUntil([&] { return !view.state().profile(); }));

    // The Menu key and Shift+F10 each open the member's options.
    for (const auto& [key, modifiers] : {std::pair(Qt::Key_Menu, Qt::NoModifier), std::pair(Qt::Key_F10, Qt::ShiftModifier)}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        QAbstractButton* button = cells(0)[1]->memberButton();
        QApplication::setActiveWindow(button->window());   // offscreen, a closed window or menu leaves none active
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, key, modifiers);
        QMenu* menu = cells(0)[1]->optionsMenu();
        ASSERT_TRUE(testing::waitUntil([&] { return menu->isVisible(); }));
        menu->close();
    }

    // The options menu locks the member: its copy wears the lock and the lock note appears.
    QAction* lock = cells(0)[1]->optionsMenu()->findChild<QAction*>(QStringLiteral("memberLock"));
    ASSERT_NE(lock, nullptr);
    lock->trigger();
    ASSERT_TRUE(testing::waitUntil([&] { return shown(view.list(), QStringLiteral("lockNote")) != nullptr; }));
    auto* cell = shown<MemberCell>(view.list(), QStringLiteral("memberCell-") + QString::fromStdString(member.champion.id));
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->findChild<QWidget*>(QStringLiteral("memberLockBadge")), nullptr);
    ASSERT_TRUE(s.settle());

    // Swap from the menu, choose the first candidate, then undo.
    const raid::TeamMember swapped = cells(0)[2]->member();
    cells(0)[2]->optionsMenu()->findChild<QAction*>(QStringLiteral("memberSwap"))->trigger();
    ASSERT_NE(view.swapSheet(), nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return view.swapSheet() && view.swapSheet()->options(); }, std::chrono::minutes(2)));
    ASSERT_FALSE(view.swapSheet()->options()->empty());
    const std::string replacement = view.swapSheet()->options()->front().replacement.id;
    testing::find<QAbstractButton>(view.swapSheet(), QStringLiteral("swapOption-") + QString::fromStdString(replacement))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return view.swapSheet() == nullptr; }));
    ASSERT_TRUE(testing::waitUntil([&] { return shown(view.list(), QStringLiteral("swappedTeamBanner")) != nullptr; }));
    EXPECT_NE(shown(view.list(), QStringLiteral("teamMember-") + QString::fromStdString(replacement)), nullptr);
    // Undo, clicked (so holding the focus): the list stays where it was while its rows are
    // replaced, rather than following the focus down the rows that go.
    auto* undo = shown<QAbstractButton>(view.list(), QStringLiteral("undoSwaps"));
    const int scrolled = view.list()->verticalScrollBar()->value();
    view.activateWindow();
    ASSERT_TRUE(testing::waitUntil([&] { return view.isActiveWindow(); }));
    undo->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), undo);
    undo->click();
    ASSERT_TRUE(testing::waitUntil([&] { return shown(view.list(), QStringLiteral("swappedTeamBanner")) == nullptr; }));
    EXPECT_TRUE(testing::waitUntil([&] {
        return shown(view.list(), QStringLiteral("teamMember-") + QString::fromStdString(swapped.champion.id)) != nullptr;
    }));
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(view.list()->verticalScrollBar()->value(), scrolled);
    // With no "Undo swaps" any more, the focus goes to a control the player sees near where it
    // stood, not round the whole list. So too after "Clear locks".
    const auto focusIsOnANeighbourInView = [&] {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_NE(focused, nullptr);
        if (!focused) return;
        EXPECT_NE(focused, view.list());
        EXPECT_TRUE(view.list()->widget()->isAncestorOf(focused)) << testing::describe(focused);
        EXPECT_TRUE(isWhollyInView(focused)) << testing::describe(focused);
    };
    focusIsOnANeighbourInView();
    auto* clear = shown<QAbstractButton>(view.list(), QStringLiteral("clearLocks"));
    ASSERT_NE(clear, nullptr);
    view.list()->ensureWidgetVisible(clear);
    testing::spin(10);
    const int noteAt = listRowOf(view, shown(view.list(), QStringLiteral("lockNote")))->mapTo(view.list()->viewport(), QPoint(0, 0)).y();
    clear->setFocus(Qt::MouseFocusReason);
    clear->click();
    ASSERT_TRUE(testing::waitUntil([&] { return shown(view.list(), QStringLiteral("lockNote")) == nullptr; }));
    ASSERT_TRUE(s.settle());
    testing::spin(10);
    // The row that moved up into the note's place stands where the note stood, unless the list
    // grew too short for that (the note was near its end).
    QLayout* rows = view.list()->widget()->layout();
    QWidget* next = nullptr;
    for (int i = rows->indexOf(view.teamItems().back()) + 1; i < rows->count() && !next; ++i)
        if (QWidget* row = rows->itemAt(i)->widget(); row && !row->isHidden()) next = row;
    ASSERT_NE(next, nullptr);
    QScrollBar* bar = view.list()->verticalScrollBar();
    if (bar->value() < bar->maximum()) EXPECT_NEAR(next->mapTo(view.list()->viewport(), QPoint(0, 0)).y(), noteAt, 1);
    focusIsOnANeighbourInView();
}

QString focusedName() {
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// Whether the window shows its focus on `control`: worked from the keys, the ring round it, or
// the control's own focus mark (a picker's).
bool ringedFocus(const QWidget* control) {
    if (!control->window()->testAttribute(Qt::WA_KeyboardFocusChange)) return false;
    if (style::marksOwnFocus(control)) return true;
    for (auto* frame : control->window()->findChildren<QFocusFrame*>())
        if (frame->isVisible() && frame->widget() == control) return true;
    return false;
}

int topInList(const RecommendationView& view, const QWidget* widget) {
    return widget->mapTo(view.list()->viewport(), QPoint(0, 0)).y();
}

// The first control of the list that the window shows whole, in the order Tab takes.
QWidget* firstControlWhollyInView(const RecommendationView& view) {
    for (QWidget* control : screenTabOrder(view.list()->widget()))
        if (canTakeFocus(control) && isWhollyInView(control)) return control;
    return nullptr;
}

// "This team didn't work", clicked or pressed from the keys (Space here; the window's Return
// presses a focused button the same way): once the run without that team has ended, the list
// scrolls to its top, the header's top at the list's top, where the new first team and the
// "Left out" block stand; the focus is on that team's "Bring back" when the window shows it
// whole there, else on the first control it shows whole, never on a control out of sight that
// the next Space would press. Later runs, and "Bring back", keep the page where it is.
TEST(RecommendationView, AVerdictShowsTheListsTopWithTheFocusOnTheWayBack) {
    constexpr std::size_t kLastTeam = 99;
    const struct {
        raid::GameContent content;
        std::size_t team;
        bool byKeys;
        int height;   // of the window
        bool bringBackShown;
    } cases[] = {
        {raid::GameContent::hydra, kLastTeam, false, 560, true},
        {raid::GameContent::clanBoss, 1, true, 560, true},
        {raid::GameContent::arenaDefense, 1, true, 560, true},
        // A window too short to show the way back under the header.
        {raid::GameContent::clanBoss, 1, true, 260, false},
        {raid::GameContent::dragon, 0, true, 1500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(raid::rawValue(c.content)) + (c.byKeys ? ", from the keys" : ", clicked") + ", " +
                     std::to_string(c.height) + " high");
        ShownScreen s(c.content, 160);
        RecommendationView& view = s.activated();
        view.resize(950, c.height);
        ASSERT_TRUE(testing::waitUntil([&] { return view.list()->verticalScrollBar()->maximum() > 0; }));
        const std::size_t index = std::min(c.team, view.teamItems().size() - 1);
        ASSERT_GT(view.teamItems().size(), index);
        QAbstractButton* didNotWork = view.teamItems()[index]->card()->verdictButton(-1);
        QScrollBar* bar = view.list()->verticalScrollBar();
        if (c.team == kLastTeam) {
            bar->setValue(bar->maximum());
        } else {
            didNotWork->setFocus(Qt::TabFocusReason);
            focusInView(didNotWork, Qt::TabFocusReason);
        }
        testing::spin(10);
        ASSERT_TRUE(isWhollyInView(didNotWork));
        const int before = bar->value();
        if (c.byKeys)
            QTest::keyClick(didNotWork, Qt::Key_Space);
        else
            QTest::mouseClick(didNotWork, Qt::LeftButton);
        ASSERT_TRUE(testing::waitUntil([&] { return view.state().run().rejectedLineups.size() == 1; }, std::chrono::minutes(2)));
        ASSERT_TRUE(s.settle());
        testing::spin(10);
        EXPECT_EQ(view.state().run().topRevealCount, 1);
        QWidget* block = shown(view.list(), QStringLiteral("rejectedLineups"));
        ASSERT_NE(block, nullptr);
        QWidget* header = shown(view.list(), QStringLiteral("resultsTop"));
        ASSERT_NE(header, nullptr);
        const int headerAt = header->mapTo(view.list()->widget(), QPoint(0, 0)).y();
        const std::string offsets = "page at " + std::to_string(before) + ", then " + std::to_string(bar->value()) + " of " +
                                    std::to_string(bar->maximum()) + "; header " + std::to_string(topInList(view, header));
        EXPECT_EQ(bar->value(), std::min(headerAt, bar->maximum())) << offsets;
        if (bar->value() == headerAt) {
            EXPECT_EQ(topInList(view, header), 0) << offsets;
        }

        auto* bringBack = shown<QAbstractButton>(block, QStringLiteral("bringBackLineup"));
        ASSERT_NE(bringBack, nullptr);
        ASSERT_EQ(isWhollyInView(bringBack), c.bringBackShown) << offsets;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(view.list()->widget()->isAncestorOf(focused)) << testing::describe(focused);
        EXPECT_TRUE(isWhollyInView(focused)) << testing::describe(focused) << "; " << offsets;
        EXPECT_EQ(focused, c.bringBackShown ? bringBack : firstControlWhollyInView(view)) << testing::describe(focused);
        if (c.byKeys) {
            EXPECT_TRUE(ringedFocus(focused)) << testing::describe(focused);
        }

        if (!c.byKeys) {
            // A later run keeps the page where the player left it.
            bar->setValue(bar->maximum());
            RecommendationSettings goSecond = view.state().settings();
            goSecond.arenaStrategy = raid::ArenaStrategy::goSecond;
            view.state().setSettings(goSecond);
            ASSERT_TRUE(testing::waitUntil([&] { return view.state().isCalculating(); }));
            ASSERT_TRUE(s.settle());
            testing::spin(10);
            EXPECT_EQ(view.state().run().topRevealCount, 1);
            EXPECT_GT(bar->value(), bar->maximum() / 2);
            // "Bring back" clicked with the page just below its top: the left-out block goes, and
            // the first team, which takes its place, stands where the block stood.
            block = listRowOf(view, shown(view.list(), QStringLiteral("rejectedLineups")));
            bar->setValue(block->mapTo(view.list()->widget(), QPoint(0, 0)).y() - 10);
            testing::spin(10);
            const int blockAt = topInList(view, block);
            bringBack = shown<QAbstractButton>(block, QStringLiteral("bringBackLineup"));
            ASSERT_TRUE(bringBack && isWhollyInView(bringBack));
            QTest::mouseClick(bringBack, Qt::LeftButton);
            ASSERT_TRUE(testing::waitUntil([&] { return view.state().run().rejectedLineups.empty(); }, std::chrono::minutes(2)));
            ASSERT_TRUE(s.settle());
            testing::spin(10);
            EXPECT_EQ(shown(view.list(), QStringLiteral("rejectedLineups")), nullptr);
            EXPECT_NEAR(topInList(view, view.teamItems()[0]), blockAt, 1);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_TRUE(isWhollyInView(QApplication::focusWidget())) << testing::describe(QApplication::focusWidget());
            continue;
        }
        if (!c.bringBackShown) continue;
        // Space presses what the player sees: the way back.
        QTest::keyClick(focused, Qt::Key_Space);
        ASSERT_TRUE(testing::waitUntil([&] { return view.state().isCalculating() || view.isListPending(); }));
        ASSERT_TRUE(s.settle());
        EXPECT_EQ(view.state().run().rejectedLineups.size(), 0u);
        EXPECT_EQ(view.state().run().topRevealCount, 1);
        view.setAttribute(Qt::WA_KeyboardFocusChange, false);
    }
}

// The top pick's build comparison, opened, stays open when "This team worked" on that card
// starts a run: the card made anew at the same place in the list keeps it, whatever it shows.
// A card that was closed stays closed.
TEST(RecommendationView, ACardKeepsItsBuildComparisonOpenAcrossRuns) {
    ShownScreen s(raid::GameContent::clanBoss, 160);
    RecommendationView& view = *s.view;
    ASSERT_GE(view.teamItems().size(), 2u);
    TeamCard* top = view.teamItems()[0]->card();
    auto* toggle = shown<QAbstractButton>(top, QStringLiteral("clanBossBuildComparison"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    ASSERT_TRUE(top->showsBuildComparison());
    const std::string leader = view.state().run().result->teams[0].members[0].champion.id;

    QTest::mouseClick(top->verdictButton(1), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return view.state().isCalculating(); }));
    ASSERT_TRUE(s.settle());
    ASSERT_NE(view.teamItems()[0]->card(), top) << "the card was not made anew";
    EXPECT_EQ(view.state().run().result->teams[0].members[0].champion.id, leader);
    EXPECT_TRUE(view.teamItems()[0]->card()->showsBuildComparison());
    EXPECT_NE(shown(view.teamItems()[0]->card(), QStringLiteral("clanBossBuildLines")), nullptr);
    EXPECT_FALSE(view.teamItems()[1]->card()->showsBuildComparison());
    EXPECT_EQ(view.state().run().topRevealCount, 0);   // a positive verdict keeps the page
}

// A choice made with the keyboard leaves the focus on the control used, or on the one made in
// its place, so the next key goes on from there.
TEST(RecommendationView, KeyboardChoicesInTheHeaderKeepTheFocusOnTheControlUsed) {
    ShownScreen s(raid::GameContent::clanBoss, 160);
    RecommendationView& view = s.activated();

    // Up, Up on the difficulty pop-up: one step, and the picker keeps the focus.
    auto* difficulty = shown<QComboBox>(view.list(), QStringLiteral("clanBossDifficulty"));
    ASSERT_NE(difficulty, nullptr);
    difficulty->setFocus();
    QTest::keyClick(difficulty, Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("clanBossDifficulty"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("clanBossDifficulty"));
    EXPECT_EQ(view.state().settings().clanBossDifficulty, raid::ClanBossDifficulty::nightmare);
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(focusedName(), QStringLiteral("clanBossDifficulty")) << "the new run's list keeps it too";
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());

    // Space on a chip: the chip made again has the focus, and Tab goes on to the next chip.
    auto* magic = shown<QAbstractButton>(view.list(), QStringLiteral("affinity-magic"));
    ASSERT_NE(magic, nullptr);
    magic->setFocus();
    QTest::keyClick(magic, Qt::Key_Space);
    EXPECT_EQ(view.state().bossAffinity(), raid::Affinity::magic);
    EXPECT_EQ(focusedName(), QStringLiteral("affinity-magic"));
    ASSERT_TRUE(s.settle());
    ASSERT_EQ(focusedName(), QStringLiteral("affinity-magic"));
    EXPECT_NE(QApplication::focusWidget(), magic);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("affinity-spirit"));
}

// Space on a segment, or an arrow key, which chooses the segment beside the focused one.
TEST(RecommendationView, ASegmentChosenByKeyboardKeepsTheFocusOnItsReplacement) {
    ShownScreen s(raid::GameContent::dragon, 60);
    RecommendationView& view = s.activated();
    auto* picker = shown<SegmentedPicker>(view.list(), QStringLiteral("dungeonDifficulty"));
    ASSERT_NE(picker, nullptr);
    picker->segment(1)->setFocus();
    QTest::keyClick(picker->segment(1), Qt::Key_Space);
    EXPECT_EQ(view.state().settings().dungeonDifficulty, raid::DungeonDifficulty::hard);
    EXPECT_EQ(QApplication::focusWidget(), shown<SegmentedPicker>(view.list(), QStringLiteral("dungeonDifficulty"))->segment(1));
    ASSERT_TRUE(s.settle());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(view.state().settings().dungeonDifficulty, raid::DungeonDifficulty::normal);
    testing::spin(20);
    EXPECT_EQ(QApplication::focusWidget(), shown<SegmentedPicker>(view.list(), QStringLiteral("dungeonDifficulty"))->segment(0))
        << (QApplication::focusWidget() ? testing::describe(QApplication::focusWidget()) : "no focus");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(view.state().settings().dungeonDifficulty, raid::DungeonDifficulty::hard);
    ASSERT_TRUE(s.settle());
    picker = shown<SegmentedPicker>(view.list(), QStringLiteral("dungeonDifficulty"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), picker->segment(1)) << testing::describe(QApplication::focusWidget());
    // Tab goes on from there, to the control below the picker.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("affinity-magic"));
}

// A swap chosen with Space (or Return) on a candidate: the member who took the slot has the
// focus once the sheet has closed, shown whole, though the list stood with the slot's portrait
// cut at the top (as Shift+Tab up to its Options button leaves it).
TEST(RecommendationView, ASwapChosenByKeyboardLeavesTheFocusOnTheNewMember) {
    ShownScreen s(raid::GameContent::clanBoss, 160);
    RecommendationView& view = s.activated();
    view.resize(950, 560);   // a laptop's window: the cards go on below the fold
    for (const auto key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Return");
        testing::spin(30);
        MemberCell* cell = view.teamItems()[0]->card()->memberCells()[2];
        QScrollBar* bar = view.list()->verticalScrollBar();
        bar->setValue(bar->value() + cell->memberButton()->mapTo(view.list()->viewport(), QPoint(0, 0)).y() + 40);
        ASSERT_LT(cell->memberButton()->mapTo(view.list()->viewport(), QPoint(0, 0)).y(), 0) << "the portrait is not cut";
        cell->optionsButton()->setFocus();   // the sheet gives the focus back there, below the portrait
        cell->optionsMenu()->findChild<QAction*>(QStringLiteral("memberSwap"))->trigger();
        ASSERT_TRUE(testing::waitUntil([&] { return view.swapSheet() && view.swapSheet()->options(); }, std::chrono::minutes(2)));
        ASSERT_FALSE(view.swapSheet()->options()->empty());
        const std::string replacement = view.swapSheet()->options()->front().replacement.id;
        auto* candidate = testing::find<QAbstractButton>(view.swapSheet(), QStringLiteral("swapOption-") + QString::fromStdString(replacement));
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.swapSheet()));
        ASSERT_TRUE(testing::waitUntil([&] { return candidate->isVisible(); }));
        candidate->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), candidate);
        QTest::keyClick(candidate, key);
        ASSERT_TRUE(testing::waitUntil([&] { return view.swapSheet() == nullptr; }));
        ASSERT_TRUE(testing::waitUntil([&] {
            return shown(view.list(), QStringLiteral("teamMember-") + QString::fromStdString(replacement)) != nullptr &&
                   !view.isListPending();
        }));
        ASSERT_NE(view.focusWidget(), nullptr);
        EXPECT_EQ(view.focusWidget()->objectName().toStdString(), "teamMember-" + replacement);
        EXPECT_TRUE(isWhollyInView(view.focusWidget())) << "the new member is cut";
    }
    view.setAttribute(Qt::WA_KeyboardFocusChange, false);
}

}  // namespace recommendation_view_test
}  // namespace vq
