// The five sections of the main window's sidebar, in their order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/raw_values.hpp"

namespace vq {

enum class RootSection { build, roster, find, account, help };

// The title is the section's raw value.
inline constexpr raid::RawValues<RootSection, 5> kRootSectionTitles{{{
    {RootSection::build, "Build"},
    {RootSection::roster, "Roster"},
    {RootSection::find, "Find"},
    {RootSection::account, "Account & Sync"},
    {RootSection::help, "Help"},
}}};

inline constexpr std::array<RootSection, 5> kAllRootSections{RootSection::build, RootSection::roster, RootSection::find,
                                                            RootSection::account, RootSection::help};

constexpr std::string_view title(RootSection section) { return kRootSectionTitles.raw(section); }
// Exactly the five titles; anything else gives nothing.
constexpr std::optional<RootSection> rootSectionFromTitle(std::string_view text) { return kRootSectionTitles.parse(text); }
// The system symbol name of its row.
std::string_view symbolName(RootSection section);

}  // namespace vq
