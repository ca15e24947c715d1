#include "testing/roster_scan_measurement.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "clanboss/outcome_state.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_import_scan.hpp"
#include "rosterscan/roster_scan_json.hpp"

namespace raid::testing {

namespace {

std::string measuredDistanceText(double d) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", d);
    return text;
}

// The roster one page shows: champions drawn without repeats, a few empty slots among them,
// and on some pages the roster's end with empty slots after it.
std::vector<std::optional<std::string>> measuredPageRoster(ClanBossOutcome::Random& random, const std::vector<std::string>& ids,
                                                   std::size_t slots) {
    std::vector<std::string> pool = ids;
    std::vector<std::optional<std::string>> roster;
    const bool endsHere = random.uniform() < 0.25;
    const std::size_t end = endsHere ? slots - 1 - static_cast<std::size_t>(random.next() % (slots / 3)) : slots;
    for (std::size_t i = 0; i < end && !pool.empty(); ++i) {
        if (random.uniform() < 0.04) {
            roster.push_back(std::nullopt);
            continue;
        }
        const std::size_t pick = static_cast<std::size_t>(random.next() % pool.size());
        roster.push_back(pool[pick]);
        pool[pick] = pool.back();
        pool.pop_back();
    }
    return roster;
}

RosterScreenshot drawMeasuredPage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art, const std::vector<std::string>& ids) {
    const auto& sizes = rosterScreenSizes();
    const RosterScreenSize size = sizes[seed % sizes.size()];
    ClanBossOutcome::Random random{seed * 0x9E3779B97F4A7C15ull + 0x51};
    const std::int64_t columns = static_cast<double>(size.width) / static_cast<double>(size.height) > 1.8 ? 11 : 13;
    const std::int64_t rows = columns == 11 ? 5 : 8;
    const auto roster = measuredPageRoster(random, ids, static_cast<std::size_t>(columns * (rows + 3)));
    const double scroll = 1.6 * random.uniform();
    return drawRosterScreenshot(roster, art, {size.width, size.height, seed, scroll, std::nullopt});
}

std::vector<std::string> measuredChampions(const std::map<std::string, RgbaImage>& art) {
    std::vector<std::string> ids;
    for (const auto& [id, image] : art) ids.push_back(id);
    if (ids.empty()) throw std::invalid_argument("no portraits to draw");
    return ids;
}

RosterScanMeasurement measureOnePage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art,
                                  const std::vector<std::string>& ids, const RosterScanReferenceDatabase& references,
                                  const std::set<std::string>& heldOut) {
    RosterScanMeasurement m;
    m.pages = 1;
    const RosterScreenshot shot = drawMeasuredPage(seed, art, ids);
    const RosterScreenSize size{shot.picture.width, shot.picture.height};

    RosterImportCaptureCheck checked = RosterImportScan::checkScreenshot(decodeImage(shot.file()));
    const auto* fit = std::get_if<RosterGridFit>(&checked.check);
    if (!fit || !checked.pixels) {
        m.pagesRefused = 1;
        m.misreads.push_back("seed " + std::to_string(seed) + ": the grid check refused the page");
        return m;
    }
    const RosterScanGrid grid = fit->grid;
    const auto cells = grid.cardRects(checked.pixels->width, checked.pixels->height);
    const RosterImportReviewData data = RosterImportScan::scanPages({{0, std::make_shared<const RgbaImage>(std::move(*checked.pixels)), grid}}, 0, {}, {},
                                                                    [&] { return references; });
    const std::string where = "seed " + std::to_string(seed) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
    for (const RosterScanCard& card : data.cards) {
        const RosterScanCellRead& read = card.reads.front();
        const RosterScanPixelRect& cell = cells.at(static_cast<std::size_t>(read.row * grid.columns + read.column));
        const double cx = static_cast<double>(cell.x) + static_cast<double>(cell.width) / 2;
        const double cy = static_cast<double>(cell.y) + static_cast<double>(cell.height) / 2;
        const DrawnRosterCard* drawn = shot.cardAt(cx, cy);
        if (!drawn) {
            ++m.offGrid;
            continue;
        }
        m.rowOffsets.push_back((cy - (drawn->y + drawn->height / 2)) / shot.pitchY);
        m.columnOffsets.push_back((cx - (drawn->x + drawn->width / 2)) / shot.pitchX);
        const std::string at = where + " row " + std::to_string(read.row) + " column " + std::to_string(read.column) + ": ";
        if (!drawn->championID) {
            ++m.emptyCards;
            if (card.status == RosterScanCard::Status::probablyEmpty) ++m.emptiesReadEmpty;
            else m.misreads.push_back(at + "empty slot read " + caseName(card.status));
            m.emptyDistances.push_back(read.candidates.empty() ? 2.0 : read.candidates.front().distance);
            continue;
        }
        const std::string& truth = *drawn->championID;
        const bool clean = card.status == RosterScanCard::Status::confident && !card.needsAttention();
        if (heldOut.contains(truth)) {
            ++m.heldOutCards;
            if (clean) {
                ++m.heldOutClean;
                m.misreads.push_back(at + truth + " (no prints) read cleanly as " + card.championID.value_or("?") + " (" +
                                     measuredDistanceText(read.candidates.front().distance) + ")");
            }
            continue;
        }
        ++m.filledCards;
        ++m.cardsByColumns[grid.columns];
        std::optional<double> right, wrong;
        for (const RosterScanCandidate& c : read.candidates) {
            if (c.championID == truth) right = right ? right : std::optional(c.distance);
            else wrong = wrong ? wrong : std::optional(c.distance);
        }
        std::vector<RosterScanMatch> others;
        for (const RosterScanCandidate& c : read.candidates)
            if (c.championID != truth) others.push_back({{c.championID, "", {}, 0}, c.distance});
        switch (RosterScanCellResolver::resolve(others, maximumMatchDistance, kRosterScanResolutionMargin).kind) {
            case RosterScanCellResolver::Resolution::Kind::unmatched: ++m.unknownUnmatched; break;
            case RosterScanCellResolver::Resolution::Kind::ambiguous: ++m.unknownCloseCall; break;
            case RosterScanCellResolver::Resolution::Kind::confident: ++m.unknownConfident; break;
        }
        auto& distances = m.candidateDistances.emplace_back();
        for (const RosterScanCandidate& c : read.candidates) distances.emplace_back(c.championID == truth, c.distance);
        if (right) m.rightDistances.push_back(*right);
        if (wrong) m.nearestWrongDistances.push_back(*wrong);
        const bool correct = card.championID == truth;
        if (correct) ++m.topOne;
        if (correct && clean) ++m.cleanRight;
        if (card.status == RosterScanCard::Status::confident) {
            if (!correct) {
                ++m.confidentWrong;
                m.misreads.push_back(at + truth + " read confidently as " + card.championID.value_or("?"));
            }
            continue;
        }
        ++m.notConfident;
        const auto offered = card.closestMatchIDs(card.championID);
        const bool amongOffered = std::find(offered.begin(), offered.end(), truth) != offered.end();
        if (amongOffered) ++m.rightAmongOffered;
        m.misreads.push_back(at + truth + " " + caseName(card.status) + " as " + card.championID.value_or("nothing") +
                             (amongOffered ? "" : ", not offered") + " (right " + (right ? measuredDistanceText(*right) : "-") +
                             ", best " + (read.candidates.empty() ? "-" : measuredDistanceText(read.candidates.front().distance)) + ")");
    }
    return m;
}

}  // namespace

const std::vector<RosterScreenSize>& rosterScreenSizes() {
    static const std::vector<RosterScreenSize> sizes = {
        {2400, 1080}, {2048, 1536}, {1792, 828},  {1024, 768},  {2532, 1170}, {2560, 1600}, {3200, 1440}, {1620, 1080},
        {2340, 1080}, {2224, 1668}, {2688, 1242}, {1280, 800},  {2778, 1284}, {2388, 1668}, {2160, 1080}, {2160, 1620},
    };
    return sizes;
}

void RosterScanMeasurement::add(const RosterScanMeasurement& o) {
    for (auto [to, from] : {std::pair{&pages, o.pages}, {&pagesRefused, o.pagesRefused}, {&filledCards, o.filledCards},
                            {&topOne, o.topOne}, {&confidentWrong, o.confidentWrong}, {&notConfident, o.notConfident},
                            {&rightAmongOffered, o.rightAmongOffered}, {&emptyCards, o.emptyCards},
                            {&emptiesReadEmpty, o.emptiesReadEmpty}, {&offGrid, o.offGrid}, {&unknownUnmatched, o.unknownUnmatched},
                            {&unknownCloseCall, o.unknownCloseCall}, {&unknownConfident, o.unknownConfident},
                            {&cleanRight, o.cleanRight}, {&heldOutCards, o.heldOutCards}, {&heldOutClean, o.heldOutClean}})
        *to += from;
    for (const auto& [columns, count] : o.cardsByColumns) cardsByColumns[columns] += count;
    for (auto [to, from] : {std::pair{&rightDistances, &o.rightDistances}, {&nearestWrongDistances, &o.nearestWrongDistances},
                            {&emptyDistances, &o.emptyDistances}, {&rowOffsets, &o.rowOffsets}, {&columnOffsets, &o.columnOffsets}})
        to->insert(to->end(), from->begin(), from->end());
    misreads.insert(misreads.end(), o.misreads.begin(), o.misreads.end());
    candidateDistances.insert(candidateDistances.end(), o.candidateDistances.begin(), o.candidateDistances.end());
}

RosterScreenshot drawMeasurementPage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art) {
    return drawMeasuredPage(seed, art, measuredChampions(art));
}

RosterScanMeasurement measureRosterScan(std::uint64_t firstSeed, int pages, const std::map<std::string, RgbaImage>& art,
                                        const RosterScanReferenceDatabase& references, const std::set<std::string>& heldOut) {
    const std::vector<std::string> ids = measuredChampions(art);
    RosterScanMeasurement total;
    for (int n = 0; n < pages; ++n)
        total.add(measureOnePage(firstSeed + static_cast<std::uint64_t>(n), art, ids, references, heldOut));
    return total;
}

std::set<std::string> everyNthChampion(const RosterScanReferenceDatabase& references, std::size_t every, std::size_t first) {
    std::set<std::string> all, chosen;
    for (const RosterScanReference& r : references.references) all.insert(r.championID);
    std::size_t n = 0;
    for (const std::string& id : all)
        if (n++ % every == first % every) chosen.insert(id);
    return chosen;
}

RosterScanReferenceDatabase withoutChampions(RosterScanReferenceDatabase references, const std::set<std::string>& champions) {
    std::erase_if(references.references, [&](const RosterScanReference& r) { return champions.contains(r.championID); });
    return references;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::clamp(share * static_cast<double>(values.size()), 1.0,
                                                          static_cast<double>(values.size())));
    return values[rank - 1];
}

}  // namespace raid::testing
