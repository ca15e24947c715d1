// The scan of the import page's usable screenshots, off the GUI thread: the scan core's run
// into one review, and the crops of every read card made small enough for the review's rows,
// so the review lays out without touching a screenshot.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <vector>

#include <QImage>

#include "rosterscan/roster_import_review_data.hpp"
#include "rosterscan/roster_import_scan.hpp"

namespace vq {

struct RosterImportScanResult {
    std::shared_ptr<const raid::RosterImportReviewData> data;
    // Every crop of `data`, scaled to fit the rows' card at twice its points.
    std::map<raid::RosterCellKey, QImage> rowCrops;

    // The small crop of a card position, or of a card's first read; null when there is none.
    QImage rowCrop(const raid::RosterCellKey& key) const;
    QImage rowCrop(const raid::RosterScanCard& card) const;
};

// The rows' card crops of a finished scan.
RosterImportScanResult withRowCrops(raid::RosterImportReviewData data);

// As raid::RosterImportScan::scanPages, then the rows' crops. Fails as it does (a stop
// included, with raid::RosterScanCancelled).
RosterImportScanResult scanRosterImport(const std::vector<raid::RosterImportScanPage>& pages, std::int64_t skipped,
                                        const std::function<void(std::int64_t)>& progress, std::stop_token stop,
                                        const std::function<raid::RosterScanReferenceDatabase()>& loadReferences =
                                            raid::RosterScanReferenceDatabase::loadBundled);

}  // namespace vq
