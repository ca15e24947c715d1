/*
 * Runs a roster scan over picked screenshots. headerPixels and takeHeaderPixels charge each file's
 * header size against a pixel budget. checkScreenshot picks a grid template by aspect ratio and
 * checks the grid against it. scanPages reads every card position of each page, resolves the
 * matches and builds cards across pages. It then gathers every crop into one
 * RosterImportReviewData, checking progress and cancellation before each page.
 */
#include "rosterscan/roster_import_scan.hpp"

#include "common/uuid.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "rosterscan/roster_scan_batch.hpp"
#include "rosterscan/roster_scan_service.hpp"

namespace raid {

RosterImportPixelBudgetError::RosterImportPixelBudgetError()
    : UserFacingError("These screenshots hold more than 200 megapixels together, more than one scan reads. Scan fewer "
                      "or smaller screenshots.") {}

}  // namespace raid

namespace raid::RosterImportScan {

namespace {

// A page without pixels reads as a picture with none, which the scan service refuses.
const RgbaImage& importScanPagePixels(const RosterImportScanPage& page) {
    // One static empty image serves every page without pixels, so the returned reference stays
    // valid.
    static const RgbaImage none;
    return page.pixels ? *page.pixels : none;
}

}  // namespace

std::int64_t headerPixels(std::span<const std::uint8_t> file) {
    const auto size = imageSize(file);
    // An unreadable header, or a size over the side or pixel limits, counts as zero pixels rather
    // than failing.
    if (!size || size->width > kMaxImageSide || size->height > kMaxImageSide || size->width * size->height > kMaxImagePixels)
        return 0;
    return size->width * size->height;
}

void takeHeaderPixels(std::span<const std::uint8_t> file, std::int64_t& left) {
    const std::int64_t pixels = headerPixels(file);
    // Throws before subtracting, so left is unchanged when a file does not fit; a file that
    // exactly fills what is left passes.
    if (pixels > left) throw RosterImportPixelBudgetError();
    left -= pixels;
}

RosterImportCaptureCheck checkScreenshot(RgbaImage image) {
    // An invalid image is dropped and reported as an unsupported shape.
    if (!image.isValid()) return {std::nullopt, RosterGridCheckFailure::unsupportedShape()};
    const auto gridTemplate =
        RosterGridTemplateCatalog::gridTemplate(static_cast<double>(image.width) / static_cast<double>(image.height));
    // The image goes back with the failure, so the caller keeps its pixels.
    if (!gridTemplate) return {std::move(image), RosterGridCheckFailure::unsupportedShape()};
    RosterGridCheck check = RosterGridAligner::check(image, *gridTemplate);
    return {std::move(image), std::move(check)};
}

RosterImportReviewData scanPages(const std::vector<RosterImportScanPage>& pages, std::int64_t skippedScreenshots,
                                 const std::function<void(std::int64_t)>& progress, std::stop_token stop,
                                 const std::function<RosterScanReferenceDatabase()>& loadReferences) {
    std::vector<RosterScanGrid> grids;
    for (const auto& page : pages) grids.push_back(page.grid);
    // One column count for the whole batch; it also maps each read's row and column to its
    // rectangle below.
    const std::int64_t columns = RosterScanBatch::columns(grids);
    const RosterScanReferenceDatabase catalogue = loadReferences();

    std::vector<std::vector<RosterScanCellRead>> reads;
    std::map<std::int64_t, std::vector<RosterScanPixelRect>> cardRects;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Progress reports pages finished, so no call is made before the first page, and the first
        // call passes 1.
        if (p >= 1 && progress) progress(static_cast<std::int64_t>(p));
        // Cancellation is checked here before each page and is also passed into the service.
        if (stop.stop_requested()) throw RosterScanCancelled();
        const RosterImportScanPage& page = pages[p];
        const std::vector<RosterScanCell> cells = RosterScanService::scan(importScanPagePixels(page), page.grid, catalogue, stop);
        std::vector<RosterScanCellRead> pageReads;
        std::vector<RosterScanPixelRect> rects;
        for (const RosterScanCell& cell : cells) {
            auto resolution = RosterScanCellResolver::resolve(cell.candidates, maximumMatchDistance, kRosterScanResolutionMargin);
            pageReads.push_back(
                RosterScanCellRead::fromMatches(page.screenshotIndex, cell.row, cell.column, std::move(resolution), cell.candidates));
            rects.push_back(cell.cardRect);
        }
        reads.push_back(std::move(pageReads));
        // The crop loop below finds a cell's rectangle at row × columns + column in this list.
        cardRects[page.screenshotIndex] = std::move(rects);
    }

    RosterScanCardResult built = RosterScanCardBuilder::build(reads, columns, {});

    RosterImportReviewData data;
    for (const auto& page : pages) {
        const auto rects = cardRects.find(page.screenshotIndex);
        if (rects == cardRects.end()) continue;
        // Every page's reads are searched for this page's. With 11 columns, the read at row 2,
        // column 3 takes rectangle 25.
        for (const auto& pageReads : reads)
            for (const RosterScanCellRead& read : pageReads) {
                if (read.page != page.screenshotIndex) continue;
                const std::int64_t index = read.row * columns + read.column;
                // Indices outside the page's rectangles are skipped, and a failed crop leaves that
                // cell without an image.
                if (index < 0 || index >= static_cast<std::int64_t>(rects->second.size())) continue;
                if (auto crop = importScanPagePixels(page).cropped(rects->second[static_cast<std::size_t>(index)]))
                    data.cellImages.insert_or_assign({page.screenshotIndex, read.row, read.column}, std::move(*crop));
            }
    }
    data.id = randomUUID();
    data.screenshotCount = static_cast<std::int64_t>(pages.size());
    data.skippedScreenshots = skippedScreenshots;
    data.cards = std::move(built.cards);
    data.joins = std::move(built.joins);
    data.reads = std::move(reads);
    data.columns = columns;
    return data;
}

}  // namespace raid::RosterImportScan
