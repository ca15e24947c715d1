/*
 * Checks the battle record form on two levels: its plain logic directly, and the
 * `TeamBattleRecordView` sheet as widgets on screen. The logic tests cover which refusal sentence
 * each bad answer yields, that a refused or failed save stores nothing and leaves the typed texts
 * intact, and how the answers map onto the stored evidence. They also cover outcome side effects
 * and the team description lines. The widget tests drive the real sheet against a store
 * environment: a save blocked by another writer's lock, the failure-reason label repainting as the
 * outcome changes, wheel scrolling over pickers, and a growing text field keeping the caret in
 * view.
 */
#include "teams/battle_record_form.hpp"

#include <functional>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest/QTest>

#include <gmock/gmock.h>

#include "store/store_error.hpp"
#include "store/testing/store_fixtures.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/form_rows.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace battle_record_form_test {

using Outcome = raid::TeamBattleEvidence::Outcome;

// Copied into strings so each case can hold a reference and compare it with `form.error`, an
// optional string.
const std::string kGoal(kBattleGoalSentence);
const std::string kTurns(kBossTurnsSentence);
const std::string kNumber(kBattleNumberSentence);
const std::string kRecord(raid::kBattleRecordSentence);

// The goal is filled so that each refusal case fails only because of its own change; the fixed
// time is checked later as `recordedAt`.
BattleRecordForm clanBossForm() {
    BattleRecordForm form = BattleRecordForm::make(raid::testing::clanBossSetup(), 1754000000);
    form.goal = "most damage";
    return form;
}

// Each case changes one answer on an otherwise valid form. It expects `false`, the matching
// sentence, no record in memory or in the reopened file, and the typed texts untouched.
TEST(BattleRecordForm, RefusesEachAnswerWithItsSentenceAndStoresNothing) {
    const struct {
        const char* name;
        std::function<void(BattleRecordForm&)> answer;
        const std::string& sentence;
    } cases[] = {
        {"blank goal", [](auto& f) { f.goal = " \n\t "; }, kGoal},
        {"boss turns 1.5", [](auto& f) { f.bossTurns = "1.5"; }, kTurns},
        {"boss turns with a word", [](auto& f) { f.bossTurns = "12 turns"; }, kTurns},
        {"a lone minus", [](auto& f) { f.bossTurns = "-"; }, kTurns},
        {"boss turns 0", [](auto& f) { f.bossTurns = "0"; }, kRecord},
        {"boss turns -3", [](auto& f) { f.bossTurns = "-3"; }, kRecord},
        {"decimal comma", [](auto& f) { f.damage = "31,5"; }, kNumber},
        {"damage nan", [](auto& f) { f.damage = "nan"; }, kNumber},
        {"hexadecimal damage", [](auto& f) { f.damage = "0x10"; }, kNumber},
        {"hexadecimal duration", [](auto& f) { f.duration = "0x1p4"; }, kNumber},
        {"negative damage", [](auto& f) { f.damage = "-2"; }, kRecord},
        {"duration 0", [](auto& f) { f.duration = "0"; }, kRecord},
        {"failed without a reason", [](auto& f) { f.setOutcome(Outcome::strategyFailed); }, kRecord},
        {"failed, goal met after all",
         [](auto& f) {
             f.goalMet = BattleAnswer::yes;
             f.setOutcome(Outcome::strategyFailed);
             f.failureReason = "Healer died";
             // Setting "yes" again after `setOutcome` gets past its downgrade, so only the
             // record's own rule can refuse a failed attempt whose goal was met.
             f.goalMet = BattleAnswer::yes;
         },
         kRecord},
        {"interrupted, reason of blanks",
         [](auto& f) {
             f.setOutcome(Outcome::interrupted);
             // A whitespace-only reason counts as missing for an interrupted attempt, just as an
             // empty one would.
             f.failureReason = " \n";
         },
         kRecord},
        {"source cleared", [](auto& f) { f.source = ""; }, kRecord},
        {"note of 4097 bytes", [](auto& f) { f.presetNote = std::string(4095, 'x') + "\u00e9"; }, kRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StoreEnvironment environment;
        BattleRecordForm form = clanBossForm();
        c.answer(form);
        // A copy taken before saving, to prove that a refusal rewrites none of the texts.
        const BattleRecordForm typed = form;
        EXPECT_FALSE(form.saveAttempt(environment.store()));
        EXPECT_EQ(form.error, c.sentence);
        EXPECT_TRUE(environment.store().fetch<TeamFeedback>().empty());
        // Reopening the file separates a write that reached disk from one still pending in the
        // open store.
        EXPECT_EQ(RosterStore::open(environment.file)->fetch<TeamFeedback>().size(), 0u);
        EXPECT_EQ(form.goal, typed.goal);
        EXPECT_EQ(form.bossTurns, typed.bossTurns);
        EXPECT_EQ(form.damage, typed.damage);
    }
}

// Texts are stored as typed except where parsed: " 12 " reads as 12, and damage "31.5" in millions
// becomes 31.5 × 1,000,000 = 31500000.
TEST(BattleRecordForm, SavesOneAttemptWithTheAnswersAsTyped) {
    testing::StoreEnvironment environment;
    BattleRecordForm form = clanBossForm();
    form.goal = "  most damage ";
    form.bossTurns = " 12 ";
    form.damage = "31.5";
    form.duration = "95";
    form.fullAuto = BattleAnswer::no;
    form.confirmedSetup = true;
    ASSERT_TRUE(form.saveAttempt(environment.store())) << form.error.value_or("");

    const auto stored = RosterStore::open(environment.file)->fetch<TeamFeedback>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->verdict, 0);
    EXPECT_EQ(stored[0]->contentRawValue, "clan_boss");
    EXPECT_THAT(stored[0]->memberChampionIDs, ::testing::ElementsAre("m1", "m2", "m3", "m4", "m5"));
    const auto evidence = stored[0]->battleEvidence();
    ASSERT_TRUE(evidence.has_value());
    EXPECT_EQ(evidence->goal, "  most damage ");
    EXPECT_EQ(evidence->bossTurns, 12);
    EXPECT_EQ(evidence->damage, 31500000.0);
    EXPECT_EQ(evidence->durationSeconds, 95.0);
    EXPECT_EQ(evidence->fullAuto, false);
    // `goalMet` was never answered, so it stays unknown and is stored as absent.
    EXPECT_FALSE(evidence->goalMet.has_value());
    EXPECT_EQ(evidence->recordedAt, 1754000000);
    EXPECT_EQ(evidence->source, "Player-entered result");
    EXPECT_EQ(evidence->setupFingerprint, raid::testing::clanBossSetup().fingerprint());
    EXPECT_TRUE(raid::Uuid::parse(evidence->id).has_value());

    // "+7" turns are 7; another attempt gets an id of its own.
    form.bossTurns = "+7";
    // Clearing the damage text makes the second record's damage absent.
    form.damage = "";
    ASSERT_TRUE(form.saveAttempt(environment.store()));
    const auto both = environment.store().fetch<TeamFeedback>();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->battleEvidence()->bossTurns, 7);
    EXPECT_FALSE(both[1]->battleEvidence()->damage.has_value());
    EXPECT_NE(both[1]->battleEvidence()->id, evidence->id);
}

TEST(BattleRecordForm, OutcomeChangesTheAnswersItRulesOut) {
    BattleRecordForm form = clanBossForm();
    // Both answers start at "yes" so the test shows which ones each outcome touches.
    form.goalMet = BattleAnswer::yes;
    form.reachedTurnLimit = BattleAnswer::yes;
    form.setOutcome(Outcome::strategyFailed);
    EXPECT_EQ(form.goalMet, BattleAnswer::no);
    EXPECT_EQ(form.reachedTurnLimit, BattleAnswer::yes);
    EXPECT_EQ(form.failureReasonLabel(), "Failure or interruption reason");
    form.setOutcome(Outcome::interrupted);
    EXPECT_EQ(form.goalMet, BattleAnswer::unknown);
    EXPECT_EQ(form.reachedTurnLimit, BattleAnswer::unknown);
    form.setOutcome(Outcome::completed);
    // Completed restores nothing that "interrupted" cleared.
    EXPECT_EQ(form.goalMet, BattleAnswer::unknown);
    EXPECT_EQ(form.failureReasonLabel(), "Result notes (optional)");
}

TEST(BattleRecordForm, DescribesTheTeamAsItWasFielded) {
    raid::TeamBattleSetup clanBoss = raid::testing::clanBossSetup();
    EXPECT_EQ(setupSummary(clanBoss), "Nightmare \u00b7 Magic");
    // Member 1 loses its copy and member 2 gets an unrounded speed and no HP. This tests the
    // not-synced caption, rounding to 171.26, and an absent stat shown as 0.
    clanBoss.members[1].capturedCopy.reset();
    clanBoss.members[2].capturedCopy->stats.speed = 171.256;
    clanBoss.members[2].capturedCopy->stats.hp.reset();
    const auto lines = battleMemberLines(clanBoss);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].title, "Champion m1 \u00b7 Leader");
    EXPECT_EQ(lines[0].copyLine, "Game copy copy-m1 \u00b7 Level 60 \u00b7 6 stars");
    EXPECT_EQ(lines[0].statsLine, "SPD 180.00 \u00b7 HP 20000 \u00b7 DEF 1200");
    EXPECT_EQ(lines[1].title, "Champion m2");
    EXPECT_EQ(lines[1].notSynced, "Not synced, so gear and skill upgrades aren't saved with this result.");
    EXPECT_EQ(lines[2].statsLine, "SPD 171.26 \u00b7 HP 0 \u00b7 DEF 1200");

    const auto made = [](raid::GameContent content, std::optional<raid::Affinity> affinity) {
        // Every difficulty and strategy is passed, so the summaries below show which ones each
        // content keeps: dragon gives only "Hard", arena offense only "Go second", and hydra
        // nothing.
        return raid::TeamBattleSetup::make(content, "v", raid::TeamPlanningMode::readyNow,
                                           raid::ClanBossDifficulty::ultraNightmare, raid::DungeonDifficulty::hard,
                                           raid::ArenaStrategy::goSecond, affinity, {}, std::nullopt, {}, std::nullopt);
    };
    EXPECT_EQ(setupSummary(made(raid::GameContent::clanBoss, raid::Affinity::void_)), "Ultra-Nightmare \u00b7 Void");
    EXPECT_EQ(setupSummary(made(raid::GameContent::dragon, std::nullopt)), "Hard");
    EXPECT_EQ(setupSummary(made(raid::GameContent::arenaOffense, raid::Affinity::force)), "Go second");
    EXPECT_EQ(setupSummary(made(raid::GameContent::hydra, std::nullopt)), "");
    EXPECT_TRUE(showsBossTurns(raid::GameContent::hydra));
    EXPECT_FALSE(showsTurnLimitAnswer(raid::GameContent::hydra));
    EXPECT_FALSE(showsBossTurns(raid::GameContent::spider));
}

TEST(TeamBattleRecordView, AFailedStoreSaveRollsBackAndShowsTheStoresSentence) {
    testing::StoreEnvironment environment(RosterStore::Options{50, false});
    std::optional<sqlite::Connection> writer;
    // Holding the file's write lock makes the sheet's save fail with the store's busy sentence.
    writer.emplace(testing::holdWriteLock(environment.file));   // another program is writing
    TeamBattleRecordView sheet(nullptr, environment.env, raid::testing::clanBossSetup());
    sheet.show();
    testing::find<GrowingTextField>(&sheet, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
    testing::find<QPushButton>(&sheet, QStringLiteral("saveBattleAttempt"))->click();
    ASSERT_NE(sheet.alert(), nullptr);
    EXPECT_EQ(sheet.alert()->text(), QStringLiteral("Couldn't save battle record"));
    EXPECT_EQ(sheet.alert()->informativeText(), QString::fromUtf8(kStoreBusySentence.data(), qsizetype(kStoreBusySentence.size())));
    EXPECT_TRUE(environment.store().fetch<TeamFeedback>().empty());
    // No pending changes confirms that the failed insert was rolled back, not merely left unsaved.
    EXPECT_FALSE(environment.store().hasChanges());
    EXPECT_TRUE(sheet.isVisible());

    // With the lock gone the same entries save and the sheet closes.
    sheet.alert()->buttons().front()->click();
    writer.reset();
    testing::find<QPushButton>(&sheet, QStringLiteral("saveBattleAttempt"))->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(RosterStore::open(environment.file)->fetch<TeamFeedback>().size(), 1u);
}

TEST(TeamBattleRecordView, TheFailureReasonFieldShowsTheOutcomesLabelOnScreen) {
    testing::StoreEnvironment environment;
    TeamBattleRecordView sheet(nullptr, environment.env, raid::testing::clanBossSetup());
    sheet.show();
    // Waiting for exposure lets the later pixel grabs read real window contents.
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.windowHandle() && sheet.windowHandle()->isExposed(); }));
    auto* outcome = testing::find<QComboBox>(&sheet, QStringLiteral("battleOutcome"));
    auto* reason = testing::find<GrowingTextField>(&sheet, QStringLiteral("battleFailureReason"));
    ASSERT_NE(reason, nullptr);
    // Scrolls every enclosing scroll area so the field is on screen before its pixels are grabbed.
    for (QWidget* up = reason->parentWidget(); up; up = up->parentWidget())
        if (auto* list = qobject_cast<QScrollArea*>(up)) list->ensureWidgetVisible(reason);
    // The field as the window shows it, read back from the window's own pixels: a label that
    // changes without a repaint of the field stays as it was there.
    const auto onScreen = [&] {
        // Spinning the event loop lets pending paints land before the grab.
        testing::spin(20);
        const QRect field(reason->viewport()->mapTo(&sheet, QPoint(0, 0)), reason->viewport()->size());
        return sheet.screen()->grabWindow(sheet.winId(), field.x(), field.y(), field.width(), field.height()).toImage();
    };
    const struct {
        int index;
        const char* label;
    } cases[] = {{1, "Failure or interruption reason"},
                 {2, "Failure or interruption reason"},
                 {0, "Result notes (optional)"},
                 {2, "Failure or interruption reason"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        outcome->setCurrentIndex(c.index);
        // If the label changed without a repaint, the forced repaint below would change the pixels
        // and the two grabs would differ.
        const QImage shown = onScreen();
        reason->viewport()->repaint();
        EXPECT_TRUE(shown == onScreen()) << "the field still shows its old placeholder";
        // The placeholder, the accessible name and the sibling label must all follow the outcome;
        // index 0 expects the completed label.
        EXPECT_EQ(reason->placeholderText(), QString::fromLatin1(c.label));
        EXPECT_EQ(reason->accessibleName(), QString::fromLatin1(c.label));
        EXPECT_EQ(reason->parentWidget()->findChild<QLabel*>()->text(), QString::fromLatin1(c.label));
    }
}

// Ten notches of the wheel over "Goal met" scroll the sheet; the attempt saved keeps the answer
// the player gave.
TEST(TeamBattleRecordView, TheWheelScrollsTheSheetPastItsPickers) {
    testing::StoreEnvironment environment;
    TeamBattleRecordView sheet(nullptr, environment.env, raid::testing::clanBossSetup());
    // Minimum width and 600 pixels high leave the sheet taller than its window, so the wheel has
    // something to scroll.
    sheet.resize(sheet.minimumSizeHint().width(), 600);
    sheet.show();
    testing::find<GrowingTextField>(&sheet, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
    auto* goalMet = testing::find<QComboBox>(&sheet, QStringLiteral("battleGoalMet"));
    ASSERT_NE(goalMet, nullptr);
    goalMet->setCurrentIndex(goalMet->findText(QStringLiteral("No")));
    // Emitted by hand so the sheet takes the choice as a user pick and saves it with the attempt.
    Q_EMIT goalMet->activated(goalMet->currentIndex());
    const testing::WheelPast past = testing::turnWheelPast(goalMet, 10);
    EXPECT_GT(past.scrolled, 0);
    EXPECT_TRUE(past.choicesKept);
    EXPECT_EQ(goalMet->currentText(), QStringLiteral("No"));
    testing::find<QPushButton>(&sheet, QStringLiteral("saveBattleAttempt"))->click();
    ASSERT_FALSE(sheet.isVisible());
    const auto saved = environment.store().fetch<TeamFeedback>();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->battleEvidence()->goalMet, false);
}

// Twenty lines pasted into "Presets" just above the sheet's bottom edge: the field grows to its
// eight lines and the sheet follows it, so the caret and the field's end stay in view.
TEST(GrowingTextField, PastedLinesKeepTheCaretInViewInTheBattleRecordSheet) {
    testing::StoreEnvironment environment;
    TeamBattleRecordView sheet(nullptr, environment.env, raid::testing::clanBossSetup());
    sheet.resize(sheet.minimumSizeHint().width(), 600);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* presets = testing::find<GrowingTextField>(&sheet, QStringLiteral("battlePresets"));
    ASSERT_NE(presets, nullptr);
    QScrollArea* scroll = nullptr;
    for (QWidget* up = presets->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(scroll, nullptr);
    const QWidget* viewport = scroll->viewport();
    const auto inViewport = [&](const QWidget* widget, const QRect& rect) {
        return QRect(widget->mapTo(viewport, rect.topLeft()), rect.size());
    };
    QScrollBar* bar = scroll->verticalScrollBar();
    // Scrolls so the field's bottom sits exactly 20 pixels above the viewport's bottom edge, which
    // the assert below confirms.
    bar->setValue(bar->value() + inViewport(presets, presets->rect()).bottom() + 20 - viewport->height());
    ASSERT_EQ(inViewport(presets, presets->rect()).bottom() + 20, viewport->height());
    // The one-line height measured before pasting is the baseline for the growth check.
    const int oneLineHigh = presets->height();

    QTest::mouseClick(presets->viewport(), Qt::LeftButton);
    ASSERT_TRUE(presets->hasFocus());
    QStringList lines;
    for (int line = 1; line <= 20; ++line) lines << QStringLiteral("Preset line %1").arg(line);
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    // Pasting through the clipboard goes through the same path as a player's paste, rather than
    // setting the text directly.
    QTest::keyClick(presets, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(presets->text(), lines.join(QLatin1Char('\n')));
    // Spinning lets the field's growth and the sheet's follow-up scroll settle before measuring.
    testing::spin(50);

    EXPECT_GT(presets->height(), 5 * oneLineHigh);
    // Top to bottom in the sheet's view (a narrow sheet may cut the field's side).
    const auto inView = [&](const QRect& rect) { return rect.top() >= 0 && rect.bottom() < viewport->height(); };
    // The caret rectangle is in the field's viewport coordinates, so it is mapped from there into
    // the scroll viewport.
    const QRect caret = inViewport(presets->viewport(), presets->cursorRect());
    EXPECT_TRUE(inView(caret)) << "caret at y = " << caret.y();
    const QRect field = inViewport(presets, presets->rect());
    EXPECT_TRUE(inView(field)) << "field from y = " << field.top() << " to " << field.bottom() << " in a view "
                               << viewport->height() << " high";
}

}  // namespace battle_record_form_test
}  // namespace vq
