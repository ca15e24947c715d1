#include "rosterscan/roster_scan_matching.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_set>

namespace raid {

namespace {

float floatAt(const std::uint8_t* p) {
    const std::uint32_t bits = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                               (std::uint32_t{p[3]} << 24);
    return std::bit_cast<float>(bits);
}

}  // namespace

namespace RosterScanFeatureVector {

std::optional<double> distance(std::span<const std::uint8_t> query, std::span<const std::uint8_t> reference,
                               std::int64_t elementCount) {
    if (elementCount < 1) return std::nullopt;
    if (elementCount > static_cast<std::int64_t>(query.size() / 4) ||
        query.size() != 4 * static_cast<std::size_t>(elementCount))
        return std::nullopt;
    if (reference.size() != query.size()) return std::nullopt;
    double sum = 0.0;
    for (std::size_t k = 0; k < query.size(); k += 4) {
        const float difference = floatAt(query.data() + k) - floatAt(reference.data() + k);
        const double d = static_cast<double>(difference);
        sum += d * d;
    }
    if (!std::isfinite(sum)) return std::nullopt;
    return std::sqrt(sum);
}

}  // namespace RosterScanFeatureVector

std::vector<RosterScanMatch> RosterScanReferenceDatabase::nearestMatches(std::span<const std::uint8_t> print,
                                                                         std::int64_t limit) const {
    if (limit < 1) return {};
    struct Scored {
        double distance;
        const RosterScanReference* reference;
    };
    std::vector<Scored> scored;
    for (const RosterScanReference& reference : references)
        if (auto d = RosterScanFeatureVector::distance(print, reference.featurePrint, reference.elementCount))
            scored.push_back({*d, &reference});
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.reference->championID < b.reference->championID;
    });
    std::vector<RosterScanMatch> matches;
    std::unordered_set<std::string_view> seen;
    for (const Scored& s : scored) {
        if (static_cast<std::int64_t>(matches.size()) >= limit) break;
        if (!seen.insert(s.reference->championID).second) continue;
        matches.push_back({*s.reference, s.distance});
    }
    return matches;
}

}  // namespace raid
