// How a recommended team's members are labelled wherever the team is shown (team cards, the
// share card): the role word under a member, with "Lead" above it for the leader, and how a
// member's name fits its column.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recommendation/recommendation_result.hpp"

namespace vq {

// "Speed aura", "Healer", "Debuffs", "Buffs", "Protect", "Damage", "Flex".
std::string_view roleWord(raid::TeamRole role);
// Members side by side: the role word; the leader "Lead", a line break, the role word.
std::string memberRoleLabel(const raid::TeamMember& member);
// Names with a blank may take two lines; one-word names keep to one and shrink.
int memberNameLineLimit(std::string_view name);

// The share of its full size a member's name may shrink to before it is cut.
inline constexpr double kMinimumMemberNameScale = 0.7;

// A member's name as it sits in its column.
struct MemberNameLines {
    std::vector<std::string> lines;   // broken only at blanks, at most the name's line limit
    double scale = 1;                 // of the name's full size
    bool cut = false;                 // a line ends in "…": even the smallest size was too wide
};

// A text's width at the names' full size; widths grow and shrink with the size.
using MemberNameWidth = std::function<double(std::string_view text)>;

// A name in a column `columnWidth` wide, at its own size: the largest at which it fits its line
// limit broken at blanks only, never below kMinimumMemberNameScale. A name that does not fit
// even then is cut with "…".
MemberNameLines layOutMemberName(std::string_view name, double columnWidth, const MemberNameWidth& width);

}  // namespace vq
