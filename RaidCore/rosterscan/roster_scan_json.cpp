/*
 * Writes the scan's records as JSON objects, with enumerations turned into their case-name strings
 * by the `caseName` overloads. Each `encode` builds one object key by key. Nested values, such as
 * a card's reads or a fit's grid, are written through the other encoders here and in the grid
 * file. Fields that belong to only some cases are added only when the record's kind carries them,
 * so readers must treat those keys as optional.
 */
#include "rosterscan/roster_scan_json.hpp"

#include "json/json_lists.hpp"

namespace raid {

// The last enumerator breaks out to the return after the switch, so any value not listed also
// yields that name.
const char* caseName(RosterGridCheckFailure::Kind kind) {
    using Kind = RosterGridCheckFailure::Kind;
    switch (kind) {
        case Kind::noCardColumns: return "noCardColumns";
        case Kind::partialGrid: return "partialGrid";
        case Kind::noCardRows: return "noCardRows";
        case Kind::unsupportedShape: return "unsupportedShape";
        case Kind::noFullRows: break;
    }
    return "noFullRows";
}

const char* caseName(RosterScanCellResolver::Resolution::Kind kind) {
    using Kind = RosterScanCellResolver::Resolution::Kind;
    if (kind == Kind::confident) return "confident";
    // Anything that is neither confident nor ambiguous is written as "unmatched".
    return kind == Kind::ambiguous ? "ambiguous" : "unmatched";
}

const char* caseName(RosterScanCard::Status status) {
    using Status = RosterScanCard::Status;
    switch (status) {
        case Status::confident: return "confident";
        case Status::closeCall: return "closeCall";
        case Status::screenshotsDisagree: return "screenshotsDisagree";
        case Status::unrecognized: return "unrecognized";
        case Status::probablyEmpty: break;
    }
    return "probablyEmpty";
}

const char* caseName(RosterScreenshotJoinConfidence confidence) {
    using Confidence = RosterScreenshotJoinConfidence;
    switch (confidence) {
        case Confidence::automatic: return "automatic";
        case Confidence::needsReview: return "needsReview";
        case Confidence::none: return "none";
        case Confidence::keptSeparate: break;
    }
    return "keptSeparate";
}

json::Value encode(const RosterGridFit& fit) {
    json::Object o;
    o.add("grid", encode(fit.grid));
    o.add("columnPeriodicity", fit.columnPeriodicity);
    o.add("rowPeriodicity", fit.rowPeriodicity);
    o.add("boundariesFound", fit.boundariesFound);
    o.add("boundariesExpected", fit.boundariesExpected);
    o.add("columnPitch", fit.columnPitch);
    o.add("horizontalShift", fit.horizontalShift);
    o.add("measuredShift", fit.measuredShift);
    return o;
}

json::Value encode(const RosterGridCheckFailure& failure) {
    using Kind = RosterGridCheckFailure::Kind;
    json::Object o;
    o.add("kind", caseName(failure.kind));
    // Periodicity is written only for the two missing-axis kinds, and boundary counts only for a
    // partial grid. Other kinds carry just "kind".
    if (failure.kind == Kind::noCardColumns || failure.kind == Kind::noCardRows) o.add("periodicity", failure.periodicity);
    if (failure.kind == Kind::partialGrid) {
        o.add("boundariesFound", failure.boundariesFound);
        o.add("boundariesExpected", failure.boundariesExpected);
    }
    return o;
}

json::Value encode(const RosterScanCellResolver::Resolution& resolution) {
    json::Object o;
    o.add("kind", caseName(resolution.kind));
    // `champion()` is empty for an unmatched resolution, so its "championID" key is omitted.
    if (auto champion = resolution.champion()) o.add("championID", *champion);
    // Written for every ambiguous resolution, even one with no alternatives, and never for the
    // other kinds.
    if (resolution.kind == RosterScanCellResolver::Resolution::Kind::ambiguous)
        o.add("alternatives", json::encodeStrings(resolution.alternatives));
    return o;
}

json::Value encode(const RosterScanCandidate& candidate) {
    json::Object o;
    o.add("championID", candidate.championID);
    o.add("distance", candidate.distance);
    return o;
}

json::Value encode(const RosterScanCellRead& read) {
    json::Object o;
    o.add("page", read.page);
    o.add("row", read.row);
    o.add("column", read.column);
    o.add("resolution", encode(read.resolution));
    o.add("candidates", json::encodeEach(read.candidates));
    return o;
}

json::Value encode(const RosterScanCard& card) {
    json::Object o;
    o.add("id", card.id);
    o.add("reads", json::encodeEach(card.reads));
    o.add("status", caseName(card.status));
    // The champion goes through addOptional, while "alternatives" and "candidates" are always
    // written, possibly as empty lists.
    json::addOptional(o, "championID", card.championID);
    o.add("alternatives", json::encodeStrings(card.alternatives));
    o.add("candidates", json::encodeEach(card.candidates));
    o.add("otherCardsWithSameChampion", card.otherCardsWithSameChampion);
    return o;
}

json::Value encode(const RosterScreenshotJoin& join) {
    json::Object o;
    o.add("previousPageIndex", join.previousPageIndex);
    o.add("nextPageIndex", join.nextPageIndex);
    o.add("overlappingRows", join.overlappingRows);
    o.add("confidence", caseName(join.confidence));
    return o;
}

}  // namespace raid
