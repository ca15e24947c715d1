/*
 * Tests decoding of the reference database: the file format and its round trip through encode,
 * refusal of other schemas and of malformed text, and loading the bundled resource, including its
 * missing and wrong-schema cases. They also check that decodeFile and loadBundled agree with the
 * general JSON reader on every text. The file helper builds small file texts, and readGenerally
 * gives the result that each text must match or fail as. The windowed-reading test writes a
 * generated file of several megabytes into an overridden resource folder, so loadBundled reads
 * that file instead of the shipped one.
 */
#include "rosterscan/roster_scan_reference.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "common/resources.hpp"
#include "rosterscan/imaging/portrait_descriptor.hpp"
#include "testing/testing.hpp"

namespace raid {
namespace roster_scan_reference_test {

using ::testing::ThrowsMessage;
using ::testing::StrEq;

// Builds a file text with featurePrintRevision fixed at 7. The schema is pasted in raw, so it can
// be a quoted string, and extra lands after the references list inside the top-level object:
// file("1", "[]") gives {"schemaVersion":1,"featurePrintRevision":7,"references":[]}.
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
    // The base64 text decodes byte for byte into featurePrint and is kept exactly as stored.
    EXPECT_EQ(db.references[0].featurePrint, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x80, 0x3f}));
    EXPECT_EQ(db.references[0].id(), "kael#a");
    EXPECT_EQ(db.references[1].id(), "kael#b");
    // Writing the decoded database out and decoding it again gives an equal database, with the
    // references and their order included.
    EXPECT_EQ(RosterScanReferenceDatabase::decodeFile(json::write(encode(db))), db);
    // An empty references list is a valid file.
    EXPECT_TRUE(RosterScanReferenceDatabase::decodeFile(file("1", "[]")).references.empty());
}

TEST(RosterScanReferenceDatabase, RefusesOtherSchemasAndMalformedFiles) {
    // A well-formed file of another schema fails with the database's own error and its user-facing
    // sentence, not with a decode error.
    EXPECT_THAT([] { RosterScanReferenceDatabase::decodeFile(file("2", "[]")); },
                ThrowsMessage<RosterScanReferenceDatabaseError>(StrEq("Roster scan reference schema 2 is not supported.")));
    // Each of these fails as json::DecodeError, including a schema given as a string, which is a
    // type error rather than a schema refusal.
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
    // The shipped file must hold over a thousand references, all made at the revision and element
    // count the current PortraitDescriptor computes.
    EXPECT_GT(db.references.size(), 1000u);
    EXPECT_EQ(db.featurePrintRevision, PortraitDescriptor::kRevision);
    for (const RosterScanReference& reference : db.references) ASSERT_EQ(reference.elementCount, PortraitDescriptor::kElementCount);

    // Pointing resources at an empty folder makes the file absent, which is reported with the
    // missing-database sentence.
    testing::TemporaryDirectory empty;
    const testing::ResourceOverride override(empty.path());
    EXPECT_THAT([] { RosterScanReferenceDatabase::loadBundled(); },
                ThrowsMessage<RosterScanReferenceDatabaseError>(
                    StrEq("The roster scan reference database is missing from the app bundle.")));
    // A file that is present but has schema 3 fails with the schema error, so each loadBundled
    // call reads the overridden folder afresh.
    std::ofstream(empty / "roster_scan_references.json") << file("3", "[]");
    EXPECT_THROW(RosterScanReferenceDatabase::loadBundled(), RosterScanReferenceDatabaseError);
}

// The scan reads the file in the generator's plain form through a quick reader of its own; any
// text must read as the general JSON reader reads it, or fail as that one fails.
RosterScanReferenceDatabase readGenerally(const std::string& text) {
    // Parses the whole text with the general reader, then decodes the root as an object named
    // "file"; any parse or shape failure is a json::DecodeError.
    const json::Document document(text);
    return decodeRosterScanReferenceDatabase(json::view::asObject(document.root(), "file"));
}

TEST(RosterScanReferenceDatabase, ReadsEveryFormAsTheGeneralReaderDoes) {
    RosterScanReferenceDatabase db;
    db.featurePrintRevision = 2;
    // Five references with prints of 4, 8, up to 20 bytes. i % 3 makes champions repeat, and
    // variants carry spaces, dots, slashes and a minus sign.
    for (int i = 0; i < 5; ++i) {
        std::vector<std::uint8_t> print(4 * (i + 1));
        for (std::size_t k = 0; k < print.size(); ++k) print[k] = static_cast<std::uint8_t>(37 * i + 11 * k);
        db.references.push_back({"champion_" + std::to_string(i % 3), "Art " + std::to_string(i) + ".png/11x5/y-0.1", print, i + 1});
    }
    // The generator's form: sorted keys, pretty printing and a final newline.
    const std::string pretty = json::write(encode(db), {.sortKeys = true, .pretty = true}) + "\n";
    const std::string ref = R"({"championID":"kael","variant":"v","featurePrint":"AAAAAAAAgD8=","elementCount":2})";
    // The forms mix texts both readers should take and texts they should refuse; the test never
    // says which is which, only that the two readers agree.
    const struct {
        const char* name;
        std::string text;
    } forms[] = {
        {"as generated", pretty},
        {"compact", json::write(encode(db))},
        {"keys in another order, tabs and CRLF", "{\"references\" :\t[\r\n" + ref + "\r\n],\"schemaVersion\":1,\"featurePrintRevision\":2}\r\n"},
        {"escaped text", file("1", R"([{"championID":"ka\u0065l","variant":"\/v\"","featurePrint":"AAAAAAAAgD8=","elementCount":2}])")},
        {"text beyond ASCII", file("1", R"([{"championID":"kaël","variant":"v","featurePrint":"","elementCount":0}])")},
        {"negative and zero counts", file("1", R"([{"championID":"a","variant":"v","featurePrint":"","elementCount":-3},)"
                                                 R"({"championID":"b","variant":"v","featurePrint":"","elementCount":0}])")},
        {"a key twice", file("1", R"([{"championID":"a","championID":"b","variant":"v","featurePrint":"","elementCount":0}])")},
        {"a count with a fraction", file("1", R"([{"championID":"a","variant":"v","featurePrint":"","elementCount":2.0}])")},
        {"a count with an exponent", file("1", R"([{"championID":"a","variant":"v","featurePrint":"","elementCount":2e0}])")},
        {"a count of twenty digits", file("1", R"([{"championID":"a","variant":"v","featurePrint":"","elementCount":12345678901234567890}])")},
        {"a count led by a zero", file("1", R"([{"championID":"a","variant":"v","featurePrint":"","elementCount":02}])")},
        {"a control character in a text", file("1", "[{\"championID\":\"a\tb\",\"variant\":\"v\",\"featurePrint\":\"\",\"elementCount\":0}]")},
        {"something after the document", pretty + "x"},
        {"cut short", pretty.substr(0, pretty.size() / 2)},
        {"a trailing comma", file("1", "[" + ref + ",]")},
        {"references not a list", file("1", ref)},
        {"no revision", R"({"schemaVersion":1,"references":[]})"},
        {"empty", ""},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        std::optional<RosterScanReferenceDatabase> general;
        try {
            general = readGenerally(form.text);
        } catch (const json::DecodeError&) {
        }
        // When the general reader accepts, decodeFile must give an equal database; when it throws,
        // decodeFile must throw json::DecodeError too, never another error or a result.
        if (general) EXPECT_EQ(RosterScanReferenceDatabase::decodeFile(form.text), *general);
        else EXPECT_THROW(RosterScanReferenceDatabase::decodeFile(form.text), json::DecodeError);
    }
}

// The shipped file is read in windows: records across a window's edge, and a file that goes
// wrong far from its start, read as a whole text does.
TEST(RosterScanReferenceDatabase, BundledFileReadsAsTheWholeTextDoes) {
    RosterScanReferenceDatabase db;
    db.featurePrintRevision = 2;
    // 6000 references of 148 elements, 592 bytes each, 40 per champion. Base64 makes each print
    // 792 characters, so the prints alone come to 4,752,000 bytes, above the 4 MiB the next check
    // needs so that records cross window edges.
    for (int i = 0; i < 6000; ++i) {
        std::vector<std::uint8_t> print(4 * 148);
        for (std::size_t k = 0; k < print.size(); ++k) print[k] = static_cast<std::uint8_t>(i * 7 + k);
        db.references.push_back({"champion_" + std::to_string(i / 40), "Art.png/" + std::to_string(i), print, 148});
    }
    const std::string text = json::write(encode(db), {.sortKeys = true, .pretty = true}) + "\n";
    ASSERT_GT(text.size(), 4u << 20);
    testing::TemporaryDirectory folder;
    // While the override lives, loadBundled reads this folder's file instead of the shipped one.
    const testing::ResourceOverride override(folder.path());
    const auto write = [&](const std::string& content) {
        std::ofstream(folder / "roster_scan_references.json", std::ios::binary | std::ios::trunc) << content;
    };
    write(text);
    EXPECT_EQ(RosterScanReferenceDatabase::loadBundled(), db);
    // 200000 spaces after the document are read through and ignored.
    write(text + std::string(200000, ' ') + "\n");
    EXPECT_EQ(RosterScanReferenceDatabase::loadBundled(), db);
    std::string late = text;
    const std::string key = R"("featurePrint" : ")";
    // The key's spacing matches the pretty form. Putting '@' in place of the last print's first
    // character makes the error sit near the end of the file.
    late[late.rfind(key) + key.size()] = '@';
    write(late);
    EXPECT_THROW(RosterScanReferenceDatabase::loadBundled(), json::DecodeError);
    // A stray ']' after a long run of whitespace is text beyond the document and must fail.
    write(text + std::string(200000, ' ') + "]");
    EXPECT_THROW(RosterScanReferenceDatabase::loadBundled(), json::DecodeError);
}

}  // namespace roster_scan_reference_test
}  // namespace raid
