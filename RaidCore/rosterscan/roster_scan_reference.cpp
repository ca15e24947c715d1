#include "rosterscan/roster_scan_reference.hpp"

#include <limits>
#include <stdexcept>

#include "common/base64.hpp"
#include "common/resources.hpp"
#include "json/json_lists.hpp"

namespace raid {

RosterScanReferenceDatabaseError RosterScanReferenceDatabaseError::unsupportedSchema(std::int64_t found) {
    return {Kind::unsupportedSchema, found, "Roster scan reference schema " + std::to_string(found) + " is not supported."};
}

RosterScanReferenceDatabaseError RosterScanReferenceDatabaseError::missingBundledDatabase() {
    return {Kind::missingBundledDatabase, 0, "The roster scan reference database is missing from the app bundle."};
}

RosterScanReference decodeRosterScanReference(const json::ObjectView& object) {
    RosterScanReference reference;
    reference.championID = json::view::requiredString(object, "championID");
    reference.variant = json::view::requiredString(object, "variant");
    const std::string_view print = json::view::requiredString(object, "featurePrint");
    const auto size = base64DecodedSize(print);
    if (!size) throw json::DecodeError("featurePrint is not valid base64");
    reference.featurePrint.resize(*size);
    if (!base64DecodeInto(print, reference.featurePrint)) throw json::DecodeError("featurePrint is not valid base64");
    reference.elementCount = json::view::requiredInt64(object, "elementCount");
    return reference;
}

json::Value encode(const RosterScanReference& reference) {
    json::Object o;
    o.add("championID", reference.championID);
    o.add("variant", reference.variant);
    o.add("featurePrint", base64Encode(reference.featurePrint));
    o.add("elementCount", reference.elementCount);
    return o;
}

RosterScanReferenceDatabase decodeRosterScanReferenceDatabase(const json::ObjectView& object) {
    RosterScanReferenceDatabase database;
    database.schemaVersion = json::view::requiredInt64(object, "schemaVersion");
    database.featurePrintRevision = json::view::requiredInt64(object, "featurePrintRevision");
    database.references = json::view::decodeObjects(object, "references", decodeRosterScanReference);
    return database;
}

json::Value encode(const RosterScanReferenceDatabase& database) {
    json::Object o;
    o.add("schemaVersion", database.schemaVersion);
    o.add("featurePrintRevision", database.featurePrintRevision);
    o.add("references", json::encodeEach(database.references));
    return o;
}

RosterScanReferenceDatabase RosterScanReferenceDatabase::decodeFile(std::string_view text) {
    // The whole record decodes before the schema is looked at: a malformed file is a decoding
    // error whatever its version says.
    // Read in place from the parsed text: the file holds tens of thousands of prints.
    const json::Document document(text);
    RosterScanReferenceDatabase database = decodeRosterScanReferenceDatabase(json::view::asObject(document.root(), "file"));
    if (database.schemaVersion != supportedSchemaVersion)
        throw RosterScanReferenceDatabaseError::unsupportedSchema(database.schemaVersion);
    return database;
}

RosterScanReferenceDatabase RosterScanReferenceDatabase::loadBundled() {
    const auto file = resourceFile(resourceName);
    if (!file) throw RosterScanReferenceDatabaseError::missingBundledDatabase();
    // A resource shipped with the program, not user input: no size limit.
    const auto text = readFileAtMost(*file, std::numeric_limits<std::uintmax_t>::max());
    if (!text) throw std::runtime_error("The roster scan reference database could not be read.");
    return decodeFile(*text);
}

}  // namespace raid
