/*
 * Scans one page. It checks the catalogue and the grid, cuts each card's portrait from the page
 * and prints it. A RosterScanMatcher built once over the catalogue then matches the prints in
 * batches of RosterScanMatcher::kBatch, and each batch's candidates are written back into the
 * cells the prints came from. featurePrint turns a portrait into bytes and checks the revision and
 * the print's length. Error sentences are chosen from the Kind of each RosterScanServiceError.
 */
#include "rosterscan/roster_scan_service.hpp"

#include "rosterscan/imaging/portrait_descriptor.hpp"

namespace raid {

namespace {

const char* sentence(RosterScanServiceError::Kind kind) {
    using Kind = RosterScanServiceError::Kind;
    switch (kind) {
        case Kind::emptyReferenceDatabase: return "Roster scan has no reference catalog yet.";
        case Kind::invalidGrid: return "The champion grid could not be found in this screenshot.";
        case Kind::featurePrintUnavailable: return "The device could not analyze this champion portrait.";
        // unsupportedFeaturePrint, and any value outside the enum, fall through to the last
        // sentence.
        case Kind::unsupportedFeaturePrint: break;
    }
    return "The device produced an unsupported portrait signature.";
}

}  // namespace

RosterScanServiceError::RosterScanServiceError(Kind kind) : UserFacingError(sentence(kind)), kind_(kind) {}

namespace RosterScanService {

std::vector<RosterScanCell> scan(const RgbaImage& page, const RosterScanGrid& grid,
                                 const RosterScanReferenceDatabase& catalogue, std::stop_token stop) {
    using Kind = RosterScanServiceError::Kind;
    // An empty catalogue is refused before the page or the grid is looked at, so even an empty
    // image gets this error.
    if (catalogue.references.empty()) throw RosterScanServiceError(Kind::emptyReferenceDatabase);
    const auto portraits = grid.portraitRects(page.width, page.height);
    const auto cards = grid.cardRects(page.width, page.height);
    // Every portrait needs a card rect beside it. No portraits, or unequal counts, mean the grid
    // does not fit the page.
    if (portraits.empty() || portraits.size() != cards.size()) throw RosterScanServiceError(Kind::invalidGrid);

    // Prints of another revision mean something else even at our length: nothing to compare.
    const bool comparable = catalogue.featurePrintRevision == PortraitDescriptor::kRevision;
    const RosterScanMatcher matcher(catalogue);
    std::vector<RosterScanCell> cells;
    cells.reserve(portraits.size());
    // Cards are printed one by one and matched a few at a time, which reads the references once
    // for the few; the matches are the same as card by card.
    std::vector<std::vector<std::uint8_t>> prints;
    auto matchPrinted = [&] {
        const std::vector<std::span<const std::uint8_t>> views(prints.begin(), prints.end());
        auto matches = matcher.nearestMatches(views, kCandidateLimit);
        // Prints are pushed only with the newest cells, so the last prints.size() cells are the
        // printed ones, and match k goes to the cell of print k.
        for (std::size_t k = 0; k < matches.size(); ++k) cells[cells.size() - prints.size() + k].candidates = std::move(matches[k]);
        prints.clear();
    };
    for (std::size_t i = 0; i < portraits.size(); ++i) {
        if (stop.stop_requested()) throw RosterScanCancelled();
        const auto portrait = page.cropped(portraits[i]);
        if (!portrait) throw RosterScanServiceError(Kind::invalidGrid);
        const auto index = static_cast<std::int64_t>(i);
        // Row-major: with 11 columns, index 12 gives row 12 / 11 = 1 and column 12 % 11 = 1.
        cells.push_back({index / grid.columns, index % grid.columns, cards[i], {}});
        // Without a comparable catalogue no print is made, and the cell keeps empty candidates.
        if (!comparable) continue;
        prints.push_back(featurePrint(*portrait, PortraitDescriptor::kRevision));
        if (prints.size() == RosterScanMatcher::kBatch) matchPrinted();
    }
    // Matches the last, partly filled batch.
    if (!prints.empty()) matchPrinted();
    return cells;
}

std::vector<std::uint8_t> featurePrint(const RgbaImage& portrait, std::int64_t revision) {
    if (revision != PortraitDescriptor::kRevision || !portrait.isValid())
        throw RosterScanServiceError(RosterScanServiceError::Kind::featurePrintUnavailable);
    const std::vector<float> print = PortraitDescriptor::describe(portrait);
    std::vector<std::uint8_t> bytes = PortraitDescriptor::printBytes(print);
    // The print must be four bytes per float and exactly kElementCount floats; otherwise it could
    // not be compared with references.
    if (bytes.size() != 4 * print.size() || print.size() != static_cast<std::size_t>(PortraitDescriptor::kElementCount))
        throw RosterScanServiceError(RosterScanServiceError::Kind::unsupportedFeaturePrint);
    return bytes;
}

}  // namespace RosterScanService

}  // namespace raid
