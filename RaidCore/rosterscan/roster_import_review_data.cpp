/*
 * Lookups on one scan's result: the screenshot number for a position in reads, a card's crop found
 * by its first read, and one full row sliced from a screenshot's reads.
 */
#include "rosterscan/roster_import_review_data.hpp"

namespace raid {

std::int64_t RosterImportReviewData::screenshotNumber(std::int64_t position) const {
    if (position >= 0 && position < static_cast<std::int64_t>(reads.size()) &&
        !reads[static_cast<std::size_t>(position)].empty())
        return reads[static_cast<std::size_t>(position)].front().page + 1;
    return position + 1;
}

const RgbaImage* RosterImportReviewData::cardImage(const RosterScanCard& card) const {
    if (card.reads.empty()) return nullptr;
    const RosterScanCellRead& first = card.reads.front();
    const auto found = cellImages.find({first.page, first.row, first.column});
    return found == cellImages.end() ? nullptr : &found->second;
}

std::vector<RosterScanCellRead> RosterImportReviewData::rowReads(std::int64_t position, bool last) const {
    if (position < 0 || position >= static_cast<std::int64_t>(reads.size()) || columns <= 0) return {};
    const auto& page = reads[static_cast<std::size_t>(position)];
    const auto count = static_cast<std::int64_t>(page.size());
    if (count < columns) return {};
    // With 27 reads and 11 columns, count / columns is 2, so the last full row starts at read 11.
    const std::int64_t start = last ? columns * (count / columns - 1) : 0;
    return {page.begin() + start, page.begin() + start + columns};
}

}  // namespace raid
