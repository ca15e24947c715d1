/*
 * Runs the scan core over the import's pages on the calling thread and turns the finished review
 * into a result that also holds small card crops for the review's rows. scanRosterImport throws
 * the cancel error whenever the stop was requested, even if the scan returned, and otherwise hands
 * the data to withRowCrops. That function scales each cell image once and moves the data behind a
 * shared read-only pointer. Lookups go by cell key, and a card is looked up by its first read's
 * page, row and column.
 */
#include "import/roster_import_scan_run.hpp"

#include "import/roster_import_capture.hpp"
#include "rosterscan/roster_scan_service.hpp"

namespace vq {

namespace {
// The review's card crop is 56 points high and 0.8 of that wide; drawn at twice its points.
constexpr QSize kReviewRowCropPixels{90, 112};
}  // namespace

QImage RosterImportScanResult::rowCrop(const raid::RosterCellKey& key) const {
    const auto found = rowCrops.find(key);
    // A missing key gives a null image instead of inserting one, since the lookup is const.
    return found == rowCrops.end() ? QImage() : found->second;
}

QImage RosterImportScanResult::rowCrop(const raid::RosterScanCard& card) const {
    // A card with no reads has no position to look up, so it has no crop.
    if (card.reads.empty()) return {};
    const raid::RosterScanCellRead& first = card.reads.front();
    return rowCrop({first.page, first.row, first.column});
}

RosterImportScanResult withRowCrops(raid::RosterImportReviewData data) {
    RosterImportScanResult result;
    for (const auto& [key, crop] : data.cellImages) {
        // KeepAspectRatio fits the crop inside 90 × 112 without stretching: a 200 × 200 crop, for
        // example, becomes 90 × 90.
        const QImage small = rosterImportImage(crop).scaled(kReviewRowCropPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A crop that scales to null is left out, so rowCrop returns null for it just as for an
        // unknown key.
        if (!small.isNull()) result.rowCrops.emplace(key, small);
    }
    result.data = std::make_shared<const raid::RosterImportReviewData>(std::move(data));
    return result;
}

RosterImportScanResult scanRosterImport(const std::vector<raid::RosterImportScanPage>& pages, std::int64_t skipped,
                                        const std::function<void(std::int64_t)>& progress, std::stop_token stop,
                                        const std::function<raid::RosterScanReferenceDatabase()>& loadReferences) {
    raid::RosterImportReviewData data = raid::RosterImportScan::scanPages(pages, skipped, progress, stop, loadReferences);
    // A scan that returns after the stop was asked for still counts as cancelled, so the caller
    // never gets its review.
    if (stop.stop_requested()) throw raid::RosterScanCancelled();
    return withRowCrops(std::move(data));
}

}  // namespace vq
