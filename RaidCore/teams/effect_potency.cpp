#include "teams/effect_potency.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace raid {

namespace {

// Amount that counts as full strength; 0 where a kind has no reference. A constant table, so
// concurrent searches read it without any initialisation race.
constexpr std::array<double, kEffectKindRaw.size()> kPotencyReference = [] {
    std::array<double, kEffectKindRaw.size()> table{};
    auto set = [&table](EffectKind kind, double reference) { table[static_cast<std::size_t>(kind)] = reference; };
    set(EffectKind::decreaseDef, 60);
    set(EffectKind::decreaseAtk, 50);
    set(EffectKind::weaken, 25);
    set(EffectKind::decreaseSpeed, 30);
    set(EffectKind::poison, 5);
    set(EffectKind::increaseAtk, 50);
    set(EffectKind::increaseDef, 60);
    set(EffectKind::increaseCritDamage, 40);
    set(EffectKind::increaseCritRate, 30);
    set(EffectKind::increaseSpeed, 30);
    set(EffectKind::turnMeterBoost, 30);
    set(EffectKind::turnMeterReduction, 30);
    return table;
}();

}  // namespace

double potencyRatio(double amount, double reference) { return std::clamp(amount / reference, 0.5, 1.25); }

double effectPotencyFactor(EffectKind kind, std::optional<double> amount) {
    const double reference = kPotencyReference[static_cast<std::size_t>(kind)];
    if (!amount || !(reference > 0)) return 1;
    return potencyRatio(*amount, reference);
}

}  // namespace raid
