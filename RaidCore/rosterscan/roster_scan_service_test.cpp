/*
 * Tests the scan service on noise pages with a two-reference catalogue. It checks the cell count,
 * order and matches for the wide template, the error kind and sentence of each refusal, the
 * dropping of references of another revision or length, and stopping on request. failure() turns a
 * thrown RosterScanServiceError into its Kind, so cases compare directly.
 */
#include "rosterscan/roster_scan_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rosterscan/imaging/portrait_descriptor.hpp"
#include "rosterscan/roster_grid_template.hpp"

namespace raid {
namespace roster_scan_service_test {

using Kind = RosterScanServiceError::Kind;

RgbaImage noisyPage(std::int64_t width, std::int64_t height) {
    RgbaImage image = blankImage(width, height);
    // Each byte is derived from its own index, so the page varies and is the same on every run.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    return image;
}

// Two references of equal length: kael's print is made from a 40 by 30 noise page, and
// apothecary's is all zero bytes. revision sets only the catalogue's featurePrintRevision; the
// prints stay at the current revision.
RosterScanReferenceDatabase catalogue(std::int64_t revision = PortraitDescriptor::kRevision) {
    const std::int64_t elementCount = PortraitDescriptor::kElementCount;
    RosterScanReferenceDatabase db;
    db.featurePrintRevision = revision;
    const auto print = RosterScanService::featurePrint(noisyPage(40, 30), PortraitDescriptor::kRevision);
    db.references = {{"kael", "a", print, elementCount}, {"apothecary", "a", std::vector<std::uint8_t>(print.size(), 0), elementCount}};
    return db;
}

Kind failure(const std::function<void()>& run) {
    try {
        run();
    } catch (const RosterScanServiceError& e) {
        return e.kind();
    }
    // Other exceptions pass through. When nothing is thrown, the test is marked failed, and a Kind
    // is returned only so the function can return.
    ADD_FAILURE() << "no RosterScanServiceError";
    return Kind::featurePrintUnavailable;
}

TEST(RosterScanService, OneCellPerGridCellWithItsCardAndMatches) {
    const RosterScanGrid wide = *RosterGridTemplateCatalog::gridTemplate(2.0);
    const RgbaImage page = noisyPage(1200, 540);
    const auto cells = RosterScanService::scan(page, wide, catalogue());
    // The wide template on a 1200 by 540 page gives 55 cells; cell 12 being row 1, column 1 means
    // 11 columns per row.
    ASSERT_EQ(cells.size(), 55u);
    EXPECT_EQ(cells[12].row, 1);
    EXPECT_EQ(cells[12].column, 1);
    EXPECT_EQ(cells[12].id(), "1:1");
    EXPECT_EQ(cells[12].cardRect, wide.cardRects(1200, 540)[12]);
    // Both champions come back, nearest first.
    ASSERT_EQ(cells[12].candidates.size(), 2u);
    EXPECT_LE(cells[12].candidates[0].distance, cells[12].candidates[1].distance);
}

TEST(RosterScanService, RefusesWithTheCaseSentence) {
    const RosterScanGrid wide = *RosterGridTemplateCatalog::gridTemplate(2.0);
    const RgbaImage page = noisyPage(1200, 540);
    // An empty catalogue is refused even with an empty image, since it is checked first.
    EXPECT_EQ(failure([&] { RosterScanService::scan(RgbaImage{}, wide, RosterScanReferenceDatabase{}); }),
              Kind::emptyReferenceDatabase);
    RosterScanGrid thin = wide;
    // A portrait a thousandth of the cell wide ends in invalidGrid, through the rect check or the
    // crop.
    thin.portraitRectInCell.width = 0.001;
    EXPECT_EQ(failure([&] { RosterScanService::scan(page, thin, catalogue()); }), Kind::invalidGrid);
    EXPECT_EQ(failure([&] { RosterScanService::featurePrint(page, PortraitDescriptor::kRevision + 1); }),
              Kind::featurePrintUnavailable);
    EXPECT_THAT([&] { RosterScanService::scan(RgbaImage{}, wide, RosterScanReferenceDatabase{}); },
                ::testing::ThrowsMessage<RosterScanServiceError>(::testing::StrEq("Roster scan has no reference catalog yet.")));
    EXPECT_EQ(RosterScanServiceError(Kind::featurePrintUnavailable).what(),
              std::string("The device could not analyze this champion portrait."));
}

// Another revision's prints mean something else; another length cannot be compared. Either is
// left out of matching, and the page is still read.
TEST(RosterScanService, SkipsReferencesItCannotCompare) {
    const RosterScanGrid wide = *RosterGridTemplateCatalog::gridTemplate(2.0);
    const RgbaImage page = noisyPage(1200, 540);
    // With a catalogue at another revision every card is still kept, but none has candidates.
    for (const auto& cell : RosterScanService::scan(page, wide, catalogue(PortraitDescriptor::kRevision + 1)))
        EXPECT_TRUE(cell.candidates.empty());
    RosterScanReferenceDatabase mixed = catalogue();
    // 16 elements instead of the current count, so this reference drops out and kael is alone in
    // every cell.
    mixed.references[1].featurePrint.resize(64);
    mixed.references[1].elementCount = 16;
    const auto cells = RosterScanService::scan(page, wide, mixed);
    ASSERT_EQ(cells.size(), 55u);
    for (const auto& cell : cells) {
        ASSERT_EQ(cell.candidates.size(), 1u);
        EXPECT_EQ(cell.candidates[0].reference.championID, "kael");
    }
}

TEST(RosterScanService, StopsBeforeTheNextCard) {
    std::stop_source stop;
    // Stop is requested before the call, so the scan throws before cutting the first card.
    stop.request_stop();
    EXPECT_THROW(RosterScanService::scan(noisyPage(1200, 540), *RosterGridTemplateCatalog::gridTemplate(2.0), catalogue(),
                                         stop.get_token()),
                 RosterScanCancelled);
}

}  // namespace roster_scan_service_test
}  // namespace raid
