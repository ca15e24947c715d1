// The words for the engine's explanation items: one English sentence per `Reason`, chosen by
// its kind and machine label. A label without words of its own still reads as plain text.
// Pure functions over fixed tables; the output never depends on the user's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/skill_enums.hpp"
#include "teams/reason.hpp"

namespace raid::ReasonFormatter {

// The sentence of any reason, chosen by its kind.
std::string sentence(const Reason& reason);

// Each formats by label and does not check the reason's kind; reports call them directly.
std::string coverageSentence(const Reason& reason);
std::string synergySentence(const Reason& reason);
std::string gapSentence(const Reason& reason);
std::string liabilitySentence(const Reason& reason);
std::string rosterAdviceSentence(std::string_view label);

// "Support" when there is no effect.
std::string_view effectName(std::optional<EffectKind> effect);

// A short noun phrase for a rubric need, as in "Nobody in your roster brings <need> yet".
std::string needName(std::string_view needLabel);

// "a", "a and b", "a, b and c"; empty for no names.
std::string joinNames(const std::vector<std::string>& names);

}  // namespace raid::ReasonFormatter
