// velquarine-tool recommend: the team recommendation for one content from a captured account,
// as the recommendation screen asks for it, told in the reason formatter's words or as JSON.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "capture_arguments.hpp"
#include "catalogue_file.hpp"
#include "catalogue/champion_dataset.hpp"
#include "commands.hpp"
#include "plain_text.hpp"
#include "json/json.hpp"
#include "json_output.hpp"
#include "recommendation/captured_roster.hpp"
#include "recommendation/reason_formatter.hpp"
#include "recommendation/reason_lines.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/roster_planner.hpp"
#include "recommendation/team_planning_mode.hpp"

namespace vqtool {

namespace {

// Holds the parsed command line. The content default is never used, because parseArguments refuses
// a command line without --content. Unless given, mode is readyNow, three teams are asked for and
// the output is text.
struct RecommendArguments {
    std::string capture;
    raid::GameContent content = raid::GameContent::clanBoss;
    std::optional<std::string> catalogue;
    std::optional<std::string> encounter;
    raid::TeamPlanningMode mode = raid::TeamPlanningMode::readyNow;
    std::int64_t teams = 3;
    std::vector<std::string> locked;
    std::vector<std::string> preferred;
    std::optional<raid::Affinity> bossAffinity;
    std::vector<std::string> opponents;
    std::optional<double> now;
    bool json = false;
};

// Every option except --json takes the next argument as its value. Each option may appear once,
// --json included, and their order is free. A value is parsed as soon as it is read, so a bad
// --mode or --teams is refused before any file is opened. numberFrom is given the bounds 1 and 100
// for --teams.
RecommendArguments parseArguments(const Args& args) {
    RecommendArguments a;
    std::optional<std::string> capture;
    std::optional<raid::GameContent> content;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--json") {
            if (a.json) throw UsageError{"--json given twice"};
            a.json = true;
            continue;
        }
        if (!option.starts_with("--")) throw UsageError{"unexpected argument \"" + option + "\""};
        // The option is recorded before its value is checked and before its name is matched, so a
        // final "--bogus" with nothing after it is refused as needing a value rather than as
        // unknown.
        if (!seen.insert(option).second) throw UsageError{option + " given twice"};
        if (i + 1 == args.size()) throw UsageError{option + " needs a value"};
        // The next argument is taken whatever it is, so "--encounter --json" sets the encounter
        // path to "--json" and leaves the output as text.
        const std::string& value = args[++i];
        if (option == "--capture") {
            capture = value;
        } else if (option == "--content") {
            content = parseRaw(raid::kGameContentRaw, option, value);
        } else if (option == "--catalogue") {
            a.catalogue = value;
        } else if (option == "--encounter") {
            a.encounter = value;
        } else if (option == "--mode") {
            a.mode = parseRaw(raid::kTeamPlanningModeRaw, option, value);
        } else if (option == "--teams") {
            a.teams = numberFrom<std::int64_t>(option, value, 1, 100);
        } else if (option == "--locked") {
            a.locked = parseList(option, value);
        } else if (option == "--preferred") {
            a.preferred = parseList(option, value);
        } else if (option == "--boss-affinity") {
            a.bossAffinity = parseRaw(raid::kAffinityRaw, option, value);
        } else if (option == "--opponents") {
            a.opponents = parseList(option, value);
        } else if (option == "--now") {
            a.now = parseSeconds(value);
        } else {
            throw UsageError{"unknown option " + option};
        }
    }
    // The required options are checked only after the whole line is read, so either may come
    // anywhere.
    if (!capture) throw UsageError{"no capture file given (--capture)"};
    if (!content) throw UsageError{"no content given (--content)"};
    a.capture = *capture;
    a.content = *content;
    return a;
}

// A result longer than the limit means the file is larger than the limit. It is refused before
// parsing, and no encounter is decoded from it.
raid::EncounterContext readEncounter(const std::string& path) {
    const std::string bytes = readFileUpTo(path, raid::kEncounterContextByteLimit);
    if (bytes.size() > raid::kEncounterContextByteLimit) throw std::runtime_error("The encounter file is too large.");
    return raid::decodeEncounterContext(json::asObject(json::parse(bytes), "encounter"));
}

// Locks and preferences name a copy ("<champion>#copy<N>") or a champion; they reach the
// engine through the roster planner, as the recommendation screen's pins do.
raid::RosterPlanner::Plan planRoster(const std::vector<raid::Champion>& roster, const RecommendArguments& a) {
    // Each copy is keyed by its champion ID, which is the copy ID cut at its last "#copy":
    // "kael#copy2" becomes "kael". An ID without "#copy" gives npos, and substr keeps the whole
    // ID. The order vector holds champions in their first-seen roster order, so the planner gets
    // them in that order rather than sorted by the map.
    std::map<std::string, raid::RosterPlanner::Entry> entries;
    std::vector<std::string> order;
    std::map<std::string, std::string> championOfCopy;
    for (const raid::Champion& c : roster) {
        const std::string champion = c.id.substr(0, c.id.rfind("#copy"));
        auto [it, added] = entries.try_emplace(champion);
        if (added) {
            it->second.championID = champion;
            order.push_back(champion);
        }
        it->second.copies.push_back({c.id, false, 0});
        championOfCopy[c.id] = champion;
    }
    // An ID is looked up first as a copy and then as a champion. An ID that is neither is a usage
    // error naming the option that carried it.
    const auto entryOf = [&](const std::string& option, const std::string& id) -> raid::RosterPlanner::Entry& {
        const auto copy = championOfCopy.find(id);
        const auto found = entries.find(copy != championOfCopy.end() ? copy->second : id);
        if (found == entries.end()) throw UsageError{option + ": the capture holds no copy or champion \"" + id + "\""};
        return found->second;
    };
    for (const std::string& id : a.locked) {
        raid::RosterPlanner::Entry& entry = entryOf("--locked", id);
        entry.isLocked = true;
        // Locking a copy ID also pins that instance. Locking a champion ID locks the champion
        // without choosing a copy. When two copies of one champion are locked, the later one is
        // pinned.
        if (championOfCopy.contains(id)) entry.lockedInstanceID = id;
    }
    // A preference marks only the champion, even when a copy ID names it.
    for (const std::string& id : a.preferred) entryOf("--preferred", id).isPreferred = true;

    std::vector<raid::RosterPlanner::Entry> list;
    // The entries are copied after locks and preferences are set, so the flags reach the planner.
    for (const std::string& champion : order) list.push_back(entries.at(champion));
    return raid::RosterPlanner::plan(list, a.mode);
}

// Turns a raw enum spelling into words for the text output: "a_b_c" becomes "a b c".
std::string words(std::string_view raw) {
    std::string text(raw);
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}

// Every name, ID and reason goes through visibleText before it is printed. The reason and gap
// sections appear only when they have lines.
void printTeam(std::ostream& out, const raid::TeamRecommendation& team) {
    out << "  Members:\n";
    for (const raid::TeamMember& m : team.members)
        out << "    " << visibleText(m.champion.name) << " (" << visibleText(m.champion.id) << "): " << words(raid::rawValue(m.role))
            << (m.isLeader ? ", leader" : "") << '\n';
    out << "  Turn order:\n";
    // Turn order is numbered from 1.
    for (std::size_t i = 0; i < team.turnOrder.size(); ++i)
        out << "    " << i + 1 << ". " << visibleText(team.turnOrder[i].championName) << ": "
            << raid::ReasonFormatter::turnOrderPhrase(team.turnOrder[i].roleLabel) << '\n';
    const auto lines = raid::ReasonFormatter::groupedLines(team.reasons);
    if (!lines.empty()) {
        out << "  Why it works:\n";
        for (const auto& line : lines) out << "    " << visibleText(line.title) << ": " << visibleText(line.detail()) << '\n';
    }
    if (!team.gaps.empty()) {
        out << "  Watch out:\n";
        for (const raid::Reason& gap : team.gaps) out << "    " << visibleText(raid::ReasonFormatter::sentence(gap)) << '\n';
    }
}

// Scores are printed fixed to one decimal, so 12.345 shows as "12.3". With no teams, the
// single-carry alternative and the roster advice are still printed if present.
void printResult(std::ostream& out, const raid::RecommendationResult& result) {
    if (result.teams.empty()) out << "No team to recommend.\n";
    for (std::size_t i = 0; i < result.teams.size(); ++i) {
        std::ostringstream score;
        score.precision(1);
        score << std::fixed << result.teams[i].score;
        out << "Team " << i + 1 << " (score " << score.str() << ")\n";
        printTeam(out, result.teams[i]);
    }
    if (result.singleCarryAlternative) {
        out << "Single-carry alternative\n";
        printTeam(out, *result.singleCarryAlternative);
    }
    if (!result.rosterAdvice.empty()) {
        out << "Roster advice:\n";
        for (const raid::Reason& advice : result.rosterAdvice)
            out << "  " << visibleText(raid::ReasonFormatter::sentence(advice)) << '\n';
    }
}

std::vector<raid::Champion> opponentsOf(const std::vector<std::string>& ids, const raid::ChampionDataset& catalogue) {
    std::vector<raid::Champion> opponents;
    for (const std::string& id : ids) {
        const raid::Champion* c = catalogue.champion(id);
        if (c == nullptr) throw UsageError{"--opponents: the catalogue has no champion \"" + id + "\""};
        opponents.push_back(*c);
    }
    return opponents;
}

}  // namespace

// Arguments are parsed first, so usage errors come before any file is read. The capture is read
// outside the try, so its errors are not turned into refusals here. Inside the try, decode and
// catalogue errors end with exit 1 and their sentence. --now replaces the current time when the
// capture is decoded.
int recommend(const Args& args) {
    const RecommendArguments a = parseArguments(args);
    const std::string bytes = readCaptureFile(a.capture);
    try {
        const raid::AccountSnapshot snapshot = raid::AccountCoding::decode(bytes, a.now.value_or(raid::currentCaptureTime()));
        const raid::ChampionDataset catalogue =
            loadCatalogue(a.catalogue);
        const raid::EncounterContext encounter = a.encounter ? readEncounter(*a.encounter) : raid::EncounterContext{};
        const std::vector<raid::Champion> opponents = opponentsOf(a.opponents, catalogue);

        const std::vector<raid::Champion> copies = raid::capturedRoster(snapshot, catalogue);
        // Captured copies whose champion the catalogue lacks are dropped with a warning rather
        // than a refusal. With 10 captured copies and 8 in the roster, the warning counts 2.
        if (copies.size() < snapshot.champions.size())
            std::cerr << "velquarine-tool recommend: " << snapshot.champions.size() - copies.size()
                      << " captured copies name champions the catalogue lacks and are left out\n";
        const raid::RosterPlanner::Plan plan = planRoster(copies, a);
        // The roster keeps the captured order, filtered to the copies the plan includes.
        std::vector<raid::Champion> roster;
        for (const raid::Champion& c : copies)
            if (plan.includedInstanceIDs.contains(c.id)) roster.push_back(c);

        // Only readyNow sets this flag, and it is passed at three places in the engine's
        // constructor. The difficulties and the arena strategy are fixed here, and no option of
        // this command changes them.
        const bool captured = a.mode == raid::TeamPlanningMode::readyNow;
        const raid::RecommendationEngine engine(raid::ClanBossDifficulty::ultraNightmare, captured, captured,
                                                raid::DungeonDifficulty::normal, raid::ArenaStrategy::speed, encounter,
                                                captured, {});
        // The plan's preferred and locked instances and its readiness bonuses go to the engine
        // alongside the requested team count.
        const raid::RecommendationResult result = engine.recommendWithProvenLineup(
            roster, a.content, a.bossAffinity, a.teams, plan.preferredInstanceIDs, plan.lockedInstanceIDs, opponents,
            plan.readinessBonuses, std::nullopt);
        if (a.json)
            std::cout << jsonOutput(raid::encode(result)) << '\n';
        else
            printResult(std::cout, result);
        return 0;
    } catch (const raid::AccountSnapshotError& e) {
        return refuse(e.what());
    } catch (const json::DecodeError& e) {
        return refuse(e.what());
    }
}

}  // namespace vqtool
