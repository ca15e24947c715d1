// Nearest reference prints to the print of one card portrait, ranked, one per champion.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rosterscan/roster_scan_reference.hpp"

namespace raid {

struct RosterScanMatch {
    RosterScanReference reference;
    double distance = 0;   // Euclidean, never negative, always finite

    std::string id() const { return reference.id(); }
    friend bool operator==(const RosterScanMatch&, const RosterScanMatch&) = default;
};

// Above this distance the best candidate of a card counts as no match. Nearer, the margin to the
// next champion decides (kRosterScanResolutionMargin): where a right champion's distance lies
// moves with the screenshot's scale, grading and compression, and a cut close to it sends good
// cards to review on pages unlike the calibration pages.
extern const double maximumMatchDistance;

namespace RosterScanFeatureVector {

// Nothing when the prints cannot be compared (no elements, a query of another byte length
// than 4 × elementCount, a reference of another length) or the sum is not finite. Differences
// are taken in single precision and squared and summed in double, in element order.
std::optional<double> distance(std::span<const std::uint8_t> query, std::span<const std::uint8_t> reference,
                               std::int64_t elementCount);

}  // namespace RosterScanFeatureVector

// The catalogue's prints decoded once and laid out for comparing the cards of a page one after
// the other; `nearestMatches` gives exactly what the catalogue's own does (the same distances
// to the bit, the same order) at a fraction of the cost. Holds a reference to the catalogue,
// which must outlive it.
class RosterScanMatcher {
public:
    explicit RosterScanMatcher(const RosterScanReferenceDatabase& catalogue);

    std::vector<RosterScanMatch> nearestMatches(std::span<const std::uint8_t> print, std::int64_t limit) const;
    // The same for several prints at once, one list each in their order: the references are
    // read once for up to kBatch prints, which is what makes a page of cards quick.
    std::vector<std::vector<RosterScanMatch>> nearestMatches(std::span<const std::span<const std::uint8_t>> prints,
                                                             std::int64_t limit) const;
    static constexpr std::size_t kBatch = 8;

    // Prints are compared eight references at a time; each reference's sum still runs over
    // its elements in order, so vectorising changes no rounding.
    static constexpr std::size_t kLanes = 8;
    // Every reference is first compared in single precision throughout, a quarter of the work;
    // only those whose quick sum may come as near as the nearest champions found so far are
    // summed exactly. A quick sum of n finite squares is within a factor 1 + (n + 2) × this of
    // the exact one (each rounding errs by at most half a unit in the last place, 2^-24, and
    // this allows twice that); the screen is off beyond lengths where the bound would weaken,
    // and for limits beyond a page's needs.
    static constexpr double kScreenSlack = 0x1.0p-23;
    static constexpr std::size_t kMaxScreenedElements = 1 << 16;
    static constexpr std::size_t kMaxScreenedLimit = 64;

private:
    // The comparable references of one print length: floats of eight references interleaved,
    // element by element (lanes past the last reference repeat it and are ignored).
    struct Group {
        std::size_t elements = 0;
        std::vector<std::size_t> references;   // indices into the catalogue, in catalogue order
        // Blocks of elements × kLanes floats; written once, so never cleared first.
        struct Release {
            void operator()(float* floats) const;
        };
        std::unique_ptr<float[], Release> interleaved;
    };
    // One print's comparison under way: its nearest reference per champion, and the `limit`
    // nearest champions (by exact sums) that a reference must come near to be summed exactly.
    struct Search {
        Search(const Group& group, std::span<const std::uint8_t> print, std::int64_t limit, std::size_t champions);
        void offer(std::size_t slot, double sum);

        std::vector<float> query;
        std::vector<double> best, bestSum;          // per champion slot
        std::vector<std::size_t> bestReference;
        std::size_t nearest;                        // how many champions to keep; 0: screen nothing
        std::vector<std::pair<double, std::size_t>> kept;   // (best sum, champion slot)
        double bound = std::numeric_limits<double>::infinity();
    };
    void compare(const Group& group, std::vector<Search>& searches) const;
    std::vector<RosterScanMatch> ranked(const Search& search, std::int64_t limit) const;

    const RosterScanReferenceDatabase& catalogue_;
    std::vector<Group> groups_;
    std::vector<std::size_t> championSlot_;    // per catalogue reference
    std::vector<const std::string*> championOfSlot_;
};

// The matcher's exact sums of two blocks of interleaved references (each block holds
// RosterScanMatcher::kLanes prints, element by element) to one query, written to 2 × kLanes
// sums: `portableSums` in vector code every processor runs, `fastestSums` in the widest form
// this processor has. Both are RosterScanFeatureVector::distance's sums to the bit; they are
// open to the test that holds them to it.
namespace RosterScanMatcherKernels {
void portableSums(const float* first, const float* second, const float* query, std::size_t elements, double* sums);
void fastestSums(const float* first, const float* second, const float* query, std::size_t elements, double* sums);
}  // namespace RosterScanMatcherKernels

}  // namespace raid
