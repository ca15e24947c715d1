// How team cards show a team's reasons: one line per covered need with a short title and the
// members and skills behind it, then one line per synergy and one for the leader's aura; and
// the phrase beside each place of the turn order. Pure functions over fixed tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/skill_enums.hpp"
#include "teams/reason.hpp"

namespace raid::ReasonFormatter {

struct GroupedLine {
    std::string need;                       // a need label, "synergy:" + a rule label, or "aura"
    std::string title;
    std::vector<std::string> sourceLines;   // one per contributing reason, in reason order

    // The source lines on one row, separated by a middle dot.
    std::string detail() const;

    friend bool operator==(const GroupedLine&, const GroupedLine&) = default;
};

std::size_t hashValue(const GroupedLine& line);

// Coverage groups in the order their needs first appear, then synergy lines, then aura
// lines; reasons of the other kinds are not shown.
std::vector<GroupedLine> groupedLines(const std::vector<Reason>& reasons);

// One coverage group from the reasons that cover `need`, in their order.
GroupedLine groupedLine(std::string_view need, const std::vector<Reason>& reasons);

// `effects` are the group's distinct effects in first-seen order.
std::string groupTitle(std::string_view need, const std::vector<EffectKind>& effects);

std::string synergyTitle(std::string_view synergyLabel);

// The phrase for a turn-order entry's role label.
std::string turnOrderPhrase(std::string_view roleLabel);

}  // namespace raid::ReasonFormatter
