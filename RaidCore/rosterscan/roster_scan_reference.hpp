// The reference prints shipped with the program: one print per known champion portrait and
// grid template, compared with the prints of the cards of a roster screenshot.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/user_facing_error.hpp"
#include "json/json.hpp"

namespace raid {

struct RosterScanReference {
    std::string championID;
    std::string variant;                    // which portrait of the champion the print was made from
    std::vector<std::uint8_t> featurePrint; // elementCount little-endian floats, unchecked at load
    std::int64_t elementCount = 0;

    // championID + "#" + variant.
    std::string id() const { return championID + "#" + variant; }

    friend bool operator==(const RosterScanReference&, const RosterScanReference&) = default;
};

struct RosterScanMatch;

struct RosterScanReferenceDatabase {
    static constexpr std::int64_t supportedSchemaVersion = 1;
    static constexpr std::string_view resourceName = "roster_scan_references.json";

    std::int64_t schemaVersion = supportedSchemaVersion;
    std::int64_t featurePrintRevision = 0;
    std::vector<RosterScanReference> references;   // file order: the last tie-break in matching

    // Reads the shipped resource afresh on every call. Fails with RosterScanReferenceDatabaseError,
    // a reading error, or json::DecodeError.
    static RosterScanReferenceDatabase loadBundled();
    // The same from the file's bytes.
    static RosterScanReferenceDatabase decodeFile(std::string_view text);

    // Nearest references to `print`, nearest first, at most `limit`, one per champion; never fails.
    std::vector<RosterScanMatch> nearestMatches(std::span<const std::uint8_t> print, std::int64_t limit) const;

    friend bool operator==(const RosterScanReferenceDatabase&, const RosterScanReferenceDatabase&) = default;
};

class RosterScanReferenceDatabaseError : public UserFacingError {
public:
    enum class Kind { unsupportedSchema, missingBundledDatabase };

    static RosterScanReferenceDatabaseError unsupportedSchema(std::int64_t found);
    static RosterScanReferenceDatabaseError missingBundledDatabase();

    Kind kind() const { return kind_; }
    std::int64_t schemaFound() const { return schema_; }

private:
    RosterScanReferenceDatabaseError(Kind kind, std::int64_t schema, const std::string& sentence)
        : UserFacingError(sentence), kind_(kind), schema_(schema) {}
    Kind kind_;
    std::int64_t schema_;
};

RosterScanReference decodeRosterScanReference(const json::ObjectView& object);
json::Value encode(const RosterScanReference& reference);
RosterScanReferenceDatabase decodeRosterScanReferenceDatabase(const json::ObjectView& object);
json::Value encode(const RosterScanReferenceDatabase& database);

}  // namespace raid
