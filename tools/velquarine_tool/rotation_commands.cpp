// velquarine-tool rotation simulate: one Clan Boss rotation input through the input check and
// the turn model (or the shield replay), printed as the report's JSON with sorted keys.
// rotation-setup make, rotation-experiment make and rotation compare-presets: the rotation
// research files, written atomically, and the preset comparison of an experiment.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue_file.hpp"
#include "file_output.hpp"
#include "plain_text.hpp"
#include "rotation_files.hpp"
#include "account/account_coding.hpp"
#include "capture_arguments.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/preset_comparison.hpp"
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "clanboss/rotation_setup.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "commands.hpp"
#include "common/user_facing_error.hpp"
#include "common/uuid.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vqtool {

namespace {

namespace rotation = raid::ClanBossRotation;

// The input, the observed turns and the scenario are the user's own files: 4 MiB each holds
// every list of an input at its limit many times over.
constexpr std::size_t kRotationFileLimit = 4 * 1024 * 1024;

struct SimulateArguments {
    std::string input;
    std::optional<std::string> observed;
    std::optional<std::string> shields;
};

// Each option that takes a file consumes the next argument, and any other bare argument is the
// rotation input. For example, "in.json --observed obs.json" gives input "in.json" and observed
// "obs.json". A repeated option, a second bare argument or a missing input throws UsageError.
SimulateArguments parseSimulateArguments(const Args& args) {
    std::optional<std::string> input;
    SimulateArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Advancing i here keeps the file path from being read again as the rotation input. An
        // option given as the last argument has no file and is refused.
        auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError{option + " needs a file"};
            return args[++i];
        };
        if (option == "--observed") {
            if (parsed.observed) throw UsageError{"--observed given twice"};
            parsed.observed = value();
        } else if (option == "--shields") {
            if (parsed.shields) throw UsageError{"--shields given twice"};
            parsed.shields = value();
        } else if (option.starts_with("--")) {
            throw UsageError{"unknown option " + option};
        } else if (input) {
            throw UsageError{"only one rotation input is read at a time"};
        } else {
            input = option;
        }
    }
    // This UsageError is thrown before simulate enters its try block, so it reaches the caller
    // instead of going through refuse.
    if (!input) throw UsageError{"no rotation input given"};
    parsed.input = *input;
    return parsed;
}

// The file's JSON; a refusal names what the file was meant to hold.
json::Value readJSON(const std::string& path, const std::string& what) {
    // Only a result longer than kRotationFileLimit is refused: a file of exactly 4,194,304 bytes
    // passes on to the parser.
    const std::string bytes = readFileUpTo(path, kRotationFileLimit);
    if (bytes.size() > kRotationFileLimit) throw raid::UserFacingError("The " + what + " is too large.");
    // A parse error is rethrown as a UserFacingError whose message begins with the file's role,
    // such as "The observed turns file could not be read: ".
    try {
        return json::parse(bytes);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError("The " + what + " could not be read: " + e.what());
    }
}

// Reading is done in two stages. readJSON reports size and syntax errors, and a json::DecodeError
// thrown by decode is rewritten with the same wording. The return type is whatever decode returns.
template <class Decode>
auto decodeFile(const std::string& path, const std::string& what, Decode decode) {
    const json::Value document = readJSON(path, what);
    try {
        return decode(document);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError("The " + what + " could not be read: " + e.what());
    }
}

// The input is decoded, then the optional observed turns and shield scenario. The matching
// simulate overload is run and the report is printed to standard output. Any UserFacingError or
// runtime_error from reading or simulating becomes refuse's exit code.
int simulate(const Args& args) {
    const SimulateArguments a = parseSimulateArguments(args);
    try {
        const rotation::Input input = decodeFile(a.input, "rotation input", [](const json::Value& v) {
            return rotation::decodeInput(json::asObject(v, "rotation input"));
        });
        std::vector<rotation::ObservedTurn> observed;
        // Without --observed this list stays empty and is never read.
        if (a.observed)
            observed = decodeFile(*a.observed, "observed turns file", [](const json::Value& v) {
                return json::decodeObjects(json::asArray(v, "observed turns"), "observed turns",
                                           rotation::decodeObservedTurn);
            });
        // The shield scenario file is an object with a required "scenario" object and a required
        // "startingHPByCopy" object, which maps a copy id to a number.
        struct Shields {
            rotation::ShieldScenario scenario;
            std::map<std::string, double> startingHPByCopy;
        };
        std::optional<Shields> shields;
        if (a.shields)
            shields = decodeFile(*a.shields, "shield scenario file", [](const json::Value& v) {
                const json::Object& o = json::asObject(v, "shield scenario file");
                Shields s;
                s.scenario = rotation::decodeShieldScenario(json::requiredObject(o, "scenario"));
                // emplace never overwrites, so if members() yields a key twice, the first value
                // stays.
                for (const auto& [id, hp] : json::requiredObject(o, "startingHPByCopy").members())
                    s.startingHPByCopy.emplace(id, json::asDouble(hp, "startingHPByCopy"));
                return s;
            });

        // The shield replay overload is chosen only when --shields was given.
        const rotation::Report report = shields ? rotation::simulate(input, shields->scenario, shields->startingHPByCopy)
                                                : rotation::simulate(input);
        // A long fight's report is printed as it is written, never held whole as text.
        const auto print = [](std::string_view piece) { std::cout << piece; };
        // With --observed, the output becomes an object with two keys: "comparison" holds the
        // report compared against the observed turns, and "report" holds the report itself.
        if (!a.observed) {
            report.write(print);
        } else {
            // beginObjectInKeyOrder takes the keys in the order they are written: "comparison"
            // comes before "report", which already matches the sorted order.
            json::Writer out(json::WriteOptions{.sortKeys = true, .pretty = true});
            out.beginObjectInKeyOrder();
            out.key("comparison");
            out.value(rotation::encode(rotation::compare(report, observed)));
            out.key("report");
            // writeReport receives print as well as out. Whatever out still holds after endObject,
            // including the closing brace, is printed last.
            rotation::writeReport(out, report, print);
            out.endObject();
            print(out.view());
        }
        // The JSON is followed by one newline in both branches.
        std::cout << '\n';
        return 0;
    } catch (const raid::UserFacingError& e) {
        return refuse(e.what());
    } catch (const std::runtime_error& e) {
        return refuse(e.what());
    }
}

}  // namespace

// A presets file is one JSON object mapping each copy id to a preset object. A member that is not
// an object is reported under its own id.
std::map<std::string, rotation::Preset> readPresetsFile(const std::string& path) {
    return decodeFile(path, "presets file", [](const json::Value& v) {
        std::map<std::string, rotation::Preset> byCopy;
        for (const auto& [id, preset] : json::asObject(v, "presets file").members())
            byCopy.emplace(id, rotation::decodePreset(json::asObject(preset, id)));
        return byCopy;
    });
}

// The experiment's own size limit is used here instead of kRotationFileLimit, and the raw bytes go
// to ClanBossRotationExperiment::decode. Only a json::DecodeError is rewritten into a user-facing
// message.
raid::ClanBossRotationExperiment readExperimentFile(const std::string& path) {
    const std::string bytes = readFileUpTo(path, raid::kRotationExperimentSizeLimit);
    try {
        return raid::ClanBossRotationExperiment::decode(bytes);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError(std::string("The rotation experiment could not be read: ") + e.what());
    }
}

namespace {

// --- the rotation research files ------------------------------------------------------

// RotationOptions of the research commands: "--name value" pairs, switches and one optional file.
class RotationOptions {
public:
    // Switches are matched before valued options, then anything starting with "--" is refused, and
    // what remains is the single file. For example, with valued {"--out"} and takesFile true,
    // "x.json --out y" gives file "x.json" and value "y".
    RotationOptions(const Args& args, std::set<std::string> valued, std::set<std::string> switches, bool takesFile) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& option = args[i];
            if (switches.contains(option)) {
                if (!switches_.insert(option).second) throw UsageError{option + " given twice"};
            } else if (valued.contains(option)) {
                if (i + 1 == args.size()) throw UsageError{option + " needs a value"};
                // A repeated valued option fails emplace and is refused, even when it carries the
                // same value.
                if (!values_.emplace(option, args[++i]).second) throw UsageError{option + " given twice"};
            } else if (option.starts_with("--")) {
                throw UsageError{"unknown option " + option};
            } else if (!takesFile || file_) {
                throw UsageError{"unexpected argument " + option};
            } else {
                file_ = option;
            }
        }
        if (takesFile && !file_) throw UsageError{"no file given"};
        // Read with the command line, before any file is: a clock no date can hold is a usage error.
        if (const auto clock = value("--now")) parseSeconds(*clock);
    }

    // This is only callable when the constructor was given takesFile true, since only then is
    // file_ guaranteed to be set.
    const std::string& file() const { return *file_; }
    bool has(const std::string& name) const { return switches_.contains(name); }
    // The value is returned as a copy, and an absent option gives nullopt.
    std::optional<std::string> value(const std::string& name) const {
        const auto it = values_.find(name);
        return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The returned reference lives as long as this RotationOptions object.
    const std::string& required(const std::string& name) const {
        const auto it = values_.find(name);
        if (it == values_.end()) throw UsageError{name + " is required"};
        return it->second;
    }
    // The --now text is parsed again here. The constructor has already parsed it once, so an
    // unparsable clock fails at construction time instead. Without --now, the current capture time
    // is used.
    double now() const {
        const auto text = value("--now");
        return text ? parseSeconds(*text) : raid::currentCaptureTime();
    }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> switches_;
    std::optional<std::string> file_;
};

// The text is split on commas and empty pieces are dropped. For example, "a,,b," gives ["a", "b"],
// and an empty string gives an empty list: the single empty piece is skipped and the loop breaks.
std::vector<std::string> idList(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!id.empty()) ids.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

// The text must equal one of the raw affinity strings in raid::kAffinityRaw exactly.
raid::Affinity affinityOption(const std::string& text) {
    for (const auto& [affinity, raw] : raid::kAffinityRaw.entries)
        if (raw == text) return affinity;
    throw UsageError{"--affinity takes magic, spirit, force or void, not \"" + text + "\""};
}

// Without --catalogue, loadCatalogue receives nullopt.
raid::ChampionDataset catalogueOption(const RotationOptions& o) {
    return loadCatalogue(o.value("--catalogue"));
}

// The recorded outcomes of a battle: {"procs": [...], "targetChoices": [...], "bossDebuffOutcomes": [...],
// "buffSlotObservations": [...], "magicAccuracyDropTargetsByBossTurn": {...}}, every key optional.
void readOutcomes(const std::string& path, raid::ClanBossRotationSetup::Choices& c) {
    decodeFile(path, "outcomes file", [&](const json::Value& v) {
        const json::Object& o = json::asObject(v, "outcomes file");
        if (const json::Array* procs = json::optionalArray(o, "procs"))
            c.procs = json::decodeObjects(*procs, "procs", rotation::decodeProc);
        if (const json::Array* choices = json::optionalArray(o, "targetChoices"))
            c.targetChoices = json::decodeObjects(*choices, "targetChoices", rotation::decodeTargetChoice);
        if (const json::Array* outcomes = json::optionalArray(o, "bossDebuffOutcomes"))
            c.bossDebuffOutcomes = json::decodeObjects(*outcomes, "bossDebuffOutcomes", rotation::decodeBossDebuffOutcome);
        if (const json::Array* slots = json::optionalArray(o, "buffSlotObservations"))
            c.buffSlotObservations = json::decodeObjects(*slots, "buffSlotObservations", rotation::decodeBuffSlotObservation);
        if (const json::Object* drops = json::optionalObject(o, "magicAccuracyDropTargetsByBossTurn"))
            c.magicAccuracyDropTargetsByBossTurn = rotation::decodeAccuracyDropTargets(*drops);
        return 0;
    });
}

// Every option is checked and the Choices are built before the try block, so usage errors are
// thrown rather than refused. Only then are the capture, presets and outcomes read, the setup made
// as of now, and the encoded setup written in place of out.
int makeSetup(const Args& args) {
    const RotationOptions o(args,
                    {"--capture", "--members", "--leader", "--boss-turns", "--affinity", "--stun-target",
                     "--intercept-target", "--spirit-slow", "--presets", "--outcomes", "--evidence", "--out", "--now"},
                    {"--hold-opening-extensions"}, false);
    // Each goes into the settings file as text, which must read back.
    for (const char* text : {"--members", "--leader", "--stun-target", "--intercept-target", "--spirit-slow", "--evidence"})
        if (const auto value = o.value(text)) textOption(text, *value);
    raid::ClanBossRotationSetup::Choices c;
    c.memberInstanceIDs = idList(o.required("--members"));
    c.leaderInstanceID = o.required("--leader");
    // numberFrom refuses a turn count outside kMinBossTurns to kMaxBossTurns.
    c.bossTurns = numberFrom("--boss-turns", o.required("--boss-turns"), raid::ClanBossRotation::kMinBossTurns,
                             raid::ClanBossRotation::kMaxBossTurns);
    c.affinity = affinityOption(o.required("--affinity"));
    c.stunTargetID = o.value("--stun-target");
    c.interceptTargetID = o.value("--intercept-target");
    if (const auto slowed = o.value("--spirit-slow")) c.spiritSlowTargetIDs = idList(*slowed);
    c.holdOpeningExtensionsForShields = o.has("--hold-opening-extensions");
    c.evidence = o.required("--evidence");
    const std::string& out = o.required("--out");
    const std::string& capturePath = o.required("--capture");
    // now is read once, so the capture decoding and the setup both use the same clock.
    const double now = o.now();
    try {
        const raid::AccountSnapshot snapshot = decodeCaptureFile(capturePath, now);
        if (const auto presets = o.value("--presets")) c.presets = readPresetsFile(*presets);
        // Outcomes are read after presets and fill the same Choices before it is moved into make.
        if (const auto outcomes = o.value("--outcomes")) readOutcomes(*outcomes, c);
        const raid::ClanBossRotationSetup setup = raid::ClanBossRotationSetup::make(snapshot, std::move(c), now);
        writeFileReplacing(setup.encoded(), out);
        // The message identifies the capture by the setup's snapshotSHA256.
        std::cout << "Rotation settings for capture " << setup.snapshotSHA256 << " written to " << visibleText(out) << '\n';
        return 0;
    } catch (const raid::UserFacingError& e) {
        return refuse(e.what());
    } catch (const std::runtime_error& e) {
        return refuse(e.what());
    }
}

// The capture and the settings file are decoded and joined into an experiment. The experiment is
// checked by building and validating one input against the catalogue, and only then written to
// out.
int makeExperiment(const Args& args) {
    const RotationOptions o(args, {"--capture", "--setup", "--catalogue", "--out", "--now"}, {}, false);
    const std::string& capturePath = o.required("--capture");
    const std::string& setupPath = o.required("--setup");
    const std::string& out = o.required("--out");
    const double now = o.now();
    try {
        raid::AccountSnapshot snapshot = decodeCaptureFile(capturePath, now);
        // The settings file is read with its own size limit, and a decode error is rewritten to
        // name the rotation settings.
        std::string setupBytes = readFileUpTo(setupPath, raid::kRotationSetupSizeLimit);
        raid::ClanBossRotationSetup setup = [&] {
            try {
                return raid::ClanBossRotationSetup::decode(setupBytes);
            } catch (const json::DecodeError& e) {
                throw raid::UserFacingError(std::string("The rotation settings could not be read: ") + e.what());
            }
        }();
        const raid::ClanBossRotationExperiment experiment =
            raid::ClanBossRotationExperiment::make(std::move(snapshot), std::move(setup));
        // Refused here rather than at its first run: the settings must fit the capture, and make
        // an input every run would take (a horizon edited into the file past 1 to 200 makes none).
        experiment.setup.makeInput(experiment.snapshot, catalogueOption(o).champions, now).validate();
        writeFileReplacing(experiment.encoded(), out);
        std::cout << "Rotation experiment written to " << visibleText(out) << '\n';
        return 0;
    } catch (const raid::UserFacingError& e) {
        return refuse(e.what());
    } catch (const std::runtime_error& e) {
        return refuse(e.what());
    }
}

// The experiment file is the one positional argument. The report is written with sorted keys to
// --out when given, otherwise to standard output.
int comparePresets(const Args& args) {
    const RotationOptions o(args, {"--boss-attacks", "--catalogue", "--out", "--now"}, {}, true);
    // numberFrom limits --boss-attacks to the range kMinBossAttacks to kMaxBossAttacks.
    const std::int64_t bossAttacks = numberFrom("--boss-attacks", o.required("--boss-attacks"),
                                                raid::ClanBossPresetComparison::kMinBossAttacks,
                                                raid::ClanBossPresetComparison::kMaxBossAttacks);
    const double now = o.now();
    try {
        const raid::ClanBossRotationExperiment experiment = readExperimentFile(o.file());
        const raid::ClanBossPresetComparison::Report report =
            raid::ClanBossPresetComparison::run(experiment, catalogueOption(o), bossAttacks, now);
        const std::string text =
            json::write(raid::ClanBossPresetComparison::encode(report), {.sortKeys = true, .pretty = true}) + "\n";
        // writeFileReplacing replaces the file at the given path instead of adding to it.
        if (const auto out = o.value("--out")) writeFileReplacing(text, *out);
        else std::cout << text;
        return 0;
    } catch (const raid::UserFacingError& e) {
        return refuse(e.what());
    } catch (const std::runtime_error& e) {
        return refuse(e.what());
    }
}

}  // namespace

// The first argument picks the subcommand and the remaining arguments are handed on to it. Only
// "simulate" and "compare-presets" are recognised here.
int rotation(const Args& args) {
    if (args.empty()) throw UsageError{"no rotation command given"};
    const Args rest(args.begin() + 1, args.end());
    if (args.front() == "simulate") return simulate(rest);
    if (args.front() == "compare-presets") return comparePresets(rest);
    throw UsageError{"unknown rotation command " + args.front()};
}

// Only "make" is accepted, and everything after it goes to makeSetup.
int rotationSetup(const Args& args) {
    if (args.empty() || args.front() != "make") throw UsageError{"the one rotation-setup command is make"};
    return makeSetup(Args(args.begin() + 1, args.end()));
}

// Only "make" is accepted, and everything after it goes to makeExperiment.
int rotationExperiment(const Args& args) {
    if (args.empty() || args.front() != "make") throw UsageError{"the one rotation-experiment command is make"};
    return makeExperiment(Args(args.begin() + 1, args.end()));
}

}  // namespace vqtool
