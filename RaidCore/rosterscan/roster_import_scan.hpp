// The two computations the import page runs off the main thread: the grid check of one
// picked screenshot, and the scan of the usable screenshots into one review.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "common/user_facing_error.hpp"
#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_grid_aligner.hpp"
#include "rosterscan/roster_import_review_data.hpp"
#include "rosterscan/roster_scan_reference.hpp"

namespace raid {

// The screenshots one import takes, on the import page and in velquarine-tool scan-roster alike.
inline constexpr std::int64_t kRosterImportScreenshotLimit = 20;
// The pixels of one scan's screenshots together, as their headers give them, checked before
// any is decoded: 20 pages of 3840 × 2160 (166 megapixels) fit with room, and the pixels held
// for the scan stay under about 800 MB (4 bytes each).
inline constexpr std::int64_t kRosterImportPixelBudget = 200'000'000;

// "These screenshots hold more than 200 megapixels together, ...": a picture would take the
// screenshots of one scan past kRosterImportPixelBudget.
class RosterImportPixelBudgetError : public UserFacingError {
public:
    RosterImportPixelBudgetError();
};

struct RosterImportCaptureCheck {
    std::optional<RgbaImage> pixels;   // absent when the picture has no usable pixels
    RosterGridCheck check;
};

struct RosterImportScanPage {
    std::int64_t screenshotIndex = 0;   // position among all picked captures, skipped ones too
    // Shared and never changed: the import page keeps its screenshots while a scan reads them.
    std::shared_ptr<const RgbaImage> pixels;
    RosterScanGrid grid;                // the grid of the capture's successful check
};

namespace RosterImportScan {

// The pixels a picture file's header names; none for data that is no picture or a picture past
// one screenshot's limits (its decoding says why).
std::int64_t headerPixels(std::span<const std::uint8_t> file);
// Takes the file's header pixels from `left`, what is left of one scan's budget, before the
// picture is decoded. Fails with RosterImportPixelBudgetError, `left` unchanged, past it.
void takeHeaderPixels(std::span<const std::uint8_t> file, std::int64_t& left);

// unsupportedShape when the picture is invalid or its shape has no template; else the fit.
RosterImportCaptureCheck checkScreenshot(RgbaImage image);

// `progress` hears the 0-based position of each screenshot from the second on. Tests `stop`
// before every screenshot and card and then fails with RosterScanCancelled. Fails with the
// batch layout's, the reference loader's and the scan service's errors; the references are
// loaded after the layout check.
RosterImportReviewData scanPages(const std::vector<RosterImportScanPage>& pages, std::int64_t skippedScreenshots,
                                 const std::function<void(std::int64_t)>& progress, std::stop_token stop = {},
                                 const std::function<RosterScanReferenceDatabase()>& loadReferences =
                                     RosterScanReferenceDatabase::loadBundled);

}  // namespace RosterImportScan

}  // namespace raid
