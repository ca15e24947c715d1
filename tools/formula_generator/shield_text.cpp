/*
 * Reads a shield sized by the caster from skill text. The text is normalized and lowercased, then
 * split into sentences. The first sentence holding both "[shield]" and "equal to ", followed by a
 * percent of the caster's MAX HP or DEF, gives the result. The lowercase string owns the
 * characters that every sentence view points into.
 */
#include "shield_text.hpp"

#include <charconv>
#include <vector>

#include "data_reading.hpp"
#include "skill_text.hpp"

namespace formulagen {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Consecutive dots give empty sentences, and a final dot leaves no empty tail.
std::vector<std::string_view> sentences(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A dot between digits ("0.5") does not end a sentence.
        const bool decimal = i > 0 && i + 1 < text.size() && text[i - 1] >= '0' && text[i - 1] <= '9' &&
                             text[i + 1] >= '0' && text[i + 1] <= '9';
        if (text[i] == '.' && !decimal) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// "15% of this champion's max hp..." after "equal to ".
std::optional<ShieldSize> sizeAfterEqualTo(std::string_view rest, std::string_view sentence) {
    // Digits and dots are taken together, so "12.5%" gives 12.5, while "1.2.3%" fails the
    // full-length check on from_chars.
    std::size_t digits = 0;
    while (digits < rest.size() && ((rest[digits] >= '0' && rest[digits] <= '9') || rest[digits] == '.')) ++digits;
    if (digits == 0 || digits >= rest.size() || rest[digits] != '%') return std::nullopt;
    double percent = 0;
    if (std::from_chars(rest.data(), rest.data() + digits, percent).ptr != rest.data() + digits) return std::nullopt;
    std::string_view after = rest.substr(digits + 1);
    while (startsWith(after, " ")) after.remove_prefix(1);
    if (startsWith(after, "of ")) after.remove_prefix(3);
    // "their max hp" counts as the caster's only when the shield goes on this champion alone. "On
    // all allies ... their max hp" means each recipient's HP.
    const bool onSelfOnly = sentence.find("on this champion") != std::string_view::npos &&
                            sentence.find("all allies") == std::string_view::npos &&
                            sentence.find(" ally") == std::string_view::npos;
    std::string stat;
    if (startsWith(after, "this champion's max hp") || startsWith(after, "max hp on this champion") ||
        (startsWith(after, "their max hp") && onSelfOnly))
        stat = "maxHP";
    else if (startsWith(after, "this champion's def"))
        stat = "defense";
    else
        return std::nullopt;
    return ShieldSize{stat, percent / 100};
}

}  // namespace

std::optional<ShieldSize> shieldSize(std::string_view description) {
    const std::string text = catgen::asciiLower(catgen::normalizeDescription(description));
    for (std::string_view sentence : sentences(text)) {
        if (sentence.find("[shield]") == std::string_view::npos) continue;
        const auto at = sentence.find("equal to ");
        if (at == std::string_view::npos) continue;
        // 9 is the length of "equal to ". When a sentence fails here, the later sentences still
        // get their turn.
        if (auto size = sizeAfterEqualTo(sentence.substr(at + 9), sentence)) return size;
    }
    return std::nullopt;
}

}  // namespace formulagen
