// One explanation item of a recommendation: a machine label with the champion, skill and
// effect it is about. The reason formatter turns it into words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/skill_enums.hpp"
#include "common/raw_values.hpp"

namespace json {
class Object;
class Value;
}  // namespace json

namespace raid {

struct Reason {
    enum class Kind { coverage, aura, synergy, gap, liability, rosterAdvice };

    Kind kind = Kind::coverage;
    std::string label;
    std::optional<std::string> championName;
    std::optional<std::string> skillName;   // or the aura's label
    std::optional<EffectKind> effect;

    friend bool operator==(const Reason&, const Reason&) = default;
};

// "rosterAdvice" keeps its camel case, unlike the engine's other raw values.
inline constexpr RawValues<Reason::Kind, 6> kReasonKindRaw{{{
    {Reason::Kind::coverage, "coverage"},
    {Reason::Kind::aura, "aura"},
    {Reason::Kind::synergy, "synergy"},
    {Reason::Kind::gap, "gap"},
    {Reason::Kind::liability, "liability"},
    {Reason::Kind::rosterAdvice, "rosterAdvice"},
}}};

constexpr std::string_view rawValue(Reason::Kind kind) { return kReasonKindRaw.raw(kind); }

std::size_t hashValue(Reason::Kind kind);
std::size_t hashValue(const Reason& reason);

Reason decodeReason(const json::Object& object);   // throws json::DecodeError
json::Value encode(const Reason& reason);

}  // namespace raid
