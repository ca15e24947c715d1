/*
 * Tests findClass against a fake game whose heap holds the application model's class record, plus
 * a filler segment of two 4 MiB reads and one extra page. Each case builds its own Running, so
 * pokes and read counts do not carry over. outcome folds the found address or the error's message
 * into one string, so each case compares a single value. The cases cover a record found behind
 * decoys across a chunk border, the choice and order of regions, byte and time limits,
 * cancellation, and metadata bases that cannot form the pattern.
 */
#include "reader/class_search.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "reader/cancellation.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/fake_game.hpp"
#include "reader/testing/fake_memory.hpp"

namespace raid::reader {
namespace class_search_test {

using fake::FakeGame;
using fake::FakeRemoteMemory;
using Regions = std::vector<ProcessMemoryRegion>;

constexpr char kApp[] = "Client.Model.AppModel";
constexpr std::uint64_t kFiller = 0x3f4000000000;
// One scanner read, 4 MiB, so the filler spans two full reads and a 4096-byte remainder.
constexpr std::uint64_t kChunk = 4194304;
const std::string kNotInitialized =
    ReaderError::runtime("account class is not initialized; wait for RAID to finish loading").what();
const std::string kExceeded = ReaderError::runtime("account class search exceeded its limit").what();

// The application model class in the heap, and two chunks and a bit of filler memory.
struct Game {
    FakeGame game;
    FakeGame::ClassId app = game.defineClass(kApp, {});
    Game() {
        // A type that is defined in the metadata but has no class record, so a search for it finds
        // nothing.
        game.defineMetadataType("Client.Model.Guard.UserWrapper", {});
        game.addFillerSegment(kFiller, 2 * kChunk + 4096, 0xAB);
    }
};

struct Running {
    explicit Running(const Game& g, std::uint64_t metadataBase = fake::kMetadataBase)
        : image(g.game.build()), memory(image), runtime(memory, std::make_shared<IL2CPPMetadata>(image.metadata), metadataBase),
          app(g.game.classAddress(g.app)) {}

    // The regions as the game lists them: the metadata (read only), the heap, the filler.
    Regions regions() const { return memory.regions(); }
    // The fake memory lists the metadata first, so index 1 is the heap and index 2 the filler.
    ProcessMemoryRegion heap() const { return regions().at(1); }
    ProcessMemoryRegion filler() const { return regions().at(2); }

    fake::FakeImage image;
    FakeRemoteMemory memory;
    IL2CPPRuntime runtime;
    std::uint64_t app;  // the class record in the heap
};

// What a search ends with: the found record's address, or the error's sentence.
std::string outcome(const std::function<const IL2CPPRuntime::Class&()>& search) {
    // Success is rendered in the same form foundAt builds, so success and failure compare as plain
    // strings.
    try {
        return "found at " + std::to_string(search().address);
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string foundAt(std::uint64_t address) { return "found at " + std::to_string(address); }

TEST(ClassSearch, FindsTheRecordBehindDecoysWhereItsNamesCrossAChunkBorder) {
    const Game g;
    Running running(g);
    const std::uint64_t original = running.app;
    const std::uint64_t name = running.memory.peek64(original + 16), namespace_ = running.memory.peek64(original + 24);
    // The live record is a copy whose name and namespace addresses straddle the first 4 MiB
    // read of the filler; the heap's record no longer names the class.
    const std::uint64_t copy = kFiller + kChunk - 24;
    // With copy at kFiller + kChunk - 24, its name address lands at kFiller + kChunk - 8 and its
    // namespace address at kFiller + kChunk, so the pair is split across the end of the first
    // read. It is found only through the 16-byte overlap of the second read.
    running.memory.poke(copy, running.memory.read(original, 312).data(), 312);
    // Byte 120 of the copy gets the copy's own address in place of the one copied from the
    // original.
    running.memory.poke64(copy + 120, copy);
    // Zeroing the original's name address leaves the copy as the only record that holds the pair.
    running.memory.poke64(original + 16, 0);
    // Before it: the pattern unaligned, and aligned in front of bytes that are no class.
    for (const std::uint64_t decoy : {kFiller + 100, kFiller + 4096 + 16}) {
        // kFiller + 100 is not a multiple of 8 from the filler's start, so it must not match.
        // kFiller + 4112 is aligned, but the 0xAB bytes 16 before it must fail validation.
        running.memory.poke64(decoy, name);
        running.memory.poke64(decoy + 8, namespace_);
    }
    EXPECT_EQ(outcome([&]() -> auto& { return findClass(kApp, running.runtime, running.regions()); }), foundAt(copy));
}

TEST(ClassSearch, KeepsToItsRegionsAndLimits) {
    using Clock = ClassSearchLimits::Clock;
    // A clock that moves on by `step` each time it is read.
    const auto steppingClock = [](Clock::duration step) {
        return [step, now = Clock::time_point()]() mutable { return now += step; };
    };
    const auto onlyHeap = [](const Running& r) { return Regions{r.heap()}; };
    const auto fillerFirst = [](const Running& r) { return Regions{r.filler(), r.heap()}; };
    // Regions are built from the Running because their addresses come from the image built for
    // each case. A one-byte budget still finds the class in the heap's first read, while a budget
    // exactly the size of the filler is spent before the heap is reached.
    const struct {
        const char* name;
        std::function<Regions(const Running&)> regions;
        ClassSearchLimits limits;
        bool cancelled;
        const char* fullName;
        std::string outcome;  // empty: found in the heap
    } cases[] = {
        {"as listed", [](const Running& r) { return r.regions(); }, {}, false, kApp, ""},
        {"no such type", onlyHeap, {}, false, "Client.Model.NoModel", ReaderError::runtime("missing game type Client.Model.NoModel").what()},
        {"a type no object has made yet", [](const Running& r) { return r.regions(); }, {}, false,
         "Client.Model.Guard.UserWrapper", kNotInitialized},
        {"no regions", [](const Running&) { return Regions{}; }, {}, false, kApp, kNotInitialized},
        {"heap executable", [](const Running& r) { auto heap = r.heap(); heap.executable = true; return Regions{heap}; },
         {}, false, kApp, kNotInitialized},
        {"heap read only", [](const Running& r) { auto heap = r.heap(); heap.writable = false; return Regions{heap}; },
         {}, false, kApp, kNotInitialized},
        {"a region of just the two names", [](const Running& r) { return Regions{{r.app + 16, 16, true, true, false, ""}}; },
         {}, false, kApp, ""},
        {"unmapped region first", [](const Running& r) { return Regions{{0x500000000000, 4096, true, true, false, ""}, r.heap()}; },
         {}, false, kApp, ""},
        {"found by the first read of a 1-byte budget", onlyHeap, {.bytes = 1}, false, kApp, ""},
        {"byte budget spent on the filler", fillerFirst, {.bytes = 2 * kChunk + 4096}, false, kApp, kExceeded},
        {"time runs out in the third read", fillerFirst, {.now = steppingClock(std::chrono::seconds(10))}, false, kApp, kExceeded},
        {"time enough for five reads", fillerFirst, {.now = steppingClock(std::chrono::milliseconds(5999))}, false, kApp, ""},
        {"cancelled", onlyHeap, {}, true, kApp, "the read was cancelled"},
    };
    const Game g;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Running running(g);
        std::stop_source stop;
        if (c.cancelled) stop.request_stop();
        // An empty outcome stands for the heap's own record being returned.
        const std::string expected = c.outcome.empty() ? foundAt(g.game.classAddress(g.app)) : c.outcome;
        // Counting from zero lets the cancelled case show that no memory was read at all.
        running.memory.resetReadCount();
        EXPECT_EQ(outcome([&]() -> auto& {
                      return findClass(c.fullName, running.runtime, c.regions(running), stop.get_token(), c.limits);
                  }),
                  expected);
        if (c.cancelled) {
            EXPECT_EQ(running.memory.readCount(), 0u);
        }
    }
}

TEST(ClassSearch, RefusesAPatternOfAMetadataBaseBelowOnePageOrThatWraps) {
    const Game g;
    // 0 and 4095 lie below one page, and UINT64_MAX - 8 wraps once a string offset is added.
    for (const std::uint64_t base : {std::uint64_t{0}, std::uint64_t{4095}, UINT64_MAX - 8}) {
        SCOPED_TRACE(base);
        Running running(g, base);
        EXPECT_EQ(outcome([&]() -> auto& { return findClass(kApp, running.runtime, running.regions()); }),
                  ReaderError::invalidRead().what());
    }
}

}  // namespace class_search_test
}  // namespace raid::reader
