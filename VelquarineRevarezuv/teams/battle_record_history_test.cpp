/*
 * Exercises the battle record sheet and the history functions against a store environment whose
 * file dialog is faked through `nextFile`. A saved attempt is listed under its lineup after the
 * sheet is reopened, expands, and exports byte for byte. Return in a number field triggers only
 * the form's default save button. Lineup filtering and newest-first order are checked, and so is
 * the split into attempts and older ratings. Attempts that no longer decode, or are too large to
 * read, appear as an orange row and still export whole. The detail lines are compared in full.
 */
#include "teams/battle_record_history.hpp"

#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gmock/gmock.h>

#include "store/testing/store_fixtures.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/form_rows.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/testing.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace battle_record_history_test {

using Tone = AttemptDetailLine::Tone;

// Reads the file back in binary so the comparison with stored bytes is exact.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Wraps a record in the shared pointer form that the store and TeamFeedbackList hold.
std::shared_ptr<TeamFeedback> stored(TeamFeedback record) { return std::make_shared<TeamFeedback>(std::move(record)); }

// An attempt with `setup`, recorded at `at`.
raid::TeamBattleEvidence attemptWith(raid::TeamBattleSetup setup, double at, const std::string& id) {
    // Starts from the completed-attempt fixture, replaces only the id, setup and time, then passes
    // the draft through `record` like the detail test does.
    raid::TeamBattleEvidence draft = raid::testing::completedAttempt();
    draft.id = id;
    draft.setup = std::move(setup);
    draft.recordedAt = at;
    return raid::TeamBattleEvidence::record(std::move(draft));
}

// The inner block saves an attempt and destroys that sheet; the second sheet must then find the
// attempt in the store.
TEST(BattleRecordSheet, RecordsListsAndExportsAnAttemptThatReadsBackUnchanged) {
    testing::StoreEnvironment environment;
    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    {
        TeamBattleRecordView sheet(nullptr, environment.env, setup);
        sheet.show();
        // With nothing saved the sheet has no saved-attempts section at all.
        EXPECT_FALSE(testing::find(&sheet, QStringLiteral("savedAttempts")));
        testing::find<GrowingTextField>(&sheet, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
        testing::find<QPushButton>(&sheet, QStringLiteral("saveBattleAttempt"))->click();
        EXPECT_FALSE(sheet.isVisible());
    }

    TeamBattleRecordView sheet(nullptr, environment.env, setup);
    sheet.show();
    ASSERT_EQ(sheet.history().attempts.size(), 1u);
    auto* section = testing::find<ListSection>(&sheet, QStringLiteral("savedAttempts"));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->header()->text(), QStringLiteral("Saved attempts \u00b7 1"));
    const std::string id = sheet.history().attempts[0]->battleEvidence()->id;
    // Each attempt's row button is named after its evidence id, which is what lets the test find
    // it.
    auto* attempt = testing::find<QPushButton>(&sheet, QStringLiteral("battleAttempt-") + QString::fromStdString(id));
    ASSERT_NE(attempt, nullptr);
    EXPECT_EQ(attempt->property("accessibilityValue").toString(), QStringLiteral("Collapsed"));
    attempt->click();
    EXPECT_EQ(attempt->property("accessibilityValue").toString(), QStringLiteral("Expanded"));
    EXPECT_TRUE(sheet.expandedAttempts().contains(id));

    const std::filesystem::path target = std::filesystem::path(environment.folder.path().toStdString()) / "record.json";
    // The faked dialog returns this path, so the export writes into the environment's folder.
    environment.fakes.files.nextFile = QString::fromStdString(target.string());
    testing::find<QPushButton>(&sheet, QStringLiteral("exportBattleAttempt-") + QString::fromStdString(id))->click();
    const std::string exported = fileBytes(target);
    // The file must equal the stored evidence bytes exactly, not a re-encoding of the decoded
    // attempt.
    EXPECT_EQ(exported, *sheet.history().attempts[0]->battleEvidenceData);
    const raid::TeamBattleEvidence readBack = raid::TeamBattleEvidence::decode(exported);
    EXPECT_EQ(readBack.setupFingerprint, setup.fingerprint());
    EXPECT_EQ(readBack.id, id);
    EXPECT_EQ(sheet.alert(), nullptr);
}

// Return in a field is the confirmation action, "Save attempt", never a saved attempt's row: on
// a form not filled in it saves nothing and the sheet says why.
TEST(BattleRecordSheet, ReturnInANumberFieldOpensNoSavedAttemptAndSavesNothing) {
    testing::StoreEnvironment environment;
    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    // The attempt is saved beforehand so that a Return reaching its row would show up as an
    // expanded id.
    const std::string id = "00000000-0000-4000-8000-000000000001";
    environment.store().insert(stored(TeamFeedback::forAttempt(attemptWith(setup, 100, id))));
    environment.store().save();

    TeamBattleRecordView sheet(nullptr, environment.env, setup);
    sheet.show();
    // Only the save button may be the default; any default row button would take Return instead.
    for (const QPushButton* button : sheet.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->isDefault(), button->objectName() == QStringLiteral("saveBattleAttempt"));
    }
    for (const char* field : {"battleDamage", "battleDuration", "battleBossTurns"}) {
        SCOPED_TRACE(field);
        auto* edit = testing::find<QLineEdit>(&sheet, QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Both the press and the release are sent, as a real key stroke would arrive.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &key);
        }
        // The form was never filled in, so the save is refused: the sheet stays open with an alert
        // and opens no row.
        EXPECT_FALSE(sheet.expandedAttempts().contains(id));
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_NE(sheet.alert(), nullptr);
    }
    // The single pre-saved record is still the only one, so no Return press saved anything.
    EXPECT_EQ(environment.store().fetch<TeamFeedback>().size(), 1u);
}

TEST(BattleRecordHistory, ListsOnlyTheLineupsRecordsNewestFirst) {
    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    // The same champions for another content.
    const raid::TeamBattleSetup spider = raid::TeamBattleSetup::make(
        raid::GameContent::spider, setup.datasetVersion, raid::TeamPlanningMode::readyNow,
        raid::ClanBossDifficulty::nightmare, raid::DungeonDifficulty::hard, raid::ArenaStrategy::speed, std::nullopt, {},
        setup.leaderID, setup.members, raid::EncounterContext{});
    TeamFeedback unsorted = TeamFeedback::forAttempt(attemptWith(setup, 100, "00000000-0000-4000-8000-000000000003"));
    // Assigned directly, this list stays reversed and no longer equals the sorted ids.
    unsorted.memberChampionIDs = {"m5", "m4", "m3", "m2", "m1"};   // stored out of order: another lineup

    // The list goes through newestFirst, so the history must show the attempt at 300 before the
    // one at 100.
    const TeamFeedbackList records = newestFirst({
        stored(TeamFeedback::forAttempt(attemptWith(setup, 100, "00000000-0000-4000-8000-000000000001"))),
        stored(TeamFeedback::forAttempt(attemptWith(setup, 300, "00000000-0000-4000-8000-000000000002"))),
        stored(std::move(unsorted)),
        stored(TeamFeedback::forAttempt(attemptWith(spider, 400, "00000000-0000-4000-8000-000000000004"))),
        stored(TeamFeedback::forVerdict(1, setup, 500)),   // a verdict with its setup: in neither section
        stored(TeamFeedback::make(raid::GameContent::clanBoss, {"m3", "m1", "m2", "m4", "m5"}, -1, 50)),
        stored(TeamFeedback::make(raid::GameContent::clanBoss, {"m1", "m2", "m3", "m4", "m5"}, 1, 60)),
    });
    const BattleRecordHistory history = battleRecordHistory(records, setup);
    ASSERT_EQ(history.attempts.size(), 2u);
    EXPECT_EQ(history.attempts[0]->recordedAt, 300);
    EXPECT_EQ(history.attempts[1]->recordedAt, 100);
    // Both `make` records count, including the one given its ids out of order, while the reversed
    // list assigned above does not match.
    EXPECT_EQ(history.olderRatings, 2);
    EXPECT_EQ(savedAttemptsHeader(history.attempts.size()), "Saved attempts \u00b7 2");
    EXPECT_THAT(olderRatingsText(1), ::testing::StartsWith("1 older thumbs-up or thumbs-down ratings are kept. "));
}

// The one attempt's orange row, and its export to "original.json" in the environment's folder;
// the path it was written to.
std::filesystem::path exportUnreadableAttempt(TeamBattleRecordView& sheet, testing::StoreEnvironment& environment) {
    // The row and its export button are named by position, "-0", not by id, since an unreadable
    // attempt has no decoded id to use.
    EXPECT_EQ(sheet.history().attempts.size(), 1u);
    auto* entry = testing::find(&sheet, QStringLiteral("unreadableAttempt-0"));
    const std::filesystem::path target = std::filesystem::path(environment.folder.path().toStdString()) / "original.json";
    auto* exportButton = testing::find<QPushButton>(&sheet, QStringLiteral("exportUnreadableAttempt-0"));
    // On a missing row the path is still returned, so the caller's byte comparison fails rather
    // than the test crashing.
    if (!entry || !exportButton) {
        ADD_FAILURE() << "no orange row with its export button";
        return target;
    }
    EXPECT_EQ(entry->findChild<QLabel*>()->text(), QString::fromUtf8(kUnreadableAttemptText.data()));
    environment.fakes.files.nextFile = QString::fromStdString(target.string());
    exportButton->click();
    return target;
}

TEST(BattleRecordHistory, AnAttemptThatNoLongerReadsIsShownAndExportedByteForByte) {
    testing::StoreEnvironment environment;
    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    TeamFeedback record = TeamFeedback::forAttempt(attemptWith(setup, 100, "00000000-0000-4000-8000-000000000001"));
    std::string tampered = *record.battleEvidenceData;
    // The 19 characters "UNM, magic rotation" are replaced inside the stored bytes, after which
    // they no longer read back as an attempt, as the orange row expected next shows.
    tampered.replace(tampered.find("UNM, magic rotation"), 19, "UNM, spirit rotation");   // the protocol changes
    record.battleEvidenceData = tampered;
    environment.store().insert(std::make_shared<TeamFeedback>(record));
    environment.store().save();

    TeamBattleRecordView sheet(nullptr, environment.env, setup);
    sheet.show();
    const std::filesystem::path target = exportUnreadableAttempt(sheet, environment);
    EXPECT_EQ(fileBytes(target), tampered);

    // A destination that cannot be written: the sheet's alert, the records untouched.
    environment.fakes.files.nextFile = QString::fromStdString((target / "inside-a-file.json").string());
    testing::find<QPushButton>(&sheet, QStringLiteral("exportUnreadableAttempt-0"))->click();
    ASSERT_NE(sheet.alert(), nullptr);
    EXPECT_EQ(sheet.alert()->text(), QStringLiteral("Couldn't save battle record"));
    EXPECT_EQ(sheet.alert()->informativeText(), QStringLiteral("The battle record could not be saved to ") +
                                         QString::fromStdString((target / "inside-a-file.json").string()) +
                                         QStringLiteral(": Not a directory."));
    // The failed second export leaves the first file's bytes as they were.
    EXPECT_EQ(fileBytes(target), tampered);
}

// An attempt past a battle record's size, saved by another program: it is not read with the
// list, shows the orange row, and its export streams every stored byte from the store.
TEST(BattleRecordHistory, AnAttemptTooLargeToReadIsShownAndExportedWhole) {
    testing::StoreEnvironment environment;
    const raid::TeamBattleSetup setup = raid::testing::clanBossSetup();
    environment.store().insert(stored(TeamFeedback::forAttempt(attemptWith(setup, 100, "00000000-0000-4000-8000-000000000001"))));
    environment.store().save();
    std::string bytes;
    {
        auto db = sqlite::Connection::open(environment.file, 1000);
        // Replaces the stored evidence with 5 MiB of random bytes behind the store's back, and
        // reads them back as the expected export.
        db.execute("UPDATE TeamFeedback SET battleEvidenceData = randomblob(5242880)");
        auto query = db.prepare("SELECT battleEvidenceData FROM TeamFeedback");
        ASSERT_TRUE(query.step());
        bytes = query.columnBlob(0);
    }
    // The store has to reload before the sheet opens, or it would still hold the original bytes.
    ASSERT_TRUE(environment.store().refresh());

    TeamBattleRecordView sheet(nullptr, environment.env, setup);
    sheet.show();
    const std::filesystem::path target = exportUnreadableAttempt(sheet, environment);
    EXPECT_EQ(sheet.alert(), nullptr);
    // A plain equality check keeps a failure from printing both 5 MiB strings.
    EXPECT_TRUE(fileBytes(target) == bytes) << "the export differs from the stored bytes";
}

TEST(BattleRecordHistory, TheDetailsOfAnAttemptAsTheSheetWritesThem) {
    raid::TeamBattleEvidence draft = raid::testing::completedAttempt();
    // 31500000 must appear as "31.50M" and the duration of 95 as "95.0 seconds".
    draft.damage = 31500000;
    draft.durationSeconds = 95;
    // Clearing goalMet gives "Unknown" in the second line and adds the last quality note.
    draft.goalMet.reset();
    draft.failureReason = "Boss at 2 % HP";
    const raid::TeamBattleEvidence evidence = raid::TeamBattleEvidence::record(draft);
    // Passing the attempt's own setup fingerprint selects the "Same team" sentence.
    const auto lines = attemptDetailLines(evidence, evidence.setup.fingerprint());
    EXPECT_EQ(lines, (std::vector<AttemptDetailLine>{
                         {"One key, 40 M damage", Tone::primary},
                         {"Goal met: Unknown \u00b7 Full Auto: Yes", Tone::primary},
                         {"Same team, builds and battle settings as now", Tone::secondary},
                         {"Nightmare \u00b7 Magic", Tone::primary},
                         {"Copies: copy-m1, copy-m2, copy-m3, copy-m4, copy-m5", Tone::primary},
                         {"Damage: 31.50M", Tone::primary},
                         {"Duration: 95.0 seconds", Tone::primary},
                         {"Boss turns: 50", Tone::primary},
                         {"Reached turn limit: Yes", Tone::primary},
                         {"Encounter: UNM, magic rotation", Tone::primary},
                         {"Presets: m1 opens with A3", Tone::primary},
                         {"Boss at 2 % HP", Tone::warning},
                         {"Source: Battle results screen", Tone::primary},
                         {"Not recorded whether the goal was met.", Tone::warning},
                     }));

    // After a catalogue update the same team no longer fingerprints the same.
    raid::TeamBattleSetup updated = evidence.setup;
    // Only the dataset version changes, which is enough to change the fingerprint.
    updated.datasetVersion = "2025.09";
    EXPECT_EQ(attemptDetailLines(evidence, updated.fingerprint())[2].text,
              "Recorded with different copies, builds, leader, battle settings or app data");
    EXPECT_EQ(attemptDetailLines(evidence, std::nullopt)[2].text,
              "Recorded with different copies, builds, leader, battle settings or app data");

    // An arena attempt names its content where a difficulty would stand; an unsynced member its id.
    raid::TeamBattleSetup arena = raid::TeamBattleSetup::make(
        raid::GameContent::arenaOffense, "2025.08", raid::TeamPlanningMode::readyNow, raid::ClanBossDifficulty::nightmare,
        raid::DungeonDifficulty::hard, raid::ArenaStrategy::speed, std::nullopt, {}, "m1",
        {raid::testing::syncedMember("m1"), raid::testing::syncedMember("m2"), raid::testing::syncedMember("m3"),
         raid::testing::syncedMember("m4")},
        raid::EncounterContext{});
    // Without a captured copy the member's line entry falls back to its champion id, "m4".
    arena.members[3].capturedCopy.reset();
    arena.members[3].accountID.reset();
    const raid::TeamBattleEvidence arenaAttempt = attemptWith(arena, 100, "00000000-0000-4000-8000-000000000009");
    const auto arenaLines = attemptDetailLines(arenaAttempt, std::nullopt);
    // `make` was given nightmare and hard, yet the level line shows the content title, so this
    // arena setup holds neither difficulty.
    EXPECT_EQ(arenaLines[3].text, "Arena Offense \u00b7 No affinity recorded");
    EXPECT_EQ(arenaLines[4].text, "Copies: copy-m1, copy-m2, copy-m3, m4");
}

}  // namespace battle_record_history_test
}  // namespace vq
