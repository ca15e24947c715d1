#include "rosterscan/roster_scan_reference.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/resources.hpp"
#include "rosterscan/imaging/portrait_descriptor.hpp"
#include "testing/testing.hpp"

namespace raid {
namespace roster_scan_reference_test {

using ::testing::ThrowsMessage;
using ::testing::StrEq;

std::string file(const std::string& schema, const std::string& references, const std::string& extra = "") {
    return R"({"schemaVersion":)" + schema + R"(,"featurePrintRevision":7,"references":)" + references + extra + "}";
}

TEST(RosterScanReferenceDatabase, DecodesTheFileFormat) {
    // 8 bytes of print with an elementCount of 4 still load; extra keys are ignored at both levels.
    const auto db = RosterScanReferenceDatabase::decodeFile(file(
        "1",
        R"([{"championID":"kael","variant":"a","featurePrint":"AAAAAAAAgD8=","elementCount":4,"note":1},)"
        R"({"championID":"kael","variant":"b","featurePrint":"","elementCount":0}])",
        R"(,"comment":"x")"));
    EXPECT_EQ(db.featurePrintRevision, 7);
    ASSERT_EQ(db.references.size(), 2u);
    EXPECT_EQ(db.references[0].featurePrint, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x80, 0x3f}));
    EXPECT_EQ(db.references[0].id(), "kael#a");
    EXPECT_EQ(db.references[1].id(), "kael#b");
    EXPECT_EQ(RosterScanReferenceDatabase::decodeFile(json::write(encode(db))), db);
    EXPECT_TRUE(RosterScanReferenceDatabase::decodeFile(file("1", "[]")).references.empty());
}

TEST(RosterScanReferenceDatabase, RefusesOtherSchemasAndMalformedFiles) {
    EXPECT_THAT([] { RosterScanReferenceDatabase::decodeFile(file("2", "[]")); },
                ThrowsMessage<RosterScanReferenceDatabaseError>(StrEq("Roster scan reference schema 2 is not supported.")));
    const struct {
        const char* name;
        std::string text;
    } malformed[] = {
        {"schema as a string", file("\"1\"", "[]")},
        {"missing elementCount", file("1", R"([{"championID":"a","variant":"v","featurePrint":""}])")},
        {"print not base64", file("1", R"([{"championID":"a","variant":"v","featurePrint":"@@@@","elementCount":1}])")},
        {"print without padding", file("1", R"([{"championID":"a","variant":"v","featurePrint":"AAA","elementCount":1}])")},
        {"wrong type", file("1", R"([{"championID":5,"variant":"v","featurePrint":"","elementCount":1}])")},
        {"not json", "{"},
    };
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(RosterScanReferenceDatabase::decodeFile(c.text), json::DecodeError);
    }
}

TEST(RosterScanReferenceDatabase, BundledFileLoadsOrIsReportedMissing) {
    // Tests run with the resource folder of the sources.
    const auto db = RosterScanReferenceDatabase::loadBundled();
    EXPECT_GT(db.references.size(), 1000u);
    EXPECT_EQ(db.featurePrintRevision, PortraitDescriptor::kRevision);
    for (const RosterScanReference& reference : db.references) ASSERT_EQ(reference.elementCount, PortraitDescriptor::kElementCount);

    testing::TemporaryDirectory empty;
    const char* saved = std::getenv(kResourcesEnvironmentVariable);
    const std::string restore = saved ? saved : "";
    ::setenv(kResourcesEnvironmentVariable, empty.path().c_str(), 1);
    EXPECT_THAT([] { RosterScanReferenceDatabase::loadBundled(); },
                ThrowsMessage<RosterScanReferenceDatabaseError>(
                    StrEq("The roster scan reference database is missing from the app bundle.")));
    std::ofstream(empty / "roster_scan_references.json") << file("3", "[]");
    EXPECT_THROW(RosterScanReferenceDatabase::loadBundled(), RosterScanReferenceDatabaseError);
    if (saved) ::setenv(kResourcesEnvironmentVariable, restore.c_str(), 1);
    else ::unsetenv(kResourcesEnvironmentVariable);
}

}  // namespace roster_scan_reference_test
}  // namespace raid
