/*
 * Drives RosterRatingSheet against a real store file. It checks that a picked rating reaches the
 * in-memory row at once but the file only on a save, that a save blocked by another writer keeps
 * everything for a retry, and that any later save of the shared store writes the picks however the
 * sheet ended.
 */
#include "roster/roster_rating_sheet.hpp"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <gmock/gmock.h>

#include "store/testing/store_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace roster_rating_sheet_test {

struct RatingSheetHarness {
    // The short busy timeout makes a save blocked by holdWriteLock fail within about 50 ms instead
    // of waiting.
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    QWidget host;
    RosterRatingSheet* sheet = nullptr;

    RatingSheetHarness() {
        // Kael gets two copies, both not yet rated, so the sheet has two rows, keyed "kael#0" and
        // "kael#1". Athel gives another screen something else to save.
        h.addRow("kael")->setCopyCount(2, BuildReadiness::notRated);
        h.addRow("athel");
        h.store().save();
        host.resize(800, 700);
        host.show();
        // Each target is a champion id and a copy index: 0 is the primary rating
        // (readinessRawValue), and 1 is the first entry of extraCopyReadinessRawValues.
        sheet = new RosterRatingSheet({{"kael", 0}, {"kael", 1}}, h.env.championDataset, h.store(), &host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    }
    // Kael's ratings as the file holds them, read by another connection.
    std::pair<std::string, std::vector<std::string>> storedKael() const {
        // A fresh connection sees only what was saved, never the in-memory rows of h.store().
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>())
            if (row->championId == "kael") return {row->readinessRawValue, row->extraCopyReadinessRawValues};
        return {};
    }
    QMessageBox* alert() const { return sheet->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert")); }
};

TEST(RosterRatingSheet, DoneSavesEveryChosenRatingAndCloses) {
    RatingSheetHarness r;
    QPointer<RosterRatingSheet> sheet = r.sheet;
    // Picking copy 1 changes the shared row at once, while the file still holds "not_rated" until
    // Done saves.
    sheet->section()->row("kael#1")->choose(BuildReadiness::elite);
    EXPECT_EQ(findOwnedChampion(r.h.store(), "kael")->extraCopyReadinessRawValues, std::vector<std::string>{"elite"})
        << "in the row at once";
    EXPECT_EQ(r.storedKael().second, std::vector<std::string>{"not_rated"}) << "and on disk only by Done";
    sheet->doneButton()->click();
    // The QPointer goes null once the accepted sheet deletes itself, which proves Done closed it.
    EXPECT_TRUE(testing::waitUntil([&] { return sheet.isNull(); }));
    EXPECT_EQ(r.storedKael(), (std::pair<std::string, std::vector<std::string>>{"usable", {"elite"}}));
}

TEST(RosterRatingSheet, AFailedDoneRollsNothingBackAndDoneTriesAgain) {
    RatingSheetHarness r;
    r.sheet->section()->row("kael#0")->choose(BuildReadiness::strong);
    {
        // Another connection holds the write lock only inside this block, so this click's save
        // fails with the store-busy sentence and the later click succeeds.
        auto writer = testing::holdWriteLock(r.h.file);
        r.sheet->doneButton()->click();
    }
    ASSERT_NE(r.alert(), nullptr);
    EXPECT_EQ(r.alert()->text(), QStringLiteral("Couldn\u2019t save ratings"));
    EXPECT_EQ(r.alert()->informativeText(), QString::fromStdString(ratingSaveFailureMessage(std::string(kStoreBusySentence))));
    EXPECT_TRUE(r.alert()->informativeText().endsWith(QStringLiteral("\n\nYour ratings are still here. Tap Done to try again.")));
    EXPECT_TRUE(r.sheet->isVisible());
    // Nothing rolls back: the row and the picker keep "strong" while the file still has the old
    // "usable".
    EXPECT_EQ(findOwnedChampion(r.h.store(), "kael")->readinessRawValue, "strong") << "still in the row";
    EXPECT_EQ(r.sheet->section()->row("kael#0")->picker()->currentText(), QStringLiteral("Strong"));
    EXPECT_EQ(r.storedKael().first, "usable");
    r.alert()->close();
    // With the lock released and the alert closed, the same click now writes the kept rating.
    r.sheet->doneButton()->click();
    EXPECT_EQ(r.storedKael().first, "strong");
}

// Chosen ratings are the shared store's from the moment they are picked: whatever saves it next
// writes them, whether the sheet is still open, was closed without Done, or closed after a
// failed Done.
TEST(RosterRatingSheet, ChosenRatingsAreWrittenByAnyOtherSaveOfTheStore) {
    // Each case ends the sheet differently before another screen saves: left open, dismissed, or
    // dismissed after a blocked Done.
    enum class Then { staysOpen, closes, failsThenCloses };
    for (const auto& [then, what] : {std::pair{Then::staysOpen, "the sheet still open"},
                                     std::pair{Then::closes, "closed without Done"},
                                     std::pair{Then::failsThenCloses, "closed after a failed Done"}}) {
        SCOPED_TRACE(what);
        RatingSheetHarness r;
        QPointer<RosterRatingSheet> sheet = r.sheet;
        sheet->section()->row("kael#0")->choose(BuildReadiness::elite);
        sheet->section()->row("kael#1")->choose(BuildReadiness::unbuilt);
        if (then == Then::failsThenCloses) {
            auto writer = testing::holdWriteLock(r.h.file);
            sheet->doneButton()->click();
        }
        if (then != Then::staysOpen) sheet->reject();   // Escape, or the window closed

        // Another screen saves something else through the same store.
        findOwnedChampion(r.h.store(), "athel")->isPreferred = true;
        r.h.store().save();
        // Athel's save writes Kael's picks too, because both live in the same store's rows.
        EXPECT_EQ(r.storedKael(), (std::pair<std::string, std::vector<std::string>>{"elite", {"unbuilt"}}));
        if (then == Then::staysOpen) {
            EXPECT_EQ(sheet->section()->row("kael#0")->picker()->currentText(), QStringLiteral("Elite"));
            EXPECT_EQ(sheet->section()->row("kael#1")->picker()->currentText(), QStringLiteral("Unbuilt"));
        }
    }
}

}  // namespace roster_rating_sheet_test
}  // namespace vq
