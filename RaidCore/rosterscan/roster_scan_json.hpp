// The scan's results as JSON objects whose keys are the records' field names, for reports
// (the command line's --json). Enumerations are written as their case names.
#pragma once

#include "json/json.hpp"
#include "rosterscan/roster_grid_aligner.hpp"
#include "rosterscan/roster_scan_card_builder.hpp"

namespace raid {

json::Value encode(const RosterGridFit& fit);
// "kind" is the case name; the payload's fields are present for the cases that carry them.
json::Value encode(const RosterGridCheckFailure& failure);
json::Value encode(const RosterScanCellResolver::Resolution& resolution);
json::Value encode(const RosterScanCandidate& candidate);
json::Value encode(const RosterScanCellRead& read);
json::Value encode(const RosterScanCard& card);
json::Value encode(const RosterScreenshotJoin& join);

const char* caseName(RosterGridCheckFailure::Kind kind);
const char* caseName(RosterScanCellResolver::Resolution::Kind kind);
const char* caseName(RosterScanCard::Status status);
const char* caseName(RosterScreenshotJoinConfidence confidence);

}  // namespace raid
