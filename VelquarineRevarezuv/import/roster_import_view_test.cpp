/*
 * Drives the import page end to end on a real store file through the ImportPage fixture, which
 * writes screenshot files into the environment's folder, picks them through the faked file dialog
 * and waits for checking to finish before returning. The tests cover the full path from pick
 * through check, scan, review, apply and undo, then a scan stopped midway, files that cannot be
 * used along with the twenty-screenshot limit, the scan's pixel budget, and screenshots of two
 * grid layouts. Tests that need the game's champion portraits skip themselves when those are not
 * found.
 */
#include "import/roster_import_view.hpp"

#include <fstream>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QThreadPool>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "champions/roster_changes.hpp"
#include "import/roster_import_result_view.hpp"
#include "import/roster_import_review_view.hpp"
#include "import/roster_review_rows.hpp"
#include "import/testing/review_fixtures.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "store/store_error.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/image_files.hpp"
#include "testing/roster_screenshot_maker.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"
#include "ui/work_pool.hpp"

namespace vq {
namespace roster_import_view_test {

using ::testing::ElementsAre;

// The import page on a roster.store holding athel, with screenshot files in a folder of its
// own: two game-like screenshots of one roster that meet by one row, and files that are no use.
struct ImportPage {
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    std::unique_ptr<RosterImportView> page;
    std::vector<QString> messages;
    QString folder;
    // The card order written into both roster screenshots, kept so a test can compare against what
    // was drawn.
    std::vector<std::optional<std::string>> roster;

    ImportPage() {
        h.addRow("athel");
        folder = h.folder.path();
        page = std::make_unique<RosterImportView>(h.env);
        QObject::connect(page.get(), &RosterImportView::loadingMessageChanged,
                         [this](const QString& message) { messages.push_back(message); });
        page->show();
    }
    // The page goes first, and then the shared work pool is drained, so no background check or
    // scan is still running when the members are destroyed and `h`, declared first and so
    // destroyed last, takes the store and its folder away.
    ~ImportPage() {
        page.reset();
        workPool().waitForDone();
    }
    QString file(const char* name) const { return folder + QLatin1Char('/') + QString::fromLatin1(name); }
    // The two screenshots of 88 cards: rows 1 to 5, then rows 5 to 9 (row 5 on both).
    void writeRosterScreenshots(const testing::GameLikePortraits& portraits) {
        // 87 portrait IDs from index 100 up to 186, plus one empty slot appended below, make the
        // 88 cards.
        roster.assign(portraits.ids.begin() + 100, portraits.ids.begin() + 187);
        roster.push_back(std::nullopt);
        testing::writeGameLikeScreenshot(file("top.jpg").toStdString(), roster, 2400, 1080, 0, 3);
        testing::writeGameLikeScreenshot(file("lower.jpg").toStdString(), roster, 2400, 1080, 4, 4);
    }
    // Encodes the picture in memory and writes its bytes in binary mode, so a PNG or JPEG lands on
    // disk unchanged.
    void writePicture(const char* name, const raid::RgbaImage& picture) const {
        const auto bytes = raid::testing::encodeImage(picture);
        std::ofstream(file(name).toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Queues the files for the faked file dialog, then returns once the page has stopped loading,
    // or records a failure after the wait times out.
    void pick(std::vector<QString> files) {
        h.fakes.files.nextFiles = std::move(files);
        page->pickScreenshots();
        ASSERT_TRUE(testing::waitUntil([&] { return !page->isLoading(); }));
        testing::spin(10);   // rows added to a shown page show at the next turn of the event loop
    }
    template <class T = QWidget>
    T* named(const QWidget* root, const QString& name) const {
        for (T* widget : root->findChildren<T*>(name))
            if (widget->isVisibleTo(root)) return widget;
        return nullptr;
    }
    // An empty string stands for "no visible label of that name", so callers can compare against
    // it directly.
    QString text(const QString& name) const {
        auto* label = named<QLabel>(page.get(), name);
        return label ? label->text() : QString();
    }
    // Reads through a freshly opened store on the same file, so it sees what was actually written
    // there, and sorts the IDs so the comparisons ignore row order.
    std::vector<std::string> storedIDs() const {
        std::vector<std::string> ids;
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>()) ids.push_back(row->championId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Searches all descendants by object name and gives nullptr while no alert has been raised.
    QMessageBox* alert(const char* name) const { return page->findChild<QMessageBox*>(QString::fromLatin1(name)); }
};

// Declares `portraits` in the test's own scope; every test that uses the macro relies on that
// name.
#define REQUIRE_GAME_LIKE_PORTRAITS()                                                                                 \
    const testing::GameLikePortraits* portraits = testing::gameLikePortraits();                                       \
    if (!portraits) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available"

// tall.png is a 300 × 600 blank: it decodes, but it is the wrong shape for a grid, so it is kept
// and marked as unsupported while the two roster screenshots are scanned.
TEST(RosterImportView, PickCheckScanReviewApplyAndUndoIntoTheStoreFile) {
    REQUIRE_GAME_LIKE_PORTRAITS();
    ImportPage f;
    f.writeRosterScreenshots(*portraits);
    f.writePicture("tall.png", raid::blankImage(300, 600));
    EXPECT_TRUE(f.named(f.page.get(), QStringLiteral("importNoScreenshots")));
    EXPECT_TRUE(f.named(f.page.get(), QStringLiteral("importPickScreenshots")));

    f.pick({f.file("top.jpg"), f.file("tall.png"), f.file("lower.jpg")});
    // One general message, then one per picked file, numbered against the whole pick of three.
    EXPECT_THAT(f.messages, ElementsAre(QStringLiteral("Checking screenshots\u2026"), QStringLiteral("Checking screenshot 1 of 3\u2026"),
                                        QStringLiteral("Checking screenshot 2 of 3\u2026"),
                                        QStringLiteral("Checking screenshot 3 of 3\u2026")));
    ASSERT_EQ(f.page->captures().size(), 3u);
    auto* first = f.named(f.page.get(), QStringLiteral("captureRow-0"));
    auto* second = f.named(f.page.get(), QStringLiteral("captureRow-1"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(f.named<QLabel>(first, QStringLiteral("captureTitle"))->text(), QStringLiteral("Champion grid found"));
    EXPECT_EQ(f.named<QLabel>(first, QStringLiteral("captureDetail"))->text(), QStringLiteral("5 full rows of 11 cards"));
    EXPECT_EQ(f.named<QLabel>(second, QStringLiteral("captureTitle"))->text(), QStringLiteral("Screen size not supported yet"));
    EXPECT_FALSE(f.page->captures()[0].thumbnail.isNull());
    auto* scan = f.named<QAbstractButton>(f.page.get(), QStringLiteral("importScan"));
    ASSERT_NE(scan, nullptr);
    // The button counts only the screenshots where a grid was found: 3 picked minus 1 unsupported
    // gives 2.
    EXPECT_EQ(scan->text(), QStringLiteral("Scan 2 screenshots"));
    EXPECT_EQ(f.text(QStringLiteral("importScanNote")),
              QStringLiteral("1 screenshot doesn\u2019t show the champion grid and will be skipped."));
    EXPECT_TRUE(f.named(f.page.get(), QStringLiteral("importOrderNote")));

    f.messages.clear();
    scan->click();
    ASSERT_TRUE(testing::waitUntil([&] { return f.page->review() != nullptr; }, std::chrono::minutes(3)));
    EXPECT_THAT(f.messages, ElementsAre(QStringLiteral("Recognizing portraits in screenshot 1 of 2\u2026"),
                                        QStringLiteral("Recognizing portraits in screenshot 2 of 2\u2026")));
    EXPECT_FALSE(f.page->isLoading());
    RosterImportReviewView* review = f.page->review();
    const raid::RosterImportReviewData& data = review->state().data();
    EXPECT_EQ(data.screenshotCount, 2);
    EXPECT_EQ(data.skippedScreenshots, 1);
    ASSERT_EQ(data.reads.size(), 2u);
    // lower.jpg was the third file picked, so its page index is 2 even though it is only the
    // second screenshot scanned.
    EXPECT_EQ(data.reads[1].front().page, 2);   // counted among all three picked
    ASSERT_EQ(data.joins.size(), 1u);
    EXPECT_EQ(data.joins[0].confidence, raid::RosterScreenshotJoinConfidence::needsReview);
    EXPECT_TRUE(f.named(review, QStringLiteral("joinCheck-1")));
    EXPECT_NE(review->findChild<QWidget*>(QStringLiteral("reviewSkipped")), nullptr);

    // Everything new selected: one champion per card, athel already owned.
    auto* add = review->addButton();
    // Nothing starts selected, so the add button reads "Add 0" and stays disabled until the player
    // chooses.
    EXPECT_EQ(add->text(), QStringLiteral("Add 0"));
    EXPECT_FALSE(add->isEnabled());
    // The expected count comes from the review's own lists, measured against the copies already in
    // the store, rather than from a fixed number.
    const std::int64_t newCards = std::int64_t(review->state().lists(ownedCopyCounts(f.h.store().fetch<OwnedChampion>())).newCards.size());
    // A floor rather than an exact count, out of the 88 cards drawn.
    EXPECT_GE(newCards, 85);
    f.named<QAbstractButton>(review, QStringLiteral("reviewSelectAllNew"))->click();
    EXPECT_EQ(f.named<QAbstractButton>(review, QStringLiteral("reviewSelectAllNew"))->text(), QStringLiteral("Deselect all"));
    EXPECT_EQ(add->text(), QStringLiteral("Add %1").arg(newCards));
    const std::vector<std::string> before = f.storedIDs();
    // Applying writes to the store file: the stored rows grow by exactly the number of new cards.
    add->click();
    ASSERT_TRUE(review->outcome());
    ASSERT_NE(review->result(), nullptr);
    EXPECT_EQ(std::int64_t(review->outcome()->addedIDs.size()), newCards);
    EXPECT_EQ(f.storedIDs().size(), before.size() + std::size_t(newCards));
    EXPECT_EQ(review->result()->findChild<SymbolLabel*>(QStringLiteral("importResultTitle"))->text(),
              QStringLiteral("Added %1 champions").arg(newCards));

    // Undo: back to the review with the same selection; the file is as before.
    f.named<QAbstractButton>(review->result(), QStringLiteral("importUndo"))->click();
    EXPECT_FALSE(review->outcome());
    EXPECT_EQ(f.storedIDs(), before);
    EXPECT_EQ(add->text(), QStringLiteral("Add %1").arg(newCards));

    // Applied again and done: the review and the import close, the roster keeps the import.
    bool finished = false;
    // Connected before Done is clicked, so the page's closing is seen as it happens.
    QObject::connect(f.page.get(), &QDialog::finished, [&] { finished = true; });
    add->click();
    ASSERT_NE(review->result(), nullptr);
    review->result()->doneButton()->click();
    EXPECT_TRUE(finished);
    EXPECT_EQ(f.storedIDs().size(), before.size() + std::size_t(newCards));
}

// Stop must end loading at once, and any result the stopped scan still delivers must change
// nothing: no review, no alert, the captures unchanged and the database byte for byte as before.
TEST(RosterImportView, StopDuringAScanShowsNothingLater) {
    REQUIRE_GAME_LIKE_PORTRAITS();
    ImportPage f;
    f.writeRosterScreenshots(*portraits);
    f.pick({f.file("top.jpg"), f.file("lower.jpg")});
    ASSERT_EQ(f.page->captures().size(), 2u);
    const std::string before = testing::databaseDump(f.h.file);
    f.page->startScan();
    ASSERT_TRUE(f.page->isLoading());
    EXPECT_TRUE(f.named(f.page.get(), QStringLiteral("importProgress")));
    f.named<QAbstractButton>(f.page.get(), QStringLiteral("importStop"))->click();
    EXPECT_FALSE(f.page->isLoading());
    EXPECT_FALSE(f.named(f.page.get(), QStringLiteral("importProgress")));
    // Whatever the stopped scan still reports arrives and is dropped.
    workPool().waitForDone();
    testing::spin(50);
    EXPECT_EQ(f.page->review(), nullptr);
    EXPECT_EQ(f.alert("rosterImportErrorAlert"), nullptr);
    EXPECT_EQ(f.page->captures().size(), 2u);
    EXPECT_EQ(testing::databaseDump(f.h.file), before);
    // The same screenshots scan again.
    f.page->startScan();
    EXPECT_TRUE(testing::waitUntil([&] { return f.page->review() != nullptr; }, std::chrono::minutes(3)));
}

// Of the five files, only the two blank pictures decode. The text file, the picture past the side
// limit and the missing file are refused and reported in an alert.
TEST(RosterImportView, FilesItCannotUseAreSaidOnceAndTheRestAreAdded) {
    ImportPage f;
    f.writePicture("tall.png", raid::blankImage(300, 600));
    f.writePicture("tablet.png", raid::blankImage(400, 300));
    // A picture past the side limit is refused from its header, before its pixels are decoded.
    f.writePicture("wide.png", raid::blankImage(raid::kMaxImageSide + 1, 1));
    std::ofstream(f.file("notes.png").toStdString()) << "not a picture";
    f.pick({f.file("tall.png"), f.file("notes.png"), f.file("wide.png"), f.file("missing.png"), f.file("tablet.png")});
    ASSERT_EQ(f.page->captures().size(), 2u);
    // Refused ones are held as their thumbnail alone: twenty of 50 megapixels would hold 4 GB.
    for (const auto& capture : f.page->captures()) {
        EXPECT_FALSE(capture.thumbnail.isNull());
        // The unsupported ones keep a thumbnail and no pixels.
        EXPECT_EQ(capture.pixels, nullptr);
    }
    QMessageBox* alert = f.alert("rosterImportErrorAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Roster import couldn\u2019t finish"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("This screenshot could not be read."));
    // Dismissing the alert clears the load error.
    alert->buttons().front()->click();
    EXPECT_FALSE(f.page->loadError());

    // None scannable: the Scan button is disabled and says why.
    EXPECT_FALSE(f.named<QAbstractButton>(f.page.get(), QStringLiteral("importScan"))->isEnabled());
    EXPECT_EQ(f.text(QStringLiteral("importScanNote")),
              QStringLiteral("None of these screenshots show the wide champion grid. Remove them and add new ones."));

    // Seventeen held and five picked: the first three are added, and the alert says 3.
    std::vector<QString> many;
    // Fifteen more make seventeen held, leaving room for three.
    for (int i = 0; i < 15; ++i) many.push_back(f.file("tablet.png"));
    f.pick(many);
    ASSERT_EQ(f.page->captures().size(), 17u);
    f.messages.clear();
    // Of the five picked, only the first three fit. Index 18 is the tablet.png among them, which
    // has no grid. Only those three are checked, so the progress ends at "3 of 3".
    f.pick({f.file("tall.png"), f.file("tablet.png"), f.file("tall.png"), f.file("tall.png"), f.file("tall.png")});
    EXPECT_EQ(f.page->captures().size(), 20u);
    EXPECT_EQ(f.page->captures()[18].fit(), nullptr);
    EXPECT_EQ(f.alert("rosterImportErrorAlert")->informativeText(), QStringLiteral("A scan takes up to 20 screenshots. The first 3 were added."));
    EXPECT_THAT(f.messages, ::testing::Contains(QStringLiteral("Checking screenshot 3 of 3\u2026")));
    // At twenty, both ways of adding are hidden or disabled.
    EXPECT_FALSE(f.named(f.page.get(), QStringLiteral("importAddMore")));
    EXPECT_FALSE(f.named<QAbstractButton>(f.page.get(), QStringLiteral("importAddScreenshots"))->isEnabled());

    // Deleting and moving renumber the rows.
    const QUuid last = f.page->captures().back().id;
    f.named<QAbstractButton>(f.page.get(), QStringLiteral("captureDelete-0"))->click();
    EXPECT_EQ(f.page->captures().size(), 19u);
    // Moves the last of the 19 to the front, and dropping below twenty enables adding again.
    f.page->moveCapture(18, 0);
    EXPECT_EQ(f.page->captures().front().id, last);
    EXPECT_TRUE(f.named<QAbstractButton>(f.page.get(), QStringLiteral("importAddScreenshots"))->isEnabled());
}

// The screenshots held for a scan keep their pixels, so the page takes what one scan reads:
// a picture whose header would take them past 200 megapixels is refused before it is decoded,
// and the rest of the pick is still checked.
TEST(RosterImportView, PicturesPastTheScansPixelBudgetAreRefusedFromTheirHeaders) {
    // Each large picture is 41.47 megapixels. Three hold about 124.5, a fourth brings them to
    // about 166, and a fifth would reach about 207, past the 200 limit.
    ImportPage f;
    // 9600 × 4320 (41.5 megapixels): the phone's proportions, with its grid.
    const std::vector<std::optional<std::string>> roster(60, std::optional<std::string>("athel"));
    {
        const std::map<std::string, raid::RgbaImage> art{{"athel", raid::blankImage(128, 128)}};
        const std::vector<std::uint8_t> bytes =
            raid::testing::drawRosterScreenshot(roster, art, {.width = 9600, .height = 4320, .jpegQuality = 80}).file();
        std::ofstream(f.file("large.jpg").toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    f.writePicture("tall.png", raid::blankImage(300, 600));

    f.pick({f.file("large.jpg"), f.file("large.jpg"), f.file("large.jpg"), f.file("tall.png")});
    // The three large pictures count as scan pages; the tall one is held but does not.
    ASSERT_EQ(rosterImportScanPages(f.page->captures()).size(), 3u);
    EXPECT_EQ(f.alert("rosterImportErrorAlert"), nullptr);
    // 124.5 megapixels held: a fourth picture of the size fits, a fifth would take them to 207.
    f.pick({f.file("large.jpg"), f.file("large.jpg"), f.file("tall.png")});
    ASSERT_EQ(f.page->captures().size(), 6u);
    EXPECT_EQ(rosterImportScanPages(f.page->captures()).size(), 4u);
    EXPECT_EQ(f.page->captures()[5].fit(), nullptr);   // the last of the pick, after the refusal
    QMessageBox* alert = f.alert("rosterImportErrorAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText().toStdString(),
              "These screenshots hold more than 200 megapixels together, more than one scan reads. Scan fewer or "
              "smaller screenshots.");
    alert->buttons().front()->click();

    // Removing a held one makes room again.
    f.named<QAbstractButton>(f.page.get(), QStringLiteral("captureDelete-0"))->click();
    f.pick({f.file("large.jpg")});
    EXPECT_EQ(rosterImportScanPages(f.page->captures()).size(), 4u);
    EXPECT_FALSE(f.page->loadError());
}

// Each screenshot finds a grid on its own, so both count as scan pages. It is the scan that
// refuses to combine a 2400 × 1080 layout with a 2560 × 1600 one.
TEST(RosterImportView, AScanOfTwoGridLayoutsFailsWithItsSentenceAndKeepsTheScreenshots) {
    REQUIRE_GAME_LIKE_PORTRAITS();
    ImportPage f;
    std::vector<std::optional<std::string>> roster(portraits->ids.begin(), portraits->ids.begin() + 60);
    testing::writeGameLikeScreenshot(f.file("phone.jpg").toStdString(), roster, 2400, 1080, 0, 5);
    testing::writeGameLikeScreenshot(f.file("tablet.jpg").toStdString(), roster, 2560, 1600, 0, 6);
    f.pick({f.file("phone.jpg"), f.file("tablet.jpg")});
    ASSERT_EQ(rosterImportScanPages(f.page->captures()).size(), 2u);
    f.page->startScan();
    ASSERT_TRUE(testing::waitUntil([&] { return !f.page->isLoading(); }, std::chrono::minutes(2)));
    ASSERT_NE(f.alert("rosterImportErrorAlert"), nullptr);
    EXPECT_EQ(f.alert("rosterImportErrorAlert")->informativeText().toStdString(),
              "These screenshots use different champion grid layouts. Scan screenshots with the same number of cards "
              "across together, and import the other layout separately.");
    EXPECT_EQ(f.page->review(), nullptr);
    EXPECT_EQ(f.page->captures().size(), 2u);
}

#undef REQUIRE_GAME_LIKE_PORTRAITS

}  // namespace roster_import_view_test
}  // namespace vq
