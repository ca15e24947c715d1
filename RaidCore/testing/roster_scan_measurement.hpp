// Measuring recognition on game-like screenshots (roster_screenshot_maker.hpp): pages of both
// templates at the sizes players' screens have, each taken through the whole scan (encoded
// file, decoding, grid check, page scan, cell resolution, cards), every card compared with
// what was drawn where the fitted grid put it. Varied pages add what happens to a screenshot on
// its way to the player's computer, and pages of the other maker (roster_page_maker.hpp).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_screenshot_maker.hpp"

namespace raid::testing {

// Tests draw their pages from seeds counted from 1; calibration draws from seeds counted from
// here, so that nothing is tuned on the pages the tests grade.
inline constexpr std::uint64_t kCalibrationSeedBase = 1'000'000;

// The screens pages are drawn at, phone shapes (the 11 × 5 grid) and tablet shapes (13 × 8);
// page n of a measurement takes the size at n modulo their count.
struct RosterScreenSize {
    std::int64_t width, height;
};
const std::vector<RosterScreenSize>& rosterScreenSizes();

// How the measured pages are drawn. `gameDrawn`: by roster_screenshot_maker alone. `varied`:
// one page in three composed by roster_page_maker instead, and every page then graded (gamma
// and contrast ±15 %), rescaled by 0.8 to 1.25, blurred slightly on half of them and written as
// a 4:2:0 JPEG of quality 60 to 95, all from the seed.
enum class RosterPageVariety { gameDrawn, varied };

struct RosterScanMeasurement {
    std::int64_t pages = 0;
    std::int64_t pagesRefused = 0;       // grid check failed: the page was not scanned
    std::int64_t filledCards = 0;        // cards read where a champion with prints was drawn
    std::int64_t topOne = 0;             // read as the champion drawn
    std::int64_t confidentWrong = 0;     // confident, and not the champion drawn
    std::int64_t notConfident = 0;       // filled cards of any other status
    std::int64_t rightAmongOffered = 0;  // of those, the champion drawn among the identification sheet's matches
    std::int64_t emptyCards = 0;
    std::int64_t emptiesReadEmpty = 0;   // empty slots read probablyEmpty
    std::int64_t offGrid = 0;            // reads whose cell centre is nowhere near a drawn card
    // Filled cards read as the champion drawn with nothing to review: a lone confident card,
    // which "Select all" adds as it stands.
    std::int64_t cleanRight = 0;
    // Cards of champions left out of the references (the `heldOut` of the measurement), and of
    // those the ones read as a lone confident card of another champion.
    std::int64_t heldOutCards = 0, heldOutClean = 0;
    // Filled cards whose own champion is their nearest, yet read as not recognised: sent to
    // review by their distance alone.
    std::int64_t unrecognizedNearest = 0;
    // The same cards as if their champion were missing from the references: how the scan reads
    // a champion it does not know (not recognised, a close call, or confidently another).
    std::int64_t unknownUnmatched = 0, unknownCloseCall = 0, unknownConfident = 0;
    std::map<std::int64_t, std::int64_t> cardsByColumns;   // filled cards per template column count
    std::vector<double> rightDistances;          // the drawn champion's distance, when among the candidates
    std::vector<double> nearestWrongDistances;   // the nearest other champion's distance
    std::vector<double> emptyDistances;          // an empty slot's nearest reference
    std::vector<double> rowOffsets;              // fitted cell centre below the drawn card's, in pitches
    std::vector<double> columnOffsets;           // and right of it
    std::vector<std::string> misreads;           // one line per wrong or not-confident card
    // Per filled card, its candidates' distances nearest first, each marked whether it is the
    // champion drawn: enough to see how other thresholds would have read the same cards.
    std::vector<std::vector<std::pair<bool, double>>> candidateDistances;
    // The same for each card of a held-out champion (every candidate another champion).
    std::vector<std::vector<double>> heldOutCandidateDistances;

    void add(const RosterScanMeasurement& other);
};

// The page a measurement draws from `seed`.
RosterScreenshot drawMeasurementPage(std::uint64_t seed, const std::map<std::string, RgbaImage>& art,
                                     RosterPageVariety variety = RosterPageVariety::gameDrawn);

// Pages `firstSeed` … `firstSeed` + `pages` − 1. `art` must hold every champion of the references;
// the pages draw every champion of `art`, and the cards of those in `heldOut` (whose prints the
// references should then lack) are counted apart, as champions the scan does not know.
RosterScanMeasurement measureRosterScan(std::uint64_t firstSeed, int pages, const std::map<std::string, RgbaImage>& art,
                                        const RosterScanReferenceDatabase& references, const std::set<std::string>& heldOut = {},
                                        RosterPageVariety variety = RosterPageVariety::gameDrawn);

// Every `every`-th champion of the references (in id order) from the `first`-th on, and the
// references without their prints: champions the scan is to read as not known.
std::set<std::string> everyNthChampion(const RosterScanReferenceDatabase& references, std::size_t every, std::size_t first);
RosterScanReferenceDatabase withoutChampions(RosterScanReferenceDatabase references, const std::set<std::string>& champions);

// The value below which `share` of the values lie (nearest rank); 0 for none.
double percentile(std::vector<double> values, double share);

}  // namespace raid::testing
