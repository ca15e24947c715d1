#include "testing/capture_generator.hpp"

#include <gtest/gtest.h>

#include "account/account_coding.hpp"

namespace raid::testing {
namespace capture_generator_test {

constexpr double kNow = 1754000000;

// Validation recomputes every copy's totals from its inputs; the capture also reads back equal.
void expectValidCapture(const AccountSnapshot& snapshot) {
    EXPECT_NO_THROW(snapshot.validate(kNow));
    EXPECT_EQ(AccountCoding::decode(AccountCoding::encode(snapshot, kNow), kNow), snapshot);
}

TEST(CaptureGenerator, FullDetailCaptureIsValidAndDeterministic) {
    const auto snapshot = generateCapture({.seed = 7, .copyCount = 40});
    ASSERT_EQ(snapshot.champions.size(), 40u);
    expectValidCapture(snapshot);
    EXPECT_EQ(generateCapture({.seed = 7, .copyCount = 40}), snapshot);
    EXPECT_NE(generateCapture({.seed = 8, .copyCount = 40}), snapshot);
    std::size_t withClanBoss = 0, withRelicStones = 0, withAscension = 0;
    for (const auto& copy : snapshot.champions) {
        ASSERT_TRUE(copy.statInputs && copy.gear && copy.maximumSkillLevels && copy.mainFormActiveSkillIDs);
        withClanBoss += copy.statInputs->clanBoss.has_value();
        for (const auto& relic : *copy.relics)
            for (const auto& socket : relic.sockets) withRelicStones += socket.stoneInstanceID.has_value();
        for (const auto& item : *copy.gear) withAscension += item.ascensionBonus.has_value();
    }
    EXPECT_EQ(withClanBoss, 40u);
    EXPECT_GT(withRelicStones, 0u);
    EXPECT_GT(withAscension, 0u);
}

TEST(CaptureGenerator, FillsATargetSizeExactlyFromFewToTheMostCopies) {
    const struct {
        std::size_t copies, bytes;
    } cases[] = {{3, 20000}, {3, 150000}, {200, 500000}, {10000, 4194304}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.copies << " copies, " << c.bytes << " bytes");
        const auto snapshot = generateCapture({.seed = 3, .copyCount = c.copies, .targetBytes = c.bytes});
        EXPECT_EQ(snapshot.champions.size(), c.copies);
        EXPECT_EQ(AccountCoding::encode(snapshot, kNow).size(), c.bytes);
        expectValidCapture(snapshot);
    }
    // Beyond what the richest copies can fill, the capture stops short instead of failing.
    EXPECT_LT(encodedCaptureSize(generateCapture({.copyCount = 2, .targetBytes = 4194304})), 4194304u);
    EXPECT_THROW(generateCapture({.copyCount = 100, .targetBytes = 5000}), std::invalid_argument);
}

}  // namespace capture_generator_test
}  // namespace raid::testing
