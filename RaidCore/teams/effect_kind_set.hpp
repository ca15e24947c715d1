// A set of effect kinds as one 64-bit mask, so rubric and synergy tests in the team search
// are a single AND instead of a list walk.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "catalogue/skill_enums.hpp"

namespace raid {

class EffectKindSet {
public:
    static_assert(kEffectKindRaw.size() <= 64, "effect kinds must fit one mask");

    constexpr EffectKindSet() = default;
    constexpr EffectKindSet(std::initializer_list<EffectKind> kinds) {
        for (EffectKind kind : kinds) insert(kind);
    }
    template <class Range>
    static constexpr EffectKindSet of(const Range& kinds) {
        EffectKindSet set;
        for (EffectKind kind : kinds) set.insert(kind);
        return set;
    }

    constexpr void insert(EffectKind kind) { bits_ |= bit(kind); }
    constexpr bool contains(EffectKind kind) const { return (bits_ & bit(kind)) != 0; }
    constexpr bool intersects(EffectKindSet other) const { return (bits_ & other.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint64_t bits() const { return bits_; }

    constexpr EffectKindSet operator|(EffectKindSet other) const { return fromBits(bits_ | other.bits_); }
    constexpr EffectKindSet operator&(EffectKindSet other) const { return fromBits(bits_ & other.bits_); }
    constexpr EffectKindSet without(EffectKindSet other) const { return fromBits(bits_ & ~other.bits_); }

    friend constexpr bool operator==(EffectKindSet, EffectKindSet) = default;

private:
    static constexpr std::uint64_t bit(EffectKind kind) { return std::uint64_t{1} << static_cast<unsigned>(kind); }
    static constexpr EffectKindSet fromBits(std::uint64_t bits) {
        EffectKindSet set;
        set.bits_ = bits;
        return set;
    }
    std::uint64_t bits_ = 0;
};

}  // namespace raid
