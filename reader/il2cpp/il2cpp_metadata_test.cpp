/*
 * Tests the metadata parser against files built by the fake metadata writer from a five-type
 * sample. It covers positions and fields across every index and generic width, lookup by full
 * name, decoding of literals and compressed integers, and the order of default records. It also
 * checks one refusal per validation step with its exact error, edge ranges, the name length limit,
 * and linear decoding of shared field ranges. Damage is done by patching the written bytes at
 * offsets the writer reports, or at offsets that follow from the record layout with index width 4
 * and generic width 1.
 */
#include "reader/il2cpp/il2cpp_metadata.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reader/reader_error.hpp"
#include "reader/testing/metadata_writer.hpp"
#include "reader/testing/reader_error_testing.hpp"

namespace raid::reader {
namespace il2cpp_metadata_test {

using fake::MetadataField;
using fake::MetadataLayout;
using fake::MetadataType;
using fake::compressedInt32;
using fake::getU32;
using fake::putU32;
using fake::sectionHeader;
using fake::writeMetadata;

// Fields are numbered across types in this order: List`1 0–2, <Module> none, StatKindId 3–6, Fixed
// 7–8, Hero 9–10, eleven in all. The first three default records are Health, Attack and Speed; RAW
// and value__ have no default.
std::vector<MetadataType> sampleTypes() {
    return {
        {"System.Collections.Generic", "List`1", 10, 0, {{"_items", 3}, {"_size", 4}, {"_version", 4}}},
        {"", "<Module>", 11, 0, {}},
        {"SharedModel.Battle.Effects", "StatKindId", 12, 0,
         {{"value__", 4}, {"Health", 12, compressedInt32(1)}, {"Attack", 12, compressedInt32(2)},
          {"Speed", 12, compressedInt32(-2)}}},
        {"Plarium.Common.Numerics", "Fixed", 13, 0,
         {{"ONE", 13, std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}}, {"RAW", 7}}},
        {"SharedModel.Meta.Heroes", "Hero", 14, 10, {{"Id", 4}, {"Name", 5}}},
    };
}

std::vector<std::uint8_t> sampleFile(const MetadataLayout& layout = {}) { return writeMetadata(sampleTypes(), layout).bytes; }

// Whatever the constructor throws, as a ReaderError, for comparison with the expected error.
ReaderError parseError(std::vector<std::uint8_t> bytes) {
    return errorOf([&] { IL2CPPMetadata metadata(std::move(bytes)); });
}

TEST(IL2CPPMetadata, ParsesEveryTypeWithItsFieldsAndPositions) {
    // Widths 1, 2 and 4 make interface entries of 5, 6 and 8 bytes, and bounds 1, 300 and 70000
    // select generic widths 1, 2 and 4, so type records range from 72 to 84 bytes.
    for (const int width : {1, 2, 4}) {
        for (const std::uint32_t bound : {1u, 300u, 70000u}) {
            SCOPED_TRACE(::testing::PrintToString(width) + " " + ::testing::PrintToString(bound));
            const auto written = writeMetadata(sampleTypes(), {.indexWidth = width, .genericBoundCount = bound});
            const IL2CPPMetadata metadata(written.bytes);
            ASSERT_EQ(metadata.types().size(), 5u);
            EXPECT_EQ(metadata.version(), 39);
            const auto& list = metadata.types()[0];
            EXPECT_EQ(list.fullName(), "System.Collections.Generic.List`1");
            EXPECT_EQ(list.metadataOffset, written.typeOffsets[0]);
            // nameOffset and namespaceOffset are file offsets, so reading a zero-terminated string
            // at either in the raw bytes gives the name.
            EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(written.bytes.data()) + list.nameOffset), "List`1");
            EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(written.bytes.data()) + list.namespaceOffset),
                      "System.Collections.Generic");
            EXPECT_EQ(list.typeIndex, 10u);
            ASSERT_EQ(list.fields.size(), 3u);
            // The defaulted Field equality compares index, name, type index and token together.
            EXPECT_EQ(list.fields[2], (IL2CPPMetadata::Field{2, "_version", 4, 0x04000003}));
            EXPECT_EQ(metadata.types()[1].fullName(), "<Module>");
            EXPECT_TRUE(metadata.types()[1].fields.empty());
            const auto& hero = metadata.types()[4];
            EXPECT_EQ(hero.parentTypeIndex, 10u);
            // Hero's first field is index 9 because the earlier types with fields use indices 0 to
            // 8.
            EXPECT_EQ(hero.fields[0].index, 9);
        }
    }
}

TEST(IL2CPPMetadata, FindsTypesByFullNameOnly) {
    const IL2CPPMetadata metadata(sampleFile());
    ASSERT_NE(metadata.typeNamed("SharedModel.Meta.Heroes.Hero"), nullptr);
    EXPECT_EQ(metadata.typeNamed("SharedModel.Meta.Heroes.Hero")->index, 4);
    // A bare name matches only a type in the empty namespace.
    EXPECT_EQ(metadata.typeNamed("Hero"), nullptr);
    EXPECT_EQ(metadata.typeNamed("<Module>")->index, 1);
    // Same length as the full name, but the character at the dot's position differs.
    EXPECT_EQ(metadata.typeNamed("SharedModel.Meta.HeroesXHero"), nullptr);
}

TEST(IL2CPPMetadata, ReadsLiteralsAndEnumerationValues) {
    const IL2CPPMetadata metadata(sampleFile());
    // Written through compressedInt32 and decoded back, sign included.
    EXPECT_EQ(metadata.integerLiteral("SharedModel.Battle.Effects.StatKindId", "Attack"), 2);
    EXPECT_EQ(metadata.integerLiteral("SharedModel.Battle.Effects.StatKindId", "Speed"), -2);
    const auto one = metadata.literalValue("Plarium.Common.Numerics.Fixed", "ONE", 8);
    EXPECT_EQ(std::vector<std::uint8_t>(one.begin(), one.end()), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));

    const std::string fixed = "Plarium.Common.Numerics.Fixed";
    // Every refusal, whatever its cause, must produce the same message naming the literal.
    const struct {
        const char* type;
        const char* field;
        std::int64_t count;
    } refused[] = {
        {"Plarium.Common.Numerics.Fixed", "ONE", 0},  {"Plarium.Common.Numerics.Fixed", "ONE", 65},
        {"Plarium.Common.Numerics.Fixed", "RAW", 4},  // no default value
        {"Plarium.Common.Numerics.Fixed", "TWO", 4},  {"Fixed", "ONE", 4},
        {"Plarium.Common.Numerics.Fixed", "ONE", 9},  // past the end of the data
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.count));
        EXPECT_EQ(
            [&] {
                try {
                    metadata.literalValue(c.type, c.field, c.count);
                } catch (const ReaderError& error) {
                    return error;
                }
                // A call that throws nothing yields invalidRead, which fails the comparison.
                return ReaderError::invalidRead();
            }(),
            ReaderError::invalidMetadata(std::string("missing or invalid literal ") + c.type + "." + c.field));
    }
    // Rethrowing lets EXPECT_THROW confirm the exception type while the inner check confirms the
    // message.
    EXPECT_THROW(
        try { metadata.integerLiteral("SharedModel.Battle.Effects.StatKindId", "value__"); } catch (const ReaderError& e) {
            EXPECT_EQ(e, ReaderError::invalidMetadata("missing integer literal"));
            throw;
        },
        ReaderError);
}

TEST(IL2CPPMetadata, DecodesCompressedIntegers) {
    const struct {
        std::vector<std::uint8_t> bytes;
        std::int32_t value;
    } cases[] = {
        {{0x00}, 0},     {{0x01}, -1},   {{0x02}, 1},          {{0x03}, -2},
        {{0x81, 0x02}, 129},              {{0xC0, 0x01, 0x00, 0x00}, 32768},
        {{0xF0, 0x02, 0x00, 0x00, 0x00}, 1},                    {{0xFE}, 2147483647},
        {{0xFF}, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(IL2CPPMetadata::decodeCompressedInt32(c.bytes), c.value) << c.value;
    // Values sit at the limits of each form. 63 and -64 zigzag to 126 and 127, the last one-byte
    // values, while 64 gives 128. 8191 and -8192 give 16382 and 16383, the 14-bit limit. 268435455
    // and -268435456 fill 29 bits, and the last pair needs a wider form still.
    for (const std::int32_t value : {0, 1, -1, 63, -64, 64, 8191, -8192, 8192, 268435455, -268435456, 268435456,
                                     2147483646, -2147483647})
        EXPECT_EQ(IL2CPPMetadata::decodeCompressedInt32(compressedInt32(value)), value) << value;

    const struct {
        std::vector<std::uint8_t> bytes;
        const char* text;
    } refused[] = {
        {{0xE0}, "invalid compressed integer prefix"}, {{0xF1}, "invalid compressed integer prefix"},
        {{0xFD}, "invalid compressed integer prefix"}, {{0x81}, "truncated compressed integer"},
        {{0xC0, 1, 2}, "truncated compressed integer"}, {{0xF0, 1, 2, 3}, "truncated compressed integer"},
        {{}, "truncated compressed integer"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        try {
            IL2CPPMetadata::decodeCompressedInt32(c.bytes);
            ADD_FAILURE();
        } catch (const ReaderError& error) {
            EXPECT_EQ(error, ReaderError::invalidMetadata(c.text));
        }
    }
}

TEST(IL2CPPMetadata, LaterDefaultRecordWinsAndAnEmptyOneRemovesNothing) {
    auto written = writeMetadata(sampleTypes());
    auto& bytes = written.bytes;
    // Records 0..2 are Health, Attack, Speed. Point Attack's record at Health's field so a
    // later record for one field replaces the earlier; then empty Speed's record.
    const std::size_t records = static_cast<std::size_t>(written.defaultRecordsOffset);
    const std::uint32_t healthField = getU32(bytes, records);
    putU32(bytes, records + 12, healthField);
    putU32(bytes, records + 24 + 8, 0xFFFFFFFF);
    const IL2CPPMetadata metadata(bytes);
    // Health now takes Attack's value 2 from the later record, and Attack and Speed are left with
    // no default.
    EXPECT_EQ(metadata.integerLiteral("SharedModel.Battle.Effects.StatKindId", "Health"), 2);
    EXPECT_THROW(metadata.integerLiteral("SharedModel.Battle.Effects.StatKindId", "Speed"), ReaderError);
    EXPECT_THROW(metadata.integerLiteral("SharedModel.Battle.Effects.StatKindId", "Attack"), ReaderError);
}

TEST(IL2CPPMetadata, RefusesDamagedFilesWithTheCheckThatFailed) {
    const auto written = writeMetadata(sampleTypes());
    // Offsets from the written file, handed to each damage function.
    const std::size_t type0 = static_cast<std::size_t>(written.typeOffsets[0]);
    const std::size_t typeSize = static_cast<std::size_t>(written.typeRecordSize);
    const std::size_t field0 = static_cast<std::size_t>(written.fieldRecordsOffset);
    // The string section's size, read from its table row at +4.
    const std::size_t stringsSize = getU32(written.bytes, sectionHeader(2) + 4);
    using Bytes = std::vector<std::uint8_t>;
    // With index width 4 and generic width 1, type 0's first-field index is at +25 and field
    // records are 12 bytes, so f + 12 + 11 is the top byte of field 1's token. A first index of 9
    // with List`1's three fields passes the eleven-field end. An interface size of 7 gives an
    // invalid entry width, and section 0 at 384 is not at the 380-byte header end. Version 38 is
    // reported even on a 100-byte file.
    const struct {
        const char* name;
        // The offsets passed in are type 0's record, the type record size, the field section start
        // and the string section size; each case takes only the ones it needs.
        void (*damage)(Bytes&, std::size_t type0, std::size_t typeSize, std::size_t field0, std::size_t strings);
        ReaderError error;
    } cases[] = {
        {"short", [](Bytes& b, auto...) { b.resize(7); }, ReaderError::invalidMetadata("missing IL2CPP signature")},
        {"signature", [](Bytes& b, auto...) { b[0] ^= 1; }, ReaderError::invalidMetadata("missing IL2CPP signature")},
        {"version 38, even short", [](Bytes& b, auto...) { b[4] = 38; b.resize(100); },
         ReaderError::unsupportedMetadata(38)},
        {"shorter than the header", [](Bytes& b, auto...) { b.resize(379); },
         ReaderError::invalidMetadata("unexpected file size")},
        {"offset past the end", [](Bytes& b, auto...) { putU32(b, sectionHeader(5), static_cast<std::uint32_t>(b.size() + 1)); },
         ReaderError::invalidMetadata("section 5 is out of bounds")},
        {"size past the end", [](Bytes& b, auto...) { putU32(b, sectionHeader(19) + 4, static_cast<std::uint32_t>(b.size())); },
         ReaderError::invalidMetadata("section 19 is out of bounds")},
        {"empty section with a count", [](Bytes& b, auto...) { putU32(b, sectionHeader(4) + 8, 1); },
         ReaderError::invalidMetadata("section 4 is out of bounds")},
        {"count too large", [](Bytes& b, auto...) { putU32(b, sectionHeader(11) + 8, 16000001); },
         ReaderError::invalidMetadata("section 11 is out of bounds")},
        {"first section moved", [](Bytes& b, auto...) { putU32(b, sectionHeader(0), 384); },
         ReaderError::invalidMetadata("unexpected v39 header layout")},
        {"overlap", [](Bytes& b, auto...) { putU32(b, sectionHeader(8), getU32(b, sectionHeader(7))); },
         ReaderError::invalidMetadata("overlapping sections")},
        {"no types", [](Bytes& b, auto...) { putU32(b, sectionHeader(19) + 8, 0); putU32(b, sectionHeader(19) + 4, 0); },
         ReaderError::invalidMetadata("invalid type or interface table")},
        {"interface size", [](Bytes& b, auto...) { putU32(b, sectionHeader(18) + 8, 3); },
         ReaderError::invalidMetadata("invalid type or interface table")},
        {"index width 3", [](Bytes& b, auto...) { putU32(b, sectionHeader(18) + 4, 7); },
         ReaderError::invalidMetadata("invalid type index width")},
        {"type records", [](Bytes& b, auto...) { putU32(b, sectionHeader(19) + 8, 4); },
         ReaderError::invalidMetadata("unexpected type or field record size")},
        {"defaults table", [](Bytes& b, auto...) { putU32(b, sectionHeader(7) + 8, 2); },
         ReaderError::invalidMetadata("invalid field defaults table")},
        {"default field index", [](Bytes& b, auto...) { putU32(b, getU32(b, sectionHeader(7)), 99); },
         ReaderError::invalidMetadata("invalid default field index")},
        {"default value offset", [](Bytes& b, auto...) { putU32(b, getU32(b, sectionHeader(7)) + 8, getU32(b, sectionHeader(8) + 4)); },
         ReaderError::invalidMetadata("invalid default value offset")},
        {"field range", [](Bytes& b, std::size_t t, std::size_t, auto...) { putU32(b, t + 12 + 12 + 1, 9); },
         ReaderError::invalidMetadata("invalid type field range or token")},
        {"type token", [](Bytes& b, std::size_t t, std::size_t size, auto...) { b[t + size - 1] = 0x03; },
         ReaderError::invalidMetadata("invalid type field range or token")},
        {"field token", [](Bytes& b, std::size_t, std::size_t, std::size_t f, auto) { b[f + 8 + 3 + 12] = 0x05; },
         ReaderError::invalidMetadata("invalid field token")},
        {"string index", [](Bytes& b, std::size_t t, std::size_t, std::size_t, std::size_t s) { putU32(b, t, static_cast<std::uint32_t>(s)); },
         ReaderError::invalidMetadata("string index out of bounds")},
        {"string not utf-8", [](Bytes& b, std::size_t t, auto...) { b[getU32(b, sectionHeader(2)) + getU32(b, t) + 1] = 0xC3; },
         ReaderError::invalidMetadata("invalid metadata string")},
        {"string unterminated", [](Bytes& b, std::size_t t, auto...) {
             // Type 0's name is pointed at the section's last byte, which is then overwritten with
             // 'x', leaving no terminator before the section ends.
             const std::size_t strings = getU32(b, sectionHeader(2)), size = getU32(b, sectionHeader(2) + 4);
             putU32(b, t, static_cast<std::uint32_t>(size - 1));
             b[strings + size - 1] = 'x';
         },
         ReaderError::invalidMetadata("invalid metadata string")},
    };
    // Each case damages a fresh copy of the written bytes in one way and expects the error of the
    // first check that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = written.bytes;
        c.damage(bytes, type0, typeSize, field0, stringsSize);
        EXPECT_EQ(parseError(bytes), c.error);
    }
}

TEST(IL2CPPMetadata, AcceptsEmptySectionsAndEdgeRanges) {
    // A type with no fields whose first index points at the end of the field section.
    auto written = writeMetadata(sampleTypes());
    const std::size_t module = static_cast<std::size_t>(written.typeOffsets[1]);
    putU32(written.bytes, module + 12 + 12 + 1, 11);  // w = 4, g = 1; 11 fields in all
    // With count 0, a first index equal to the field count is an empty range at the end and is
    // accepted; one past it is refused.
    EXPECT_TRUE(IL2CPPMetadata(written.bytes).types()[1].fields.empty());
    putU32(written.bytes, module + 12 + 12 + 1, 12);
    EXPECT_EQ(parseError(written.bytes), ReaderError::invalidMetadata("invalid type field range or token"));
}

TEST(IL2CPPMetadata, NamesLongerThanTheLimitAreRefused) {
    // 4095 bytes plus the terminator fill the 4096-byte limit exactly, while 4096 bytes leave no
    // room for the terminator.
    for (const std::size_t length : {4095u, 4096u}) {
        auto types = sampleTypes();
        types[1].name = std::string(length, 'n');
        const auto bytes = writeMetadata(types).bytes;
        if (length == 4095) {
            EXPECT_EQ(IL2CPPMetadata(bytes).types()[1].name.size(), 4095u);
        } else {
            EXPECT_EQ(parseError(bytes), ReaderError::invalidMetadata("invalid metadata string"));
        }
    }
    auto types = sampleTypes();
    types[1].name = "Z\xC3\xABrah";  // valid two-byte sequence
    // A well-formed multi-byte name passes the string scan and comes back unchanged.
    EXPECT_EQ(IL2CPPMetadata(writeMetadata(types).bytes).types()[1].name, "Z\xC3\xABrah");
}

TEST(IL2CPPMetadata, OverlappingFieldRangesAreDecodedOnce) {
    // 20,000 types that each claim the same 60,000 fields: decoding per type would take
    // over a billion field reads; the parse must stay linear.
    std::vector<MetadataType> types(1);
    types[0].name = "Shared";
    for (int i = 0; i < 60000; ++i) types[0].fields.push_back({"f" + std::to_string(i), 1});
    for (int i = 1; i < 20000; ++i) types.push_back({"", "T", 1, 0, {}});
    auto written = writeMetadata(types);
    // Every later type is patched to claim fields 0 to 59999, the range that type 0 already owns.
    for (std::size_t t = 1; t < types.size(); ++t) {
        const std::size_t at = static_cast<std::size_t>(written.typeOffsets[t]);
        putU32(written.bytes, at + 12 + 12 + 1, 0);  // first field (w = 4, g = 1)
        // The 16-bit count is little-endian; 60000 fits below 65536.
        written.bytes[at + 48 + 12 + 1] = 60000 & 0xFF;  // field count
        written.bytes[at + 48 + 12 + 1 + 1] = 60000 >> 8;
    }
    const IL2CPPMetadata metadata(written.bytes);
    EXPECT_EQ(metadata.types().back().fields.size(), 60000u);
    // All types point at the same Field storage rather than at copies.
    EXPECT_EQ(metadata.types().back().fields.data(), metadata.types().front().fields.data());
}

}  // namespace il2cpp_metadata_test
}  // namespace raid::reader
