#include "account/q32.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "account/account_snapshot_error.hpp"

namespace raid {
namespace q32_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr std::int64_t kQ32One = Q32::kOneRaw;

TEST(Q32, FromDoubleRoundsByTheGivenRule) {
    // Each expected raw value is the input times 2^32 after rounding. For example, 0.1 scales to
    // 429496729.6, so down and toward zero give 429496729 and the other rules 429496730.
    // 2147483647.5 scales exactly to 9223372034707292160.
    const struct {
        double value;
        RoundingRule rule;
        std::int64_t raw;
    } cases[] = {
        {1.5, RoundingRule::toNearestOrEven, 6442450944},
        {0.1, RoundingRule::towardZero, 429496729},
        {0.1, RoundingRule::toNearestOrEven, 429496730},
        {0.1, RoundingRule::down, 429496729},
        {0.1, RoundingRule::up, 429496730},
        {0.1, RoundingRule::awayFromZero, 429496730},
        {-0.000000000001, RoundingRule::toNearestOrEven, 0},
        {-0.000000000001, RoundingRule::towardZero, 0},
        // Half a raw unit: ties to even goes down from 0 and up from 1, away from zero goes up.
        {0.5 / 4294967296.0, RoundingRule::toNearestOrEven, 0},
        {1.5 / 4294967296.0, RoundingRule::toNearestOrEven, 2},
        {2.5 / 4294967296.0, RoundingRule::toNearestOrEven, 2},
        {0.5 / 4294967296.0, RoundingRule::toNearestOrAwayFromZero, 1},
        {2147483647.5, RoundingRule::toNearestOrEven, 9223372034707292160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " rule " << static_cast<int>(c.rule));
        // -1e-12 scales to about -0.004. Ties to even rounds it to 0, and toward zero gives -0.0,
        // which still passes the >= 0 check.
        EXPECT_EQ(Q32::fromDouble(c.value, c.rule).raw, c.raw);
    }
}

TEST(Q32, FromDoubleRefusesWhatCannotBeAnAmount) {
    // -0.6/2^32 scales to -0.6, which rounds to -1 and is refused. 2147483648.0 scales to exactly
    // 2^63, one above the largest raw value.
    const double refused[] = {-1, -0.6 / 4294967296.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                              2147483648.0 /* 2^63 raw */, 1e300, std::numeric_limits<double>::max()};
    for (double value : refused) {
        SCOPED_TRACE(value);
        EXPECT_THAT([&] { Q32::fromDouble(value, RoundingRule::toNearestOrEven); },
                    ThrowsMessage<AccountSnapshotError>(StrEq("Invalid stat amount.")));
    }
    // The largest double below 2^31 still fits once scaled.
    EXPECT_NO_THROW(Q32::fromDouble(std::nextafter(2147483648.0, 0.0), RoundingRule::up));
}

TEST(Q32, MultiplyDropsTheRemainderAndGuardsSignAndOverflow) {
    EXPECT_EQ(Q32::multiply({3 * kQ32One / 2}, Q32::whole(2)), Q32::whole(3));
    EXPECT_EQ(Q32::multiply({1}, {kQ32One - 1}).raw, 0);   // below one raw unit: dropped
    // 3 raw units times 1.5 is 4.5 raw units, and the half is dropped, leaving 4.
    EXPECT_EQ(Q32::multiply({3}, {kQ32One + kQ32One / 2}).raw, 4);
    // 2^95 exactly is refused; one raw unit less passes.
    EXPECT_THAT([] { Q32::multiply({std::int64_t{1} << 62}, {std::int64_t{1} << 33}); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Stat arithmetic overflow.")));
    // (2^62 - 1) × 2^33 = 2^95 - 2^33, which shifts down by 32 to 2^63 - 2.
    EXPECT_EQ(Q32::multiply({(std::int64_t{1} << 62) - 1}, {std::int64_t{1} << 33}).raw,
              std::numeric_limits<std::int64_t>::max() - 1);
    // The sign is checked before multiplying, so -1 × 0 fails even though its product would be
    // zero.
    EXPECT_THAT([] { Q32::multiply({-1}, {0}); }, ThrowsMessage<AccountSnapshotError>(StrEq("Negative stat amount.")));
    EXPECT_THAT([] { Q32::multiply({0}, {-kQ32One}); }, ThrowsMessage<AccountSnapshotError>(StrEq("Negative stat amount.")));
}

TEST(Q32, DivideDropsTheRemainderAndGuardsDivisorAndOverflow) {
    // 15 / 100 is 0.15 × 2^32 = 644245094.4 raw units, truncated to 644245094.
    EXPECT_EQ(Q32::divide(Q32::whole(15), Q32::whole(100)).raw, 644245094);
    EXPECT_EQ(Q32::divide(Q32::whole(3), Q32::whole(2)).raw, 3 * kQ32One / 2);
    const struct {
        std::int64_t dividend, divisor;
        const char* sentence;
    } refused[] = {
        {15 * kQ32One, 0, "Invalid stat divisor."},
        {15 * kQ32One, -kQ32One, "Invalid stat divisor."},
        {-1, kQ32One, "Invalid stat divisor."},
        {kQ32One, 1, "Stat arithmetic overflow."},
        {std::numeric_limits<std::int64_t>::max(), kQ32One / 2, "Stat arithmetic overflow."},
    };
    // {2^32, 1} fails the first check because the dividend's whole part, 1, is not below the
    // divisor. {max, 2^31} passes that check, but its quotient 2^64 - 2 reaches 2^63 and fails the
    // second.
    for (const auto& c : refused) {
        SCOPED_TRACE(::testing::Message() << c.dividend << " / " << c.divisor);
        EXPECT_THAT([&] { Q32::divide({c.dividend}, {c.divisor}); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
    // The quotient just below 2^63 still fits.
    EXPECT_EQ(Q32::divide({kQ32One - 1}, {2}).raw, (kQ32One - 1) << 31);
}

TEST(Q32, ToDoubleIsExactUpTo53Bits) {
    EXPECT_EQ(Q32{644245094}.toDouble(), 644245094 / 4294967296.0);
    // int64 max has 63 significant bits, so it rounds up to 2^63 as a double and gives 2^31 once
    // scaled.
    EXPECT_EQ(Q32{std::numeric_limits<std::int64_t>::max()}.toDouble(), 2147483648.0);
    EXPECT_EQ(Q32{-kQ32One / 2}.toDouble(), -0.5);
}

}  // namespace q32_test
}  // namespace raid
