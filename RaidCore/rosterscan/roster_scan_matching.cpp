#include "rosterscan/roster_scan_matching.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <cstdlib>
#include <map>
#include <new>

#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace raid {

const double maximumMatchDistance = 0.85;

namespace {

float floatAt(const std::uint8_t* p) {
    const std::uint32_t bits = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                               (std::uint32_t{p[3]} << 24);
    return std::bit_cast<float>(bits);
}

// Lanes of the matcher's sums: single-precision differences four at a time, each widened to
// four doubles; and the screening pass's eight single-precision squares at a time.
typedef float MatcherFloats4 __attribute__((vector_size(16)));
typedef float MatcherFloats8 __attribute__((vector_size(32)));
typedef double MatcherDoubles4 __attribute__((vector_size(32)));
static_assert(RosterScanMatcher::kLanes == 8);

}  // namespace

// The squared distances of sixteen references (two blocks of eight) to the query, each summed
// in element order exactly as RosterScanFeatureVector::distance sums one. Four sums stay in
// flight so that the additions need not wait on each other.
void RosterScanMatcherKernels::portableSums(const float* first, const float* second, const float* query, std::size_t elements,
                                            double* sums) {
    MatcherDoubles4 s0 = {0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t k = 0; k < elements; ++k) {
        MatcherFloats4 a, b, c, d;
        std::memcpy(&a, first + k * RosterScanMatcher::kLanes, sizeof a);
        std::memcpy(&b, first + k * RosterScanMatcher::kLanes + 4, sizeof b);
        std::memcpy(&c, second + k * RosterScanMatcher::kLanes, sizeof c);
        std::memcpy(&d, second + k * RosterScanMatcher::kLanes + 4, sizeof d);
        const MatcherFloats4 q = {query[k], query[k], query[k], query[k]};
        const MatcherDoubles4 da = __builtin_convertvector(q - a, MatcherDoubles4);
        const MatcherDoubles4 db = __builtin_convertvector(q - b, MatcherDoubles4);
        const MatcherDoubles4 dc = __builtin_convertvector(q - c, MatcherDoubles4);
        const MatcherDoubles4 dd = __builtin_convertvector(q - d, MatcherDoubles4);
        s0 += da * da;
        s1 += db * db;
        s2 += dc * dc;
        s3 += dd * dd;
    }
    std::memcpy(sums, &s0, sizeof s0);
    std::memcpy(sums + 4, &s1, sizeof s1);
    std::memcpy(sums + 8, &s2, sizeof s2);
    std::memcpy(sums + 12, &s3, sizeof s3);
}

namespace {

// The squared distances of thirty-two references (four blocks) to the query in single
// precision throughout: a quick bound on the exact sums (see RosterScanMatcher::kScreenSlack).
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void screenBlocks(const float* blocks, std::size_t blockFloats, std::size_t count, const float* query, std::size_t elements,
                  float* sums) {
    // Fewer than four blocks at the end: the last one is summed again in the places left.
    const float* b0 = blocks;
    const float* b1 = count > 1 ? blocks + blockFloats : b0;
    const float* b2 = count > 2 ? blocks + 2 * blockFloats : b1;
    const float* b3 = count > 3 ? blocks + 3 * blockFloats : b2;
    MatcherFloats8 s0 = {0, 0, 0, 0, 0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t k = 0, at = 0; k < elements; ++k, at += RosterScanMatcher::kLanes) {
        const float v = query[k];
        const MatcherFloats8 q = {v, v, v, v, v, v, v, v};
        MatcherFloats8 r0, r1, r2, r3;
        std::memcpy(&r0, b0 + at, sizeof r0);
        std::memcpy(&r1, b1 + at, sizeof r1);
        std::memcpy(&r2, b2 + at, sizeof r2);
        std::memcpy(&r3, b3 + at, sizeof r3);
        const MatcherFloats8 d0 = q - r0, d1 = q - r1, d2 = q - r2, d3 = q - r3;
        s0 += d0 * d0;
        s1 += d1 * d1;
        s2 += d2 * d2;
        s3 += d3 * d3;
    }
    std::memcpy(sums, &s0, sizeof s0);
    std::memcpy(sums + 8, &s1, sizeof s1);
    std::memcpy(sums + 16, &s2, sizeof s2);
    std::memcpy(sums + 24, &s3, sizeof s3);
}

#if defined(__x86_64__)
// The exact sums on processors with AVX2, whose one instruction widens four differences at
// once (the compiler splits the portable form's conversion into four steps). The same
// operations in the same order, so the same sums to the bit.
__attribute__((target("avx2"))) void sumBlocksAvx2(const float* first, const float* second, const float* query,
                                                   std::size_t elements, double* sums) {
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t k = 0; k < elements; ++k) {
        const __m128 q = _mm_broadcast_ss(query + k);
        const __m256d da = _mm256_cvtps_pd(_mm_sub_ps(q, _mm_loadu_ps(first + k * RosterScanMatcher::kLanes)));
        const __m256d db = _mm256_cvtps_pd(_mm_sub_ps(q, _mm_loadu_ps(first + k * RosterScanMatcher::kLanes + 4)));
        const __m256d dc = _mm256_cvtps_pd(_mm_sub_ps(q, _mm_loadu_ps(second + k * RosterScanMatcher::kLanes)));
        const __m256d dd = _mm256_cvtps_pd(_mm_sub_ps(q, _mm_loadu_ps(second + k * RosterScanMatcher::kLanes + 4)));
        s0 = _mm256_add_pd(s0, _mm256_mul_pd(da, da));
        s1 = _mm256_add_pd(s1, _mm256_mul_pd(db, db));
        s2 = _mm256_add_pd(s2, _mm256_mul_pd(dc, dc));
        s3 = _mm256_add_pd(s3, _mm256_mul_pd(dd, dd));
    }
    _mm256_storeu_pd(sums, s0);
    _mm256_storeu_pd(sums + 4, s1);
    _mm256_storeu_pd(sums + 8, s2);
    _mm256_storeu_pd(sums + 12, s3);
}

#endif

}  // namespace

void RosterScanMatcherKernels::fastestSums(const float* first, const float* second, const float* query, std::size_t elements,
                                           double* sums) {
#if defined(__x86_64__)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (avx2) return sumBlocksAvx2(first, second, query, elements, sums);
#endif
    portableSums(first, second, query, elements, sums);
}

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

namespace {

// The catalogue's floats, laid out afresh for every scan: megabytes first touched here. They are
// asked for in large pages where the system gives them, a few faults in place of thousands.
float* matcherFloats(std::size_t count) {
    constexpr std::size_t kLargePage = std::size_t{2} << 20, kLine = 64;
    const std::size_t needed = std::max<std::size_t>(count, 1) * sizeof(float);
    const std::size_t unit = needed >= kLargePage ? kLargePage : kLine;   // a small catalogue keeps small pages
    const std::size_t bytes = (needed + unit - 1) / unit * unit;
    void* floats = std::aligned_alloc(unit, bytes);
    if (!floats) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (unit == kLargePage) ::madvise(floats, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<float*>(floats);
}

}  // namespace

void RosterScanMatcher::Group::Release::operator()(float* floats) const { std::free(floats); }

RosterScanMatcher::RosterScanMatcher(const RosterScanReferenceDatabase& catalogue) : catalogue_(catalogue) {
    std::map<std::string_view, std::size_t> slots;
    std::map<std::size_t, std::size_t> groupOfLength;
    championSlot_.resize(catalogue.references.size());
    for (std::size_t i = 0; i < catalogue.references.size(); ++i) {
        const RosterScanReference& reference = catalogue.references[i];
        const auto [slot, added] = slots.try_emplace(reference.championID, championOfSlot_.size());
        if (added) championOfSlot_.push_back(&reference.championID);
        championSlot_[i] = slot->second;
        // A reference whose count does not fit its bytes can never be compared.
        const std::size_t bytes = reference.featurePrint.size();
        if (reference.elementCount < 1 || bytes % 4 != 0 || static_cast<std::uint64_t>(reference.elementCount) != bytes / 4)
            continue;
        const auto [group, fresh] = groupOfLength.try_emplace(bytes / 4, groups_.size());
        if (fresh) groups_.push_back({bytes / 4, {}, {}});
        groups_[group->second].references.push_back(i);
    }
    for (Group& group : groups_) {
        const std::size_t blocks = (group.references.size() + kLanes - 1) / kLanes;
        group.interleaved.reset(matcherFloats(blocks * group.elements * kLanes));
        for (std::size_t b = 0; b < blocks; ++b)
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const std::size_t r = std::min(b * kLanes + lane, group.references.size() - 1);
                const std::uint8_t* print = catalogue.references[group.references[r]].featurePrint.data();
                float* out = group.interleaved.get() + b * group.elements * kLanes + lane;
                for (std::size_t k = 0; k < group.elements; ++k) out[k * kLanes] = floatAt(print + 4 * k);
            }
    }
}

std::vector<RosterScanMatch> RosterScanMatcher::nearestMatches(std::span<const std::uint8_t> print, std::int64_t limit) const {
    return std::move(nearestMatches(std::span(&print, 1), limit).front());
}

std::vector<std::vector<RosterScanMatch>> RosterScanMatcher::nearestMatches(std::span<const std::span<const std::uint8_t>> prints,
                                                                            std::int64_t limit) const {
    std::vector<std::vector<RosterScanMatch>> results(prints.size());
    if (limit < 1) return results;
    // Prints of one length are compared together, the references read once for all of them.
    for (const Group& group : groups_) {
        std::vector<std::size_t> batch;
        for (std::size_t i = 0; i < prints.size(); ++i)
            if (prints[i].size() == group.elements * 4) batch.push_back(i);
        for (std::size_t from = 0; from < batch.size(); from += kBatch) {
            const std::size_t to = std::min(batch.size(), from + kBatch);
            std::vector<Search> searches;
            for (std::size_t i = from; i < to; ++i) searches.emplace_back(group, prints[batch[i]], limit, championOfSlot_.size());
            compare(group, searches);
            for (std::size_t i = from; i < to; ++i) results[batch[i]] = ranked(searches[i - from], limit);
        }
    }
    return results;
}

RosterScanMatcher::Search::Search(const Group& group, std::span<const std::uint8_t> print, std::int64_t limit, std::size_t champions)
    : query(group.elements),
      best(champions, std::numeric_limits<double>::infinity()),
      bestSum(champions, std::numeric_limits<double>::infinity()),
      bestReference(champions, 0),
      nearest(static_cast<std::uint64_t>(limit) <= kMaxScreenedLimit && group.elements <= kMaxScreenedElements
                  ? static_cast<std::size_t>(limit)
                  : 0) {
    for (std::size_t k = 0; k < query.size(); ++k) query[k] = floatAt(print.data() + 4 * k);
}

void RosterScanMatcher::Search::offer(std::size_t slot, double sum) {
    if (nearest == 0) return;
    const auto at = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.second == slot; });
    if (at != kept.end()) at->first = sum;
    else if (kept.size() < nearest) kept.emplace_back(sum, slot);
    else if (sum < bound) *std::max_element(kept.begin(), kept.end()) = {sum, slot};
    else return;
    if (kept.size() == nearest) bound = std::max_element(kept.begin(), kept.end())->first;
}

void RosterScanMatcher::compare(const Group& group, std::vector<Search>& searches) const {
    const std::size_t count = group.references.size(), elements = group.elements;
    const std::size_t blockFloats = elements * kLanes, blocks = (count + kLanes - 1) / kLanes;
    // A pair of blocks is summed exactly for a print unless the quick sums show that none of its
    // references can come as near as the nearest `limit` champions found so far for that print (a
    // sum above that bound gives a larger root, whatever the rounding). The quick sums are within
    // the slack of the exact ones when finite; one that is not finite proves nothing.
    const double slack = (1 + kScreenSlack * static_cast<double>(elements + 2)) * (1 + 0x1.0p-30);
    float quick[4 * kLanes];
    double sums[2 * kLanes];
    for (std::size_t b = 0; b < blocks; b += 4) {
        const float* four = group.interleaved.get() + b * blockFloats;
        const std::size_t inFour = std::min<std::size_t>(4, blocks - b);
        for (Search& search : searches) {
            bool needed[2] = {true, true};
            const double cutoff = search.bound * slack;
            if (std::isfinite(cutoff)) {
                screenBlocks(four, blockFloats, inFour, search.query.data(), elements, quick);
                for (int pair = 0; pair < 2; ++pair)
                    needed[pair] = std::any_of(quick + pair * 2 * kLanes, quick + (pair + 1) * 2 * kLanes,
                                               [&](float q) { return !std::isfinite(q) || static_cast<double>(q) <= cutoff; });
            }
            for (std::size_t pair = 0; pair < 2 && 2 * pair < inFour; ++pair) {
                if (!needed[pair]) continue;
                const std::size_t firstBlock = b + 2 * pair;
                const float* first = four + 2 * pair * blockFloats;
                // A lone last block is summed beside itself.
                const float* second = firstBlock + 1 < blocks ? first + blockFloats : first;
                RosterScanMatcherKernels::fastestSums(first, second, search.query.data(), elements, sums);
                for (std::size_t lane = 0; lane < 2 * kLanes && firstBlock * kLanes + lane < count; ++lane) {
                    if (!std::isfinite(sums[lane])) continue;
                    const std::size_t reference = group.references[firstBlock * kLanes + lane];
                    const std::size_t slot = championSlot_[reference];
                    if (sums[lane] > search.bestSum[slot]) continue;   // its root can be no smaller
                    // Among equal distances the first in catalogue order, as a stable sort keeps it.
                    const double d = std::sqrt(sums[lane]);
                    if (d < search.best[slot]) {
                        search.best[slot] = d, search.bestSum[slot] = sums[lane], search.bestReference[slot] = reference;
                        search.offer(slot, sums[lane]);
                    }
                }
            }
        }
    }
}

std::vector<RosterScanMatch> RosterScanMatcher::ranked(const Search& search, std::int64_t limit) const {
    std::vector<std::size_t> slots;
    for (std::size_t slot = 0; slot < search.best.size(); ++slot)
        if (std::isfinite(search.best[slot])) slots.push_back(slot);
    const auto kept = std::min(slots.size(), static_cast<std::size_t>(limit));
    std::partial_sort(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(kept), slots.end(), [&](std::size_t a, std::size_t b) {
        if (search.best[a] != search.best[b]) return search.best[a] < search.best[b];
        return *championOfSlot_[a] < *championOfSlot_[b];
    });
    std::vector<RosterScanMatch> matches;
    matches.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        matches.push_back({catalogue_.references[search.bestReference[slots[i]]], search.best[slots[i]]});
    return matches;
}

std::vector<RosterScanMatch> RosterScanReferenceDatabase::nearestMatches(std::span<const std::uint8_t> print,
                                                                         std::int64_t limit) const {
    if (limit < 1) return {};
    return RosterScanMatcher(*this).nearestMatches(print, limit);
}

}  // namespace raid
