/*
 * Draws roster pages from seeds, runs each one through the whole import scan and scores every card
 * it reads against the card that was drawn under it. The path per page is: pick a page
 * (`drawMeasuredPage`), optionally degrade it (`journeyed`), encode and decode it, check and fit
 * the grid, scan it, then map each read cell back to a drawn card by its centre
 * (`measureOnePage`). Per-page results are summed by `RosterScanMeasurement::add`. Everything
 * random comes from the page's seed, so the order in which values are drawn fixes what each seed
 * produces.
 */
#include "testing/roster_scan_measurement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "clanboss/outcome_state.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_import_scan.hpp"
#include "rosterscan/roster_scan_json.hpp"
#include "testing/roster_page_maker.hpp"

namespace raid::testing {

namespace {

// Three decimals keep a misread line short while still separating distances that differ in the
// third place.
std::string measuredDistanceText(double d) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", d);
    return text;
}

// The roster one page shows: champions drawn without repeats, a few empty slots among them,
// and on some pages the roster's end with empty slots after it.
std::vector<std::optional<std::string>> measuredPageRoster(ClanBossOutcome::Random& random, const std::vector<std::string>& ids,
                                                   std::size_t slots) {
    // A copy is used as a pool so that picked champions can be removed, which keeps a champion
    // from appearing twice on one page.
    std::vector<std::string> pool = ids;
    std::vector<std::optional<std::string>> roster;
    // About one page in four shows the end of the roster. For 11 × 8 slots the end lands at 87 −
    // (0…28), so between slot 59 and slot 87; every slot from there on is left out and drawn as an
    // empty slot.
    const bool endsHere = random.uniform() < 0.25;
    const std::size_t end = endsHere ? slots - 1 - static_cast<std::size_t>(random.next() % (slots / 3)) : slots;
    for (std::size_t i = 0; i < end && !pool.empty(); ++i) {
        // An empty slot takes no champion from the pool, so it does not shorten the page's supply
        // of ids.
        if (random.uniform() < 0.04) {
            roster.push_back(std::nullopt);
            continue;
        }
        // Swap-and-pop removal: the last id fills the picked one's place, so each pick costs
        // constant time and ids are never repeated.
        const std::size_t pick = static_cast<std::size_t>(random.next() % pool.size());
        roster.push_back(pool[pick]);
        pool[pick] = pool.back();
        pool.pop_back();
    }
    return roster;
}

// What happens to a screenshot between the player's screen and the scan, from its own seed:
// the display's gamma and contrast, a resize, a slight blur, and the compression of a phone or
// a messenger.
struct ScreenshotJourney {
    double gamma, contrast, scale, blur;   // blur: the weight of each neighbour, 0 for none
    int jpegQuality;
};

// The journey's own seed is derived from the page seed, so its draws do not depend on how many
// values the page itself drew.
ScreenshotJourney drawScreenshotJourney(std::uint64_t seed) {
    ClanBossOutcome::Random random{seed * 0xD1B54A32D192ED03ull + 0x3C};
    auto between = [&](double lo, double hi) { return lo + (hi - lo) * random.uniform(); };
    ScreenshotJourney journey{};
    journey.gamma = between(0.85, 1.15);
    journey.contrast = between(0.85, 1.15);
    // The scale is drawn uniformly in log space, so shrinking to 0.8 is as likely as enlarging to
    // 1.25.
    journey.scale = std::exp(between(std::log(0.8), std::log(1.25)));
    journey.blur = random.uniform() < 0.5 ? between(0.08, 0.22) : 0.0;
    // Quality is 60 plus 0…35, so from 60 to 95.
    journey.jpegQuality = 60 + static_cast<int>(random.next() % 36);
    return journey;
}

// Along one axis, each output pixel's two source pixels and the weight of the second: one
// bilinear sample at the pixel's centre, the resize of a phone or a messenger, unlike the scan's
// area average.
struct JourneyTap {
    std::int64_t near, far;
    float weight;
};

std::vector<JourneyTap> journeyTaps(std::int64_t from, std::int64_t to) {
    std::vector<JourneyTap> taps(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / static_cast<double>(to);
    for (std::int64_t p = 0; p < to; ++p) {
        // The output pixel's centre is mapped into source coordinates. For example, halving 4
        // pixels to 2 gives t = 0.5 and t = 2.5, and so taps (0, 1) and (2, 3) at weight 0.5 each.
        const double t = (static_cast<double>(p) + 0.5) * step - 0.5;
        const double t0 = std::floor(t);
        // Past either edge both taps are clamped to the border pixel. When enlarging, output pixel
        // 0 lands at t = −0.25, so both taps are pixel 0 and the weight has no effect.
        taps[static_cast<std::size_t>(p)] = {std::clamp<std::int64_t>(static_cast<std::int64_t>(t0), 0, from - 1),
                                             std::clamp<std::int64_t>(static_cast<std::int64_t>(t0) + 1, 0, from - 1),
                                             static_cast<float>(t - t0)};
    }
    return taps;
}

// [b, 1 − 2b, b] over `count` values `stride` apart, the ends repeated.
void journeyBlurLine(float* line, std::int64_t count, std::int64_t stride, float b, std::vector<float>& copy) {
    // The line is copied first so that every output reads unblurred neighbours; blurring in place
    // would feed each result into the next one.
    copy.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) copy[static_cast<std::size_t>(i)] = line[i * stride];
    const float* c = copy.data();
    for (std::int64_t i = 0; i < count; ++i)
        line[i * stride] = b * c[std::max<std::int64_t>(i - 1, 0)] + (1 - 2 * b) * c[i] + b * c[std::min(i + 1, count - 1)];
}

RgbaImage journeyPicture(const RgbaImage& in, const ScreenshotJourney& journey) {
    std::array<float, 256> graded{};
    for (std::size_t v = 0; v < graded.size(); ++v) {
        // Contrast pivots about mid-grey and is clamped to 0…1 before gamma is applied. With
        // contrast 1.1, input 255 maps to 1.05, is clamped to 1 and stays 255.
        const double x = std::clamp((static_cast<double>(v) / 255 - 0.5) * journey.contrast + 0.5, 0.0, 1.0);
        graded[v] = static_cast<float>(255 * std::pow(x, journey.gamma));
    }
    // At least one pixel in each direction, so the tap tables are never empty.
    const std::int64_t w = std::max<std::int64_t>(1, std::llround(static_cast<double>(in.width) * journey.scale));
    const std::int64_t h = std::max<std::int64_t>(1, std::llround(static_cast<double>(in.height) * journey.scale));
    // Graded and resized across each row, then down the columns: three floats a pixel.
    const auto across = journeyTaps(in.width, w), down = journeyTaps(in.height, h);
    // `rows` holds the page after the horizontal pass only; it has the full input height, ready
    // for the vertical pass.
    std::vector<float> source(static_cast<std::size_t>(in.width * 3)), rows(static_cast<std::size_t>(in.height * w * 3));
    for (std::int64_t y = 0; y < in.height; ++y) {
        const std::uint8_t* pixel = in.pixel(0, y);
        float* g = source.data();
        for (std::int64_t x = 0; x < in.width; ++x, pixel += 4, g += 3)
            for (int c = 0; c < 3; ++c) g[c] = graded[pixel[c]];
        float* out = rows.data() + y * w * 3;
        for (const JourneyTap& t : across) {
            const float* a = source.data() + 3 * t.near;
            const float* b = source.data() + 3 * t.far;
            for (int c = 0; c < 3; ++c) out[c] = (1 - t.weight) * a[c] + t.weight * b[c];
            out += 3;
        }
    }
    // The vertical pass mixes whole output rows, since each row's taps and weight are shared
    // across all its floats.
    const std::int64_t rowFloats = w * 3;
    std::vector<float> page(static_cast<std::size_t>(h * rowFloats));
    for (std::int64_t y = 0; y < h; ++y) {
        const JourneyTap& t = down[static_cast<std::size_t>(y)];
        const float* a = rows.data() + t.near * rowFloats;
        const float* b = rows.data() + t.far * rowFloats;
        float* out = page.data() + y * rowFloats;
        for (std::int64_t i = 0; i < rowFloats; ++i) out[i] = (1 - t.weight) * a[i] + t.weight * b[i];
    }
    // Half of the journeys have no blur at all, and then this step is skipped entirely.
    if (journey.blur > 0) {
        const auto b = static_cast<float>(journey.blur);
        std::vector<float> copy;
        // Each of the three channels is blurred across the row separately, with a stride of 3
        // floats between neighbours.
        for (std::int64_t y = 0; y < h; ++y)
            for (int c = 0; c < 3; ++c) journeyBlurLine(page.data() + y * rowFloats + c, w, 3, b, copy);
        // The vertical pass reads from a snapshot of the page, so rows already blurred are not
        // blurred a second time.
        const std::vector<float> blurred = page;
        for (std::int64_t y = 0; y < h; ++y) {
            const float* up = blurred.data() + std::max<std::int64_t>(y - 1, 0) * rowFloats;
            const float* mid = blurred.data() + y * rowFloats;
            const float* low = blurred.data() + std::min(y + 1, h - 1) * rowFloats;
            float* out = page.data() + y * rowFloats;
            for (std::int64_t i = 0; i < rowFloats; ++i) out[i] = b * up[i] + (1 - 2 * b) * mid[i] + b * low[i];
        }
    }
    // The result is opaque, like a screenshot after the journey.
    RgbaImage out = blankImage(w, h);
    std::uint8_t* o = out.pixels.data();
    for (const float* p = page.data(); p < page.data() + page.size(); p += 3, o += 4) {
        // Values are clamped and then rounded to the nearest byte.
        for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(std::clamp(p[c], 0.0f, 255.0f) + 0.5f);
        o[3] = 255;
    }
    return out;
}

// The screenshot after its journey: the picture resized, the cards where the resize put them.
RosterScreenshot journeyed(RosterScreenshot shot, std::uint64_t seed) {
    // The cards and pitches are scaled by the ratio of the sizes actually produced, not by
    // `journey.scale`. Because the sizes are rounded, this keeps the recorded geometry on the
    // resized picture.
    const ScreenshotJourney journey = drawScreenshotJourney(seed);
    RgbaImage picture = journeyPicture(shot.picture, journey);
    const double sx = static_cast<double>(picture.width) / static_cast<double>(shot.picture.width);
    const double sy = static_cast<double>(picture.height) / static_cast<double>(shot.picture.height);
    shot.picture = std::move(picture);
    shot.jpegQuality = journey.jpegQuality;
    // The journey's quality replaces the page's own, so the file is encoded as the messenger would
    // encode it.
    shot.pitchX *= sx;
    shot.pitchY *= sy;
    for (DrawnRosterCard& card : shot.cards) {
        card.x *= sx;
        card.width *= sx;
        card.y *= sy;
        card.height *= sy;
    }
    return shot;
}

RosterScreenshot drawMeasuredPage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art, const std::vector<std::string>& ids,
                                  RosterPageVariety variety) {
    const auto& sizes = rosterScreenSizes();
    // Page n takes the nth of the 16 screen sizes, cycling.
    const RosterScreenSize size = sizes[seed % sizes.size()];
    ClanBossOutcome::Random random{seed * 0x9E3779B97F4A7C15ull + 0x51};
    // Aspect ratios above 1.8 get the 11 × 5 template. For example 2400 × 1080 (2.22) gets 11
    // columns, while 2048 × 1536 (1.33) gets 13.
    const std::int64_t columns = static_cast<double>(size.width) / static_cast<double>(size.height) > 1.8 ? 11 : 13;
    const std::int64_t rows = columns == 11 ? 5 : 8;
    // Three rows beyond the visible ones leave room for scrolling up to 1.6 rows while the bottom
    // of the page is still filled.
    const auto roster = measuredPageRoster(random, ids, static_cast<std::size_t>(columns * (rows + 3)));
    // The scroll is drawn after the roster; reordering these draws would change every page that a
    // seed produces.
    const double scroll = 1.6 * random.uniform();
    // Game-drawn pages get no journey, and their quality is drawn by the page look.
    if (variety == RosterPageVariety::gameDrawn)
        return drawRosterScreenshot(roster, art, {size.width, size.height, seed, scroll, std::nullopt});
    // For the varied variety, seeds ≡ 2 (mod 3) go to the page maker with a shift of up to ±0.4 %
    // of the width and a pitch within ±2 %. They are written as PNG because the journey then
    // chooses the JPEG quality.
    if (seed % 3 == 2) {
        const RosterPageStyle style{.width = size.width,
                                    .height = size.height,
                                    .scrollRows = scroll,
                                    .shiftPixels = static_cast<double>(size.width) * 0.004 * (2 * random.uniform() - 1),
                                    .pitchScale = 1 + 0.02 * (2 * random.uniform() - 1),
                                    .jpegQuality = 0,
                                    .seed = seed};
        return journeyed(composeRosterScreenshot(roster, art, style), seed);
    }
    // The remaining varied pages are game-drawn with quality 0 given, so the look draws no quality
    // of its own; the journey then sets one.
    return journeyed(drawRosterScreenshot(roster, art, {size.width, size.height, seed, scroll, 0}), seed);
}

// The ids come from the map, so they are in sorted order and stay the same from run to run.
std::vector<std::string> measuredChampions(const std::map<std::string, RgbaImage>& art) {
    std::vector<std::string> ids;
    for (const auto& [id, image] : art) ids.push_back(id);
    // An empty art map would leave `measuredPageRoster` nothing to draw.
    if (ids.empty()) throw std::invalid_argument("no portraits to draw");
    return ids;
}

// One page scored alone. Every counter starts at zero and `pages` at one, so `add` can sum pages
// in any order.
RosterScanMeasurement measureOnePage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art,
                                  const std::vector<std::string>& ids, const RosterScanReferenceDatabase& references,
                                  const std::set<std::string>& heldOut, RosterPageVariety variety) {
    RosterScanMeasurement m;
    m.pages = 1;
    const RosterScreenshot shot = drawMeasuredPage(seed, art, ids, variety);
    const RosterScreenSize size{shot.picture.width, shot.picture.height};

    // The page goes through its encoded file and the decoder, so that compression and decoding are
    // measured along with the scan.
    RosterImportCaptureCheck checked = RosterImportScan::checkScreenshot(decodeImage(shot.file()));
    const auto* fit = std::get_if<RosterGridFit>(&checked.check);
    // A page is scored as refused unless the check produced both a grid fit and the decoded
    // pixels. The failure's message is added when the check gives one.
    if (!fit || !checked.pixels) {
        m.pagesRefused = 1;
        const auto* failure = std::get_if<RosterGridCheckFailure>(&checked.check);
        m.misreads.push_back("seed " + std::to_string(seed) + " " + std::to_string(shot.picture.width) + "x" +
                             std::to_string(shot.picture.height) + ": the grid check refused the page" +
                             (failure ? std::string(": ") + RosterGridCheckError(*failure).what() : std::string()));
        return m;
    }
    // The grid is copied before the pixels are moved into the scan, because `fit` and `cells` were
    // taken from `checked`.
    const RosterScanGrid grid = fit->grid;
    const auto cells = grid.cardRects(checked.pixels->width, checked.pixels->height);
    const RosterImportReviewData data = RosterImportScan::scanPages({{0, std::make_shared<const RgbaImage>(std::move(*checked.pixels)), grid}}, 0, {}, {},
                                                                    [&] { return references; });
    const std::string where = "seed " + std::to_string(seed) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
    for (const RosterScanCard& card : data.cards) {
        const RosterScanCellRead& read = card.reads.front();
        // Cells are laid out row-major with the fitted grid's column count, so a read's row and
        // column locate its rectangle.
        const RosterScanPixelRect& cell = cells.at(static_cast<std::size_t>(read.row * grid.columns + read.column));
        const double cx = static_cast<double>(cell.x) + static_cast<double>(cell.width) / 2;
        const double cy = static_cast<double>(cell.y) + static_cast<double>(cell.height) / 2;
        // The drawn card is matched only if its centre lies within half a pitch of the cell's
        // centre. Otherwise the read counts as off the grid.
        const DrawnRosterCard* drawn = shot.cardAt(cx, cy);
        if (!drawn) {
            ++m.offGrid;
            continue;
        }
        // Offsets are in pitches, with positive meaning the fitted cell lies below or right of the
        // drawn card.
        m.rowOffsets.push_back((cy - (drawn->y + drawn->height / 2)) / shot.pitchY);
        m.columnOffsets.push_back((cx - (drawn->x + drawn->width / 2)) / shot.pitchX);
        const std::string at = where + " row " + std::to_string(read.row) + " column " + std::to_string(read.column) + ": ";
        // A slot with no champion is scored only as empty; it counts toward neither filled nor
        // held-out cards.
        if (!drawn->championID) {
            ++m.emptyCards;
            if (card.status == RosterScanCard::Status::probablyEmpty) ++m.emptiesReadEmpty;
            else m.misreads.push_back(at + "empty slot read " + caseName(card.status));
            // When no candidate came back, 2.0 is recorded, so each empty slot adds exactly one
            // distance.
            m.emptyDistances.push_back(read.candidates.empty() ? 2.0 : read.candidates.front().distance);
            continue;
        }
        const std::string& truth = *drawn->championID;
        // A clean read is a confident card that needs no attention, one that would be added
        // without review.
        const bool clean = card.status == RosterScanCard::Status::confident && !card.needsAttention();
        // Held-out champions have no prints in the references. A clean read of one is always a
        // misread, and its two nearest distances are logged.
        if (heldOut.contains(truth)) {
            ++m.heldOutCards;
            auto& distances = m.heldOutCandidateDistances.emplace_back();
            for (const RosterScanCandidate& c : read.candidates) distances.push_back(c.distance);
            if (clean) {
                ++m.heldOutClean;
                m.misreads.push_back(at + truth + " (no prints) read cleanly as " + card.championID.value_or("?") + " (" +
                                     measuredDistanceText(read.candidates.front().distance) + ", the next " +
                                     (read.candidates.size() > 1 ? measuredDistanceText(read.candidates[1].distance) : "-") + ")");
            }
            continue;
        }
        // Everything from here on concerns champions that do have prints.
        ++m.filledCards;
        ++m.cardsByColumns[grid.columns];
        // Candidates come nearest first, so each of these keeps only the first distance it sees.
        std::optional<double> right, wrong;
        for (const RosterScanCandidate& c : read.candidates) {
            if (c.championID == truth) right = right ? right : std::optional(c.distance);
            else wrong = wrong ? wrong : std::optional(c.distance);
        }
        // The drawn champion is dropped and the rest are resolved as though it were unknown. This
        // shows how the same cell would read for a champion missing from the references.
        std::vector<RosterScanMatch> others;
        for (const RosterScanCandidate& c : read.candidates)
            if (c.championID != truth) others.push_back({{c.championID, "", {}, 0}, c.distance});
        switch (RosterScanCellResolver::resolve(others, maximumMatchDistance, kRosterScanResolutionMargin).kind) {
            case RosterScanCellResolver::Resolution::Kind::unmatched: ++m.unknownUnmatched; break;
            case RosterScanCellResolver::Resolution::Kind::ambiguous: ++m.unknownCloseCall; break;
            case RosterScanCellResolver::Resolution::Kind::confident: ++m.unknownConfident; break;
        }
        // Each candidate is kept with a flag marking the drawn champion, so other thresholds can
        // be replayed on the same cards later.
        auto& distances = m.candidateDistances.emplace_back();
        for (const RosterScanCandidate& c : read.candidates) distances.emplace_back(c.championID == truth, c.distance);
        if (right) m.rightDistances.push_back(*right);
        if (wrong) m.nearestWrongDistances.push_back(*wrong);
        // Top-one means the card's chosen champion is the one drawn, whatever its status.
        const bool correct = card.championID == truth;
        if (correct) ++m.topOne;
        if (correct && clean) ++m.cleanRight;
        // Counts cards whose nearest candidate is right but which were still not recognised, that
        // is, rejected on distance alone.
        if (card.status == RosterScanCard::Status::unrecognized && !read.candidates.empty() && read.candidates.front().championID == truth)
            ++m.unrecognizedNearest;
        // A confident card is counted here and is not also counted as not confident; only a wrong
        // one is logged.
        if (card.status == RosterScanCard::Status::confident) {
            if (!correct) {
                ++m.confidentWrong;
                m.misreads.push_back(at + truth + " read confidently as " + card.championID.value_or("?"));
            }
            continue;
        }
        ++m.notConfident;
        // These are the matches the identification sheet would offer for this card.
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

// A fixed list built on first use. Its order decides which seed gets which size, so reordering it
// changes every measured page.
const std::vector<RosterScreenSize>& rosterScreenSizes() {
    static const std::vector<RosterScreenSize> sizes = {
        {2400, 1080}, {2048, 1536}, {1792, 828},  {1024, 768},  {2532, 1170}, {2560, 1600}, {3200, 1440}, {1620, 1080},
        {2340, 1080}, {2224, 1668}, {2688, 1242}, {1280, 800},  {2778, 1284}, {2388, 1668}, {2160, 1080}, {2160, 1620},
    };
    return sizes;
}

// Counters are summed, the per-column counts are merged by key, and the lists are appended,
// keeping earlier pages first.
void RosterScanMeasurement::add(const RosterScanMeasurement& o) {
    for (auto [to, from] : {std::pair{&pages, o.pages}, {&pagesRefused, o.pagesRefused}, {&filledCards, o.filledCards},
                            {&topOne, o.topOne}, {&confidentWrong, o.confidentWrong}, {&notConfident, o.notConfident},
                            {&rightAmongOffered, o.rightAmongOffered}, {&emptyCards, o.emptyCards},
                            {&emptiesReadEmpty, o.emptiesReadEmpty}, {&offGrid, o.offGrid}, {&unknownUnmatched, o.unknownUnmatched},
                            {&unknownCloseCall, o.unknownCloseCall}, {&unknownConfident, o.unknownConfident},
                            {&cleanRight, o.cleanRight}, {&heldOutCards, o.heldOutCards}, {&heldOutClean, o.heldOutClean},
                            {&unrecognizedNearest, o.unrecognizedNearest}})
        *to += from;
    for (const auto& [columns, count] : o.cardsByColumns) cardsByColumns[columns] += count;
    for (auto [to, from] : {std::pair{&rightDistances, &o.rightDistances}, {&nearestWrongDistances, &o.nearestWrongDistances},
                            {&emptyDistances, &o.emptyDistances}, {&rowOffsets, &o.rowOffsets}, {&columnOffsets, &o.columnOffsets}})
        to->insert(to->end(), from->begin(), from->end());
    misreads.insert(misreads.end(), o.misreads.begin(), o.misreads.end());
    candidateDistances.insert(candidateDistances.end(), o.candidateDistances.begin(), o.candidateDistances.end());
    heldOutCandidateDistances.insert(heldOutCandidateDistances.end(), o.heldOutCandidateDistances.begin(),
                                     o.heldOutCandidateDistances.end());
}

// Draws the same page that `measureRosterScan` would score for this seed, so a test can look at
// it.
RosterScreenshot drawMeasurementPage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art, RosterPageVariety variety) {
    return drawMeasuredPage(seed, art, measuredChampions(art), variety);
}

RosterScanMeasurement measureRosterScan(std::uint64_t firstSeed, int pages, const std::map<std::string, RgbaImage>& art,
                                        const RosterScanReferenceDatabase& references, const std::set<std::string>& heldOut,
                                        RosterPageVariety variety) {
    // The ids are worked out once and shared by every page.
    const std::vector<std::string> ids = measuredChampions(art);
    RosterScanMeasurement total;
    // Seeds run consecutively from `firstSeed`, one page per seed.
    for (int n = 0; n < pages; ++n)
        total.add(measureOnePage(firstSeed + static_cast<std::uint64_t>(n), art, ids, references, heldOut, variety));
    return total;
}

// A set removes duplicate ids when a champion has several references, so the picks step through
// champions, not references.
std::set<std::string> everyNthChampion(const RosterScanReferenceDatabase& references, std::size_t every, std::size_t first) {
    std::set<std::string> all, chosen;
    for (const RosterScanReference& r : references.references) all.insert(r.championID);
    std::size_t n = 0;
    // Ids are taken at positions where n ≡ first (mod every). With every 3 and first 1 that is the
    // 2nd, 5th, 8th and so on; a `first` past `every` wraps around.
    for (const std::string& id : all)
        if (n++ % every == first % every) chosen.insert(id);
    return chosen;
}

// The database is taken by value, so the caller's copy keeps its prints.
RosterScanReferenceDatabase withoutChampions(RosterScanReferenceDatabase references, const std::set<std::string>& champions) {
    std::erase_if(references.references, [&](const RosterScanReference& r) { return champions.contains(r.championID); });
    return references;
}

// Takes the values by value and sorts its own copy.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, clamped to 1…n. With 10 values and share 0.95, 9.5 truncates to rank 9 (the
    // ninth smallest); share 0 gives the smallest.
    const auto rank = static_cast<std::size_t>(std::clamp(share * static_cast<double>(values.size()), 1.0,
                                                          static_cast<double>(values.size())));
    return values[rank - 1];
}

}  // namespace raid::testing
