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
        case Kind::unsupportedFeaturePrint: return "The device produced an unsupported portrait signature.";
        case Kind::unsupportedReferencePrints: break;
    }
    return "The roster scan reference catalog was made for another portrait signature than this version reads. "
           "Reinstall or update the app.";
}

}  // namespace

RosterScanServiceError::RosterScanServiceError(Kind kind) : UserFacingError(sentence(kind)), kind_(kind) {}

namespace RosterScanService {

void checkReferencePrints(const RosterScanReferenceDatabase& catalogue) {
    bool fits = catalogue.featurePrintRevision == PortraitDescriptor::kRevision;
    for (const auto& reference : catalogue.references)
        fits = fits && reference.elementCount == PortraitDescriptor::kElementCount;
    if (!fits) throw RosterScanServiceError(RosterScanServiceError::Kind::unsupportedReferencePrints);
}

std::vector<RosterScanCell> scan(const RgbaImage& page, const RosterScanGrid& grid,
                                 const RosterScanReferenceDatabase& catalogue, std::stop_token stop) {
    using Kind = RosterScanServiceError::Kind;
    if (catalogue.references.empty()) throw RosterScanServiceError(Kind::emptyReferenceDatabase);
    checkReferencePrints(catalogue);
    const auto portraits = grid.portraitRects(page.width, page.height);
    const auto cards = grid.cardRects(page.width, page.height);
    if (portraits.empty() || portraits.size() != cards.size()) throw RosterScanServiceError(Kind::invalidGrid);

    std::vector<RosterScanCell> cells;
    cells.reserve(portraits.size());
    for (std::size_t i = 0; i < portraits.size(); ++i) {
        if (stop.stop_requested()) throw RosterScanCancelled();
        const auto portrait = page.cropped(portraits[i]);
        if (!portrait) throw RosterScanServiceError(Kind::invalidGrid);
        const std::vector<std::uint8_t> print = featurePrint(*portrait, catalogue.featurePrintRevision);
        const auto index = static_cast<std::int64_t>(i);
        cells.push_back({index / grid.columns, index % grid.columns, cards[i], catalogue.nearestMatches(print, kCandidateLimit)});
    }
    return cells;
}

std::vector<std::uint8_t> featurePrint(const RgbaImage& portrait, std::int64_t revision) {
    if (revision != PortraitDescriptor::kRevision)
        throw RosterScanServiceError(RosterScanServiceError::Kind::unsupportedReferencePrints);
    if (!portrait.isValid()) throw RosterScanServiceError(RosterScanServiceError::Kind::featurePrintUnavailable);
    const std::vector<float> print = PortraitDescriptor::describe(portrait);
    std::vector<std::uint8_t> bytes = PortraitDescriptor::printBytes(print);
    if (bytes.size() != 4 * print.size() || print.size() != static_cast<std::size_t>(PortraitDescriptor::kElementCount))
        throw RosterScanServiceError(RosterScanServiceError::Kind::unsupportedFeaturePrint);
    return bytes;
}

}  // namespace RosterScanService

}  // namespace raid
