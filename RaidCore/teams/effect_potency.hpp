// How strong an effect or an aura is against the amount that counts as full strength: the
// factor the engine's contributions and the content models both weigh effects by.
#pragma once

#include <optional>

#include "catalogue/skill_enums.hpp"

namespace raid {

// amount / reference, clamped to [0.5, 1.25].
double potencyRatio(double amount, double reference);

// The amount against its kind's reference through potencyRatio; 1 without an amount or a
// reference.
double effectPotencyFactor(EffectKind kind, std::optional<double> amount);

}  // namespace raid
