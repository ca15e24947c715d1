/*
 * Google Test cases drive RosterImportReviewView and RosterCardIdentifyView against a test roster
 * store. ReviewSheet seeds that store, opens the sheet and spins the event loop. Its helpers find
 * visible widgets by object name, click them and read back captions and section headers. The cases
 * cover section counts, rows made lazily, identification and skipping, select-all, separating a
 * join, failed saves and undos under a held write lock, an undo that keeps rows changed since the
 * import, rating new copies, wheel scrolling and long lists.
 */
#include "import/roster_import_review_view.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "champions/readiness_rating.hpp"
#include "champions/roster_changes.hpp"
#include "import/roster_card_identify_view.hpp"
#include "import/roster_import_result_view.hpp"
#include "import/roster_review_rows.hpp"
#include "import/testing/review_fixtures.hpp"
#include "store/store_error.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/segmented_control.hpp"

namespace vq {
namespace roster_import_review_view_test {

// The review of a scan on a roster.store holding athel ×2 and coldheart.
struct ReviewSheet {
    // A short busy timeout makes a save fail quickly, instead of waiting, while another connection
    // holds the write lock.
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    std::unique_ptr<RosterImportReviewView> review;
    int applied = 0;

    explicit ReviewSheet(RosterImportScanResult scan) {
        // The roster is saved before the sheet opens, so the review's owned counts see two copies
        // of athel and one of coldheart.
        h.addRow("athel")->setCopyCount(2, BuildReadiness::usable);
        h.addRow("coldheart");
        h.store().save();
        // The onApplied callback only counts its calls, so tests can check when Done went through.
        review = std::make_unique<RosterImportReviewView>(std::move(scan), h.env, [this] { ++applied; });
        review->show();
        // Spinning lets deferred work run before the test looks at the sheet.
        testing::spin(10);
    }
    template <class T = QWidget>
    T* named(const QWidget* root, const QString& name) const {
        // isVisibleTo skips widgets hidden while awaiting deleteLater, such as an old list that a
        // rebuild replaced.
        for (T* widget : root->findChildren<T*>(name))
            if (widget->isVisibleTo(root)) return widget;
        return nullptr;
    }
    template <class T = QWidget>
    T* named(const QString& name) const { return named<T>(review.get(), name); }
    void click(const QString& name) const {
        auto* button = named<QAbstractButton>(name);
        // ASSERT_NE in a void helper returns only from the helper, and the failure message names
        // the missing button.
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
        testing::spin(10);
    }
    QString caption(std::int64_t card) const {
        RosterReviewCardRow* row = review->cardRow(card);
        // An empty string means the card's row has not been made.
        return row ? row->caption()->text() : QString();
    }
    QString sectionHeader(const char* section) const {
        auto* holder = named(QString::fromLatin1(section));
        // A missing section gives an empty string; the header label is looked up inside the
        // section.
        if (!holder) return {};
        return named<QLabel>(holder, QStringLiteral("listSectionHeader"))->text();
    }
};

// 0 kael (new), 1 athel (owned twice), 2 a close call of coldheart (owned), 3 warmaiden,
// read on two cards (4 and 5: elhain), 6 unrecognized, 7 an empty slot.
RosterImportScanResult reviewViewScan() {
    return testing::reviewOfReads(
        {{testing::cellRead(0, 0, 0, "kael"), testing::cellRead(0, 0, 1, "athel"),
          testing::cellRead(0, 0, 2, "coldheart", {"warmaiden"}), testing::cellRead(0, 0, 3, "warmaiden"),
          testing::cellRead(0, 0, 4, "elhain"), testing::cellRead(0, 0, 5, "elhain"),
          testing::cellRead(0, 0, 6, std::nullopt, {}, {{"abbess", 0.9}}), testing::emptySlotRead(0, 0, 7)}},
        11, 1);
}

TEST(RosterImportReviewView, ListsTheCardsAndIdentifyingSelects) {
    ReviewSheet s(reviewViewScan());
    EXPECT_EQ(s.sectionHeader("reviewNeedsALook"), QStringLiteral("Needs a look (4)"));
    EXPECT_EQ(s.sectionHeader("reviewNewCards"), QStringLiteral("New to your roster (2)"));
    EXPECT_EQ(s.review->ownedGroup()->toggle()->text(), QStringLiteral("Already on your roster (1)"));
    EXPECT_EQ(s.review->emptySlotGroup()->toggle()->text(), QStringLiteral("Probably empty slots (1)"));
    EXPECT_EQ(s.named<QLabel>(s.named(QStringLiteral("reviewCardsFound")), QStringLiteral("reviewValue"))->text(), QStringLiteral("7"));
    EXPECT_EQ(s.named<QLabel>(s.named(QStringLiteral("reviewOwnedCards")), QStringLiteral("reviewValue"))->text(), QStringLiteral("2"));
    EXPECT_EQ(s.named<SymbolLabel>(QStringLiteral("reviewSkipped"))->text(), QStringLiteral("1 screenshot was skipped: no champion grid."));
    // The owned group starts collapsed, so its card rows do not exist yet.
    EXPECT_EQ(s.review->cardRow(1), nullptr);   // collapsed groups make their rows when opened
    EXPECT_EQ(s.caption(2), QStringLiteral("Close call: could also be Warmaiden"));
    // Nothing is selected at first, so Add reads "Add 0" and is disabled.
    EXPECT_EQ(s.review->addButton()->text(), QStringLiteral("Add 0"));
    EXPECT_FALSE(s.review->addButton()->isEnabled());

    // A doubtful card of an owned champion can be selected; the clean one shows its badge.
    s.review->ownedGroup()->setExpanded(true);
    // Spinning lets the group make its rows before the test looks for card 1.
    testing::spin(10);
    ASSERT_NE(s.review->cardRow(1), nullptr);
    // Badge and control object names end in the card id.
    EXPECT_EQ(s.named<QLabel>(QStringLiteral("reviewCardOwned-1"))->text(), QStringLiteral("On roster \u00d72"));
    // The badge is as tall as its text and its padding, centred on the row, not as tall as the crop.
    const QLabel* badge = s.named<QLabel>(QStringLiteral("reviewCardOwned-1"));
    // The tolerances allow a few pixels for style and font rounding.
    EXPECT_NEAR(badge->height(), badge->fontMetrics().height() + 8, 2);
    EXPECT_NEAR(badge->width(), badge->fontMetrics().horizontalAdvance(badge->text()) + 16, 3);
    EXPECT_NEAR(badge->geometry().center().y(), s.review->cardRow(1)->contentsRect().center().y(), 1);
    // The clean owned card offers no selection control, while the doubtful card 2 does.
    EXPECT_EQ(s.named(QStringLiteral("reviewCardSelect-1")), nullptr);
    EXPECT_NE(s.named(QStringLiteral("reviewCardSelect-2")), nullptr);

    // An unrecognized card opens the sheet from its selection control; a champion chosen there
    // is selected and shown as the user's.
    s.click(QStringLiteral("reviewCardSelect-6"));
    RosterCardIdentifyView* sheet = s.review->identification();
    ASSERT_NE(sheet, nullptr);
    // With no read champion, the sheet offers only the scan's single candidate.
    EXPECT_EQ(sheet->shownChampionIDs(), std::vector<std::string>{"abbess"});
    s.named<QAbstractButton>(sheet, QStringLiteral("identifyChampion-abbess"))->click();
    testing::spin(10);
    // The sheet was accepted and deleted on close, which cleared the view's pointer to it.
    EXPECT_EQ(s.review->identification(), nullptr);
    EXPECT_TRUE(s.review->state().isSelected(6));
    EXPECT_EQ(s.caption(6), QStringLiteral("Identified by you"));
    // The identified card is now the only selection.
    EXPECT_EQ(s.review->addButton()->text(), QStringLiteral("Add 1"));

    // The empty slot's sheet, skipped: nothing selected.
    s.review->emptySlotGroup()->setExpanded(true);
    testing::spin(10);
    // The empty slot's control also opens the sheet, since a slot can be selected only after a
    // champion is identified.
    s.click(QStringLiteral("reviewCardSelect-7"));
    ASSERT_NE(s.review->identification(), nullptr);
    s.named<QAbstractButton>(s.review->identification(), QStringLiteral("identifySkip"))->click();
    testing::spin(10);
    EXPECT_EQ(s.review->identification(), nullptr);
    // Skip changes nothing, so the slot stays unselected.
    EXPECT_FALSE(s.review->state().isSelected(7));

    // "Select all" over the new cards, and back.
    s.click(QStringLiteral("reviewSelectAllNew"));
    // With every new card selected, the link offers the opposite action.
    EXPECT_EQ(s.named<QAbstractButton>(QStringLiteral("reviewSelectAllNew"))->text(), QStringLiteral("Deselect all"));
    EXPECT_EQ(s.review->addButton()->text(), QStringLiteral("Add 3"));   // kael, warmaiden, abbess
    s.click(QStringLiteral("reviewSelectAllNew"));
    EXPECT_EQ(s.review->addButton()->text(), QStringLiteral("Add 1"));
}

TEST(RosterImportReviewView, DifferentRowsRebuildsTheCardsAndKeepsTheJoinCheck) {
    // Two screenshots of six reads each meet on three rows, which gives one join for the user to
    // check.
    ReviewSheet s(testing::reviewOfReads({testing::pageOfReads(0, {"kael", "elhain", "abbess", "arbiter", "geomancer", "warmaiden"}, 3),
                                          testing::pageOfReads(1, {"arbiter", "geomancer", "warmaiden", "kael", "elhain", "abbess"}, 3)},
                                         3));
    EXPECT_EQ(s.sectionHeader("reviewJoins"), QStringLiteral("Where screenshots meet (1)"));
    auto* join = s.named(QStringLiteral("joinCheck-1"));
    ASSERT_NE(join, nullptr);
    EXPECT_TRUE(s.named<QAbstractButton>(join, QStringLiteral("joinSameRow-1"))->isChecked());
    EXPECT_EQ(s.named<QLabel>(join, QStringLiteral("joinCheckNote"))->text(), QStringLiteral("Counted once."));
    // Counted once, the overlap gives 6 + 6 − 3 = 9 cards; kept separate, all 12 count.
    EXPECT_EQ(s.review->state().cards().size(), 9u);
    // The click defers setKeepSeparate by one turn, and the helper's spin lets that turn and the
    // rebuild run.
    s.click(QStringLiteral("joinDifferentRows-1"));
    EXPECT_EQ(s.review->state().cards().size(), 12u);
    // The rebuild replaced the join row, so it is looked up again.
    join = s.named(QStringLiteral("joinCheck-1"));
    ASSERT_NE(join, nullptr);
    EXPECT_TRUE(s.named<QAbstractButton>(join, QStringLiteral("joinDifferentRows-1"))->isChecked());
    EXPECT_EQ(s.named<QLabel>(join, QStringLiteral("joinCheckNote"))->text(),
              QStringLiteral("Both rows are kept, as separate cards below."));
}

TEST(RosterImportReviewView, AFailedSaveShowsTheAlertAndKeepsTheReview) {
    ReviewSheet s(reviewViewScan());
    s.click(QStringLiteral("reviewSelectAllNew"));
    // A dump of the database before the attempt, to prove that a failed save writes nothing.
    const std::string before = testing::databaseDump(s.h.file);
    {
        // The lock is released when this block ends, after the failed click has run.
        const auto writer = testing::holdWriteLock(s.h.file);
        s.review->addButton()->click();
    }
    auto* alert = s.review->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn\u2019t update roster"));
    EXPECT_EQ(alert->informativeText().toStdString(), std::string(kStoreBusySentence));
    // No outcome, and a database identical to the dump: the failure left everything as it was.
    EXPECT_FALSE(s.review->outcome());
    EXPECT_EQ(testing::databaseDump(s.h.file), before);
    alert->buttons().front()->click();
    // The selection survives the failed save.
    EXPECT_EQ(s.review->state().selected().size(), 2u);
    // With the lock gone, the same click now applies.
    s.review->addButton()->click();
    ASSERT_TRUE(s.review->outcome());
    EXPECT_EQ(s.review->outcome()->addedIDs, (std::vector<std::string>{"kael", "warmaiden"}));

    // A failed undo keeps the import and the result page, with the same alert.
    {
        const auto writer = testing::holdWriteLock(s.h.file);
        // An undo under the held lock fails.
        s.review->result()->undoButton()->click();
    }
    EXPECT_TRUE(s.review->outcome());
    EXPECT_NE(s.review->result(), nullptr);
    // Opening the file again shows kael still stored.
    EXPECT_NE(findOwnedChampion(*RosterStore::open(s.h.file), "kael"), nullptr);
}

TEST(RosterImportReviewView, UndoSaysHowManyRowsChangedSinceTheImportItKept) {
    ReviewSheet s(reviewViewScan());
    s.click(QStringLiteral("reviewSelectAllNew"));
    s.review->addButton()->click();
    ASSERT_NE(s.review->result(), nullptr);
    {
        // A capture lands while the result page is open: it changes one of the added champions.
        auto other = RosterStore::open(s.h.file);
        findOwnedChampion(*other, "kael")->rank = 5;
        other->save();
    }
    // Spinning lets the store observation deliver the outside change.
    testing::spin(10);
    s.review->result()->undoButton()->click();
    testing::spin(10);
    EXPECT_FALSE(s.review->outcome());
    auto* kept = s.named<QLabel>(QStringLiteral("importUndoKept"));
    ASSERT_NE(kept, nullptr) << "the undo kept a row without a word";
    EXPECT_EQ(kept->text(), QStringLiteral("Kept 1 champion as it is now, because it changed after this import."));
    EXPECT_NE(findOwnedChampion(*RosterStore::open(s.h.file), "kael"), nullptr);
    // The changed kael is kept, and the untouched warmaiden is removed.
    EXPECT_EQ(findOwnedChampion(*RosterStore::open(s.h.file), "warmaiden"), nullptr);

    // The next import and an undo that keeps nothing say nothing of it.
    s.review->addButton()->click();
    ASSERT_NE(s.review->result(), nullptr);
    s.review->result()->undoButton()->click();
    testing::spin(10);
    EXPECT_EQ(s.named<QLabel>(QStringLiteral("importUndoKept")), nullptr);
}

TEST(RosterImportReviewView, ResultOfRaisedCopiesRatesTheNewCopiesAndDoneRetriesAFailedSave) {
    // Two cards of athel (owned twice) and three of coldheart (owned once), all doubtful.
    ReviewSheet s(testing::reviewOfReads({testing::pageOfReads(0, {"athel", "athel", "athel", "coldheart", "coldheart"}, 11)}, 11));
    for (const std::int64_t id : {0, 1, 2, 3, 4}) s.review->toggleSelection(id);
    // The Add title counts pendingChanges, not toggled cards, so it need not equal the five cards
    // toggled.
    EXPECT_EQ(s.review->addButton()->text(), QStringLiteral("Add 2"));
    s.review->addButton()->click();
    RosterImportResultView* result = s.review->result();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->findChild<SymbolLabel*>(QStringLiteral("importResultTitle"))->text(), QStringLiteral("Your roster is up to date"));
    EXPECT_EQ(s.named<QLabel>(result, QStringLiteral("importResultRaised"))->text(),
              QStringLiteral("Raised the copy count for 2 champions."));
    EXPECT_NE(result->undoButton(), nullptr);
    ASSERT_NE(result->ratings(), nullptr);
    std::vector<std::string> rows;
    for (const ReadinessRatingRowData& row : result->ratings()->rows()) rows.push_back(row.identity());
    // Rating rows are identified as champion#copy, one for each new copy.
    EXPECT_EQ(rows, (std::vector<std::string>{"athel#2", "coldheart#1"}));

    ASSERT_NE(result->ratings()->row("athel#2"), nullptr);
    result->ratings()->row("athel#2")->choose(BuildReadiness::elite);
    {
        const auto writer = testing::holdWriteLock(s.h.file);
        // Done is pressed while the write lock is held, so saving the ratings fails.
        result->doneButton()->click();
    }
    auto* alert = s.review->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn\u2019t save ratings"));
    EXPECT_TRUE(alert->informativeText().endsWith(QStringLiteral("\n\nYour ratings are still here. Tap Done to try again.")));
    // The failed save did not count as done.
    EXPECT_EQ(s.applied, 0);
    // The in-memory store still holds the chosen rating, ready for the retry.
    EXPECT_EQ(findOwnedChampion(s.h.store(), "athel")->storedReadiness(2), BuildReadiness::elite);
    alert->buttons().front()->click();
    s.review->reject();   // Escape on the result page is its Done
    EXPECT_EQ(s.applied, 1);
    // Reopening the file proves the retry saved the rating.
    EXPECT_EQ(findOwnedChampion(*RosterStore::open(s.h.file), "athel")->storedReadiness(2), BuildReadiness::elite);
}

// Ten notches of the wheel over a new copy's rating scroll the result page and rate nothing.
TEST(RosterImportReviewView, TheWheelScrollsTheRatingsPastTheirPickers) {
    // A review of 40 cards yields a result page long enough to scroll.
    ReviewSheet s(testing::largeReview(raid::ChampionDataset::load(), 40));
    s.review->resize(640, 760);
    s.click(QStringLiteral("reviewSelectAllNew"));
    s.review->addButton()->click();
    RosterImportResultView* result = s.review->result();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->ratings(), nullptr);
    // At least 20 rating rows make the result page scroll.
    ASSERT_GE(result->ratings()->rows().size(), 20u);
    testing::spin(10);
    const std::string first = result->ratings()->rows().front().identity();
    ReadinessRatingRow* row = result->ratings()->row(first);
    ASSERT_NE(row, nullptr);
    const auto readiness = [&] {
        std::vector<BuildReadiness> all;
        for (const auto& owned : s.h.store().fetch<OwnedChampion>()) {
            const auto copies = owned->storedReadinessByCopy();
            all.insert(all.end(), copies.begin(), copies.end());
        }
        return all;
    };
    const std::vector<BuildReadiness> before = readiness();
    // The wheel is turned over the first row's picker.
    const testing::WheelPast past = testing::turnWheelPast(row->picker(), 10);
    EXPECT_GT(past.scrolled, 0);
    EXPECT_TRUE(past.choicesKept);
    // The wheel moved the page and left every stored rating as it was.
    EXPECT_EQ(readiness(), before);
}

// A long review makes only the cards near the view, its scroll area reaches the last card, and
// a card made after "Select all" shows itself selected.
TEST(RosterImportReviewView, ALongReviewMakesTheCardsInViewDownToTheLast) {
    // A review of 300 cards, to exercise lazy rows.
    ReviewSheet s(testing::largeReview(raid::ChampionDataset::load(), 300));
    s.review->resize(640, 760);
    testing::spin(10);
    const RosterReviewLists lists = s.review->state().lists(ownedCopyCounts(s.h.store().fetch<OwnedChampion>()));
    ASSERT_GE(lists.newCards.size(), 250u);
    auto* section = s.named(QStringLiteral("reviewNewCards"));
    ASSERT_NE(section, nullptr);
    auto* list = section->findChild<RosterReviewCardList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), lists.newCards.size());
    // Only rows near the viewport exist, far fewer than the list's row count.
    EXPECT_LT(s.review->findChildren<RosterReviewCardRow*>().size(), 60);
    EXPECT_EQ(s.review->cardRow(lists.newCards.back()->id), nullptr);

    auto* scroll = s.named<QScrollArea>(QStringLiteral("reviewList"));
    ASSERT_NE(scroll, nullptr);
    auto scrollTo = [&](int value) {
        scroll->verticalScrollBar()->setValue(value);
        testing::spin(10);
    };
    // The list's top in the scroll content's coordinates, used as a scroll target.
    const int listTop = list->mapTo(scroll->widget(), QPoint(0, 0)).y();
    scrollTo(listTop);
    ASSERT_NE(s.review->cardRow(lists.newCards.front()->id), nullptr);
    EXPECT_FALSE(s.review->cardRow(lists.newCards.front()->id)->model().isSelected);

    // At the bottom the first row has been released and the last one made.
    scrollTo(scroll->verticalScrollBar()->maximum());
    EXPECT_LT(s.review->findChildren<RosterReviewCardRow*>().size(), 60);
    EXPECT_EQ(s.review->cardRow(lists.newCards.front()->id), nullptr);
    RosterReviewCardRow* last = s.review->cardRow(lists.newCards.back()->id);
    ASSERT_NE(last, nullptr);
    // The last row ends exactly at the list's bottom, and the viewport shows that bottom edge.
    EXPECT_EQ(last->geometry().bottom() + 1, list->height());
    EXPECT_TRUE(scroll->viewport()->rect().contains(last->mapTo(scroll->viewport(), last->rect().bottomLeft())));

    s.click(QStringLiteral("reviewSelectAllNew"));
    // Select-all reaches rows already made through the list's made cards.
    EXPECT_TRUE(last->model().isSelected);
    scrollTo(listTop);
    RosterReviewCardRow* first = s.review->cardRow(lists.newCards.front()->id);
    ASSERT_NE(first, nullptr);
    // A row made after select-all takes its selection from the factory's current state.
    EXPECT_TRUE(first->model().isSelected);
}

TEST(RosterCardIdentifyView, OffersTheClosestMatchesOrTheCatalogueByName) {
    const auto catalogue = std::make_shared<const raid::ChampionDataset>(raid::ChampionDataset::load());
    raid::RosterScanCard card;
    card.status = raid::RosterScanCard::Status::closeCall;
    card.championID = "kael";
    // The alternatives repeat kael and include an id the catalogue does not have.
    card.alternatives = {"kael", "no_such_champion", "athel"};
    card.candidates = {{"athel", 0.3}, {"kael", 0.31}, {"elhain", 0.4}, {"abbess", 0.41}, {"arbiter", 0.5}, {"geomancer", 0.6},
                       {"warmaiden", 0.7}};
    card.reads = {testing::cellRead(2, 0, 10, "kael")};
    int chosen = 0, skipped = 0;
    // The callbacks only count how often choose and skip are called.
    RosterCardIdentifyView sheet(card, {}, std::string("kael"), catalogue, [&](const std::string&) { ++chosen; },
                                 [&] { ++skipped; });
    sheet.show();
    // kael once and first; the unknown id takes no row and no seventh id comes in its place.
    EXPECT_EQ(sheet.shownChampionIDs(), (std::vector<std::string>{"kael", "athel", "elhain", "abbess", "arbiter"}));
    // Rows replaced by a new search wait for their deletion: the shown one counts.
    testing::spin(10);
    auto row = [&](const char* id) -> QWidget* {
        for (QWidget* shown : sheet.findChildren<QWidget*>(QStringLiteral("identifyChampion-") + QString::fromLatin1(id)))
            if (!shown->isHidden()) return shown;
        return nullptr;
    };
    auto detail = [&](const char* id) { return row(id)->findChild<QLabel*>(QStringLiteral("identifyChampionDetail"))->text(); };
    // The scan's own guess is tagged, while other matches show their catalogue detail.
    EXPECT_EQ(detail("kael"), QStringLiteral("Scan\u2019s guess"));
    EXPECT_EQ(detail("athel"), QStringLiteral("Rare \u00b7 Magic"));
    EXPECT_NE(row("kael")->findChild<QLabel*>(QStringLiteral("identifyCurrent")), nullptr);
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("identifyTitle"))->text(), QStringLiteral("Close call"));
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("identifyLocation"))->text(), QStringLiteral("Screenshot 3 \u00b7 row 1, card 11"));

    // A search of only spaces and punctuation keeps the closest matches.
    sheet.searchField()->setText(QStringLiteral("  -- "));
    EXPECT_EQ(sheet.matchesHeader(), QStringLiteral("Closest matches"));
    sheet.searchField()->setText(QStringLiteral("kae"));
    testing::spin(10);   // new rows show on the next turn of the event loop
    // A real search lists champions from the whole catalogue.
    EXPECT_EQ(sheet.matchesHeader(), QStringLiteral("All champions"));
    ASSERT_FALSE(sheet.shownChampionIDs().empty());
    EXPECT_EQ(sheet.shownChampionIDs().front(), "kael");
    EXPECT_EQ(detail("kael"), QStringLiteral("Rare \u00b7 Magic"));   // the checkmark stays, the tag does not
    EXPECT_NE(row("kael")->findChild<QLabel*>(QStringLiteral("identifyCurrent")), nullptr);
    sheet.searchField()->setText(QStringLiteral("zzqx"));
    // A search that matches nothing shows a message quoting the search text.
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("identifyNoMatch"))->text(), QStringLiteral("No champion matches \u201czzqx\u201d."));

    sheet.doneButton()->click();   // Cancel
    EXPECT_EQ(chosen + skipped, 0);
}

}  // namespace roster_import_review_view_test
}  // namespace vq
