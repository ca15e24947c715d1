// How a recommended team's members are labelled wherever the team is shown (team cards, the
// share card): the role word under a member, with "Lead" above it for the leader, and how
// many lines a member's name may take.
#pragma once

#include <string>
#include <string_view>

#include "recommendation/recommendation_result.hpp"

namespace vq {

// "Speed aura", "Healer", "Debuffs", "Buffs", "Protect", "Damage", "Flex".
std::string_view roleWord(raid::TeamRole role);
// Members side by side: the role word; the leader "Lead", a line break, the role word.
std::string memberRoleLabel(const raid::TeamMember& member);
// Names with a blank may take two lines; one-word names keep to one and shrink.
int memberNameLineLimit(std::string_view name);

}  // namespace vq
