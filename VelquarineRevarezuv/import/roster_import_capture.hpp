// One picked screenshot of the import page: its thumbnail, its pixels and the outcome of its
// grid check; how a picked file becomes one (off the GUI thread); and which held screenshots
// go into a scan.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QString>
#include <QUuid>

#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_grid_aligner.hpp"
#include "rosterscan/roster_import_scan.hpp"

namespace vq {

struct RosterImportCapture {
    QUuid id;
    // The screenshot filling the row's 68 × 48 points at twice their pixels; null when the
    // picture gave no pixels.
    QImage thumbnail;
    // Kept only when the check found the grid: a refused screenshot keeps its thumbnail alone.
    std::shared_ptr<const raid::RgbaImage> pixels;
    raid::RosterGridCheck check;

    // The check found the grid and there are pixels to scan.
    bool isScannable() const;
    const raid::RosterGridFit* fit() const { return std::get_if<raid::RosterGridFit>(&check); }
};

// Reads the file, decodes it and checks it for the grid; safe on any thread. The file's size
// is checked before it is read and the picture's size before its pixels are decoded. Fails with
// raid::RosterImageError, whose sentence is "This screenshot could not be read." for every file
// that cannot be used: missing, unreadable, not a picture, or past a size limit. Past that,
// fails with raid::RosterImportPixelBudgetError when the picture's header names more pixels
// than `pixelsLeft`, before its pixels are decoded.
RosterImportCapture loadRosterImportCapture(const QString& path, std::int64_t pixelsLeft);
// The same for pixels already decoded.
RosterImportCapture checkRosterImportCapture(raid::RgbaImage pixels);

// What is left of one scan's pixels beside the pixels these screenshots hold (the refused ones
// hold none).
std::int64_t rosterImportPixelsLeft(const std::vector<RosterImportCapture>& captures);

// The held screenshots that a scan reads, each numbered by its place among all held.
std::vector<raid::RosterImportScanPage> rosterImportScanPages(const std::vector<RosterImportCapture>& captures);

// The pixels as a Qt image (a copy, so it outlives them).
QImage rosterImportImage(const raid::RgbaImage& pixels);
// The picture scaled to fill `size` and cut to it around its centre.
QImage filledThumbnail(const QImage& picture, QSize size);

}  // namespace vq
