/*
 * Checks IL2CPPRuntime against images built by FakeGame: a test defines classes, objects and
 * collections, build() lays them out as memory and metadata, and Running holds that image as a
 * FakeRemoteMemory beside the parsed metadata and a runtime over both. Failure tests damage the
 * running memory with poke calls, or with hooks that change it after a given read, and compare the
 * thrown ReaderError. runCases gives each case its own Game and Running, so neither damage nor the
 * runtime's once-per-runtime class checks carry over from one case to the next. The fake memory's
 * read counter shows how many reads a call makes, which is how caching, read-ahead and refusing
 * before reading are checked.
 */
#include "reader/il2cpp/il2cpp_runtime.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/fake_game.hpp"
#include "reader/testing/fake_memory.hpp"
#include "reader/testing/reader_error_testing.hpp"

namespace raid::reader {
namespace il2cpp_runtime_test {

using fake::FakeGame;
using fake::FakeRemoteMemory;
using fake::FieldShape;
namespace kind = fake::kind;

// A small game: a three-level hero hierarchy, a class with statics and a few collections.
struct Game {
    // Members initialize in declaration order, so each class exists before the classes that derive
    // from it and before the objects, arrays and lists built from it below.
    FakeGame game;
    FakeGame::ClassId base = game.defineClass("Client.Model.Base", {{"Revision", kind::int64}});
    // Middle declares a static Id (the fourth initializer). The instance-field search has to pass
    // over it so that the hero's own instance Id is found.
    FakeGame::ClassId middle = game.defineClass("Client.Model.Middle", {{"Id", kind::int32, 0, true}}, base);
    // Four own fields: classAt must report exactly these four, not the inherited Revision or Id.
    // BlessingId is an 8-byte value type read as a Nullable<int>, with the flag first and the
    // value at 4.
    FakeGame::ClassId hero = game.defineClass(
        "SharedModel.Meta.Heroes.Hero",
        {{"Id", kind::int32}, {"Grade", kind::int32}, {"BlessingId", kind::valueType, 8}, {"Name", kind::string}},
        middle);
    // _instance is the static that staticFieldValue must find. _other lets a test push a static
    // offset out of range, and ONE is the field the "literal" case expects that lookup to refuse.
    FakeGame::ClassId holder = game.defineClass(
        "Client.App.SingleInstance`1", {{"_instance", kind::reference, 0, true}, {"_other", kind::int32, 0, true},
                                        {"ONE", kind::int64, 8, false, std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}}});
    std::uint64_t heroObject = game.newObject(hero);
    // Element size 4, length 3, and the bytes of the little-endian 32-bit integers 1, 2 and 3.
    std::uint64_t ints = game.newArray(game.int32Class(), 4, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
    // An empty array of 8-byte hero references, for the zero-length path.
    std::uint64_t noHeroes = game.newArray(hero, 8, 0, {});
    std::uint64_t list = game.newInt32List({5, 6});
    std::uint64_t emptyList = game.newReferenceList(hero, {});
    // Kept so that tests can ask the fake for the offsets of the list's _version and _size fields.
    FakeGame::ClassId listClass = game.classOf(list);
    // Three slots, the middle one free.
    std::uint64_t dictionary = game.newDictionary({{3, 3, heroObject}, {-1, 0, 0}, {9, 9, heroObject}});

    // These are the values the tests read back: Id 42 on the hero, Revision 99 in the base class
    // two levels up, a present BlessingId of 7, and a name whose ë and dragon make UTF-16 to UTF-8
    // conversion visible. The holder's static _instance points at the hero.
    Game() {
        game.setInt32(heroObject, "Id", 42);
        game.setInt32(heroObject, "Grade", 6);
        game.setUInt64(heroObject, "Revision", 99);
        game.setNullableInt32(heroObject, "BlessingId", 7);
        game.setUInt64(heroObject, "Name", game.newString("Zoë 🐉"));
        game.setStaticUInt64(holder, "_instance", heroObject);
    }
};

// The built image with its memory and runtime.
struct Running {
    explicit Running(const FakeGame& game) : Running(game.build()) {}
    // Members initialize in declaration order, so memory takes the image before its metadata is
    // moved out into the shared pointer, and runtime is built last over both.
    explicit Running(fake::FakeImage image)
        : memory(image), metadata(std::make_shared<IL2CPPMetadata>(std::move(image.metadata))),
          runtime(memory, metadata, fake::kMetadataBase) {}

    FakeRemoteMemory memory;
    std::shared_ptr<const IL2CPPMetadata> metadata;
    IL2CPPRuntime runtime;
};

// Exactly 4194304 bytes may be read at once. Each refused request must fail without the fake
// seeing a read: one byte more, a zero count, address 0, an address below 4096, and a range that
// wraps past UINT64_MAX.
TEST(RemoteMemory, RefusesRequestsOutsideTheBoundsBeforeReading) {
    FakeGame game;
    const std::uint64_t big = game.allocate(4194304 + 16);
    Running running(game);
    EXPECT_EQ(running.memory.read(big, 4194304).size(), 4194304u);
    const struct {
        const char* name;
        std::uint64_t address;
        std::uint64_t count;
    } refused[] = {
        {"one byte too many", big, 4194305}, {"nothing", big, 0}, {"address 0", 0, 8},
        {"below one page", 4095, 8},         {"wraps", UINT64_MAX - 3, 8},
    };
    // Reset so that the check below counts only the refused requests.
    running.memory.resetReadCount();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { running.memory.read(c.address, c.count); }), ReaderError::invalidRead());
    }
    EXPECT_EQ(running.memory.readCount(), 0u);
}

// littleEndianInteger(offset, width, bytes): at offset 1 with width 8 it takes bytes 2 through 9,
// lowest first, giving 0x0908070605040302. Offset 2 with width 8 would need a tenth byte, and a
// negative offset is refused.
TEST(LittleEndianInteger, ReadsInsideTheBufferOnly) {
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(littleEndianInteger(1, 8, bytes), 0x0908070605040302u);
    EXPECT_EQ(littleEndianInteger(0, 2, bytes), 0x0201u);
    EXPECT_EQ(errorOf([&] { littleEndianInteger(2, 8, bytes); }), ReaderError::invalidRead());
    EXPECT_EQ(errorOf([&] { littleEndianInteger(-1, 1, bytes); }), ReaderError::invalidRead());
    // Three bytes lie inside the nine-byte buffer, so this refusal comes from the width, not from
    // the bounds.
    EXPECT_EQ(errorOf([&] { littleEndianInteger(0, 3, bytes); }), ReaderError::invalidRead());
}

TEST(IL2CPPRuntime, ValidatesAClassOnceAndKeepsItsFields) {
    Game g;
    Running running(g.game);
    auto& runtime = running.runtime;
    const auto& hero = runtime.classAt(g.game.classAddress(g.hero));
    EXPECT_EQ(hero.fullName(), "SharedModel.Meta.Heroes.Hero");
    EXPECT_EQ(hero.parent, g.game.classAddress(g.middle));
    EXPECT_EQ(hero.instanceSize, g.game.instanceSize(g.hero));
    EXPECT_EQ(hero.fields.at("Grade").offset, g.game.fieldOffset(g.hero, "Grade"));
    EXPECT_EQ(hero.fields.at("Grade").kind, kind::int32);
    // Only the hero's own four fields: the inherited Revision is found by walking the parents, not
    // copied into this record.
    EXPECT_EQ(hero.fields.size(), 4u);
    running.memory.resetReadCount();
    // The second lookup returns the same stored record without any read of the game.
    EXPECT_EQ(&runtime.classAt(g.game.classAddress(g.hero)), &hero);
    EXPECT_EQ(running.memory.readCount(), 0u);
    // An address four bytes into the record is refused before anything is read, as the count
    // staying at zero shows.
    EXPECT_EQ(errorOf([&] { runtime.classAt(g.game.classAddress(g.hero) + 4); }), ReaderError::invalidRead());
    EXPECT_EQ(running.memory.readCount(), 0u);
}

// Damage applied to the running image, after the build resolved its pointers.
using Damage = std::function<void(FakeRemoteMemory&, const Game&)>;

struct Case {
    const char* name;
    Damage damage;
    std::function<void(IL2CPPRuntime&, const Game&)> call;
    std::optional<ReaderError> error;  // none: the call succeeds (and checks its own result)
};

// Each case builds its own Game and Running. classAt validates a record once per runtime, so a
// shared runtime would let one case's cached class hide the next case's damage.
void runCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Game g;
        Running running(g.game);
        c.damage(running.memory, g);
        if (c.error) {
            EXPECT_EQ(errorOf([&] { c.call(running.runtime, g); }), *c.error);
        } else {
            c.call(running.runtime, g);
        }
    }
}

// Each case damages one word of the hero's class record, or of one of its field records, and
// expects classAt to refuse the record.
TEST(IL2CPPRuntime, RefusesClassRecordsThatDoNotMatchTheMetadata) {
    const ReaderError layout =
        ReaderError::runtime("the runtime layout for SharedModel.Meta.Heroes.Hero does not match metadata v39");
    const ReaderError fields = ReaderError::runtime("runtime fields do not match the installed game");
    const auto heroClass = [](IL2CPPRuntime& r, const Game& g) { r.classAt(g.game.classAddress(g.hero)); };
    const auto record = [](const Game& g) { return g.game.classAddress(g.hero); };
    // A name pointer moved by a byte, a namespace pointer equal to the name's, another own
    // address, or another field count each gives the layout error naming the class. A metadata
    // handle moved by 4 or set to 8 is unrecognized. Instance sizes of 15, and of one byte over 1
    // MiB, are invalidRead. A changed token or owner of a field gives the fields error.
    runCases({
        {"name pointer", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(record(g) + 16, m.peek64(record(g) + 16) + 1); }, heroClass, layout},
        {"namespace pointer", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(record(g) + 24, m.peek64(record(g) + 16)); }, heroClass, layout},
        {"own address", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(record(g) + 120, record(g) + 8); }, heroClass, layout},
        {"field count", [&](FakeRemoteMemory& m, const Game& g) { m.poke16(record(g) + 292, 3); }, heroClass, layout},
        {"unknown handle", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(record(g) + 104, m.peek64(record(g) + 104) + 4); },
         heroClass, ReaderError::runtime("unrecognized runtime type metadata")},
        {"handle below the metadata", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(record(g) + 104, 8); },
         heroClass, ReaderError::runtime("unrecognized runtime type metadata")},
        {"instance size 15", [&](FakeRemoteMemory& m, const Game& g) { m.poke32(record(g) + 248, 15); }, heroClass,
         ReaderError::invalidRead()},
        {"instance size above 1 MiB", [&](FakeRemoteMemory& m, const Game& g) { m.poke32(record(g) + 248, 1048577); },
         heroClass, ReaderError::invalidRead()},
        {"second field's token", [](FakeRemoteMemory& m, const Game& g) { m.poke32(g.game.fieldInfoAddress(g.hero, "Grade") + 28, 0x04000001); },
         heroClass, fields},
        {"field owner", [](FakeRemoteMemory& m, const Game& g) { m.poke64(g.game.fieldInfoAddress(g.hero, "Name") + 16, 0); },
         heroClass, fields},
        {"field name", [](FakeRemoteMemory& m, const Game& g) {
             // Name's name pointer now equals Id's, so two of the hero's fields read as Id.
             m.poke64(g.game.fieldInfoAddress(g.hero, "Name"), m.peek64(g.game.fieldInfoAddress(g.hero, "Id")));
         }, heroClass, fields},
    });
}

// A List`1 instance is generic: its class record leads, through the word at 96, to a generic
// record whose contexts and cached class are checked before the definition's name is used.
TEST(IL2CPPRuntime, GenericInstancesNameTheirDefinitionThroughAValidContext) {
    // An object's first word is its class address, so this is the class of the List`1 the fake
    // built.
    const auto listClass = [](const Game& g) { return g.game.read64(g.list); };
    const auto genericRecord = [&](FakeRemoteMemory& m, const Game& g) { return m.peek64(listClass(g) + 96); };
    const auto classOfList = [&](IL2CPPRuntime& r, const Game& g) { return r.classAt(listClass(g)).fullName(); };
    const ReaderError context = ReaderError::runtime("invalid generic class context");
    // The intact case names the generic definition without type arguments. A second context set to
    // 8, a zeroed first context, or a cached class pointing elsewhere gives "invalid generic class
    // context". A changed kind byte in the type the generic record points to is invalidRead.
    runCases({
        {"intact", [](FakeRemoteMemory&, const Game&) {},
         [&](IL2CPPRuntime& r, const Game& g) { EXPECT_EQ(classOfList(r, g), "System.Collections.Generic.List`1"); }, std::nullopt},
        {"second context", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(genericRecord(m, g) + 16, 8); },
         [&](IL2CPPRuntime& r, const Game& g) { classOfList(r, g); }, context},
        {"no first context", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(genericRecord(m, g) + 8, 0); },
         [&](IL2CPPRuntime& r, const Game& g) { classOfList(r, g); }, context},
        {"cached class", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(genericRecord(m, g) + 24, listClass(g) + 8); },
         [&](IL2CPPRuntime& r, const Game& g) { classOfList(r, g); }, context},
        {"type kind", [&](FakeRemoteMemory& m, const Game& g) { m.poke8(m.peek64(genericRecord(m, g)) + 10, 0x1D); },
         [&](IL2CPPRuntime& r, const Game& g) { classOfList(r, g); }, ReaderError::invalidRead()},
    });
}

TEST(IL2CPPRuntime, FindsInstanceFieldsThroughTheAncestors) {
    Game g;
    // The offset at which the fake laid out Revision, from which the expected field address is
    // computed.
    const auto revision = static_cast<std::uint64_t>(g.game.fieldOffset(g.hero, "Revision"));
    Running running(g.game);
    auto& runtime = running.runtime;
    // "Revision" is declared two levels up; the static "Id" of the middle class does not
    // hide the hero's own instance "Id".
    EXPECT_EQ(runtime.fieldAddress(g.heroObject, "Revision", 8), g.heroObject + revision);
    EXPECT_EQ(runtime.readInt32Field(g.heroObject, "Id"), 42);
    EXPECT_EQ(runtime.readUInt64Field(g.heroObject, "Revision"), 99u);
    EXPECT_EQ(runtime.readNullableInt32Field(g.heroObject, "BlessingId"), 7);
    // A name that no class on the way declares is named in the error.
    EXPECT_EQ(errorOf([&] { runtime.fieldAddress(g.heroObject, "Level", 4); }),
              ReaderError::runtime("missing instance field Level"));
    // Name read as 16 bytes from its offset is refused by the check that the field lies inside the
    // object for the width asked.
    EXPECT_EQ(errorOf([&] { runtime.fieldAddress(g.heroObject, "Name", 16); }), ReaderError::invalidRead());
    EXPECT_EQ(errorOf([&] { runtime.objectClass(g.heroObject, "SharedModel.Meta.Heroes.HeroType"); }),
              ReaderError::runtime("expected SharedModel.Meta.Heroes.HeroType, found SharedModel.Meta.Heroes.Hero"));
    // At most 16 UTF-16 units are allowed, and the name has 6.
    EXPECT_EQ(runtime.readManagedString(runtime.readUInt64Field(g.heroObject, "Name"), 16), "Zoë 🐉");
}

TEST(IL2CPPRuntime, StaticFieldsLowOffsetsCyclesAndNullableFlags) {
    const auto holder = [](IL2CPPRuntime& r, const Game& g) -> const IL2CPPRuntime::Class& {
        return r.classAt(g.game.classAddress(g.holder));
    };
    // Four of the cases below share this error: a missing static, the literal ONE, the hero's
    // instance field Grade, and a static whose offset was pushed to 4096.
    const ReaderError singleton = ReaderError::runtime("missing singleton field");
    const auto none = [](FakeRemoteMemory&, const Game&) {};
    // In the other cases, a word at 184 of the holder's class set to 64 ("no static storage") is
    // invalidRead. An instance field moved to offset 8, inside the 16-byte object header, is
    // refused. A nullable flag of 2 is invalidRead, while 0 reads as nothing. Making the hero the
    // base class's parent creates a cycle, and the walk still ends with the missing-field error
    // instead of looping.
    runCases({
        {"singleton", none, [&](IL2CPPRuntime& r, const Game& g) { EXPECT_EQ(r.staticFieldValue(holder(r, g), "_instance"), g.heroObject); },
         std::nullopt},
        {"no such static", none, [&](IL2CPPRuntime& r, const Game& g) { r.staticFieldValue(holder(r, g), "_missing"); }, singleton},
        {"literal", none, [&](IL2CPPRuntime& r, const Game& g) { r.staticFieldValue(holder(r, g), "ONE"); }, singleton},
        {"instance field", none,
         [](IL2CPPRuntime& r, const Game& g) { r.staticFieldValue(r.classAt(g.game.classAddress(g.hero)), "Grade"); }, singleton},
        {"offset above 4095", [](FakeRemoteMemory& m, const Game& g) { m.poke32(g.game.fieldInfoAddress(g.holder, "_other") + 24, 4096); },
         [&](IL2CPPRuntime& r, const Game& g) { r.staticFieldValue(holder(r, g), "_other"); }, singleton},
        {"no static storage", [](FakeRemoteMemory& m, const Game& g) { m.poke64(g.game.classAddress(g.holder) + 184, 64); },
         [&](IL2CPPRuntime& r, const Game& g) { r.staticFieldValue(holder(r, g), "_instance"); }, ReaderError::invalidRead()},
        {"field at offset 8", [](FakeRemoteMemory& m, const Game& g) { m.poke32(g.game.fieldInfoAddress(g.hero, "Grade") + 24, 8); },
         [](IL2CPPRuntime& r, const Game& g) { r.readInt32Field(g.heroObject, "Grade"); }, ReaderError::invalidRead()},
        {"nullable flag 2", [](FakeRemoteMemory& m, const Game& g) { m.poke8(g.heroObject + static_cast<std::uint64_t>(g.game.fieldOffset(g.hero, "BlessingId")), 2); },
         [](IL2CPPRuntime& r, const Game& g) { r.readNullableInt32Field(g.heroObject, "BlessingId"); }, ReaderError::invalidRead()},
        {"nullable flag 0", [](FakeRemoteMemory& m, const Game& g) { m.poke8(g.heroObject + static_cast<std::uint64_t>(g.game.fieldOffset(g.hero, "BlessingId")), 0); },
         [](IL2CPPRuntime& r, const Game& g) { EXPECT_EQ(r.readNullableInt32Field(g.heroObject, "BlessingId"), std::nullopt); },
         std::nullopt},
        {"parent cycle", [](FakeRemoteMemory& m, const Game& g) { m.poke64(g.game.classAddress(g.base) + 88, g.game.classAddress(g.hero)); },
         [](IL2CPPRuntime& r, const Game& g) { r.fieldAddress(g.heroObject, "Level", 4); },
         ReaderError::runtime("missing instance field Level")},
    });
}

TEST(IL2CPPRuntime, ReadsArraysWithinTheirBounds) {
    const Game g;
    Running running(g.game);
    auto& runtime = running.runtime;
    // A maximum of 3 admits the three elements, and the element class comes back as the fake's
    // Int32 class.
    const auto array = runtime.readArray(g.ints, 4, 3);
    EXPECT_EQ(array.length, 3u);
    EXPECT_EQ(array.bytes, (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(array.elementClass, g.game.classAddress(g.game.int32Class()));
    EXPECT_TRUE(runtime.readArray(g.noHeroes, 8, 0).bytes.empty());
    const ReaderError invalid = ReaderError::runtime("invalid collection array");
    // A length of 3 against a maximum of 2 is refused. So are a negative maximum and a maximum of
    // 500001, though the array itself has only three elements.
    EXPECT_EQ(errorOf([&] { runtime.readArray(g.ints, 4, 2); }), invalid);
    EXPECT_EQ(errorOf([&] { runtime.readArray(g.ints, 4, -1); }), invalid);
    EXPECT_EQ(errorOf([&] { runtime.readArray(g.ints, 4, 500001); }), invalid);
    // The int array's elements are 4 bytes, so asking for 8 is a layout mismatch, not a bounds
    // error.
    EXPECT_EQ(errorOf([&] { runtime.readArray(g.ints, 8, 3); }), ReaderError::runtime("unsupported collection array layout"));
    // An array class is checked once per runtime, as class records are: a later change to a
    // checked one is seen by the next runtime. The int array's class now carries the name of
    // the hero array's class.
    running.memory.poke64(g.game.read64(g.ints) + 16, running.memory.peek64(g.game.read64(g.noHeroes) + 16));
    EXPECT_EQ(runtime.readArray(g.ints, 4, 3).length, 3u);
    // A second runtime over the same memory and metadata has no checked array classes yet, so it
    // sees the damaged name.
    IL2CPPRuntime fresh(running.memory, running.metadata, fake::kMetadataBase);
    EXPECT_EQ(errorOf([&] { fresh.readArray(g.ints, 4, 3); }), ReaderError::runtime("array element class does not match"));
    // The array object itself is not kept: damage to the word at 16 of the empty hero array is
    // seen by the same runtime.
    running.memory.poke64(g.noHeroes + 16, 0x5000);
    EXPECT_EQ(errorOf([&] { runtime.readArray(g.noHeroes, 8, 0); }), invalid);
}

// An object or array usually comes in one read that runs on to its page's end; one that
// crosses a page is read again whole, and one at the end of memory that ends inside a page
// (as only a fake's may) is read exactly, field by field as it was laid out.
TEST(IL2CPPRuntime, ObjectsAndArraysNearPageAndMappingEnds) {
    Game g;
    // The mapping ends 40 bytes short of its second page's end, so the last object ends inside a
    // page, where a read ahead would run off the mapping.
    constexpr std::uint64_t kBase = 0x3f4000000000, kSize = 8192 - 40;
    g.game.addFillerSegment(kBase, kSize, 0);
    Running running(g.game);
    auto& runtime = running.runtime;
    const auto size = static_cast<std::uint64_t>(runtime.objectClass(g.heroObject).instanceSize);
    const auto heroBytes = running.memory.read(g.heroObject, size);
    const auto intBytes = running.memory.read(g.ints, 44);
    // inPage lies 64 bytes into the first page. acrossPages starts 16 bytes before the second
    // page, so the instance crosses into it. atTheEnd puts the instance, rounded up to 8 bytes,
    // flush with the mapping's end: a size of 44 would round to 48 and start 48 bytes before that
    // end.
    const std::uint64_t inPage = kBase + 64, acrossPages = kBase + 4096 - 16, atTheEnd = kBase + kSize - ((size + 7) / 8 * 8);
    // Each copy starts with the hero's class pointer, so object() takes it as a hero whose class
    // record is already validated.
    for (const std::uint64_t at : {inPage, acrossPages, atTheEnd}) running.memory.poke(at, heroBytes.data(), size);
    // The 44 bytes of ints end 4 bytes before the hero copy at the end, so the array too ends
    // inside the last page.
    const std::uint64_t intsAtTheEnd = atTheEnd - 48;
    running.memory.poke(intsAtTheEnd, intBytes.data(), intBytes.size());
    // Warming the array class check here keeps class validation out of the read counts measured
    // below.
    runtime.readArray(g.ints, 4, 3);  // the array class checked once

    const struct {
        const char* name;
        std::uint64_t address;
        std::uint64_t reads;
    } cases[] = {{"within a page", inPage, 1}, {"across two pages", acrossPages, 2}, {"at the mapping's end", atTheEnd, 1 + 2}};  // the failed look ahead, then as before
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        running.memory.resetReadCount();
        const auto hero = runtime.object(c.address, "SharedModel.Meta.Heroes.Hero");
        // Both fields come from the one view, with no read per field.
        EXPECT_EQ(hero.int32("Id"), 42);
        EXPECT_EQ(hero.nullableInt32("BlessingId"), 7);
        EXPECT_EQ(running.memory.readCount(), c.reads);
    }
    running.memory.resetReadCount();
    EXPECT_EQ(runtime.readArray(g.ints, 4, 3).bytes, runtime.readArray(intsAtTheEnd, 4, 3).bytes);
    // One read for ints within its page; then, for the copy at the mapping's end, a failed read
    // ahead and two exact reads.
    EXPECT_EQ(running.memory.readCount(), 1u + (1u + 2u));
    // A pointer into nothing still fails with the kernel's answer.
    EXPECT_EQ(errorOf([&] { runtime.object(0x100000); }), ReaderError::memoryRead(EFAULT));
}

// Reads a warm runtime makes for `call`, to place a patch in the middle of one.
std::uint64_t readsOf(Running& running, const std::function<void()>& call) {
    call();
    running.memory.resetReadCount();
    call();
    return running.memory.readCount();
}

TEST(IL2CPPRuntime, ReadsListsTwiceAndNoticesChanges) {
    const Game g;
    Running running(g.game);
    auto& runtime = running.runtime;
    // A maximum of 4 admits the list's two items, and only their live bytes, 5 and 6, come back.
    const auto bytes = runtime.readList(g.list, 4, 4);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{5, 0, 0, 0, 6, 0, 0, 0}));
    EXPECT_TRUE(runtime.readList(g.emptyList, 8, 0).empty());
    // The list's size of 2 is over the maximum of 1.
    EXPECT_EQ(errorOf([&] { runtime.readList(g.list, 4, 1); }), ReaderError::runtime("invalid list size"));
    EXPECT_EQ(errorOf([&] { runtime.readList(g.heroObject, 4, 4); }),
              ReaderError::runtime("expected System.Collections.Generic.List`1, found SharedModel.Meta.Heroes.Hero"));
    // An empty list still has its items array checked.
    running.memory.poke64(running.memory.peek64(g.emptyList + 16) + 16, 8);
    EXPECT_EQ(errorOf([&] { runtime.readList(g.emptyList, 8, 0); }), ReaderError::runtime("invalid collection array"));

    // The read count of one warm readList, used to place the patch below.
    const std::uint64_t reads = readsOf(running, [&] { runtime.readList(g.list, 4, 4); });
    const std::uint64_t version = g.list + static_cast<std::uint64_t>(g.game.fieldOffset(g.listClass, "_version"));
    running.memory.resetReadCount();
    // After half of those reads, _version becomes 8, between the first look at the list and the
    // second, so the two states differ.
    running.memory.patchAfterRead(reads / 2, version, {8, 0, 0, 0});
    EXPECT_EQ(errorOf([&] { runtime.readList(g.list, 4, 4); }), ReaderError::changingAccount());
    // A list whose array holds fewer elements than its size is being changed.
    const std::uint64_t size = g.list + static_cast<std::uint64_t>(g.game.fieldOffset(g.listClass, "_size"));
    // With the maximum raised to 40, the size passes its own check, so the failure comes from the
    // items array holding fewer than five.
    running.memory.poke32(size, 5);
    EXPECT_EQ(errorOf([&] { runtime.readList(g.list, 4, 40); }), ReaderError::changingAccount());
}

TEST(IL2CPPRuntime, AListIsBoundedByItsItemsAndItsArrayByTheArrayLimits) {
    // A list's array keeps the capacity it grew to: 3 items of at most 8 in an array of 64.
    const struct {
        const char* name;
        int elementSize;
        std::uint64_t capacity;
        bool accepted;
    } cases[] = {
        {"grown by doubling", 4, 64, true},
        {"grown once and emptied since", 4, 500000, true},
        {"past the element limit", 4, 500001, false},
        {"past the byte limit", 16, 262145, false},
    };
    // At 500000 elements the array is still accepted, and 500001 is over the element limit. 262145
    // elements of 16 bytes make 4194320 bytes, one element more than 4194304.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGame game;
        // The bytes are numbered from 1, so any misplaced or extra byte shows in the comparison.
        std::vector<std::uint8_t> items(3 * static_cast<std::size_t>(c.elementSize));
        for (std::size_t i = 0; i < items.size(); ++i) items[i] = static_cast<std::uint8_t>(i + 1);
        const std::uint64_t list = game.newList(game.int32Class(), c.elementSize, items, 3, c.capacity);
        Running running(game);
        if (c.accepted) {
            // Only the three live items come back, whatever the capacity; the maximum of 8 bounds
            // the count, not the array.
            EXPECT_EQ(running.runtime.readList(list, c.elementSize, 8), items);
        } else {
            EXPECT_EQ(errorOf([&] { running.runtime.readList(list, c.elementSize, 8); }),
                      ReaderError::runtime("invalid collection array"));
        }
    }
}

TEST(IL2CPPRuntime, ListsReadTogetherGiveWhatEachGivesAndNoticeAChangeToAnyOfThem) {
    FakeGame game;
    // The third list is empty, so the joint read must also carry a list with nothing to fetch.
    const std::uint64_t lists[] = {game.newInt32List({1, 2}), game.newInt32List({3}), game.newInt32List({})};
    const FakeGame::ClassId listClass = game.classOf(lists[1]);
    const std::uint64_t version = lists[1] + static_cast<std::uint64_t>(game.fieldOffset(listClass, "_version"));
    Running running(game);
    auto& runtime = running.runtime;
    std::vector<std::vector<std::uint8_t>> oneByOne;
    for (const std::uint64_t list : lists) oneByOne.push_back(runtime.readList(list, 4, 8));
    // Reading together must give exactly the per-list results, in the order of the lists.
    EXPECT_EQ(runtime.readLists(lists, 4, 8), oneByOne);
    // The first list's two items exceed 1, and its error is the one reported.
    EXPECT_EQ(errorOf([&] { runtime.readLists(lists, 4, 1); }), ReaderError::runtime("invalid list size"));

    // The middle list changes once its items have been read: the second look at it notices.
    const std::uint64_t items = running.memory.peek64(lists[1] + static_cast<std::uint64_t>(game.fieldOffset(listClass, "_items")));
    // The hook runs after every read. It changes the middle list's _version only after its items
    // array is read, which falls between the first and second look at the lists.
    running.memory.setAfterRead([&](std::uint64_t, std::uint64_t address) {
        if (address == items) running.memory.poke32(version, 9);
    });
    EXPECT_EQ(errorOf([&] { runtime.readLists(lists, 4, 8); }), ReaderError::changingAccount());
}

TEST(IL2CPPRuntime, ReadsDictionariesEntryByEntry) {
    FakeGame game;
    // Only the addresses of this class's objects matter here, as dictionary values.
    const auto hero = game.defineClass("SharedModel.Meta.Heroes.Hero", {{"Id"}});
    const std::uint64_t a = game.newObject(hero), b = game.newObject(hero);
    const std::uint64_t objects = game.newDictionary({{3, 3, a}, {-1, 0, 0}, {9, 9, b}});
    const std::uint64_t ints = game.newInt32Dictionary({{0, 5}, {2, 0}});
    const std::uint64_t empty = game.newObjectDictionary({});
    Running running(game);
    auto& runtime = running.runtime;
    using Options = IL2CPPRuntime::DictionaryOptions;
    const Options objectValues{10, IL2CPPRuntime::DictionaryValues::objects, false, false};
    // The free middle slot is skipped, and live entries come in entry-array order.
    EXPECT_EQ(runtime.readDictionary(objects, objectValues),
              (std::vector<IL2CPPRuntime::DictionaryEntry>{{3, a}, {9, b}}));
    EXPECT_TRUE(runtime.readDictionary(empty, objectValues).empty());
    const Options intValues{10, IL2CPPRuntime::DictionaryValues::int32, true, true};
    // Key 0 and value 0 pass only because these options allow zero keys and zero values.
    EXPECT_EQ(runtime.readDictionary(ints, intValues), (std::vector<IL2CPPRuntime::DictionaryEntry>{{0, 5}, {2, 0}}));
    const ReaderError entry = ReaderError::runtime("invalid or duplicate dictionary entry");
    // The same dictionary with zero keys disallowed, then with zero values disallowed: each
    // setting refuses one entry.
    EXPECT_EQ(errorOf([&] { runtime.readDictionary(ints, {10, IL2CPPRuntime::DictionaryValues::int32, false, true}); }), entry);
    EXPECT_EQ(errorOf([&] { runtime.readDictionary(ints, {10, IL2CPPRuntime::DictionaryValues::int32, true, false}); }), entry);
    // A maximum of 2 fails although only two entries are live, so the size checked is not the live
    // count alone.
    EXPECT_EQ(errorOf([&] { runtime.readDictionary(objects, {2, IL2CPPRuntime::DictionaryValues::objects, false, false}); }),
              ReaderError::runtime("invalid dictionary size"));
    // The int dictionary's entries have a different size from entries with object values, so its
    // layout is refused.
    EXPECT_EQ(errorOf([&] { runtime.readDictionary(ints, objectValues); }),
              ReaderError::runtime("unsupported collection array layout"));
}

TEST(IL2CPPRuntime, DictionaryEntriesAreCheckedAgainstTheirCounts) {
    // Slot addresses: 24-byte entries, starting 32 bytes into the entries array.
    const auto entryAt = [](FakeRemoteMemory& m, std::uint64_t dictionary, int slot) {
        // _entries is the second field after the object header's 16 bytes and _buckets.
        return m.peek64(dictionary + 24) + 32 + 24 * static_cast<std::uint64_t>(slot);
    };
    const auto read = [](IL2CPPRuntime& r, const Game& g) {
        return r.readDictionary(g.dictionary, {10, IL2CPPRuntime::DictionaryValues::objects, false, false});
    };
    const ReaderError entry = ReaderError::runtime("invalid or duplicate dictionary entry");
    // Filling in the free slot 1 at its words 0, 8 and 16 gives three live entries where the
    // counts leave room for two, and reads as a changing account. In slot 2, a key equal to slot
    // 0's or a value of 4096 is an entry error. A free count of 4 is a size error.
    runCases({
        {"a third live entry where one is free", [&](FakeRemoteMemory& m, const Game& g) {
             m.poke32(entryAt(m, g.dictionary, 1), 4);
             m.poke32(entryAt(m, g.dictionary, 1) + 8, 4);
             m.poke64(entryAt(m, g.dictionary, 1) + 16, g.heroObject);
         },
         read, ReaderError::changingAccount()},
        {"duplicate key", [&](FakeRemoteMemory& m, const Game& g) { m.poke32(entryAt(m, g.dictionary, 2) + 8, 3); }, read, entry},
        {"null value", [&](FakeRemoteMemory& m, const Game& g) { m.poke64(entryAt(m, g.dictionary, 2) + 16, 4096); }, read, entry},
        {"free count above count", [&](FakeRemoteMemory& m, const Game& g) { m.poke32(g.dictionary + 40, 4); }, read,
         ReaderError::runtime("invalid dictionary size")},
        {"entry size", [&](FakeRemoteMemory& m, const Game& g) {
             // The entries array's class, then the word at 64 of that class, taken as the entry
             // class, whose instance size at 248 becomes 48.
             const std::uint64_t entryClass = m.peek64(m.peek64(m.peek64(g.dictionary + 24)) + 64);
             m.poke32(entryClass + 248, 48);
         }, read, ReaderError::runtime("unsupported integer dictionary entry layout")},
    });
}

TEST(IL2CPPRuntime, ReadsStringsWithinTheirLength) {
    Game g;
    const std::uint64_t empty = g.game.newString("");
    // An unpaired high surrogate, which has no UTF-8 form.
    const std::uint64_t unpaired = g.game.newUtf16String(u"a\xD800z");
    Running running(g.game);
    auto& runtime = running.runtime;
    const std::uint64_t name = running.memory.peek64(g.heroObject + static_cast<std::uint64_t>(g.game.fieldOffset(g.hero, "Name")));
    EXPECT_EQ(runtime.readManagedString(name, 6), "Zoë 🐉");  // the dragon is two UTF-16 units
    // Five UTF-16 units are too few for this name.
    EXPECT_EQ(errorOf([&] { runtime.readManagedString(name, 5); }), ReaderError::runtime("invalid string length"));
    running.memory.resetReadCount();
    EXPECT_EQ(runtime.readManagedString(empty, 0), "");
    // Even an empty string takes one read.
    EXPECT_EQ(running.memory.readCount(), 1u);
    EXPECT_EQ(errorOf([&] { runtime.readManagedString(unpaired, 8); }), ReaderError::runtime("invalid string encoding"));
    // Address 100 lies below the first page and is refused.
    EXPECT_EQ(errorOf([&] { runtime.readManagedString(100, 8); }), ReaderError::invalidRead());
    // The word at 16 of the string, made 0xFFFFFFFF, fails the length check instead of sizing a
    // read.
    running.memory.poke32(empty + 16, 0xFFFFFFFF);
    EXPECT_EQ(errorOf([&] { runtime.readManagedString(empty, 8); }), ReaderError::runtime("invalid string length"));
}

TEST(IL2CPPRuntime, ReadsDoubleMatricesOfBoundedShape) {
    FakeGame game;
    std::vector<double> values(128);
    // Each value is i/4, so every element's position can be recovered from its value.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) / 4;
    const std::uint64_t matrix = game.newDoubleMatrix(16, 8, values);
    Running running(game);
    auto& runtime = running.runtime;
    // 16 × 8 = 128 elements with the first dimension outermost, so the last is element 127, which
    // holds 127/4.
    const auto bits = runtime.readDoubleMatrix(matrix, 16, 8);
    ASSERT_EQ(bits.size(), 128u);
    double last;
    std::memcpy(&last, &bits.back(), 8);
    EXPECT_EQ(last, 127.0 / 4);
    running.memory.resetReadCount();
    // These two shapes are refused without a single read, as the count shows.
    EXPECT_EQ(errorOf([&] { runtime.readDoubleMatrix(matrix, 12, 11); }), ReaderError::invalidRead());
    EXPECT_EQ(errorOf([&] { runtime.readDoubleMatrix(matrix, 0, 8); }), ReaderError::invalidRead());
    EXPECT_EQ(running.memory.readCount(), 0u);
    // 8 × 16 has the same 128 elements but not the array's shape, and is refused.
    EXPECT_EQ(errorOf([&] { runtime.readDoubleMatrix(matrix, 8, 16); }), ReaderError::invalidRead());
    // The word at 88 of the matrix's class is made to point 64 bytes into that class, and the read
    // fails.
    running.memory.poke64(running.memory.peek64(matrix) + 88, running.memory.peek64(matrix) + 64);
    EXPECT_EQ(errorOf([&] { runtime.readDoubleMatrix(matrix, 16, 8); }), ReaderError::invalidRead());
}

TEST(IL2CPPRuntime, ReadsNamesInChunksThatNeverCrossAPage) {
    FakeGame game;
    const std::uint64_t page = 0x3f8000000000;
    // Two pages of 'x', with no NUL anywhere until one is poked in.
    game.addFillerSegment(page, 8192, 'x');
    Running running(game);
    auto& runtime = running.runtime;
    const char tail[] = "abcde";
    const std::uint64_t end = page + 8192;
    // "abcde" and its NUL fill the last six bytes, with the NUL in the very last byte.
    running.memory.poke(end - 6, tail, 6);
    // The next page is not mapped: a chunk that crossed into it would fail the read.
    EXPECT_EQ(runtime.readCString(end - 6), "abcde");
    // From the second page's start, 4090 x's and "abcde" make 4095 bytes before the NUL.
    EXPECT_EQ(runtime.readCString(page + 4096).size(), 4095u);
    // From the first page, the NUL is 8191 bytes away, past the 4096-byte limit.
    EXPECT_EQ(errorOf([&] { runtime.readCString(page); }), ReaderError::runtime("unterminated class or field name"));
    // A 0xFF byte never occurs in UTF-8, so the name is refused as a bad read.
    running.memory.poke8(end - 4, 0xFF);
    EXPECT_EQ(errorOf([&] { runtime.readCString(end - 6); }), ReaderError::invalidRead());
    // An address below the first page is refused.
    EXPECT_EQ(errorOf([&] { runtime.readCString(4095); }), ReaderError::invalidRead());
}

}  // namespace il2cpp_runtime_test
}  // namespace raid::reader
