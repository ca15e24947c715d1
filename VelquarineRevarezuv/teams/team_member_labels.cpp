#include "teams/team_member_labels.hpp"

#include <algorithm>

namespace vq {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t blank = std::min(name.find(' ', start), name.size());
        if (blank > start) words.emplace_back(name.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += (i == from ? "" : " ") + words[i];
    return text;
}

// Widths compared with room for rounding: a name measured to fit exactly does fit.
bool fits(double textWidth, double room) { return textWidth <= room * (1 + 1e-9); }

// The widest line of the name's best layout at full size: on one line, or split at a blank
// into two when its limit allows.
double narrowestLayout(const std::vector<std::string>& words, int lineLimit, const MemberNameWidth& width) {
    double best = width(joined(words, 0, words.size()));
    if (lineLimit > 1)
        for (std::size_t split = 1; split < words.size(); ++split)
            best = std::min(best, std::max(width(joined(words, 0, split)), width(joined(words, split, words.size()))));
    return best;
}

// The text cut at a character's end so that it and "…" take at most `room`.
std::string cutToFit(std::string text, double room, const MemberNameWidth& width) {
    while (!text.empty()) {
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;   // a UTF-8 lead byte
        text.erase(end);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (fits(width(text + std::string(kEllipsis)), room)) break;
    }
    return text + std::string(kEllipsis);
}

// The name's lines when a line may take `room` at full size: one line when it fits, else the
// most words that fit on the first line and the rest on the second; a line still too wide is cut.
MemberNameLines linesWithin(const std::vector<std::string>& words, int lineLimit, double room,
                            const MemberNameWidth& width) {
    MemberNameLines result;
    const std::string whole = joined(words, 0, words.size());
    if (fits(width(whole), room) || lineLimit < 2 || words.size() < 2) {
        result.lines.push_back(whole);
    } else {
        std::size_t split = 1;
        while (split + 1 < words.size() && fits(width(joined(words, 0, split + 1)), room)) ++split;
        result.lines = {joined(words, 0, split), joined(words, split, words.size())};
    }
    for (std::string& line : result.lines) {
        if (fits(width(line), room)) continue;
        line = cutToFit(line, room, width);
        result.cut = true;
    }
    return result;
}

}  // namespace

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

MemberNameLines layOutMemberName(std::string_view name, double columnWidth, const MemberNameWidth& width) {
    const std::vector<std::string> words = wordsOf(name);
    const int lineLimit = memberNameLineLimit(name);
    const double widest = narrowestLayout(words, lineLimit, width);
    const double scale = std::max(widest > 0 ? std::min(1.0, columnWidth / widest) : 1.0, kMinimumMemberNameScale);
    MemberNameLines laidOut = linesWithin(words, lineLimit, columnWidth / scale, width);
    laidOut.scale = scale;
    return laidOut;
}

}  // namespace vq
