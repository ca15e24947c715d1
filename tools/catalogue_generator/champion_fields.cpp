#include "champion_fields.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "data_reading.hpp"

namespace catgen {

namespace {

// Latin-1 letters folded to ASCII; enough for the names the game uses.
std::string_view foldLatin1(unsigned code) {
    static constexpr std::array<std::pair<unsigned, std::string_view>, 30> kFold = {{
        {0xC0, "a"}, {0xC1, "a"}, {0xC2, "a"}, {0xC3, "a"}, {0xC4, "a"}, {0xC5, "a"}, {0xC6, "ae"},
        {0xC7, "c"}, {0xC8, "e"}, {0xC9, "e"}, {0xCA, "e"}, {0xCB, "e"}, {0xCC, "i"}, {0xCD, "i"},
        {0xCE, "i"}, {0xCF, "i"}, {0xD1, "n"}, {0xD2, "o"}, {0xD3, "o"}, {0xD4, "o"}, {0xD5, "o"},
        {0xD6, "o"}, {0xD8, "o"}, {0xD9, "u"}, {0xDA, "u"}, {0xDB, "u"}, {0xDC, "u"}, {0xDD, "y"},
        {0xDF, "ss"}, {0xFF, "y"},
    }};
    const unsigned upperCase = code >= 0xE0 && code <= 0xFE && code != 0xF7 ? code - 0x20 : code;
    for (const auto& [c, ascii] : kFold)
        if (c == upperCase) return ascii;
    return {};
}

bool isApostrophe(unsigned code) { return code == '\'' || code == '`' || code == 0x2018 || code == 0x2019; }

}  // namespace

std::string championId(std::string_view name) {
    std::string folded;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        unsigned code = byte;
        std::size_t length = 1;
        if (byte >= 0xF0) { code = byte & 0x07; length = 4; }
        else if (byte >= 0xE0) { code = byte & 0x0F; length = 3; }
        else if (byte >= 0xC0) { code = byte & 0x1F; length = 2; }
        for (std::size_t k = 1; k < length && i + k < name.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
        i += length;
        if (isApostrophe(code)) continue;   // "Ma'Shalled" is one word
        if (code < 0x80) folded += static_cast<char>(std::tolower(static_cast<int>(code)));
        else if (auto ascii = foldLatin1(code); !ascii.empty()) folded += ascii;
        else folded += ' ';
    }
    std::string id;
    bool gap = false;
    for (char c : folded) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !id.empty()) id += '_';
            gap = false;
            id += c;
        } else {
            gap = true;
        }
    }
    return id;
}

std::optional<std::string> factionRaw(std::string_view dataFaction) {
    std::string id = championId(dataFaction);
    if (id.rfind("the_", 0) == 0 && id != "the_corrupted") id = id.substr(4);
    if (id == "knight_revenant") id = "knights_revenant";
    static constexpr std::array<std::string_view, 18> kFactions = {
        "banner_lords", "high_elves", "sacred_order", "barbarians", "ogryn_tribes", "lizardmen",
        "skinwalkers", "orcs", "demonspawn", "undead_hordes", "dark_elves", "knights_revenant",
        "dwarves", "shadowkin", "sylvan_watchers", "the_corrupted", "crossover", "argonites",
    };
    for (auto f : kFactions)
        if (f == id) return id;
    return std::nullopt;
}

namespace {

std::optional<std::string> oneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
    const std::string key = asciiLower(value);
    for (auto a : allowed)
        if (a == key) return key;
    return std::nullopt;
}

std::optional<std::string> statRaw(std::string_view word) {
    const std::string w = asciiLower(word);
    if (w == "atk" || w == "attack") return "atk";
    if (w == "def" || w == "defense") return "def";
    if (w == "hp") return "hp";
    if (w == "spd" || w == "speed") return "speed";
    if (w == "c.rate" || w == "cnrate" || w == "crate" || w == "critical rate" || w == "crit rate") return "crit_rate";
    if (w == "acc" || w == "accuracy") return "accuracy";
    if (w == "res" || w == "resist" || w == "resistance") return "resistance";
    return std::nullopt;
}

// Area words; "campaign" has no area in the catalogue.
std::optional<std::string> areaRaw(const std::string& place, bool& outside) {
    if ((" " + place + " ").find(" all ") != std::string::npos) return "all";
    if (place.find("arena") != std::string::npos) return "arena";
    if (place.find("dungeon") != std::string::npos) return "dungeons";
    if (place.find("doom tower") != std::string::npos) return "doom_tower";
    if (place.find("faction") != std::string::npos) return "faction_wars";
    if (place.find("campaign") != std::string::npos) outside = true;
    return std::nullopt;
}

std::optional<double> leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string digits;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) digits += text[i++];
    while (!digits.empty() && digits.back() == '.') digits.pop_back();
    if (digits.empty()) return std::nullopt;
    return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

std::optional<std::string> rarityRaw(std::string_view v) {
    return oneOf(v, {"common", "uncommon", "rare", "epic", "legendary", "mythical"});
}
std::optional<std::string> affinityRaw(std::string_view v) { return oneOf(v, {"magic", "spirit", "force", "void"}); }
std::optional<std::string> roleRaw(std::string_view v) { return oneOf(v, {"attack", "defense", "hp", "support"}); }

bool isAuraSentence(std::string_view text) {
    const std::string t = asciiLower(text);
    return (t.rfind("increases ", 0) == 0 || t.rfind("increase ", 0) == 0) && t.find(" ally ") != std::string::npos &&
           t.find(" by ") != std::string::npos && t.find(" in ") != std::string::npos;
}

// Both aura wordings end alike: an aura outside the catalogue's areas is left out, and one
// missing its stat, amount or area cannot be read.
static AuraReading finishAura(AuraReading reading, AuraFields aura, const std::optional<std::string>& stat,
                              std::optional<double> amount, const std::optional<std::string>& area, bool outside) {
    if (outside && stat && amount) {
        reading.outsideAreas = true;
        return reading;
    }
    if (!stat || !amount || !area) {
        reading.readable = false;
        return reading;
    }
    aura.stat = *stat;
    aura.amount = *amount;
    aura.area = *area;
    reading.aura = aura;
    return reading;
}

AuraReading readAuraSentence(std::string_view text) {
    const std::string t = asciiLower(text);
    AuraReading reading;
    if (!isAuraSentence(t)) {
        reading.readable = false;
        return reading;
    }
    const auto allyAt = t.find(" ally ");
    const auto inAt = t.find(" in ", allyAt);
    const auto byAt = t.rfind(" by ");
    if (inAt == std::string::npos || byAt == std::string::npos || byAt < inAt) {
        reading.readable = false;
        return reading;
    }
    AuraFields aura;
    const std::string before = t.substr(0, allyAt);
    for (auto affinity : {"magic", "spirit", "force", "void"})
        if (before.size() >= std::string_view(affinity).size() &&
            before.compare(before.size() - std::string_view(affinity).size(), std::string::npos, affinity) == 0)
            aura.affinity = affinity;
    const auto stat = statRaw(t.substr(allyAt + 6, inAt - allyAt - 6));
    const auto amount = leadingNumber(std::string_view(t).substr(byAt + 4));
    bool outside = false;
    const auto area = areaRaw(t.substr(inAt + 4, byAt - inAt - 4), outside);
    return finishAura(reading, std::move(aura), stat, amount, area, outside);
}

AuraReading readAuraShortForm(std::string_view text) {
    AuraReading reading;
    const std::string t = asciiLower(text);
    const auto first = t.find(" - ");
    const auto second = first == std::string::npos ? std::string::npos : t.find(" - ", first + 3);
    if (second == std::string::npos) {
        reading.readable = false;
        return reading;
    }
    AuraFields aura;
    const auto stat = statRaw(t.substr(0, first));
    std::string place = t.substr(first + 3, second - first - 3);
    if (const auto open = place.find('('); open != std::string::npos) {
        const auto close = place.find(')', open);
        aura.affinity = affinityRaw(place.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
        place = place.substr(0, open);
    }
    const auto amount = leadingNumber(std::string_view(t).substr(second + 3));
    bool outside = false;
    const auto area = areaRaw(place, outside);
    return finishAura(reading, std::move(aura), stat, amount, area, outside);
}

}  // namespace catgen
