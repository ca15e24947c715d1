// A champion copy's build rating as the user gives it, stored as its raw value.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/raw_values.hpp"

namespace vq {

enum class BuildReadiness { notRated, unbuilt, usable, strong, elite };

inline constexpr raid::RawValues<BuildReadiness, 5> kBuildReadinessRaw{{{
    {BuildReadiness::notRated, "not_rated"},
    {BuildReadiness::unbuilt, "unbuilt"},
    {BuildReadiness::usable, "usable"},
    {BuildReadiness::strong, "strong"},
    {BuildReadiness::elite, "elite"},
}}};

inline constexpr std::array<BuildReadiness, 5> kAllBuildReadiness{
    BuildReadiness::notRated, BuildReadiness::unbuilt, BuildReadiness::usable, BuildReadiness::strong,
    BuildReadiness::elite};

constexpr std::string_view rawValue(BuildReadiness r) { return kBuildReadinessRaw.raw(r); }

// Exact, case-sensitive; any other text gives no rating.
constexpr std::optional<BuildReadiness> buildReadinessFromRaw(std::string_view text) {
    return kBuildReadinessRaw.parse(text);
}

// The score the team planner adds for a copy of this rating.
constexpr double plannerReadinessBonus(BuildReadiness r) {
    return r == BuildReadiness::elite ? 8.0 : r == BuildReadiness::strong ? 5.0 : 0.0;
}

}  // namespace vq
