// velquarine-tool clan-boss forecast: the outcome forecast of one lineup of a capture, printed
// as the forecast's JSON with sorted keys. The lineup is a rotation input whose members are
// copies of the capture (their instance ids); each member's damage build comes from its copy.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>

#include "account/account_coding.hpp"
#include "account/account_snapshot.hpp"
#include "account/account_snapshot_error.hpp"
#include "capture_arguments.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/clan_boss_formulas.hpp"
#include "clanboss/outcome_forecast.hpp"
#include "clanboss/rotation_coding.hpp"
#include "commands.hpp"
#include "common/user_facing_error.hpp"
#include "json/json.hpp"

namespace vqtool {

namespace {

namespace outcome = raid::ClanBossOutcome;

// The rotation input is the user's own file, as for "rotation simulate".
constexpr std::size_t kRotationFileLimit = 4 * 1024 * 1024;

struct ForecastArguments {
    std::string capture;
    std::string input;
    std::optional<std::string> leader;
    std::optional<std::string> catalogue;
    int samples = 256;
    std::uint64_t seed = 1;
    double error = outcome::defaultModelErrorFraction;
    std::optional<double> now;
};

template <class T>
T parseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        throw UsageError{option + " takes a number, not \"" + text + "\""};
    return value;
}

ForecastArguments parseForecastArguments(const Args& args) {
    ForecastArguments a;
    std::optional<std::string> capture;
    std::optional<std::string> input;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (!option.starts_with("--")) throw UsageError{"unexpected " + option};
        if (i + 1 == args.size()) throw UsageError{option + " needs a value"};
        const std::string& value = args[++i];
        if (option == "--capture") capture = value;
        else if (option == "--input") input = value;
        else if (option == "--leader") a.leader = value;
        else if (option == "--catalogue") a.catalogue = value;
        else if (option == "--samples") a.samples = parseNumber<int>(option, value);
        else if (option == "--seed") a.seed = parseNumber<std::uint64_t>(option, value);
        else if (option == "--error") a.error = parseNumber<double>(option, value);
        else if (option == "--now") a.now = parseSeconds(value);
        else throw UsageError{"unknown option " + option};
    }
    if (!capture || !input) throw UsageError{"give --capture FILE and --input ROTATION.json"};
    a.capture = *capture;
    a.input = *input;
    return a;
}

raid::ClanBossRotation::Input readRotationInput(const std::string& path) {
    const std::string bytes = readFileUpTo(path, kRotationFileLimit);
    if (bytes.size() > kRotationFileLimit) throw raid::UserFacingError("The rotation input is too large.");
    try {
        return raid::ClanBossRotation::decodeInput(json::asObject(json::parse(bytes), "rotation input"));
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError(std::string("The rotation input could not be read: ") + e.what());
    }
}

int forecast(const Args& args) {
    const ForecastArguments a = parseForecastArguments(args);
    const double now = a.now.value_or(raid::currentCaptureTime());
    const raid::AccountSnapshot capture = raid::AccountCoding::decode(readCaptureFile(a.capture), now);
    raid::ClanBossRotation::Input input = readRotationInput(a.input);
    if (input.members.empty()) throw raid::AccountSnapshotError("Invalid rotation team, horizon or encounter settings.");
    const raid::ChampionDataset catalogue =
        a.catalogue ? raid::ChampionDataset::load(*a.catalogue) : raid::ChampionDataset::load();

    outcome::checkForecastRequest(a.samples, input.affinity, a.error);
    const raid::ClanBossFormulas* table = raid::ClanBossFormulas::loaded();
    if (!table) throw raid::AccountSnapshotError("The damage formula table is missing.");
    const std::string leader = a.leader.value_or(input.members.front().instanceID);
    const outcome::PreparedFights prepared = outcome::prepareFights(std::move(input), capture, leader, catalogue, *table);

    json::WriteOptions options;
    options.sortKeys = true;
    options.pretty = true;
    std::cout << json::write(outcome::encode(outcome::playForecast(prepared, a.samples, a.seed, a.error)), options)
              << '\n';
    return 0;
}

}  // namespace

int clanBoss(const Args& args) {
    if (args.empty() || args[0] != "forecast") throw UsageError{"clan-boss takes forecast"};
    return forecast(Args(args.begin() + 1, args.end()));
}

}  // namespace vqtool
