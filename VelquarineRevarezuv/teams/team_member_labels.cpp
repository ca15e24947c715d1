#include "teams/team_member_labels.hpp"

namespace vq {

std::string_view roleWord(raid::TeamRole role) {
    switch (role) {
        case raid::TeamRole::speedLead: return "Speed aura";
        case raid::TeamRole::healer: return "Healer";
        case raid::TeamRole::debuffer: return "Debuffs";
        case raid::TeamRole::buffer: return "Buffs";
        case raid::TeamRole::protector: return "Protect";
        case raid::TeamRole::damage: return "Damage";
        case raid::TeamRole::flex: return "Flex";
    }
    return {};
}

std::string memberRoleLabel(const raid::TeamMember& member) {
    return (member.isLeader ? "Lead\n" : "") + std::string(roleWord(member.role));
}

int memberNameLineLimit(std::string_view name) { return name.find(' ') != std::string_view::npos ? 2 : 1; }

}  // namespace vq
