// velquarine-tool benchmark, search-audit, ranking-stability and study: the Clan Boss research
// reports run on a captured account. Research files are written atomically; every file read
// is held to its limit before parsing.
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue_file.hpp"
#include "file_output.hpp"
#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "capture_arguments.hpp"
#include "catalogue/champion_dataset.hpp"
#include "commands.hpp"
#include "common/uuid.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "reader/readers/atomic_file_writer.hpp"
#include "recommendation/captured_roster.hpp"
#include "recommendation/team_planning_mode.hpp"
#include "research/benchmark_experiment.hpp"
#include "research/offline_search_audit.hpp"
#include "research/ranking_stability.hpp"
#include "research/validation_study.hpp"
#include "research/validation_study_report.hpp"

namespace vqtool {

namespace {

// Observations, runs, arm lists and case lists are a few records each.
constexpr std::size_t kSmallFileLimit = 262144;

// A readiness bonus is added to a team's ranking index in the index's own points; the roster
// planner grants 5 or 8. A million either way outweighs any score the model gives, so a bonus can
// still force or bar a copy, and five of them with the score stay where a double steps by about
// 1e-9, a thousandth of the 0.000001 to which the reviews compare indices. Past it the score is
// rounded away (wholly from about 1e16) and near 1e308 the sum overflows, which the reviews would
// report as a disagreement of their own.
constexpr double kBonusLimit = 1000000;

// Each list item is split at its last '=', so "a=b=5" gives ID "a=b" and bonus 5. An item with no
// '=', or one that starts with '=', is refused. "kael=" leaves an empty number, which numberIn
// rejects. A repeated ID keeps its last value.
std::map<std::string, double> parseBonuses(const std::string& text) {
    std::map<std::string, double> bonuses;
    for (const std::string& item : parseList("--bonuses", text)) {
        const auto equals = item.rfind('=');
        if (equals == std::string::npos || equals == 0)
            throw UsageError{"--bonuses takes ID=NUMBER pairs, not \"" + item + "\""};
        const std::string number = item.substr(equals + 1);
        const auto value = numberIn<double>(number, -kBonusLimit, kBonusLimit);
        if (!value)
            throw UsageError{"--bonuses takes ID=N with N a number from " + json::write(json::Value(-kBonusLimit)) +
                             " to " + json::write(json::Value(kBonusLimit)) + ", not \"" + number + "\""};
        bonuses[item.substr(0, equals)] = *value;
    }
    return bonuses;
}

// Options of the form --name VALUE, each at most once, plus flags and positional arguments.
struct Options {
    // Maps each option that takes a value to that value.
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    // Arguments not starting with "--", kept in their order.
    std::vector<std::string> positional;

    // Reading starts at index first, so the subcommand verb can be skipped. A value option takes
    // the next argument whatever it is. An option is refused as given twice only after its value
    // is taken, and any option not in either set is refused by name.
    Options(const Args& args, std::size_t first, const std::set<std::string>& valueNames,
            const std::set<std::string>& flagNames) {
        for (std::size_t i = first; i < args.size(); ++i) {
            const std::string& option = args[i];
            if (!option.starts_with("--")) {
                positional.push_back(option);
            } else if (flagNames.contains(option)) {
                if (!flags.insert(option).second) throw UsageError{option + " given twice"};
            } else if (valueNames.contains(option)) {
                if (i + 1 == args.size()) throw UsageError{option + " needs a value"};
                if (!values.emplace(option, args[++i]).second) throw UsageError{option + " given twice"};
            } else {
                throw UsageError{"unknown option " + option};
            }
        }
        // Read with the command line, before any file is: a clock no date can hold is a usage error,
        // and so are ids that no document could hold and bonuses outside their range.
        if (const auto clock = value("--now")) parseSeconds(*clock);
        for (const char* ids : {"--gnut-copy", "--team", "--current", "--locked", "--bonuses"})
            if (const auto text = value(ids)) textOption(ids, *text);
        // --bonuses is held both to textOption and to the ID=NUMBER form. Both results are
        // discarded here and parsed again where they are used.
        if (const auto text = value("--bonuses")) parseBonuses(*text);
    }
    std::optional<std::string> value(const std::string& name) const {
        const auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    std::string required(const std::string& name) const {
        if (auto v = value(name)) return *v;
        throw UsageError{"no " + name + " given"};
    }
    bool flag(const std::string& name) const { return flags.contains(name); }
    // --now is parsed again on each call, so callers call this once and pass the result along,
    // keeping one clock for decoding, fingerprinting and encoding.
    double now() const { return value("--now") ? parseSeconds(*value("--now")) : raid::currentCaptureTime(); }
    // Both zero and two or more positional arguments are refused.
    std::string onlyPositional(const std::string& what) const {
        if (positional.size() != 1) throw UsageError{"give exactly one " + what};
        return positional.front();
    }
};

raid::ChampionDataset catalogueOf(const Options& o) {
    return loadCatalogue(o.value("--catalogue"));
}

// A file over its limit is refused with the caller's sentence, thrown as AccountSnapshotError
// before any parsing.
std::string readLimited(const std::string& path, std::size_t limit, const std::string& tooLarge) {
    std::string bytes = readFileUpTo(path, limit);
    if (bytes.size() > limit) throw raid::AccountSnapshotError(tooLarge);
    return bytes;
}

// Small files are capped at 262144 bytes, that is 256 KiB.
json::Value readSmallJSON(const std::string& path, const std::string& what) {
    return json::parse(readLimited(path, kSmallFileLimit, "The " + what + " file is too large."));
}

// Sorted keys and unescaped slashes give the same bytes for the same report, so reports can be
// compared as text.
std::string pretty(const json::Value& value) {
    return json::write(value, {.sortKeys = true, .pretty = true, .escapeSlash = false});
}

// --- benchmark ---

int benchmarkMake(const Options& o) {
    // now is read once and used for the decode, the fingerprint and the encoding alike. An
    // observation that carries its own fingerprint keeps it. The file is written with
    // writeFileReplacing, and then the fingerprint is printed on its own line.
    const double now = o.now();
    const raid::AccountSnapshot capture = raid::AccountCoding::decode(readCaptureFile(o.required("--capture")), now);
    raid::ClanBossBenchmark::Observation observation = raid::ClanBossBenchmark::decodeObservation(
        json::asObject(readSmallJSON(o.required("--observation"), "observation"), "observation"));
    // An observation measured on this capture may leave its fingerprint to be filled here.
    if (!observation.snapshotSHA256) observation.snapshotSHA256 = raid::ClanBossBenchmark::snapshotFingerprint(capture, now);
    const raid::ClanBossExperiment experiment(capture, std::move(observation));
    writeFileReplacing(experiment.encoded(now), o.required("--out"));
    std::cout << *experiment.observation.snapshotSHA256 << '\n';
    return 0;
}

// The experiment is the only positional argument and is held to the experiment's own file limit.
// Mode defaults to readyNow and the boss affinity to none.
int benchmarkReport(const Options& o) {
    const double now = o.now();
    const std::string bytes = readLimited(o.onlyPositional("experiment file"), raid::ClanBossExperiment::kFileLimit,
                                          "The experiment exceeds the local file limit.");
    const raid::ClanBossExperiment experiment = raid::ClanBossExperiment::decode(bytes, now);
    const auto mode = o.value("--mode") ? parseRaw(raid::kTeamPlanningModeRaw, "--mode", *o.value("--mode"))
                                        : raid::TeamPlanningMode::readyNow;
    std::optional<raid::Affinity> affinity;
    if (auto text = o.value("--boss-affinity")) affinity = parseRaw(raid::kAffinityRaw, "--boss-affinity", *text);
    std::cout << experiment.report(catalogueOf(o), mode, affinity, now).encoded() << '\n';
    return 0;
}

// --- search reviews ---

struct ReviewInputs {
    // The difficulty stays ultraNightmare unless --difficulty is given.
    std::vector<raid::Champion> roster;
    raid::ClanBossDifficulty difficulty = raid::ClanBossDifficulty::ultraNightmare;
    std::optional<raid::Affinity> affinity;
    std::set<std::string> locked;
    std::map<std::string, double> bonuses;
};

// The capture is turned into the research roster against the chosen catalogue. Locked IDs go into
// a set, so duplicates collapse.
ReviewInputs reviewInputs(const Options& o) {
    ReviewInputs in;
    const double now = o.now();
    const raid::AccountSnapshot capture = raid::AccountCoding::decode(readCaptureFile(o.required("--capture")), now);
    in.roster = raid::researchRoster(capture, catalogueOf(o));
    if (auto text = o.value("--difficulty")) in.difficulty = parseRaw(raid::kClanBossDifficultyRaw, "--difficulty", *text);
    if (auto text = o.value("--boss-affinity")) in.affinity = parseRaw(raid::kAffinityRaw, "--boss-affinity", *text);
    if (auto text = o.value("--locked"))
        for (const std::string& id : parseList("--locked", *text)) in.locked.insert(id);
    if (auto text = o.value("--bonuses")) in.bonuses = parseBonuses(*text);
    return in;
}

// Both reviews share these options. ranking-stability adds --cases.
const std::set<std::string> kReviewOptions{"--capture", "--catalogue", "--difficulty", "--boss-affinity",
                                           "--locked",  "--bonuses",   "--now"};

// Positional arguments are refused. --exhaustive is a flag passed straight to the audit.
int searchAuditCommand(const Args& args) {
    const Options o(args, 0, kReviewOptions, {"--exhaustive"});
    if (!o.positional.empty()) throw UsageError{"unexpected argument \"" + o.positional.front() + "\""};
    const ReviewInputs in = reviewInputs(o);
    const auto report = raid::ClanBossOfflineSearchAudit::run(in.roster, in.difficulty, in.affinity, in.locked,
                                                              in.bonuses, o.flag("--exhaustive"));
    std::cout << pretty(raid::ClanBossOfflineSearchAudit::encode(report)) << '\n';
    return 0;
}

int rankingStabilityCommand(const Args& args) {
    std::set<std::string> names = kReviewOptions;
    names.insert("--cases");
    const Options o(args, 0, names, {"--copy-strikes"});
    if (!o.positional.empty()) throw UsageError{"unexpected argument \"" + o.positional.front() + "\""};
    const ReviewInputs in = reviewInputs(o);
    // A --cases file replaces the built-in diagnostic cases entirely. It does not add to them.
    std::vector<raid::ClanBossScoringAssumptions> cases = raid::ClanBossScoringAssumptions::diagnostics();
    if (auto path = o.value("--cases"))
        cases = json::decodeObjects(json::asArray(readSmallJSON(*path, "cases"), "cases"), "cases",
                                    raid::decodeClanBossScoringAssumptions);
    const auto report = raid::ClanBossRankingStability::run(in.roster, in.difficulty, in.affinity, in.locked,
                                                            in.bonuses, cases, o.flag("--copy-strikes"));
    std::cout << pretty(raid::ClanBossRankingStability::encode(report)) << '\n';
    return 0;
}

// --- study ---

raid::ClanBossValidationStudy readStudy(const std::string& path, double now) {
    const std::string bytes =
        readLimited(path, raid::ClanBossValidationStudy::kFileLimit, "The study exceeds its file limit.");
    return raid::ClanBossValidationStudy::decode(bytes, now);
}

// --affinity and --phase are required, while the difficulty keeps the Context's own default unless
// given. The capture is decoded before the study kind is checked, so a command line with neither
// --teams nor --gnut is refused only after the capture has been read.
int studyMake(const Options& o) {
    const double now = o.now();
    raid::AccountSnapshot capture = raid::AccountCoding::decode(readCaptureFile(o.required("--capture")), now);
    raid::ClanBossValidationStudy::Context context;
    if (auto text = o.value("--difficulty")) context.difficulty = parseRaw(raid::kClanBossDifficultyRaw, "--difficulty", *text);
    context.affinity = parseRaw(raid::kAffinityRaw, "--affinity", o.required("--affinity"));
    context.bossPhase = parseRaw(raid::kBossPhaseRaw, "--phase", o.required("--phase"));
    raid::ClanBossValidationStudy study;
    if (auto teams = o.value("--teams")) {
        // Any Gnut option alongside --teams is refused, even when --gnut itself is absent.
        if (o.flag("--gnut") || o.value("--current") || o.value("--gnut-copy"))
            throw UsageError{"--teams and the Gnut study options exclude each other"};
        study = raid::ClanBossValidationStudy::make(
            std::move(capture), context,
            json::decodeObjects(json::asArray(readSmallJSON(*teams, "teams"), "teams"), "teams", raid::decodeStudyTeam),
            now);
    } else if (o.flag("--gnut")) {
        // Without --current, makeGnutReplacement gets nullopt rather than a list. --gnut-copy goes
        // through as an optional, too.
        std::optional<std::vector<std::string>> current;
        if (auto text = o.value("--current")) current = parseList("--current", *text);
        study = raid::ClanBossValidationStudy::makeGnutReplacement(std::move(capture), context, current,
                                                                   o.value("--gnut-copy"), now);
    } else {
        throw UsageError{"give --teams FILE or --gnut"};
    }
    // The study is written before its ID is printed.
    writeFileReplacing(study.encoded(now), o.required("--out"));
    std::cout << study.id << '\n';
    return 0;
}

// Prints one protocol fingerprint per study team, keyed by team ID. The issues listed are those of
// the --team arm if one is named, otherwise those of the whole study.
int studyProtocol(const Options& o) {
    const raid::ClanBossValidationStudy study = readStudy(o.onlyPositional("study file"), o.now());
    json::Object out;
    json::Object fingerprints;
    for (const auto& team : study.teams) fingerprints.add(team.id, study.protocolSHA256(team.id));
    out.add("protocolSHA256", std::move(fingerprints));
    const auto team = o.value("--team");
    // The arm is found as its fingerprint finds it: one the study lacks is "Unknown study team.",
    // never the study's issues without that arm's part, which would hide a mistyped arm's issues.
    if (team) (void)study.protocolSHA256(*team);
    out.add("protocolIssues", json::encodeStrings(team ? study.protocolIssues(*team) : study.protocolIssues()));
    std::cout << pretty(out) << '\n';
    return 0;
}

// confirmed is true for "record" and false for "observe". The lock lives until the function
// returns, so the read, the change and the write happen with it held.
int studyAdd(const Options& o, bool confirmed) {
    const double now = o.now();
    const std::string path = o.onlyPositional("study file");
    // Read, add and write back as one step: another record or observe waits its turn.
    const FileChangeLock lock(path);
    raid::ClanBossValidationStudy study = readStudy(path, now);
    raid::ClanBossValidationStudy::Run run =
        raid::decodeStudyRun(json::asObject(readSmallJSON(o.required("--run"), "run"), "run"));
    // A recorded run goes through record. An observed one goes through retainObservation.
    if (confirmed) study.record(std::move(run), now);
    else study.retainObservation(std::move(run), now);
    writeFileReplacing(study.encoded(now), path);
    // The count printed includes the run just added.
    std::cout << study.runs.size() << " runs\n";
    return 0;
}

int studyReport(const Options& o) {
    const double now = o.now();
    const raid::ClanBossValidationStudy study = readStudy(o.onlyPositional("study file"), now);
    const auto report = raid::ValidationStudyReport::report(study, catalogueOf(o), now);
    std::cout << pretty(raid::ValidationStudyReport::encode(report)) << '\n';
    return 0;
}

// Refusals of the research code and unreadable files end with exit 1 and their sentence.
template <class Run>
int guarded(Run run) {
    // Only these two kinds of error become refusals. Any other exception, usage errors included,
    // passes to the caller.
    try {
        return run();
    } catch (const raid::UserFacingError& e) {
        return refuse(e.what());
    } catch (const json::DecodeError& e) {
        return refuse(e.what());
    }
}

}  // namespace

// The verb is args[0], and options are read from index 1. make refuses positional arguments, while
// report takes exactly one, the experiment file.
int benchmark(const Args& args) {
    if (args.empty()) throw UsageError{"give make or report"};
    if (args[0] == "make") {
        const Options o(args, 1, {"--capture", "--observation", "--out", "--now"}, {});
        if (!o.positional.empty()) throw UsageError{"unexpected argument \"" + o.positional.front() + "\""};
        return guarded([&] { return benchmarkMake(o); });
    }
    if (args[0] == "report") {
        const Options o(args, 1, {"--catalogue", "--mode", "--boss-affinity", "--now"}, {});
        return guarded([&] { return benchmarkReport(o); });
    }
    throw UsageError{"unknown benchmark command \"" + args[0] + "\""};
}

// Unlike benchmark and study, which build their Options before the guard, this command and
// ranking-stability build theirs inside it.
int searchAudit(const Args& args) {
    return guarded([&] { return searchAuditCommand(args); });
}

int rankingStability(const Args& args) {
    return guarded([&] { return rankingStabilityCommand(args); });
}

int study(const Args& args) {
    if (args.empty()) throw UsageError{"give make, protocol, record, observe or report"};
    const std::string& verb = args[0];
    if (verb == "make") {
        const Options o(args, 1,
                        {"--capture", "--out", "--difficulty", "--affinity", "--phase", "--teams", "--current",
                         "--gnut-copy", "--now"},
                        {"--gnut"});
        if (!o.positional.empty()) throw UsageError{"unexpected argument \"" + o.positional.front() + "\""};
        return guarded([&] { return studyMake(o); });
    }
    if (verb == "protocol") {
        const Options o(args, 1, {"--team", "--now"}, {});
        return guarded([&] { return studyProtocol(o); });
    }
    // record and observe accept the same options and share studyAdd, differing only in the
    // confirmed flag.
    if (verb == "record" || verb == "observe") {
        const Options o(args, 1, {"--run", "--now"}, {});
        return guarded([&] { return studyAdd(o, verb == "record"); });
    }
    if (verb == "report") {
        const Options o(args, 1, {"--catalogue", "--now"}, {});
        return guarded([&] { return studyReport(o); });
    }
    throw UsageError{"unknown study command \"" + verb + "\""};
}

}  // namespace vqtool
