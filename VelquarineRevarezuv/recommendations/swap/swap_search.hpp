// The swap sheet apart from its widgets: the search for replacements of one member, run off the
// GUI thread on the sheet's own copy of the request, and what each candidate row says (the
// badge of its Clan Boss survival verdict, the needs the lineup gains and loses, a duplicate of
// another shown team).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recommendation/swap_option.hpp"
#include "recommendations/team_actions.hpp"

namespace vq {

// At most this many candidates are asked for.
inline constexpr std::int64_t kSwapOptionLimit = 8;

// Replacements for the request's member, best first (at most 8). Reads only the request; safe
// on any thread. Empty when no one else can take the slot.
std::vector<raid::SwapOption> searchSwapOptions(const SwapRequest& request);

// The candidate section's header and footer: a Clan Boss survival comparison on any option
// makes them "Candidates to test" with the order the goal gives.
struct SwapCandidatesHeading {
    std::string header;
    std::string footer;
};
SwapCandidatesHeading swapCandidatesHeading(const std::vector<raid::SwapOption>& options, raid::SelectionGoal goal);

// "Best fit" on the first row without a survival comparison; with one, the risk's title on
// every row.
std::optional<std::string> swapBadge(const raid::SwapOption& option, bool isBest);
// The part of a reason group's title before its first ": ".
std::string changeLineLabel(std::string_view title);
// The title of the first other shown team with the option's lineup, or nothing.
std::optional<std::string> duplicateLineupTitle(const raid::SwapOption& option, const SwapRequest& request);

// Everything one candidate row shows.
struct SwapOptionRowContent {
    std::string name;
    bool isUnbuilt = false;
    std::optional<std::string> badge;
    std::optional<std::string> roleLine;      // the role the replacement would take
    std::vector<std::string> survivalWarnings;
    bool coversSameNeeds = false;
    std::vector<std::string> adds;            // "Adds Decrease DEF"
    std::vector<std::string> loses;           // "Loses Cooldown cycling"
    std::optional<std::string> duplicateLine; // "Same lineup as your top pick"
    std::string accessibilityHint;            // "Puts <name> in this slot"
};
SwapOptionRowContent swapOptionRowContent(const raid::SwapOption& option, const SwapRequest& request, bool isBest);

// "Leaves <name> out of every <content> team until you bring them back."
std::string swapNotAvailableFooter(const SwapRequest& request);

}  // namespace vq
