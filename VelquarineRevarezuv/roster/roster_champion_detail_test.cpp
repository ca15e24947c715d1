/*
 * Tests the roster champion detail sheet and the pure helpers behind it: the copy draft built from
 * a row's stored ratings, the readiness options, labels and descriptions for each copy, and the
 * lock rows held back by how many other champions already hold a lock. The DetailSheet fixture
 * opens a sheet over a shown host, on a test store with one "kael" row that a set-up step may
 * change and save first. The widget tests drive the stepper, pickers and toggles, then press Save
 * or Cancel and read the row back through a fresh store connection. Other tests hold the write
 * lock, or remove the row through a second connection, to check the alerts, the rollback and the
 * emptied sheet.
 */
#include "roster/roster_champion_detail_view.hpp"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include "champions/champion_profile_view.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/app_background.hpp"
#include "ui/disclosure_group.hpp"

namespace vq {
namespace roster_champion_detail_test {

using ::testing::ElementsAre;
using Readiness = BuildReadiness;

// Builds an owned "kael" row with `copies` copies: ratings[0] becomes the first copy's raw value
// and the rest become the extra copies' values, so `ratings` must not be empty (at(0) throws). The
// strings are stored as given, which is how an unknown text such as "bogus" reaches the draft.
OwnedChampion detailRow(std::int64_t copies, std::vector<std::string> ratings) {
    OwnedChampion row = OwnedChampion::make("kael", 6, 60, 1754000000, false, {}, copies, Readiness::usable);
    row.readinessRawValue = ratings.at(0);
    row.extraCopyReadinessRawValues.assign(ratings.begin() + 1, ratings.end());
    return row;
}

// A captured copy with gear read (so it is assessed), and one without.
raid::AccountChampion assessedCopy(const char* instance) {
    auto copy = testing::capturedCopy(instance, "kael");
    // An empty gear list, rather than the gear capturedCopy leaves, is what makes this copy count
    // as assessed.
    copy.gear = std::vector<raid::AccountGear>{};
    return copy;
}

// Each case gives the row, the expected picker limit, the copy indices that open unrated, and the
// first three ratings. A copy beyond the count takes copy 0's rating unless copy 0 is not rated,
// and then it is usable: {"elite"} gives elite three times, while {"not_rated", "strong"} gives
// notRated, strong, usable. An unknown text reads as usable and is not counted as unrated, so
// "bogus" leaves only index 1 unrated. Twelve copies raise the limit from 10 to 12.
TEST(RosterCopyDraft, StartsFromTheStoredRatings) {
    const struct {
        const char* name;
        OwnedChampion row;
        std::int64_t limit;
        std::set<std::int64_t> unrated;
        std::vector<Readiness> firstRatings;   // copies 0 ... 2
    } cases[] = {
        {"one usable copy", detailRow(1, {"usable"}), 10, {}, {Readiness::usable, Readiness::usable, Readiness::usable}},
        {"first copy not rated: new copies usable", detailRow(2, {"not_rated", "strong"}), 10, {0},
         {Readiness::notRated, Readiness::strong, Readiness::usable}},
        {"a new copy takes copy 0's rating", detailRow(1, {"elite"}), 10, {}, {Readiness::elite, Readiness::elite, Readiness::elite}},
        {"an unknown text counts as usable", detailRow(2, {"bogus", "not_rated"}), 10, {1},
         {Readiness::usable, Readiness::notRated, Readiness::usable}},
        {"twelve copies", detailRow(12, {"unbuilt"}), 12, {}, {Readiness::unbuilt, Readiness::unbuilt, Readiness::unbuilt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RosterCopyDraft draft = RosterCopyDraft::of(c.row);
        EXPECT_EQ(draft.limit, c.limit);
        EXPECT_EQ(draft.copyCount, c.row.copyCount);
        // The ratings are sized to the limit, not to the copy count, so every copy the stepper can
        // reach already has a rating.
        EXPECT_EQ(draft.ratings.size(), std::size_t(c.limit));
        EXPECT_EQ(draft.initiallyUnrated, c.unrated);
        // Only the first three entries are compared; the rest follow the same rule.
        EXPECT_EQ(std::vector<Readiness>(draft.ratings.begin(), draft.ratings.begin() + 3), c.firstRatings);
    }
}

TEST(RosterCopyDraft, OptionsLabelsAndDescriptionsPerCopy) {
    // Three copies: copy 0 is captured with gear (assessed), copy 1 is captured without gear, and
    // copy 2 has no capture.
    OwnedChampion row = detailRow(3, {"not_rated", "strong", "usable"});
    row.syncedCopiesData = encodeSyncedCopies({{0, assessedCopy("k-1"), true}, {1, testing::capturedCopy("k-2", "kael"), true}});
    const RosterCopyDraft draft = RosterCopyDraft::of(row);
    const auto assessment = row.syncedAssessment(0);
    ASSERT_TRUE(assessment.has_value());

    // Copy 0 opened not rated, so it keeps "Not rated" among five options; copy 1 is rated and has
    // no assessment, so it gets only the four real ratings.
    EXPECT_EQ(rosterReadinessOptions(draft, row, 0).size(), 5u) << "not rated when opened";
    EXPECT_THAT(rosterReadinessOptions(draft, row, 1),
                ElementsAre(Readiness::unbuilt, Readiness::usable, Readiness::strong, Readiness::elite))
        << "rated, and its captured copy has no gear to assess";
    // With no assessment, "Not rated" reads as such; with one it shows the automatic rating; an
    // explicit rating ignores the assessment.
    EXPECT_EQ(rosterReadinessLabel(Readiness::notRated, std::nullopt), "Not rated");
    raid::BuildAssessment strong{raid::BuildAssessment::Rating::strong, {"Level 60", "Six-star gear"}, {"Book the A2"}};
    EXPECT_EQ(rosterReadinessLabel(Readiness::notRated, strong), "Auto \u00b7 Strong");
    EXPECT_EQ(rosterReadinessLabel(Readiness::elite, strong), "Elite");

    using Line = RosterReadinessLine;
    // The expected description is built from the assessment itself: its reasons joined with " · ",
    // then its first next step if there is one, then the estimate note as a caption.
    std::vector<Line> expected;
    std::string reasons;
    for (const auto& reason : assessment->reasons) reasons += (reasons.empty() ? "" : " \u00b7 ") + reason;
    expected.push_back({reasons, Line::Kind::footnote});
    if (!assessment->nextSteps.empty()) expected.push_back({assessment->nextSteps.front(), Line::Kind::footnote});
    expected.push_back({std::string(raid::BuildAssessment::estimateNote), Line::Kind::caption});
    EXPECT_EQ(rosterReadinessDescription(draft, row, 0), expected);
    // Copy 2 has no capture and is rated usable, so its description is only the rating's own
    // footnote.
    EXPECT_THAT(rosterReadinessDescription(draft, row, 2),
                ElementsAre(Line{"A working build for this champion", Line::Kind::footnote}));

    // The footer is absent for one copy. For two or more copies its wording depends on the flag,
    // which selects the synced-builds sentence.
    EXPECT_EQ(rosterCopiesFootnote(1), "Add a copy only if you own a duplicate.");
    EXPECT_EQ(rosterReadinessFooter(1, true), std::nullopt);
    EXPECT_TRUE(rosterReadinessFooter(2, true)->starts_with("Synced builds use an automatic estimate"));
    EXPECT_TRUE(rosterReadinessFooter(2, false)->starts_with("Rate each copy"));
}

// Builds five other clan boss locks, three arena offense locks and kael's own clan boss lock,
// which otherLockCounts leaves out because it excludes kael by id.
TEST(RosterLockRows, TheTeamSizeOfOtherLocksHoldsANewLockBack) {
    std::vector<std::shared_ptr<OwnedChampion>> owned;
    const auto lockedRow = [&](std::string id, std::vector<raid::GameContent> contents) {
        owned.push_back(std::make_shared<OwnedChampion>(
            OwnedChampion::make(std::move(id), 6, 60, 0, false, contents, 1, Readiness::usable)));
    };
    for (int i = 0; i < 5; ++i) lockedRow("cb" + std::to_string(i), {raid::GameContent::clanBoss});
    for (int i = 0; i < 3; ++i) lockedRow("arena" + std::to_string(i), {raid::GameContent::arenaOffense});
    lockedRow("kael", {raid::GameContent::clanBoss});   // this champion's own lock does not count
    // The copy is taken before setUnavailable, so the row in `owned` stays available and only the
    // row passed to rosterLockRow carries the spider mark.
    OwnedChampion kael = *owned.back();
    kael.setUnavailable(true, raid::GameContent::spider);
    const auto counts = otherLockCounts(owned, "kael");
    EXPECT_EQ(counts.at(raid::GameContent::clanBoss), 5);
    // at() on hydra succeeds with 0, so the counts carry a content even when no other champion
    // locks it.
    EXPECT_EQ(counts.at(raid::GameContent::hydra), 0);

    using Lock = RosterLockRow;
    // The first flag follows whether the content is in the passed locked set, and the second
    // whether the toggle may be turned on. Clan boss with 5 others is held back, while arena with
    // 3 others is not; one more arena lock makes 4 and holds it back.
    EXPECT_EQ(rosterLockRow(raid::GameContent::clanBoss, {}, counts, kael), (Lock{false, false, "5 champions are already locked"}));
    EXPECT_EQ(rosterLockRow(raid::GameContent::clanBoss, {raid::GameContent::clanBoss}, counts, kael), (Lock{true, true, std::nullopt}))
        << "already locked: never held back";
    EXPECT_EQ(rosterLockRow(raid::GameContent::arenaOffense, {}, counts, kael), (Lock{false, true, std::nullopt})) << "3 of 4";
    lockedRow("arena3", {raid::GameContent::arenaOffense});
    EXPECT_EQ(rosterLockRow(raid::GameContent::arenaOffense, {}, otherLockCounts(owned, "kael"), kael),
              (Lock{false, false, "4 champions are already locked"}));
    // An unavailable content is never held back; its caption says that locking clears the mark.
    EXPECT_EQ(rosterLockRow(raid::GameContent::spider, {}, counts, kael),
              (Lock{false, true, "Marked not available. Locking brings it back."}));
    EXPECT_EQ(rosterLockRow(raid::GameContent::spider, {raid::GameContent::spider}, counts, kael), (Lock{true, true, std::nullopt}));
}

// The contrast ratio of two opaque colours, from their relative luminance (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    // Linearises each sRGB channel (a linear segment below 0.04045, a 2.4 power above), then
    // weights the channels into relative luminance.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 to both values keeps black from dividing by zero: white against black gives 1.05
    // / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct DetailSheet {
    // A 50 ms busy timeout makes a save fail quickly while a test holds the write lock.
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    QWidget host;
    QPointer<RosterChampionDetailView> sheet;
    std::shared_ptr<OwnedChampion> row;

    // The set-up runs and is saved before the sheet opens, so the sheet starts from stored values.
    // The host is shown so the sheet has a visible window to open over.
    explicit DetailSheet(std::function<void(OwnedChampion&)> setUp = {}) {
        row = h.addRow("kael");
        if (setUp) {
            setUp(*row);
            h.store().save();
        }
        host.resize(800, 700);
        host.show();
        sheet = static_cast<RosterChampionDetailView*>(openRosterChampionDetail(&host, h.env, *h.env.championDataset->champion("kael"), row));
    }
    // Opens a new connection on the file, so it reads what was written rather than the in-memory
    // row the sheet edits.
    std::shared_ptr<OwnedChampion> stored() const { return RosterStore::open(h.file)->fetch<OwnedChampion>().at(0); }
    // Counts a title only when both the label and its parent are shown, since the pickers for
    // copies above the count stay built but hidden.
    QStringList pickerTitles() const {
        QStringList titles;
        for (auto* label : sheet->findChildren<QLabel*>(QStringLiteral("readinessTitle")))
            if (!label->isHidden() && !label->parentWidget()->isHidden()) titles << label->text();
        return titles;
    }
    QString text(const char* name) const { return testing::find<QLabel>(sheet.data(), QLatin1String(name))->text(); }
    // The predicate is never true, so this only runs the event loop for 10 ms and lets queued work
    // finish.
    static void settle() { testing::waitUntil([] { return false; }, std::chrono::milliseconds(10)); }
};

// With one copy there is a single "Readiness" picker, the footer is hidden, there is no synced
// section, and the stepper stops at the limit of 10. Stepping to 2 names the pickers "Copy 1" and
// "Copy 2" and shows the footer.
TEST(RosterChampionDetailView, StepperPickersAndFooterFollowTheCopyCount) {
    DetailSheet d;
    EXPECT_EQ(d.pickerTitles(), QStringList{QStringLiteral("Readiness")});
    EXPECT_EQ(d.text("copiesFootnote"), QStringLiteral("Add a copy only if you own a duplicate."));
    auto* readiness = testing::find<ListSection>(d.sheet.data(), QStringLiteral("detailReadiness"));
    EXPECT_TRUE(readiness->footer()->isHidden());
    EXPECT_EQ(testing::find(d.sheet.data(), QStringLiteral("detailSyncedBuilds")), nullptr);
    EXPECT_EQ(d.sheet->copiesStepper()->maximum(), 10);

    d.sheet->copiesStepper()->setValue(2);
    d.settle();
    EXPECT_EQ(d.pickerTitles(), (QStringList{QStringLiteral("Copy 1"), QStringLiteral("Copy 2")}));
    EXPECT_EQ(d.text("copiesFootnote"), QStringLiteral("Each copy can be considered separately when building a team."));
    EXPECT_FALSE(readiness->footer()->isHidden());
    // The new copy starts at copy 0's rating and, without a captured build, cannot be "Not rated".
    QComboBox* second = d.sheet->ratingPicker(1);
    EXPECT_EQ(second->currentText(), QStringLiteral("Usable"));
    EXPECT_EQ(second->findText(QStringLiteral("Not rated")), -1);
}

// Stepping down to 1 copy and back up to 3 keeps copies 1 and 2's ratings, because the draft holds
// a rating for every copy up to the limit. The unknown "retired_content" lock must survive the
// save.
TEST(RosterChampionDetailView, SaveWritesEverythingOnceAndStepsBackKeepRatings) {
    DetailSheet d([](OwnedChampion& row) {
        row.setUnavailable(true, raid::GameContent::spider);
        row.lockedContentRawValues.push_back("retired_content");   // no content: left alone
    });
    d.sheet->setCopyCount(3);
    d.sheet->setRating(1, Readiness::elite);
    d.sheet->setRating(2, Readiness::unbuilt);
    d.sheet->setCopyCount(1);
    d.sheet->setCopyCount(3);
    EXPECT_THAT(std::vector<Readiness>(d.sheet->copies().ratings.begin(), d.sheet->copies().ratings.begin() + 3),
                ElementsAre(Readiness::usable, Readiness::elite, Readiness::unbuilt));
    testing::find<QCheckBox>(d.sheet.data(), QStringLiteral("preferToggle"))->setChecked(true);
    EXPECT_EQ(d.sheet->lockToggle(raid::GameContent::spider)->caption(),
              QStringLiteral("Marked not available. Locking brings it back."));
    // Locking spider clears its unavailable mark on save, so the stored unavailable list ends
    // empty. The stored locks come back sorted.
    d.sheet->lockToggle(raid::GameContent::spider)->setChecked(true);
    d.sheet->lockToggle(raid::GameContent::hydra)->setChecked(true);
    EXPECT_FALSE(d.stored()->isPreferred) << "nothing written before Save";

    d.sheet->confirmationButton()->click();
    // The sheet deletes itself after a successful Save, which nulls the QPointer.
    EXPECT_TRUE(testing::waitUntil([&] { return d.sheet.isNull(); }));
    const auto stored = d.stored();
    EXPECT_EQ(stored->copyCount, 3);
    EXPECT_THAT(stored->storedReadinessByCopy(), ElementsAre(Readiness::usable, Readiness::elite, Readiness::unbuilt));
    EXPECT_TRUE(stored->isPreferred);
    EXPECT_THAT(stored->lockedContentRawValues, ElementsAre("hydra", "retired_content", "spider"));
    EXPECT_TRUE(stored->lockedCopyIndicesByContent.empty()) << "whole-champion locks";
    EXPECT_TRUE(stored->unavailableContentRawValues.empty());
}

// Copy index 2 holds a hydra lock. Saving one copy drops the extra ratings and that copy index,
// and leaves hydra as a lock on the whole champion.
TEST(RosterChampionDetailView, SavingFewerCopiesDropsTheirRatings) {
    DetailSheet d([](OwnedChampion& row) {
        row.setCopyCount(3, Readiness::strong);
        row.setLocked(true, raid::GameContent::hydra, 2);
    });
    d.sheet->setCopyCount(1);
    d.sheet->confirmationButton()->click();
    const auto stored = d.stored();
    EXPECT_EQ(stored->copyCount, 1);
    EXPECT_TRUE(stored->extraCopyReadinessRawValues.empty());
    EXPECT_THAT(stored->lockedContentRawValues, ElementsAre("hydra"));
    EXPECT_TRUE(stored->lockedCopyIndicesByContent.empty()) << "the third copy's lock index went with it";
}

// While the scoped writer holds the lock, Save fails after the 50 ms busy timeout.
TEST(RosterChampionDetailView, AFailedSaveRollsBackAndKeepsTheSheetAndCancelWritesNothing) {
    DetailSheet d;
    const std::string before = testing::databaseDump(d.h.file);
    d.sheet->setCopyCount(2);
    d.sheet->setPreferred(true);
    {
        auto writer = testing::holdWriteLock(d.h.file);
        d.sheet->confirmationButton()->click();
    }
    auto* alert = d.sheet->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't update roster"));
    EXPECT_EQ(alert->informativeText(), QString::fromUtf8(kStoreBusySentence.data(), qsizetype(kStoreBusySentence.size())));
    // The in-memory row is back at one copy with no pending changes, while the sheet's controls
    // keep the user's edits so Save can be tried again.
    EXPECT_EQ(d.row->copyCount, 1) << "rolled back";
    EXPECT_FALSE(d.h.store().hasChanges());
    EXPECT_EQ(d.sheet->copies().copyCount, 2) << "the sheet keeps the user's choices";
    EXPECT_TRUE(d.sheet->isPreferred());
    alert->close();

    // Cancel afterwards leaves the file byte for byte as it was before editing.
    testing::find<QPushButton>(d.sheet.data(), QStringLiteral("cancel"))->click();
    EXPECT_TRUE(testing::waitUntil([&] { return d.sheet.isNull(); }));
    EXPECT_EQ(testing::databaseDump(d.h.file), before);
}

TEST(RosterChampionDetailView, ListsThePresentCapturedCopies) {
    // Copies 0 and 1 are present in the capture; copy 2's entry is flagged as absent, so it gets
    // no group.
    DetailSheet d([](OwnedChampion& row) {
        row.setCopyCount(3, Readiness::notRated);
        row.syncAccountID = "raid:account-a";
        row.syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("k-1", "kael", 6, 50), true},
                                                   {1, assessedCopy("k-2"), true},
                                                   {2, testing::capturedCopy("k-3", "kael"), false}});
    });
    ASSERT_NE(testing::find(d.sheet.data(), QStringLiteral("detailSyncedBuilds")), nullptr);
    auto* first = testing::find<DisclosureGroup>(d.sheet.data(), QStringLiteral("syncedCopy-0"));
    ASSERT_NE(first, nullptr);
    // The group title is built from the copy number and the captured rank and level (6 and 50
    // here).
    EXPECT_EQ(first->toggle()->text().trimmed(), QStringLiteral("Copy 1 \u00b7 Rank 6, level 50"));
    EXPECT_NE(testing::find(d.sheet.data(), QStringLiteral("syncedCopy-1")), nullptr);
    EXPECT_EQ(testing::find(d.sheet.data(), QStringLiteral("syncedCopy-2")), nullptr) << "absent from the capture";
    first->setExpanded(true);
    EXPECT_EQ(testing::find<QLabel>(first, QStringLiteral("syncedGearMissing"))->text(),
              QStringLiteral("Gear hasn't been captured yet."));
    // Captured without awakening, empowerment or relics: the group shows the stats message and
    // the gear note, and no blank block for the progression it lacks.
    testing::spin(5);   // the blocks added to the open group are shown from the event loop
    int shownBlocks = 0;
    // Each visible block must be a label or hold a visible label; exactly two such blocks are
    // expected, the stats message and the gear note.
    for (int i = 0; i < first->content()->count(); ++i) {
        const QWidget* block = first->content()->itemAt(i)->widget();
        if (!block || !block->isVisibleTo(first)) continue;
        ++shownBlocks;
        const auto labels = block->findChildren<QLabel*>();
        EXPECT_TRUE(qobject_cast<const QLabel*>(block) ||
                    std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) { return l->isVisibleTo(block); }))
            << "a blank block: " << block->objectName().toStdString();
    }
    EXPECT_EQ(shownBlocks, 2);
    // Copy 2 is assessed: "Not rated" shows the automatic rating.
    EXPECT_TRUE(d.sheet->ratingPicker(1)->currentText().startsWith(QStringLiteral("Auto \u00b7 ")));
    EXPECT_TRUE(testing::find<ListSection>(d.sheet.data(), QStringLiteral("detailReadiness"))
                    ->footer()->text().startsWith(QStringLiteral("Synced builds use")));
}

// Converts with an explicit length, so the view needs no terminating null.
QString qtextOf(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// What a sheet shows of its own, but for its backdrop: nothing once it has emptied.
QStringList shownParts(const QWidget* sheet) {
    QStringList shown;
    for (const QWidget* part : sheet->findChildren<QWidget*>())
        if (part->window() == sheet && part->isVisibleTo(sheet) && !qobject_cast<const AppBackground*>(part))
            shown << QString::fromLatin1(part->metaObject()->className()) + QLatin1Char(' ') + part->objectName();
    return shown;
}

// The roster settings sheet of a profile, when another program removes the champion's row
// while it is up: its content becomes empty (no title, no Cancel or Save, no sections) and it
// stays open, holding the keyboard's focus, until the player closes it with Escape or the
// window's close button. Closing only ends the editing; nothing is written.
TEST(RosterChampionDetailView, ARowRemovedElsewhereEmptiesTheProfilesSettingsSheetUntilItIsClosed) {
    // Runs the whole scenario twice, once for each way of closing.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "closed with Escape" : "closed by the window's close button");
        testing::StoreEnvironment h;
        h.addRow("kael");
        // Routes the profile's edit button to the detail sheet, as the shell would.
        h.env.openRosterSettings = [&h](QWidget* over, const raid::Champion& champion, std::shared_ptr<OwnedChampion> row) {
            return openRosterChampionDetail(over, h.env, champion, std::move(row));
        };
        QPointer<ChampionProfileView> profile = openChampionProfile(nullptr, h.env, "kael");
        ASSERT_NE(profile, nullptr);
        auto* edit = profile->findChild<QAbstractButton*>(QStringLiteral("profileEditRosterSettings"));
        ASSERT_NE(edit, nullptr);
        edit->click();
        QPointer<QDialog> opened = profile->rosterSettingsSheet();
        auto* sheet = qobject_cast<RosterChampionDetailView*>(opened.data());
        ASSERT_NE(sheet, nullptr);
        sheet->setPreferred(true);
        // Puts the focus on a control so the test can see the focus fall back to the sheet once
        // the controls go.
        testing::find(sheet, QStringLiteral("preferToggle"))->setFocus();
        {
            // A second connection removes the row and saves; it is scoped so it closes before the
            // refresh.
            auto other = RosterStore::open(h.file);
            other->remove(findOwnedChampion(*other, "kael"));
            other->save();
        }
        // Taken after the removal: closing the emptied sheet must leave the file exactly like
        // this.
        const std::string removed = testing::databaseDump(h.file);
        h.store().refresh();   // as the program's own timer does

        EXPECT_EQ(shownParts(sheet), QStringList{});
        EXPECT_EQ(sheet->windowTitle(), QString());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->focusWidget(), sheet) << "the focus stays on the sheet, not lost with its controls";
        // Tab finds nothing to move to; Return presses no hidden Save.
        QTest::keyClick(sheet, Qt::Key_Tab);
        QTest::keyClick(sheet, Qt::Key_Return);
        EXPECT_EQ(sheet->focusWidget(), sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->findChild<QMessageBox*>(), nullptr);

        if (byEscape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            sheet->close();
        EXPECT_TRUE(testing::waitUntil([&] { return opened.isNull(); }));
        ASSERT_FALSE(profile.isNull());
        EXPECT_EQ(profile->rosterSettingsSheet(), nullptr);
        EXPECT_TRUE(profile->isVisible());
        EXPECT_EQ(testing::databaseDump(h.file), removed);
        // The profile was opened without a parent, so the test deletes it itself.
        delete profile.data();
    }
}

// Fault mended: once another program's save had taken the row out of the store, Save closed
// the sheet as if it had saved and wrote nothing.
TEST(RosterChampionDetailView, ASaveThatFindsTheRowRemovedElsewhereSaysItCannotWrite) {
    // A second row is added to the same file before kael is removed elsewhere.
    DetailSheet d;
    d.h.addRow("athel");
    d.sheet->setPreferred(true);
    {
        // The page's own store is not refreshed here, so the sheet still shows its controls when
        // Save is pressed.
        auto other = RosterStore::open(d.h.file);   // another program, not taken in yet
        other->remove(findOwnedChampion(*other, "kael"));
        other->save();
    }
    const std::string before = testing::databaseDump(d.h.file);
    d.sheet->confirmationButton()->click();
    d.settle();
    // The sheet stays open and not accepted, and the alert uses the row-gone sentence rather than
    // the busy one.
    ASSERT_FALSE(d.sheet.isNull());
    EXPECT_TRUE(d.sheet->isVisible());
    EXPECT_NE(d.sheet->result(), QDialog::Accepted);
    auto* alert = d.sheet->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't update roster"));
    EXPECT_EQ(alert->informativeText(), qtextOf(kRosterRowGoneSentence));
    EXPECT_EQ(testing::databaseDump(d.h.file), before) << "nothing written, nothing brought back";
    EXPECT_EQ(findOwnedChampion(d.h.store(), "kael"), nullptr);
    // The alert is its own window, so shownParts does not count it; behind it the sheet has
    // emptied.
    EXPECT_EQ(shownParts(d.sheet), QStringList{}) << "the sheet behind the alert is empty";
}

// Fault mended: a toggle took clicks only on its text, and its box hardly showed on the dark
// style.
TEST(RosterChampionDetailView, EveryToggleTakesAClickAnywhereOnItsRowAndShowsItsBox) {
    // The spider mark gives that toggle a caption line, a second line below its title to click on.
    DetailSheet d([](OwnedChampion& row) { row.setUnavailable(true, raid::GameContent::spider); });
    d.sheet->resize(600, 640);
    d.settle();
    auto* prefer = testing::find<QCheckBox>(d.sheet.data(), QStringLiteral("preferToggle"));
    QCheckBox* spider = d.sheet->lockToggle(raid::GameContent::spider);
    // Clicks 6 px in from the right edge, well away from the toggle's text.
    const auto clickRightSide = [](QWidget* row) { QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 6, row->height() / 2)); };
    ASSERT_GT(prefer->width(), 400) << "the row is as wide as the list";
    clickRightSide(prefer);
    EXPECT_TRUE(d.sheet->isPreferred());
    clickRightSide(spider);
    EXPECT_TRUE(d.sheet->lockedContents().contains(raid::GameContent::spider));
    // Below the title, on the caption line.
    QTest::mouseClick(spider, Qt::LeftButton, {}, QPoint(spider->width() / 2, spider->height() - 10));
    EXPECT_FALSE(d.sheet->lockedContents().contains(raid::GameContent::spider));

    // The row as the sheet shows it, without its text: the box alone stands out from the
    // list's panel in both states (a contrast of at least 3:1).
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        const QString text = prefer->text();
        prefer->setChecked(checked);
        prefer->setText(QString());
        const QImage image = d.sheet->grab(QRect(prefer->mapTo(d.sheet.data(), QPoint()), prefer->size())).toImage();
        prefer->setText(text);
        const QColor panel = image.pixelColor(image.width() - 3, image.height() / 2);
        double highest = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) highest = std::max(highest, contrast(image.pixelColor(x, y), panel));
        EXPECT_GE(highest, 3.0);
    }
}

}  // namespace roster_champion_detail_test
}  // namespace vq

namespace vq {
namespace roster_champion_detail_test {

// Tab reaches the readiness picker in its place, under Copies and above the captured copies,
// Prefer and the Build-around toggles; the arrow keys change the rating and the picker (made
// again for the new rating) keeps the focus.
TEST(RosterChampionDetailView, TheReadinessPickerTakesTabInItsPlaceAndKeepsTheFocusThroughArrowKeys) {
    // One captured copy makes the synced builds section follow the picker in the tab order.
    DetailSheet d([](OwnedChampion& row) {
        row.syncAccountID = "raid:account-a";
        row.syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("k-1", "kael", 6, 50), true}});
    });
    d.sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.sheet.data()));
    // Returns the focused widget's object name, or an empty string when nothing has focus.
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    d.sheet->copiesStepper()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("readinessPicker-0"));

    const QString before = d.sheet->ratingPicker(0)->currentText();
    // Each Down changes the rating and makes a new picker, so the check compares against
    // ratingPicker(0) afresh rather than a stored pointer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("readinessPicker-0"));
    EXPECT_EQ(QApplication::focusWidget(), d.sheet->ratingPicker(0)) << "the picker made for the new rating";
    EXPECT_NE(d.sheet->ratingPicker(0)->currentText(), before);
    const QString once = d.sheet->ratingPicker(0)->currentText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d.sheet->ratingPicker(0));
    EXPECT_NE(d.sheet->ratingPicker(0)->currentText(), once);
    // Runs queued events, so that a focus change made later from the event loop would still be
    // caught.
    d.settle();
    EXPECT_EQ(QApplication::focusWidget(), d.sheet->ratingPicker(0));

    // On from the picker: the captured copy's group, not Cancel or Save.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* copy = testing::find(d.sheet.data(), QStringLiteral("syncedCopy-0"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isAncestorOf(QApplication::focusWidget())) << focused().toStdString();
}

}  // namespace roster_champion_detail_test
}  // namespace vq
