// velquarine-tool's game reader commands: capture the running game's account, inspect the
// game, export its static definitions, capture its saved presets and the stats it shows.
// A refusal prints its sentence on standard error and exits 1; a document that no reader would
// take (a text of the game that is no UTF-8) is refused as the application's writer refuses it.
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "account/account_coding.hpp"
#include "command_runner.hpp"
#include "catalogue/champion_dataset.hpp"
#include "capture_arguments.hpp"
#include "catalogue_file.hpp"
#include "commands.hpp"
#include "file_output.hpp"
#include "plain_text.hpp"
#include "common/application_folder.hpp"
#include "reader/live_reader.hpp"
#include "reader/readers/account_capture_file.hpp"
#include "reader/readers/skill_preset_capture.hpp"

namespace vqtool {

namespace {

namespace reader = raid::reader;

// Options for the reader commands: out, catalogue, scope and probe may each be given once, while
// every --copy adds to a set, so a repeated copy id counts once.
struct ReaderArguments {
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> catalogue;
    std::set<std::string> copies;
    std::optional<raid::StatCalculationScope> scope;
    bool probe = false;
};

// Each command takes the options it names; anything else is a usage error.
ReaderArguments parseReaderArguments(const Args& args, const std::set<std::string>& allowed) {
    ReaderArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        // The allowed check comes before any value is taken, so an option that this command does
        // not take, or a bare argument, is refused at once.
        if (!allowed.contains(arg)) throw UsageError{"unknown option or argument \"" + arg + "\""};
        // An allowed option seen a second time fails its branch and reaches the final else; --copy
        // always matches its own branch, so it can repeat.
        if (arg == "--out" && !a.out) {
            a.out = value();
        } else if (arg == "--catalogue" && !a.catalogue) {
            a.catalogue = value();
        } else if (arg == "--copy") {
            a.copies.insert(textOption(arg, value()));
        } else if (arg == "--scope" && !a.scope) {
            // A scope that kStatCalculationScopeRaw does not parse is a usage error that names
            // both accepted words.
            const auto scope = raid::kStatCalculationScopeRaw.parse(value());
            if (!scope) throw UsageError{"--scope takes equipment or clanBoss"};
            a.scope = *scope;
        } else if (arg == "--probe" && !a.probe) {
            a.probe = true;
        } else {
            throw UsageError{arg + " given twice"};
        }
    }
    return a;
}

reader::RaidLiveReader readerFor(const ReaderArguments& a) {
    reader::RaidLiveReaderOptions options;
    // Only a given --catalogue replaces the options' loadCatalogue; the path is copied into the
    // closure, so the closure does not depend on `a`.
    if (a.catalogue) options.loadCatalogue = [path = *a.catalogue] { return loadCatalogue(path); };
    return reader::RaidLiveReader(std::move(options));
}

// Commands call this before refusing, so a missing --out is a usage error that comes before the
// game is read.
std::filesystem::path requiredOut(const ReaderArguments& a) {
    if (!a.out) throw UsageError{"--out FILE is required"};
    return *a.out;
}

// Runs a command body; a failure of the game, the files or the records is a refusal.
int refusing(const std::function<int()>& body) {
    // The UsageError handler comes first, so a usage error passes on unchanged instead of becoming
    // a refusal; any other std::exception becomes refuse's result for failureSentence's text.
    try {
        return body();
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& e) {
        return refuse(failureSentence(e));
    }
}

}  // namespace

int captureGame(const Args& args) {
    const ReaderArguments a = parseReaderArguments(args, {"--out", "--catalogue"});
    return refusing([&] {
        const raid::AccountSnapshot snapshot = readerFor(a).captureAccount();
        // Without --out the capture goes to account.json in the folder ensureApplicationFolder
        // returns.
        const std::filesystem::path out = a.out ? *a.out : raid::ensureApplicationFolder() / "account.json";
        writeFileReplacing(reader::AccountCaptureFile::readableDocument(raid::AccountCoding::encode(snapshot)), out.string());
        // Prints the champion count, then the written path on its own line through visibleText.
        std::cout << "captured " << snapshot.champions.size() << " champions\n" << visibleText(out.string()) << '\n';
        return 0;
    });
}

int inspectGame(const Args& args) {
    const ReaderArguments a = parseReaderArguments(args, {"--probe"});
    return refusing([&] {
        // The summary is text read from the game, so it goes through visibleText before printing.
        std::cout << visibleText(readerFor(a).inspect(a.probe).summary()) << '\n';
        return 0;
    });
}

int exportDefinitions(const Args& args) {
    const ReaderArguments a = parseReaderArguments(args, {"--out", "--catalogue"});
    const std::filesystem::path out = requiredOut(a);
    return refusing([&] {
        const std::string document = readerFor(a).exportStaticDefinitions();
        writeFileReplacing(reader::AccountCaptureFile::readableDocument(document), out.string());
        // The printed size is that of the string exportStaticDefinitions returned, measured before
        // readableDocument.
        std::cout << "exported " << document.size() << " bytes\n" << visibleText(out.string()) << '\n';
        return 0;
    });
}

int capturePresets(const Args& args) {
    const ReaderArguments a = parseReaderArguments(args, {"--out", "--catalogue", "--copy"});
    const std::filesystem::path out = requiredOut(a);
    return refusing([&] {
        // No --copy means nullopt, so the reader gets no filter rather than an empty set.
        const auto copies = a.copies.empty() ? std::nullopt : std::optional<std::set<std::string>>(a.copies);
        const reader::RaidSkillPresetCapture capture = readerFor(a).captureSkillPresets(copies);
        writeFileReplacing(reader::AccountCaptureFile::readableDocument(reader::encodeSkillPresetFile(capture)), out.string());
        std::cout << "captured " << capture.presets.size() << " presets\n" << visibleText(out.string()) << '\n';
        return 0;
    });
}

int statValidation(const Args& args) {
    const ReaderArguments a = parseReaderArguments(args, {"--out", "--catalogue", "--scope"});
    const std::filesystem::path out = requiredOut(a);
    return refusing([&] {
        const raid::EquippedStatsValidation record =
            readerFor(a).readDisplayedStats(a.scope.value_or(raid::StatCalculationScope::equipment));
        writeFileReplacing(reader::AccountCaptureFile::readableDocument(record.encodeFile()), out.string());
        // One line for each comparison; "calculated" appears only when the record holds a
        // calculated value.
        for (const auto& line : record.comparisons()) {
            std::cout << visibleText(line.stat) << " shown " << line.displayed;
            if (line.calculated) std::cout << " calculated " << *line.calculated;
            std::cout << ' ' << line.status() << '\n';
        }
        // Ends with the instance id and the overall status, then the written path on its own line.
        std::cout << visibleText(record.instanceID) << ' ' << record.overallStatus() << '\n' << visibleText(out.string()) << '\n';
        return 0;
    });
}

}  // namespace vqtool
