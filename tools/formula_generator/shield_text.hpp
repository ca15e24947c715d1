// The size of a Shield a skill places, as the data's skill text words it: "a [Shield] buff equal
// to 15% of this Champion's MAX HP". Only shields sized by the caster's own MAX HP or DEF are
// read; shields sized by the damage dealt or the recipient's HP have no caster formula.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace formulagen {

struct ShieldSize {
    std::string stat;   // "maxHP" or "defense", as the table writes them
    double multiplier = 0;   // 0.15 for 15%
    friend bool operator==(const ShieldSize&, const ShieldSize&) = default;
};

// Nothing when the text places no Shield or sizes it otherwise. Plain ASCII comparisons: the
// reading never depends on the user's locale.
std::optional<ShieldSize> shieldSize(std::string_view description);

}  // namespace formulagen
