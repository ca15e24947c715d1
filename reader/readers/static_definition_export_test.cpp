// The static definition export: the sample game's document, and the walk's markers and
// failures on small objects made for them.
#include "reader/readers/static_definition_export.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "json/json.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/fake_memory.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "reader/testing/reader_fixtures.hpp"

namespace raid::reader {
namespace static_definition_export_test {

namespace kind = fake::kind;
using fake::FakeGame;

// Looks up a member that must be present in an object value, so each check below can chain key
// after key.
const json::Value& at(const json::Value& value, std::string_view key) { return json::required(value.object(), key); }

// Runs the whole export through the reader and checks the raw bytes before parsing, since member
// order and the escaped "/" are lost once the text is parsed.
TEST(StaticDefinitions, TheSampleGamesDocument) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    const std::string bytes = reader.exportStaticDefinitions();
    // Sorted members, no indentation, "/" escaped.
    EXPECT_TRUE(bytes.starts_with(R"({"capturedAt":"2025-07-31T22:13:20Z","enums":{)"));
    EXPECT_NE(bytes.find(R"("l10n:hero-type\/name?id=101":"Kael")"), std::string::npos);
    const json::Value document = json::parse(bytes);
    EXPECT_EQ(at(document, "format").string(), "velquarine_static_definitions");
    EXPECT_EQ(at(document, "schemaVersion").integer(), 1);
    EXPECT_EQ(at(document, "gameVersion").string(), "9.40.0");
    EXPECT_EQ(at(document, "metadataVersion").integer(), 39);
    EXPECT_EQ(at(document, "limitations").array().size(), 2u);

    const json::Value& heroes = at(document, "heroes");
    // ASSERT_EQ ends the test when the count differs, so the element accesses below run only when
    // both heroes are there.
    ASSERT_EQ(heroes.array().size(), 2u);
    EXPECT_EQ(at(heroes.array()[0], "id").integer(), 101);
    // Each hero entry pairs the type id with the raw definition object walked from it.
    const json::Value& kael = at(heroes.array()[0], "definition");
    EXPECT_EQ(at(kael, "type").string(), "SharedModel.Meta.Heroes.HeroType");
    EXPECT_EQ(at(kael, "Rarity").integer(), 3);
    EXPECT_EQ(at(at(kael, "Name"), "DefaultValue").string(), "Kael");
    // Left-out fields are not there: a name the list names, one starting with "_".
    EXPECT_FALSE(kael.object().find("AvatarUrlBasePath"));
    EXPECT_FALSE(kael.object().find("_calcCache"));
    const json::Value& form = at(kael, "Forms").array().at(0);
    // A list of plain integers comes out as a JSON array of numbers, not as an object with a type.
    EXPECT_EQ(at(form, "SkillTypeIds"), json::Value(json::Array{1011, 1012, 1013}));
    // 1,050 in 32.32 fixed point, little-endian.
    EXPECT_EQ(at(at(at(form, "BaseStats"), "Health"), "valueBytesLE").string(), "000000001a040000");
    // A Nullable<int> holding a value is no readable reference: its bytes.
    const json::Value& leader = at(kael, "LeaderSkills").array().at(0);
    EXPECT_EQ(at(at(leader, "Area"), "genericValueBytesLE").string(), "0100000007000000");

    const json::Value& skills = at(document, "skills");
    ASSERT_EQ(skills.array().size(), 4u);
    // Checks the position and the id together, so a change in the order of the exported skills
    // fails here.
    EXPECT_EQ(at(skills.array()[3], "id").integer(), 1021);
    // Enumerations are keyed first by the enumeration's full class name, then by member name.
    EXPECT_EQ(at(at(at(document, "enums"), "SharedModel.Battle.Effects.StatKindId"), "IgnoreDefence").integer(), 10);
    const json::Object& texts = at(document, "localization").object();
    EXPECT_EQ(at(json::Value(texts), "l10n:skill/1011/name").string(), "Fire Blade");
    // The exported texts are a selection: this ui key is absent from the localisation object.
    EXPECT_FALSE(texts.find("l10n:ui/menu"));
}

// A hero type pointer that changes during the read must lead to a second full read, not to a
// failed export or a mixed document.
TEST(StaticDefinitions, HeroTypesMovedDuringTheReadAreReadOnceMore) {
    fake::SampleGame game;
    fake::FakeRemoteMemory& memory = game.connection->memory();
    // After the first read of the hero type dictionary's entries (with their array's header,
    // or alone), Athel's type moves to a copy.
    const std::uint64_t dictionary = memory.peek64(game.built.field(game.built.staticHeroData, "HeroTypeById"));
    // The address of the first entry, 32 bytes past the array object, is matched both directly and
    // as the end of a read that began at the array's header.
    const std::uint64_t entries = memory.peek64(game.built.field(dictionary, "_entries")) + 32;
    int moves = 0;
    memory.setAfterRead([&](std::uint64_t, std::uint64_t address) {
        // The moves counter lets only the first matching read trigger the change, so the repeated
        // read sees stable data and succeeds; the pointer stored 40 bytes into the entries is
        // overwritten with the address of the type for id 101.
        if ((address == entries || address + 32 == entries) && moves++ == 0) memory.poke64(entries + 24 + 16, game.built.heroTypes.at(101));
    });
    RaidLiveReader reader(fake::readerOptions(game.connection));
    EXPECT_NO_THROW(reader.exportStaticDefinitions());
    // Two opens show that the export ran once with the changed pointer and once more after it.
    EXPECT_EQ(game.connection->opens, 2);
}

// A small game for the walk's rules: a SharedModel class with a field of every kind.
struct Walk {
    fake::FakeGame game;
    // A class outside the SharedModel namespace, where the walk stops expanding.
    FakeGame::ClassId foreign = game.defineClass("Client.Foreign", {{"Value", kind::int32}});
    FakeGame::ClassId node = game.defineClass(
        "SharedModel.Test.Node", {{"Flag", kind::boolean, 1}, {"Big", kind::uint64}, {"Child", kind::reference},
                                  {"Outside", kind::reference}, {"Items", kind::genericInstance}, {"Nodes", kind::array}});
    std::uint64_t make() { return game.newObject(node); }
};

// Members are initialised in declaration order, and the runtime takes the memory and the metadata,
// so these four declarations must stay in this order.
struct Exporting {
    explicit Exporting(const fake::FakeGame& game)
        : image(game.build()), memory(image), metadata(std::make_shared<IL2CPPMetadata>(image.metadata)),
          runtime(memory, metadata, fake::kMetadataBase) {}
    fake::FakeImage image;
    fake::FakeRemoteMemory memory;
    std::shared_ptr<const IL2CPPMetadata> metadata;
    IL2CPPRuntime runtime;
};

TEST(StaticDefinitions, TheWalksMarkersAndLimits) {
    Walk w;
    const std::uint64_t root = w.make();
    w.game.write8(w.game.fieldOffset(w.node, "Flag") + root, 1);
    // A 64-bit unsigned field is exported as a decimal string, so the maximum value keeps all its
    // digits.
    w.game.setUInt64(root, "Big", UINT64_MAX);
    const std::uint64_t outsider = w.game.newObject(w.foreign);
    w.game.setUInt64(root, "Outside", outsider);
    w.game.setUInt64(root, "Items", w.game.newInt32List({4, 5}));
    // A chain of children, each also listed in its parent's array of nodes.
    std::uint64_t parent = root;
    // Builds eight children below the root, at depths 1 to 8, each reachable both through its
    // parent's Child field and as the only element of its parent's Nodes array.
    for (int depth = 1; depth <= 8; ++depth) {
        const std::uint64_t child = w.make();
        w.game.setUInt64(parent, "Child", child);
        std::vector<std::uint8_t> element(8);
        std::memcpy(element.data(), &child, 8);
        w.game.setUInt64(parent, "Nodes", w.game.newArray(w.node, 8, 1, element));
        parent = child;
    }
    // A list of 2-byte elements, which the walk reports by its stride instead of reading.
    const std::uint64_t twoByteList = w.game.newList(w.game.int32Class(), 2, {1, 0, 2, 0}, 2);
    const std::uint64_t listedOutsider = w.game.newReferenceList(w.foreign, {outsider});
    Exporting e(w.game);
    // The exporter starts with an empty stop token and zero counters.
    DefinitionExporter exporter{e.runtime, {}};
    const json::Value top = exporter.exportDefinition(root, 0);
    EXPECT_EQ(at(top, "type").string(), "SharedModel.Test.Node");
    EXPECT_EQ(at(top, "Flag"), json::Value(true));
    EXPECT_EQ(at(top, "Big").string(), "18446744073709551615");
    EXPECT_EQ(at(at(top, "Outside"), "unexpandedType").string(), "Client.Foreign");
    EXPECT_EQ(at(top, "Items"), json::Value(json::Array{4, 5}));
    // Down the chain: the object at depth 7 is exported, but what it refers to is not.
    const json::Value* deep = &top;
    // Seven steps down reach the object at depth 7: its Child field names only the type of the
    // depth-8 object, while an array element past the limit becomes the depth-limit marker.
    for (int depth = 0; depth < 7; ++depth) deep = &at(*deep, "Child");
    EXPECT_EQ(at(at(*deep, "Child"), "unexpandedType").string(), "SharedModel.Test.Node");
    json::Object limit;
    limit.add("unexpanded", "depth limit");
    EXPECT_EQ(at(*deep, "Nodes").array().at(0), json::Value(limit));

    EXPECT_EQ(at(exporter.exportReference(twoByteList, 0), "unsupportedCollectionStride").integer(), 2);
    // An element must itself be a definition.
    EXPECT_EQ(errorOf([&] { exporter.exportReference(listedOutsider, 0); }),
              ReaderError::runtime("static definition points outside SharedModel: Client.Foreign"));

    // A flag byte of 2 fails with where and what was read.
    e.memory.poke8(root + static_cast<std::uint64_t>(w.game.fieldOffset(w.node, "Flag")), 2);
    // A stored bool byte of 2 is rejected; the failure names the class and field, and its context
    // gives the field's kind, offset and the instance size, and it counts as retryable because the
    // failure underneath is an invalid memory range.
    try {
        exporter.exportDefinition(root, 0);
        ADD_FAILURE() << "no failure";
    } catch (const RaidDefinitionReadFailure& failure) {
        EXPECT_EQ(failure.path(), "SharedModel.Test.Node.Flag");
        EXPECT_EQ(failure.context(), "field value; kind=2, offset=" + std::to_string(w.game.fieldOffset(w.node, "Flag")) +
                                         ", instanceSize=" + std::to_string(w.game.instanceSize(w.node)));
        EXPECT_TRUE(isRetryableDefinitionError(std::make_exception_ptr(failure)));
        EXPECT_EQ(std::string(failure.what()),
                  "Static definition SharedModel.Test.Node.Flag [" + *failure.context() +
                      "]: The reader rejected an invalid memory range.");
    }
}

}  // namespace static_definition_export_test
}  // namespace raid::reader
