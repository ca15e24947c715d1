// velquarine-tool clan-boss forecast | shortlist: the outcome forecast of one lineup of a
// capture, or the experimental shortlist of a capture's lineups, printed as JSON with sorted
// keys. The lineup comes from a rotation experiment file, or from copies of a capture named
// on the command line (members, leader and presets become a rotation setup on that capture).
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "account/account_coding.hpp"
#include "account/account_snapshot.hpp"
#include "capture_arguments.hpp"
#include "catalogue_file.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/outcome_forecast.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "commands.hpp"
#include "common/user_facing_error.hpp"
#include "json/json.hpp"
#include "research/clan_boss_shortlist.hpp"
#include "rotation_files.hpp"

namespace vqtool {

namespace {

namespace outcome = raid::ClanBossOutcome;

struct ClanBossArguments {
    std::optional<std::string> experiment;
    std::optional<std::string> capture;
    std::vector<std::string> members;
    std::optional<std::string> leader;
    std::optional<std::string> presets;
    std::set<std::string> proven;
    std::optional<std::string> catalogue;
    int samples = 256;
    std::uint64_t seed = 1;
    double error = outcome::defaultModelErrorFraction;
    std::optional<double> now;
};

template <class T>
T parseNumber(const std::string& option, const std::string& text) {
    if (const auto value = numberIn<T>(text)) return *value;
    throw UsageError{option + " takes a number, not \"" + text + "\""};
}

ClanBossArguments parseArguments(const Args& args, bool shortlist) {
    ClanBossArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (!option.starts_with("--")) throw UsageError{"unexpected " + option};
        if (i + 1 == args.size()) throw UsageError{option + " needs a value"};
        const std::string& value = args[++i];
        if (option == "--experiment") a.experiment = value;
        else if (option == "--capture") a.capture = value;
        else if (option == "--members") a.members = parseList(option, value);
        else if (option == "--leader") a.leader = textOption(option, value);
        else if (option == "--presets") a.presets = value;
        else if (option == "--proven" && shortlist) {
            const std::vector<std::string> ids = parseList(option, value);
            a.proven.insert(ids.begin(), ids.end());
        } else if (option == "--catalogue") a.catalogue = value;
        else if (option == "--samples") a.samples = numberFrom(option, value, 1, outcome::kMaximumSamples);
        else if (option == "--seed") a.seed = parseNumber<std::uint64_t>(option, value);
        else if (option == "--error") a.error = numberFrom(option, value, 0.0, 1.0);
        else if (option == "--now") a.now = parseSeconds(value);
        else throw UsageError{"unknown option " + option};
    }
    if (a.capture.has_value() == a.experiment.has_value()) throw UsageError{"give either --capture or --experiment"};
    if (a.experiment && (!a.members.empty() || a.leader || a.presets))
        throw UsageError{"--members, --leader and --presets go with --capture"};
    // The shortlist proposes its own lineups; a forecast needs one.
    if (a.capture && !shortlist && a.members.empty()) throw UsageError{"--capture needs --members ID,ID,ID,ID,ID"};
    if (a.leader && a.members.empty()) throw UsageError{"--leader goes with --members"};
    return a;
}

// The experiment file, or a setup of the named copies on the capture (the first copy leading
// unless --leader says otherwise). What a setup records of a real battle is left out of a
// forecast, so nothing else is asked for.
raid::ClanBossRotationExperiment experimentOf(const ClanBossArguments& a, double now) {
    if (a.experiment) return readExperimentFile(*a.experiment);
    raid::AccountSnapshot snapshot = decodeCaptureFile(*a.capture, now);
    raid::ClanBossRotationSetup::Choices choices;
    choices.memberInstanceIDs = a.members;
    if (!a.members.empty()) choices.leaderInstanceID = a.leader.value_or(a.members.front());
    if (a.presets) choices.presets = readPresetsFile(*a.presets);
    choices.bossTurns = 200;
    choices.affinity = raid::Affinity::magic;
    choices.evidence = "velquarine-tool clan-boss";
    raid::ClanBossRotationSetup setup = raid::ClanBossRotationSetup::make(snapshot, std::move(choices), now);
    return raid::ClanBossRotationExperiment::make(std::move(snapshot), std::move(setup));
}

}  // namespace

int clanBoss(const Args& args) {
    if (args.empty() || (args[0] != "forecast" && args[0] != "shortlist"))
        throw UsageError{"clan-boss takes forecast or shortlist"};
    const bool shortlist = args[0] == "shortlist";
    const ClanBossArguments a = parseArguments(Args(args.begin() + 1, args.end()), shortlist);
    const double now = a.now.value_or(raid::currentCaptureTime());
    const raid::ChampionDataset catalogue =
        loadCatalogue(a.catalogue);
    const raid::ClanBossRotationExperiment experiment = experimentOf(a, now);
    const json::Value result =
        shortlist ? outcome::encode(outcome::shortlist(experiment, catalogue, a.samples, a.seed, a.proven, a.error, now))
                  : outcome::encode(outcome::forecast(experiment, catalogue, a.samples, a.seed, a.error, now));
    std::cout << json::write(result, {.sortKeys = true, .pretty = true}) << '\n';
    return 0;
}

}  // namespace vqtool
