/*
 * Checks effectPotencyFactor against the reference table. Amounts are divided by their kind's
 * reference and clamped to 0.5..1.25, while a missing amount or a kind with no reference gives 1.
 */
#include "teams/effect_potency.hpp"

#include <gtest/gtest.h>

#include <string>

namespace raid {
namespace effect_potency_test {

TEST(EffectPotency, ClampsTheAmountAgainstItsKindsReference) {
    const struct {
        EffectKind kind;
        std::optional<double> amount;
        double factor;
    } cases[] = {
        {EffectKind::decreaseDef, 200, 1.25}, {EffectKind::decreaseDef, 10, 0.5},  {EffectKind::decreaseDef, 30, 0.5},
        {EffectKind::decreaseDef, 60, 1.0},   {EffectKind::decreaseDef, {}, 1.0},  {EffectKind::poison, 5, 1.0},
        {EffectKind::weaken, 25, 1.0},        {EffectKind::turnMeterReduction, 33, 1.1},
        {EffectKind::heal, 1000, 1.0},   // no reference
    };
    for (const auto& c : cases) {
        // Each failure is tagged with the kind's raw value and the amount, with -1 standing for no
        // amount.
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " " + std::to_string(c.amount.value_or(-1)));
        // DOUBLE_EQ allows the rounding in cases such as 33 / 30 = 1.1.
        EXPECT_DOUBLE_EQ(effectPotencyFactor(c.kind, c.amount), c.factor);
    }
}

}  // namespace effect_potency_test
}  // namespace raid
