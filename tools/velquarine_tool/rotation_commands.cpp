// velquarine-tool rotation simulate: one Clan Boss rotation input through the input check and
// the turn model (or the shield replay), printed as the report's JSON with sorted keys.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "capture_arguments.hpp"
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "commands.hpp"
#include "common/user_facing_error.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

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

SimulateArguments parseSimulateArguments(const Args& args) {
    std::optional<std::string> input;
    SimulateArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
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
    if (!input) throw UsageError{"no rotation input given"};
    parsed.input = *input;
    return parsed;
}

// The file's JSON; a refusal names what the file was meant to hold.
json::Value readJSON(const std::string& path, const std::string& what) {
    const std::string bytes = readFileUpTo(path, kRotationFileLimit);
    if (bytes.size() > kRotationFileLimit) throw raid::UserFacingError("The " + what + " is too large.");
    try {
        return json::parse(bytes);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError("The " + what + " could not be read: " + e.what());
    }
}

template <class Decode>
auto decodeFile(const std::string& path, const std::string& what, Decode decode) {
    const json::Value document = readJSON(path, what);
    try {
        return decode(document);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError("The " + what + " could not be read: " + e.what());
    }
}

int simulate(const Args& args) {
    const SimulateArguments a = parseSimulateArguments(args);
    try {
        const rotation::Input input = decodeFile(a.input, "rotation input", [](const json::Value& v) {
            return rotation::decodeInput(json::asObject(v, "rotation input"));
        });
        std::vector<rotation::ObservedTurn> observed;
        if (a.observed)
            observed = decodeFile(*a.observed, "observed turns file", [](const json::Value& v) {
                return json::decodeObjects(json::asArray(v, "observed turns"), "observed turns",
                                           rotation::decodeObservedTurn);
            });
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
                for (const auto& [id, hp] : json::requiredObject(o, "startingHPByCopy").members())
                    s.startingHPByCopy.emplace(id, json::asDouble(hp, "startingHPByCopy"));
                return s;
            });

        const rotation::Report report = shields ? rotation::simulate(input, shields->scenario, shields->startingHPByCopy)
                                                : rotation::simulate(input);
        json::WriteOptions options;
        options.sortKeys = true;
        options.pretty = true;
        if (!a.observed) {
            std::cout << report.encoded() << '\n';
        } else {
            json::Object both;
            both.add("comparison", rotation::encode(rotation::compare(report, observed)));
            both.add("report", rotation::encode(report));
            std::cout << json::write(both, options) << '\n';
        }
        return 0;
    } catch (const raid::UserFacingError& e) {
        return refuse(e.what());
    } catch (const std::runtime_error& e) {
        return refuse(e.what());
    }
}

}  // namespace

int rotation(const Args& args) {
    if (args.empty()) throw UsageError{"no rotation command given"};
    if (args.front() == "simulate") return simulate(Args(args.begin() + 1, args.end()));
    throw UsageError{"unknown rotation command " + args.front()};
}

}  // namespace vqtool
