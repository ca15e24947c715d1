#include "rosterscan/roster_scan_reference.hpp"

#include <fstream>
#include <sstream>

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

RosterScanReference decodeRosterScanReference(const json::Object& object) {
    RosterScanReference reference;
    reference.championID = json::requiredString(object, "championID");
    reference.variant = json::requiredString(object, "variant");
    auto print = base64Decode(json::requiredString(object, "featurePrint"));
    if (!print) throw json::DecodeError("featurePrint is not valid base64");
    reference.featurePrint = std::move(*print);
    reference.elementCount = json::requiredInt64(object, "elementCount");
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

RosterScanReferenceDatabase decodeRosterScanReferenceDatabase(const json::Object& object) {
    RosterScanReferenceDatabase database;
    database.schemaVersion = json::requiredInt64(object, "schemaVersion");
    database.featurePrintRevision = json::requiredInt64(object, "featurePrintRevision");
    database.references = json::decodeObjects(object, "references", decodeRosterScanReference);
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
    RosterScanReferenceDatabase database = decodeRosterScanReferenceDatabase(json::asObject(json::parse(text), "file"));
    if (database.schemaVersion != supportedSchemaVersion)
        throw RosterScanReferenceDatabaseError::unsupportedSchema(database.schemaVersion);
    return database;
}

RosterScanReferenceDatabase RosterScanReferenceDatabase::loadBundled() {
    const auto file = resourceFile(resourceName);
    if (!file) throw RosterScanReferenceDatabaseError::missingBundledDatabase();
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw std::runtime_error("The roster scan reference database could not be read.");
    return decodeFile(text.str());
}

}  // namespace raid
