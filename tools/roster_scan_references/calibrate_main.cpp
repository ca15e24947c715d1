// calibrate-roster-scan DATA_FOLDER [--pages N] [--first-seed S] [--threads N] [--references FILE] [--misreads]
//                      [--write-pages FOLDER] [--hold-out N] [--varied]
// Measures recognition on game-like screenshots drawn from calibration seeds (never the tests'
// seeds), or on varied ones, against reference prints made afresh from the portraits (or read
// from FILE), and prints the figures the descriptor's scale, the reference placements and the
// resolution margin are chosen by. --help or -h prints the usage; a number that is not a whole one
// within its option's range ("1e3", "-1", "6x") is a usage error, exit 2, as is anything unknown.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <set>
#include <string>

#include "catalogue/champion_dataset.hpp"
#include "common/number_text.hpp"
#include "reader/common/standard_output.hpp"
#include "reference_generator.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_scan_cell_resolver.hpp"
#include "rosterscan/roster_scan_matching.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_scan_measurement.hpp"

namespace {

void printRow(const char* name, const std::vector<double>& values, std::initializer_list<double> shares) {
    std::printf("%-34s", name);
    for (double share : shares) std::printf("  p%-5g %.3f", share * 100, raid::testing::percentile(values, share));
    std::printf("  (%zu)\n", values.size());
}

constexpr const char* kCalibrationUsage =
    "usage: calibrate-roster-scan DATA_FOLDER [--pages N] [--first-seed S] [--threads N] [--references FILE] [--misreads]"
    " [--write-pages FOLDER] [--hold-out N] [--varied]\n";

// The largest page count and hold-out step, and the most threads, a run is asked for.
constexpr int kMaxPages = 1000000;
constexpr int kMaxThreads = 256;

// A mistake in the command line: what was wrong, then the usage, and the usage exit code.
int calibrationUsageError(const std::string& sentence) {
    std::cerr << "calibrate-roster-scan: " << sentence << '\n' << kCalibrationUsage;
    return 2;
}

// An option's number read whole, as velquarine-tool reads its numbers, into `into`; the usage
// error's sentence, naming the option and the value, when it is none within low ... high.
template <class T>
std::optional<std::string> readNumber(const std::string& option, const char* text, T low, T high, T& into) {
    if (const auto number = raid::numberIn<T>(text, low, high)) {
        into = *number;
        return std::nullopt;
    }
    return option + " takes a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + text + "\"";
}

// How the same cards would read under other rules: each card's candidate distances judged by the
// program's own resolver, as the scan would judge them (a card alone, duplicates not counted).
// Per rule: of the cards of champions with prints, those read right with nothing to review, those
// sent to review by their distance alone (their champion the nearest, yet beyond the match
// distance) and those that would read confidently as another had their champion no prints; of
// the held-out champions' cards, those read confidently as another.
template <class Margin>
void printRuleRow(const raid::testing::RosterScanMeasurement& m, const char* name, double bound, Margin margin) {
    using Kind = raid::RosterScanCellResolver::Resolution::Kind;
    auto kindOf = [&](const std::vector<double>& distances) {
        std::vector<raid::RosterScanMatch> matches;
        for (std::size_t i = 0; i < distances.size(); ++i)   // one candidate per champion
            matches.push_back({{std::to_string(i), "", {}, 0}, distances[i]});
        return raid::RosterScanCellResolver::resolve(matches, bound, margin).kind;
    };
    std::int64_t clean = 0, farOnly = 0, unknown = 0, heldOut = 0;
    for (const auto& candidates : m.candidateDistances) {
        std::vector<double> all, others;
        for (const auto& [right, d] : candidates) {
            all.push_back(d);
            if (!right) others.push_back(d);
        }
        const Kind kind = kindOf(all);
        if (!candidates.empty() && candidates[0].first && kind == Kind::confident) ++clean;
        if (!candidates.empty() && candidates[0].first && kind == Kind::unmatched) ++farOnly;
        if (kindOf(others) == Kind::confident) ++unknown;
    }
    for (const auto& distances : m.heldOutCandidateDistances)
        if (kindOf(distances) == Kind::confident) ++heldOut;
    const double cards = static_cast<double>(std::max<std::size_t>(1, m.candidateDistances.size()));
    const double heldOutCards = static_cast<double>(std::max<std::size_t>(1, m.heldOutCandidateDistances.size()));
    std::printf("%-22s %5.3f   %8.2f %%   %8.2f %%   %8.2f %%   %8.2f %%\n", name, bound, 100.0 * static_cast<double>(clean) / cards,
                100.0 * static_cast<double>(farOnly) / cards, 100.0 * static_cast<double>(heldOut) / heldOutCards,
                100.0 * static_cast<double>(unknown) / cards);
}

void printRuleSweep(const raid::testing::RosterScanMeasurement& m) {
    std::printf("rule                   match     right,      sent by     held-out     without its\n"
                "                       distance  no review   distance    confident    prints, confident\n");
    for (double bound : {0.60, 0.85}) printRuleRow(m, "margin 0.03", bound, 0.03);
    for (double ratio = 0.60; ratio < 0.9501; ratio += 0.025) {
        char name[32];
        std::snprintf(name, sizeof name, "ratio %.3f", ratio);
        for (double bound : {0.75, 0.85}) printRuleRow(m, name, bound, raid::RosterScanCellResolver::RelativeMargin{ratio});
    }
}

double share(std::int64_t part, std::int64_t whole) { return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0; }

}  // namespace

int main(int argc, char** argv) {
    raid::reader::StandardOutput output;
    std::string data, referencesFile, pagesFolder;
    int pages = 40, threads = 1, holdOut = 0;
    std::uint64_t firstSeed = raid::testing::kCalibrationSeedBase;
    bool misreads = false;
    auto variety = raid::testing::RosterPageVariety::gameDrawn;
    if (const auto answered = raid::reader::answerHelp(output, argc, argv, kCalibrationUsage)) return *answered;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = nullptr;
        if (arg == "--pages" || arg == "--first-seed" || arg == "--threads" || arg == "--hold-out" ||
            arg == "--references" || arg == "--write-pages") {
            if (i + 1 == argc) return calibrationUsageError(arg + " needs a value");
            value = argv[++i];
        }
        std::optional<std::string> mistake;
        if (arg == "--pages") mistake = readNumber(arg, value, 1, kMaxPages, pages);
        else if (arg == "--first-seed") mistake = readNumber(arg, value, std::uint64_t{0}, UINT64_MAX, firstSeed);
        else if (arg == "--threads") mistake = readNumber(arg, value, 1, kMaxThreads, threads);
        else if (arg == "--hold-out") mistake = readNumber(arg, value, 0, kMaxPages, holdOut);
        else if (arg == "--references") referencesFile = value;
        else if (arg == "--misreads") misreads = true;
        else if (arg == "--write-pages") pagesFolder = value;
        else if (arg == "--varied") variety = raid::testing::RosterPageVariety::varied;
        else if (arg.starts_with("-")) return calibrationUsageError("unknown option " + arg);
        else if (data.empty()) data = arg;
        else return calibrationUsageError("more than one data folder: " + arg);
        if (mistake) return calibrationUsageError(*mistake);
    }
    if (data.empty()) return calibrationUsageError("no data folder given");
    if (firstSeed < raid::testing::kCalibrationSeedBase)
        std::cerr << "warning: seeds below " << raid::testing::kCalibrationSeedBase << " are the tests' own\n";
    try {
        const std::filesystem::path avatars = std::filesystem::path(data) / "images" / "avatar";
        raid::RosterScanReferenceDatabase references;
        if (referencesFile.empty()) {
            references = refgen::generateReferences(avatars, raid::ChampionDataset::load().champions).database;
        } else {
            std::ifstream in(referencesFile, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            references = raid::RosterScanReferenceDatabase::decodeFile(text.str());
        }
        const auto art = raid::testing::loadReferencePortraits(avatars, references);
        // Champions left out of the prints, another set than the tests hold out.
        const std::set<std::string> heldOut =
            holdOut > 0 ? raid::testing::everyNthChampion(references, static_cast<std::size_t>(holdOut), 6) : std::set<std::string>{};
        references = raid::testing::withoutChampions(std::move(references), heldOut);
        if (!pagesFolder.empty()) {
            // The pages to look at, as the scan gets them (the JPEG decoded), in PNG files named by seed.
            for (int n = 0; n < pages; ++n) {
                const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(n);
                const auto bytes = raid::testing::encodeImage(raid::decodeImage(raid::testing::drawMeasurementPage(seed, art, variety).file()));
                std::ofstream(std::filesystem::path(pagesFolder) / ("page-" + std::to_string(seed) + ".png"), std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
            return 0;
        }
        std::vector<std::future<raid::testing::RosterScanMeasurement>> parts;
        for (int t = 0; t < threads; ++t)
            parts.push_back(std::async(std::launch::async, [&, t] {
                raid::testing::RosterScanMeasurement m;
                for (int n = t; n < pages; n += threads)
                    m.add(raid::testing::measureRosterScan(firstSeed + static_cast<std::uint64_t>(n), 1, art, references, heldOut, variety));
                return m;
            }));
        raid::testing::RosterScanMeasurement m;
        for (auto& part : parts) m.add(part.get());

        std::printf("%zu references of %zu champions; %lld pages from seed %llu (%lld refused)\n", references.references.size(),
                    art.size(), static_cast<long long>(m.pages), static_cast<unsigned long long>(firstSeed),
                    static_cast<long long>(m.pagesRefused));
        std::printf("filled cards %lld (11 x 5: %lld, 13 x 8: %lld), empty slots %lld, reads off the drawn grid %lld\n",
                    static_cast<long long>(m.filledCards), static_cast<long long>(m.cardsByColumns[11]),
                    static_cast<long long>(m.cardsByColumns[13]), static_cast<long long>(m.emptyCards),
                    static_cast<long long>(m.offGrid));
        std::printf("top-1 %lld (%.2f %%), confident and wrong %lld, not confident %lld of which the right champion offered %lld "
                    "(%.1f %%), empty slots read empty %lld (%.1f %%)\n",
                    static_cast<long long>(m.topOne), share(m.topOne, m.filledCards), static_cast<long long>(m.confidentWrong),
                    static_cast<long long>(m.notConfident), static_cast<long long>(m.rightAmongOffered),
                    share(m.rightAmongOffered, m.notConfident), static_cast<long long>(m.emptiesReadEmpty),
                    share(m.emptiesReadEmpty, m.emptyCards));
        std::printf("as an unknown champion: not recognised %.1f %%, close call %.1f %%, confidently another %.1f %%\n",
                    share(m.unknownUnmatched, m.filledCards), share(m.unknownCloseCall, m.filledCards),
                    share(m.unknownConfident, m.filledCards));
        std::printf("right with nothing to review %lld (%.2f %%), not recognised though the nearest %lld (%.2f %%); champions "
                    "without prints: %lld cards, read as a lone confident card of another %lld (%.2f %%)\n",
                    static_cast<long long>(m.cleanRight), share(m.cleanRight, m.filledCards),
                    static_cast<long long>(m.unrecognizedNearest), share(m.unrecognizedNearest, m.filledCards),
                    static_cast<long long>(m.heldOutCards), static_cast<long long>(m.heldOutClean), share(m.heldOutClean, m.heldOutCards));
        printRuleSweep(m);
        printRow("right champion's distance", m.rightDistances, {0.5, 0.9, 0.99, 1.0});
        printRow("nearest other champion", m.nearestWrongDistances, {0.001, 0.01, 0.1, 0.5});
        printRow("empty slot, nearest reference", m.emptyDistances, {0.001, 0.01, 0.5});
        printRow("fitted row below the drawn card", m.rowOffsets, {0.01, 0.05, 0.25, 0.5, 0.75, 0.95, 0.99});
        printRow("fitted column right of the drawn card", m.columnOffsets, {0.01, 0.05, 0.25, 0.5, 0.75, 0.95, 0.99});
        if (misreads)
            for (const auto& line : m.misreads) std::printf("  %s\n", line.c_str());
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    if (const auto failure = output.finish()) {
        std::cerr << *failure << '\n';
        return 1;
    }
    return 0;
}
