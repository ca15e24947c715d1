// The five sections of the main window's sidebar, in their order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vq {

enum class RootSection { build, roster, find, account, help };

inline constexpr std::array<RootSection, 5> kAllRootSections{RootSection::build, RootSection::roster, RootSection::find,
                                                            RootSection::account, RootSection::help};

// The title is the section's raw value: "Build", "Roster", "Find", "Account & Sync", "Help".
std::string_view title(RootSection section);
// The system symbol name of its row.
std::string_view symbolName(RootSection section);
// Exactly the five titles; anything else gives nothing.
std::optional<RootSection> rootSectionFromTitle(std::string_view title);

}  // namespace vq
