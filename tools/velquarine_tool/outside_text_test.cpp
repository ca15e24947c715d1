// Text from outside the tool (file names, option values, stored texts) as the tool, run as a
// process, gives it back: every --json document UTF-8 a strict reader takes whole, every text
// option the tool would write into a file it cannot read again refused with the command line,
// and every plain line with that text written out, on the line it belongs to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/child_process.hpp"
#include "testing/testing.hpp"

namespace outside_text_test {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using raid::testing::TemporaryDirectory;

// Every kind of character a terminal or a viewer acts on, and bytes that are no UTF-8: ESC and a
// colour, a line break, the right-to-left override, a first-strong isolate, the line and
// paragraph separators, and 0xff 0xfe.
const std::string kOdd = "odd\x1b[31m\nrtl\u202Eiso\u2066ls\u2028ps\u2029raw\xFF\xFE";
// The same as plain output writes it out.
const std::string kOddShown = "odd\\x1b[31m\\nrtl\\u202eiso\\u2066ls\\u2028ps\\u2029raw\\xff\\xfe";

fs::path sample(const std::string& name) { return fs::path(raid::testing::sourceDir()) / "samples" / name; }

raid::testing::ProcessRun runTool(const fs::path& folder, const std::vector<std::string>& args) {
    return raid::testing::runProcess(VQ_TOOL, args, {}, folder);
}

// None of kOdd's characters as they are: no ESC, no line break inside a line, no bidirectional
// control or separator, no byte that is no UTF-8.
bool writtenOut(const std::string& text) {
    for (const char* raw : {"\x1b", "m\nrtl", "\u202E", "\u2066", "\u2028", "\u2029", "\xFF", "\xFE"})
        if (text.find(raw) != std::string::npos) return false;
    return true;
}

// Every --json output, given a name whose bytes are not UTF-8: a document a strict reader
// takes (json::parse refuses any byte that is no UTF-8), with each such byte given as U+FFFD
// where the name appears.
TEST(ToolJsonOutput, IsUtf8ThatAStrictReaderTakesWhole) {
    TemporaryDirectory folder;
    const std::string badName = "page \xFF\xFE one.jpg";
    std::ofstream(folder / badName) << "not a picture";
    fs::copy_file(sample("rotation_capture.json"), folder / "capture \xFF.json");
    const fs::path store = folder / "store \xFF";
    fs::create_directory(store);

    const struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> before;
        std::function<void(const json::Object&)> shows;
    } cases[] = {
        // A file that is no picture, and one that is not there, whose sentence names it.
        {"scan-roster", {"scan-roster", (folder / badName).string(), (folder / "gone \xFF.jpg").string(), "--json"}, nullptr,
         [&](const json::Object& document) {
             const json::Array& shots = json::requiredArray(document, "screenshots");
             ASSERT_EQ(shots.size(), 2u);
             EXPECT_EQ(json::requiredString(json::asObject(shots[0]), "file"), (folder / "page \uFFFD\uFFFD one.jpg").string());
             EXPECT_EQ(json::requiredString(json::asObject(shots[1]), "file"), (folder / "gone \uFFFD.jpg").string());
             EXPECT_THAT(json::requiredString(json::asObject(shots[1]), "error"), HasSubstr("gone \uFFFD.jpg"));
         }},
        {"roster list",
         {"roster", "list", "--data-dir", store.string(), "--json"},
         [&] {
             ASSERT_EQ(runTool(folder.path(), {"roster", "import", (folder / "capture \xFF.json").string(), "--data-dir",
                                               store.string()})
                           .exit,
                       0);
             vq::sqlite::Connection::open(store / "roster.store", 1000)
                 .execute("UPDATE MacSyncState SET accountName = CAST('acc' || X'FF' AS TEXT);");
         },
         [](const json::Object& document) {
             EXPECT_EQ(json::requiredString(json::requiredObject(document, "lastImport"), "accountName"), "acc\uFFFD");
         }},
        {"recommend", {"recommend", "--capture", (folder / "capture \xFF.json").string(), "--content", "clan_boss", "--json"},
         nullptr, [](const json::Object& document) { EXPECT_EQ(json::requiredString(document, "content"), "clan_boss"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        const raid::testing::ProcessRun run = runTool(folder.path(), c.args);
        EXPECT_LE(run.exit, 1) << run.err;
        json::Value document;
        ASSERT_NO_THROW(document = json::parse(run.out)) << run.out;
        c.shows(json::asObject(document));
    }
}

// A text option that is not UTF-8 would go into a file as bytes that file's reader (the tool's
// own) refuses: each is refused with the command line, exit 2, naming the option and the value
// written out, and no file is written.
TEST(ToolTextOptions, ThatAreNotUtf8AreRefusedBeforeAnythingIsWritten) {
    TemporaryDirectory folder;
    const std::string capture = sample("rotation_capture.json").string();
    const std::string forecast = sample("forecast_capture.json").string();
    const std::string out = (folder / "written.json").string();
    const std::vector<std::string> setup = {"rotation-setup", "make", "--capture", capture, "--boss-turns", "6",
                                            "--affinity", "void", "--out", out};
    const auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::vector<std::string> members = {"--members", "copy-1,copy-2,copy-3,copy-4,copy-5"};
    const std::string bad = "ev\xFF\xFE";
    const struct {
        const char* option;
        std::vector<std::string> args;
    } cases[] = {
        {"--evidence", with(setup, {"--members", "copy-1,copy-2,copy-3,copy-4,copy-5", "--leader", "copy-1", "--evidence", bad})},
        {"--leader", with(setup, {"--members", "copy-1,copy-2,copy-3,copy-4,copy-5", "--leader", bad, "--evidence", "E."})},
        {"--members", with(setup, {"--members", "copy-1,copy-2,copy-3,copy-4," + bad, "--leader", "copy-1", "--evidence", "E."})},
        {"--stun-target", with(setup, {"--members", "copy-1,copy-2,copy-3,copy-4,copy-5", "--leader", "copy-1", "--evidence",
                                       "E.", "--stun-target", bad})},
        {"--intercept-target", with(setup, {"--members", "copy-1,copy-2,copy-3,copy-4,copy-5", "--leader", "copy-1",
                                            "--evidence", "E.", "--intercept-target", bad})},
        {"--spirit-slow", with(setup, {"--members", "copy-1,copy-2,copy-3,copy-4,copy-5", "--leader", "copy-1", "--evidence",
                                       "E.", "--spirit-slow", "copy-2," + bad})},
        {"--leader", with({"clan-boss", "forecast", "--capture", forecast, "--leader", bad}, members)},
        {"--proven", {"clan-boss", "shortlist", "--capture", forecast, "--proven", bad}},
        {"--gnut-copy", {"study", "make", "--capture", capture, "--out", out, "--affinity", "force", "--phase", "above_half",
                         "--gnut", "--gnut-copy", bad}},
        {"--current", {"study", "make", "--capture", capture, "--out", out, "--affinity", "force", "--phase", "above_half",
                       "--gnut", "--current", bad}},
        {"--team", {"study", "protocol", out, "--team", bad}},
        {"--locked", {"recommend", "--capture", capture, "--content", "clan_boss", "--locked", bad}},
        {"--bonuses", {"search-audit", "--capture", capture, "--bonuses", bad + "=1"}},
        {"--copy", {"capture-presets", "--out", out, "--copy", bad}},
        {"--name", {"find", "--name", bad}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " of " + c.args.front());
        const raid::testing::ProcessRun run = runTool(folder.path(), c.args);
        EXPECT_EQ(run.exit, 2) << run.err;
        EXPECT_THAT(run.err, HasSubstr(std::string(c.option) + " takes UTF-8 text, not \""));
        EXPECT_THAT(run.err, HasSubstr("ev\\xff\\xfe"));
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}

// Outside text in a plain line, whichever command prints it and on whichever stream: written
// out as the roster listing writes it, each line whole.
TEST(ToolPlainOutput, WritesOutsideTextOut) {
    TemporaryDirectory folder;
    const std::string capture = sample("rotation_capture.json").string();
    const fs::path odd = folder / (kOdd + ".json");
    const std::string oddShown = (folder.path() / "").string() + kOddShown + ".json";
    const std::vector<std::string> setup = {"rotation-setup", "make", "--capture", capture, "--members",
                                            "copy-1,copy-2,copy-3,copy-4,copy-5", "--leader", "copy-1", "--boss-turns",
                                            "6", "--affinity", "void", "--evidence", "E.", "--out"};
    const auto with = [](std::vector<std::string> args, const std::string& last) {
        args.push_back(last);
        return args;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool onError;   // the line is on standard error
        std::string line;
    } cases[] = {
        {"an unknown command word", {kOdd}, true, "velquarine-tool: unknown command \"" + kOddShown + "\"\n"},
        {"rotation-setup's file", with(setup, odd.string()), false, " written to " + oddShown + "\n"},
        {"rotation-experiment's file",
         {"rotation-experiment", "make", "--capture", capture, "--setup", odd.string(), "--out", odd.string() + ".2"},
         false, "Rotation experiment written to " + oddShown + ".2\n"},
        {"scan-roster's screenshot", {"scan-roster", odd.string()}, false, "screenshot 1: " + oddShown + "\n"},
        {"a refusal that names the file", {"check-capture", (folder / kOdd).string()}, true, kOddShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const raid::testing::ProcessRun run = runTool(folder.path(), c.args);
        const std::string& said = c.onError ? run.err : run.out;
        EXPECT_THAT(said, HasSubstr(c.line)) << run.out << run.err;
        EXPECT_TRUE(writtenOut(run.out) && writtenOut(run.err)) << run.out << run.err;
    }
}

}  // namespace outside_text_test
