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
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    QWidget host;
    RosterRatingSheet* sheet = nullptr;

    RatingSheetHarness() {
        h.addRow("kael")->setCopyCount(2, BuildReadiness::notRated);
        h.addRow("athel");
        h.store().save();
        host.resize(800, 700);
        host.show();
        sheet = new RosterRatingSheet({{"kael", 0}, {"kael", 1}}, h.env.championDataset, h.store(), &host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    }
    // Kael's ratings as the file holds them, read by another connection.
    std::pair<std::string, std::vector<std::string>> storedKael() const {
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>())
            if (row->championId == "kael") return {row->readinessRawValue, row->extraCopyReadinessRawValues};
        return {};
    }
    QMessageBox* alert() const { return sheet->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert")); }
};

TEST(RosterRatingSheet, DoneSavesEveryChosenRatingAndCloses) {
    RatingSheetHarness r;
    QPointer<RosterRatingSheet> sheet = r.sheet;
    sheet->section()->row("kael#1")->choose(BuildReadiness::elite);
    EXPECT_EQ(r.storedKael().second, std::vector<std::string>{"not_rated"}) << "written only by Done";
    sheet->doneButton()->click();
    EXPECT_TRUE(testing::waitUntil([&] { return sheet.isNull(); }));
    EXPECT_EQ(r.storedKael(), (std::pair<std::string, std::vector<std::string>>{"usable", {"elite"}}));
}

TEST(RosterRatingSheet, AFailedDoneKeepsTheRatingsForAnotherTry) {
    RatingSheetHarness r;
    r.sheet->section()->row("kael#0")->choose(BuildReadiness::strong);
    {
        auto writer = testing::holdWriteLock(r.h.file);
        r.sheet->doneButton()->click();
    }
    ASSERT_NE(r.alert(), nullptr);
    EXPECT_EQ(r.alert()->text(), QStringLiteral("Couldn\u2019t save ratings"));
    EXPECT_EQ(r.alert()->informativeText(), QString::fromStdString(ratingSaveFailureMessage(std::string(kStoreBusySentence))));
    EXPECT_TRUE(r.alert()->informativeText().endsWith(QStringLiteral("\n\nYour ratings are still here. Tap Done to try again.")));
    EXPECT_TRUE(r.sheet->isVisible());
    EXPECT_EQ(r.sheet->section()->row("kael#0")->picker()->currentText(), QStringLiteral("Strong")) << "still chosen";
    EXPECT_FALSE(r.h.store().hasChanges()) << "and out of the shared store meanwhile";
    r.alert()->close();
    r.sheet->doneButton()->click();
    EXPECT_EQ(r.storedKael().first, "strong");
}

// Fault mended: ratings chosen on a sheet closed without a successful save stayed in the
// store's context and were written by the next unrelated save.
TEST(RosterRatingSheet, ClosingWithoutASuccessfulSaveTakesTheRatingsBack) {
    for (const bool afterAFailedDone : {false, true}) {
        SCOPED_TRACE(afterAFailedDone ? "after a failed Done" : "closed at once");
        RatingSheetHarness r;
        r.sheet->section()->row("kael#0")->choose(BuildReadiness::elite);
        r.sheet->section()->row("kael#1")->choose(BuildReadiness::unbuilt);
        if (afterAFailedDone) {
            auto writer = testing::holdWriteLock(r.h.file);
            r.sheet->doneButton()->click();
        }
        r.sheet->reject();   // Escape, or the window closed
        auto kael = findOwnedChampion(r.h.store(), "kael");
        EXPECT_EQ(kael->storedReadinessByCopy(), (std::vector<BuildReadiness>{BuildReadiness::usable, BuildReadiness::notRated}));

        // Another screen saves something else.
        findOwnedChampion(r.h.store(), "athel")->isPreferred = true;
        r.h.store().save();
        EXPECT_EQ(r.storedKael(), (std::pair<std::string, std::vector<std::string>>{"usable", {"not_rated"}}));
    }
}

// Fault mended: ratings chosen on the open sheet lived in the shared store context, so a save
// that some other screen (or a capture landing) made while the sheet was open wrote them.
TEST(RosterRatingSheet, ChoicesStayOutOfTheStoreUntilDoneWhateverElseSaves) {
    RatingSheetHarness r;
    r.sheet->section()->row("kael#0")->choose(BuildReadiness::elite);
    r.sheet->section()->row("kael#1")->choose(BuildReadiness::unbuilt);

    // Another screen saves through the same context while the sheet is open, and another
    // program's save is taken in.
    findOwnedChampion(r.h.store(), "athel")->isPreferred = true;
    r.h.store().save();
    {
        auto other = RosterStore::open(r.h.file);
        findOwnedChampion(*other, "athel")->rank = 5;
        other->save();
    }
    r.h.store().refresh();
    const std::pair<std::string, std::vector<std::string>> unchanged{"usable", {"not_rated"}};
    EXPECT_EQ(r.storedKael(), unchanged);
    EXPECT_EQ(r.sheet->section()->row("kael#0")->picker()->currentText(), QStringLiteral("Elite"))
        << "the sheet still shows what was chosen";
    EXPECT_EQ(r.sheet->section()->row("kael#1")->picker()->currentText(), QStringLiteral("Unbuilt"));

    r.sheet->reject();
    findOwnedChampion(r.h.store(), "athel")->isPreferred = false;
    r.h.store().save();
    EXPECT_EQ(r.storedKael(), unchanged) << "closed without Done: forgotten";
}

}  // namespace roster_rating_sheet_test
}  // namespace vq
