/*
 * Turns a champion skill's free-text description into a ParsedSkill: attack target and hit count,
 * partner attack, passive trigger, numeric bonuses, effects with target, chance, amount, duration
 * and stacks, trait hints and a list of problems. The text is first normalized: typographic
 * characters are replaced, markup is stripped, remark brackets are dropped and known unbracketed
 * effect names are wrapped in brackets. It is then split into sentences of word, number, bracket
 * and comma tokens. A Reader runs its passes in a fixed order (attack, trigger, numbers, brackets,
 * phrases), each writing to its ParsedSkill or to a list of found effects; the bracket and phrase
 * passes read out.attackTarget, so readAttack must run first. finish sorts found effects by text
 * position, hands unaddressed buffs of a non-attacking skill to the first named ally target, and
 * keeps one effect per kind and target.
 */
#include "skill_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "data_reading.hpp"

namespace catgen {

// Gives each Target its snake_case spelling for the catalogue; the switch has no default, so a
// value outside the five enumerators falls through to the final return and reads as "self".
std::string_view targetRaw(Target target) {
    switch (target) {
    case Target::enemySingle: return "enemy_single";
    case Target::enemyAll: return "enemy_all";
    case Target::allySingle: return "ally_single";
    case Target::allyAll: return "ally_all";
    case Target::self: return "self";
    }
    return "self";
}

// Only enemySingle and enemyAll are enemy targets; self and both ally targets give false, and the
// readers below use this to drop or redirect effects aimed at the wrong side.
bool isEnemy(Target target) { return target == Target::enemySingle || target == Target::enemyAll; }

namespace {

// Every run of space, tab, CR or LF becomes one space, written only when a later non-space
// character arrives and something is already in out, so leading and trailing whitespace disappear:
// "  Decrease\n  DEF " gives "Decrease DEF".
std::string collapseSpaces(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The search resumes just past the inserted text, so a replacement that contains the searched text
// is not matched again; replacing "ab" with "abab" in "ab" gives "abab" after one step.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

// ---------------------------------------------------------------------------------------
// Effect names as the data brackets them. Lower-case keys; a few misspellings of the data
// are listed on purpose. An empty kind is a real buff or debuff the catalogue has no kind for.

struct NamedEffect {
    // Lower-case key with single spaces; bracketMeaning compares it with the bracket content after
    // spacing is collapsed and letters are lowered.
    std::string_view name;
    // Catalogue kind; an empty kind makes readBracket stop before creating an effect, although the
    // entry still counts as a known name for mentions and the other modes.
    std::string_view kind;
    // "buff", "debuff" or "utility"; it decides the default target in defaultTarget and whether
    // readBracket moves an enemy target over to an ally.
    std::string_view type;
};

// Searched front to back by bracketMeaning, and the first equal key wins; several spellings may
// share one kind. A bracket whose name is absent here is reported as unknown unless it is one of
// the champion's own skill names.
constexpr std::array kNamedEffects = {
    NamedEffect{"decrease def", "decrease_def", "debuff"},
    NamedEffect{"decrese def", "decrease_def", "debuff"},
    NamedEffect{"decrease atk", "decrease_atk", "debuff"},
    NamedEffect{"weaken", "weaken", "debuff"},
    NamedEffect{"decrease spd", "decrease_speed", "debuff"},
    NamedEffect{"decrease speed", "decrease_speed", "debuff"},
    NamedEffect{"poison", "poison", "debuff"},
    NamedEffect{"hp burn", "hp_burn", "debuff"},
    NamedEffect{"decrease acc", "decrease_accuracy", "debuff"},
    NamedEffect{"decrease accuracy", "decrease_accuracy", "debuff"},
    NamedEffect{"stun", "stun", "debuff"},
    NamedEffect{"freeze", "freeze", "debuff"},
    NamedEffect{"sleep", "sleep", "debuff"},
    NamedEffect{"provoke", "provoke", "debuff"},
    NamedEffect{"fear", "fear", "debuff"},
    NamedEffect{"true fear", "true_fear", "debuff"},
    NamedEffect{"decrease res", "decrease_resistance", "debuff"},
    NamedEffect{"decrease resist", "decrease_resistance", "debuff"},
    NamedEffect{"continuous heal", "continuous_heal", "buff"},
    NamedEffect{"continous heal", "continuous_heal", "buff"},
    NamedEffect{"stone skin", "stone_skin", "buff"},
    NamedEffect{"block buffs", "block_buffs", "debuff"},
    NamedEffect{"block cooldown skills", "block_cooldown_skills", "debuff"},
    NamedEffect{"block revive", "block_revive", "debuff"},
    NamedEffect{"heal reduction", "heal_reduction", "debuff"},
    NamedEffect{"leech", "leech", "debuff"},
    NamedEffect{"increase atk", "increase_atk", "buff"},
    NamedEffect{"increase c.rate", "increase_crit_rate", "buff"},
    NamedEffect{"increased c.rate", "increase_crit_rate", "buff"},
    NamedEffect{"increase c.dmg", "increase_crit_damage", "buff"},
    NamedEffect{"increases c.dmg", "increase_crit_damage", "buff"},
    NamedEffect{"increase spd", "increase_speed", "buff"},
    NamedEffect{"increase speed", "increase_speed", "buff"},
    NamedEffect{"increase def", "increase_def", "buff"},
    NamedEffect{"increase acc", "increase_accuracy", "buff"},
    NamedEffect{"increase res", "increase_resistance", "buff"},
    NamedEffect{"increase resist", "increase_resistance", "buff"},
    NamedEffect{"shield", "shield", "buff"},
    NamedEffect{"block debuffs", "block_debuffs", "buff"},
    NamedEffect{"block debuff", "block_debuffs", "buff"},
    NamedEffect{"ally protection", "ally_protection", "buff"},
    NamedEffect{"unkillable", "unkillable", "buff"},
    NamedEffect{"block damage", "block_damage", "buff"},
    NamedEffect{"counterattack", "counterattack", "buff"},
    NamedEffect{"veil", "veil", "buff"},
    NamedEffect{"perfect veil", "perfect_veil", "buff"},
    NamedEffect{"hex", "hex", "debuff"},
    NamedEffect{"poison sensitivity", "poison_sensitivity", "debuff"},
    NamedEffect{"strengthen", "strengthen", "buff"},
    NamedEffect{"intercept", "intercept", "buff"},
    // A Revive on Death buff brings its holder back: a revive aimed at the buff's target.
    NamedEffect{"revive on death", "revive", "buff"},
    NamedEffect{"revive on death buff", "revive", "buff"},
    NamedEffect{"reflect damage", "", "buff"},
    NamedEffect{"bomb", "", "debuff"},
    NamedEffect{"decrease c.rate", "", "debuff"},
    NamedEffect{"decrease c.dmg", "", "debuff"},
    NamedEffect{"block heal", "", "debuff"},
    NamedEffect{"debuff spread", "", "utility"},
};

// Names that the data sometimes writes without brackets ("a 50% Decrease ACC debuff").
constexpr std::array<std::string_view, 12> kUnbracketedNames = {
    "Decrease ACC", "Decrease DEF", "Decrease ATK", "Decrease SPD", "Continuous Heal", "Increase ATK",
    "Increase DEF", "Increase SPD", "Increase C.RATE", "Heal Reduction", "Poison Sensitivity", "HP Burn",
};

}  // namespace

// Names are matched after collapsing spaces and lowering letters, so "[Decrease  DEF]" and
// "[decrease def]" both give decrease_def with type debuff; an absent name returns nullopt.
std::optional<BracketMeaning> bracketMeaning(std::string_view name) {
    const std::string key = asciiLower(collapseSpaces(name));
    for (const auto& e : kNamedEffects)
        if (e.name == key) return BracketMeaning{std::string(e.kind), std::string(e.type)};
    return std::nullopt;
}

namespace {

// A bracket that is an editor's remark ("[Only available when ... is on the same team]")
// rather than an effect name.
bool isRemark(std::string_view content) {
    // Lower-cased first, so markers match in any case; a bracket is a remark when its content
    // contains any marker as a substring, e.g. "Only available when ..." contains "only".
    const std::string text = asciiLower(content);
    static constexpr std::array<std::string_view, 12> kMarkers = {
        "available", "does not", "do not", "will ", "cannot", "heals", "only", "not work",
        "occur", "<a", "href", "if ",
    };
    for (auto m : kMarkers)
        if (text.find(m) != std::string::npos) return true;
    // Failing every marker, four or more spaces mark a remark; the longest table key, "block
    // cooldown skills", has two, so table names written with single spaces pass this test.
    return std::count(text.begin(), text.end(), ' ') >= 4;
}

}  // namespace

// Cleans description text in a fixed order: typographic characters replaced, markup tags removed,
// effect-section markers blanked, remark brackets dropped, known unbracketed names wrapped,
// spacing collapsed. The tokenizer depends on the brackets this leaves.
std::string normalizeDescription(std::string_view description) {
    std::string text(description);
    replaceAll(text, "\xE2\x80\x99", "'");   // right single quote
    replaceAll(text, "\xE2\x80\x98", "'");   // left single quote
    replaceAll(text, "\xE2\x80\x9C", "\"");
    replaceAll(text, "\xE2\x80\x9D", "\"");
    replaceAll(text, "\xC2\xA0", " ");
    replaceAll(text, "\xE2\x80\x93", "-");
    replaceAll(text, "\xE2\x80\x94", "-");

    // Links: keep the text, drop the markup.
    std::string plain;
    // Everything from a '<' through the next '>' is dropped while the characters between tags are
    // kept, so "<b>Stun</b>" gives "Stun"; a '<' with no later '>' drops the rest of the text.
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (!inTag) plain += c;
    }
    text = plain;

    // Each marker becomes a space rather than nothing, so the words on either side stay apart; the
    // final collapse folds the extra spaces.
    for (auto marker : {"[Active Effect]", "[Passive Effect]", "Active Effect:", "Passive Effect:"})
        replaceAll(text, marker, " ");

    // Editorial remarks in brackets carry no effect.
    std::string kept;
    // Copies the text character by character, skipping a whole bracket, brackets included, only
    // when its content up to the first following ']' is a remark; a '[' with no ']' after it is
    // copied as is and later reported by tokenize.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            const auto close = text.find(']', i);
            if (close != std::string::npos && isRemark(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        kept += text[i++];
    }
    text = kept;

    // Runs only when no bracket survived, so a description that already brackets some names never
    // gets brackets added around others. Matching is case-sensitive with the table's spelling and
    // needs a following " debuff" or " buff": "a 50% Decrease ACC debuff" becomes "a 50% [Decrease
    // ACC] debuff".
    if (text.find('[') == std::string::npos) {
        for (auto name : kUnbracketedNames) {
            for (auto suffix : {" debuff", " buff"}) {
                const std::string needle = std::string(name) + suffix;
                replaceAll(text, needle, "[" + std::string(name) + "]" + suffix);
            }
        }
    }
    // Collapsing last also folds the spaces left behind by removed tags, markers and remarks.
    return collapseSpaces(text);
}

namespace {

// ---------------------------------------------------------------------------------------
// Tokens. Words are lower-cased; a bracket keeps its content as written.

enum class Kind { word, number, bracket, comma };

// One lexical unit of a sentence; kind decides which of the other fields matter.
struct Token {
    Kind kind;
    // Lower-cased word, bracket content as written with spaces collapsed, the digits of a number
    // with its commas removed, or "," for a comma.
    std::string text;
    // Parsed value, meaningful only for number tokens.
    double number = 0;
    // Set when a '%' follows the number, even after spaces, so "50 %" reads as 50 percent.
    bool percent = false;
};

using Sentence = std::vector<Token>;

// Apostrophes, hyphens and slashes stay inside a word, so "target's" and "allies'" are single
// tokens that the matchers compare whole.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || c == '-' || c == '/';
}

// Splits normalized text into sentences of tokens; characters it has no case for, such as
// parentheses, quotes or a '%' not after a number, are skipped without a token.
std::vector<Sentence> tokenize(std::string_view text, std::vector<std::string>& problems) {
    std::vector<Sentence> sentences(1);
    // A terminator ends the sentence only if it has tokens, so "..." or "!." never makes empty
    // sentences.
    auto endSentence = [&] {
        if (!sentences.back().empty()) sentences.emplace_back();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '[') {
            const auto close = text.find(']', i);
            if (close == std::string_view::npos) {
                problems.push_back("unclosed bracket");
                // With no ']' left, the rest of the text becomes one bracket token, a problem is
                // recorded and tokenizing stops.
                sentences.back().push_back({Kind::bracket, collapseSpaces(text.substr(i + 1))});
                break;
            }
            sentences.back().push_back({Kind::bracket, collapseSpaces(text.substr(i + 1, close - i - 1))});
            i = close + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            std::string digits;
            // A '.' or ',' stays inside the number only when a digit follows it, so "1,000" reads
            // as 1000 and "2.5" as 2.5, while the '.' in "3." still ends the sentence.
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                       ((text[j] == '.' || text[j] == ',') && j + 1 < text.size() &&
                                        std::isdigit(static_cast<unsigned char>(text[j + 1]))))) {
                if (text[j] != ',') digits += text[j];
                ++j;
            }
            Token t{Kind::number, digits, std::strtod(digits.c_str(), nullptr)};
            std::size_t k = j;
            while (k < text.size() && text[k] == ' ') ++k;
            // Spaces are consumed only when a '%' comes after them; otherwise the number ends at
            // its last digit.
            if (k < text.size() && text[k] == '%') {
                t.percent = true;
                j = k + 1;
            }
            sentences.back().push_back(t);
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // A word starts with a letter and may go on with digits, so "x2" is one word token
            // rather than a word and a number.
            std::size_t j = i;
            std::string word;
            while (j < text.size()) {
                if (isWordChar(text[j])) {
                    word += text[j++];
                } else if (text[j] == '.' && j + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[j + 1]))) {
                    word += text[j++];   // C.RATE, C.DMG
                } else {
                    break;
                }
            }
            // Words are lower-cased here, so every later comparison uses lower-case literals.
            sentences.back().push_back({Kind::word, asciiLower(word)});
            i = j;
        } else if (c == '.' || c == '!' || c == ';' || c == ':') {
            endSentence();
            ++i;
        } else if (c == ',') {
            // Commas are kept as tokens so that word patterns and next-word checks do not match
            // across a comma.
            sentences.back().push_back({Kind::comma, ","});
            ++i;
        } else {
            ++i;
        }
    }
    // Drops the trailing empty sentence, so empty text yields no sentences at all.
    if (sentences.back().empty()) sentences.pop_back();
    return sentences;
}

// Positions past the end give false, so callers may probe i + 1 or i + 2 without checking bounds
// themselves.
bool isWord(const Sentence& s, std::size_t i, std::string_view word) {
    return i < s.size() && s[i].kind == Kind::word && s[i].text == word;
}

// Same bounds rule as isWord, tested against a fixed word list.
template <std::size_t N>
bool isAnyWord(const Sentence& s, std::size_t i, const std::array<std::string_view, N>& words) {
    if (i >= s.size() || s[i].kind != Kind::word) return false;
    return std::find(words.begin(), words.end(), s[i].text) != words.end();
}

// Words in order, from position i; "#" matches any number, "%" any percentage.
bool matches(const Sentence& s, std::size_t i, std::initializer_list<std::string_view> pattern) {
    // Each pattern entry consumes one token and a plain word must match exactly; running off the
    // end fails, so {"the", "damage"} fails on a sentence that ends at "the".
    for (auto p : pattern) {
        if (i >= s.size()) return false;
        if (p == "#") {
            if (s[i].kind != Kind::number || s[i].percent) return false;
        } else if (p == "%") {
            if (s[i].kind != Kind::number || !s[i].percent) return false;
        } else if (!isWord(s, i, p)) {
            return false;
        }
        ++i;
    }
    return true;
}

// A whole non-percent number counts as itself ("3" gives 3, "2.5" gives nothing), as do "a", "an"
// and "one" through "ten"; percentages never count.
std::optional<long long> countWord(const Token& t) {
    if (t.kind == Kind::number && !t.percent && t.number == static_cast<double>(static_cast<long long>(t.number)))
        return static_cast<long long>(t.number);
    if (t.kind != Kind::word) return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, long long>, 12> kWords = {{
        {"a", 1}, {"an", 1}, {"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5},
        {"six", 6}, {"seven", 7}, {"eight", 8}, {"nine", 9}, {"ten", 10},
    }};
    for (const auto& [w, n] : kWords)
        if (t.text == w) return n;
    return std::nullopt;
}

// A target phrase starting at i ("all allies", "a target enemy", "this champion"), with the
// position just after it.
std::optional<std::pair<Target, std::size_t>> targetPhraseAt(const Sentence& s, std::size_t i) {
    auto w = [&](std::size_t k) -> std::string_view {
        return k < s.size() && s[k].kind == Kind::word ? std::string_view(s[k].text) : std::string_view();
    };
    auto alliesWord = [](std::string_view x) { return x == "allies" || x == "allies'" || x == "ally"; };
    auto enemiesWord = [](std::string_view x) { return x == "enemies" || x == "enemy" || x == "enemies'"; };
    using Result = std::optional<std::pair<Target, std::size_t>>;

    std::size_t k = i;
    // Quantifiers come first: "all", "each" or "every", with any "other", "dead" or "the" skipped,
    // must be followed by an ally or enemy word, so "all other allies" gives allyAll and "all
    // damage" gives nothing.
    if (w(k) == "all" || w(k) == "each" || w(k) == "every") {
        ++k;
        while (w(k) == "other" || w(k) == "dead" || w(k) == "the") ++k;
        if (alliesWord(w(k))) return Result({Target::allyAll, k + 1});
        if (enemiesWord(w(k))) return Result({Target::enemyAll, k + 1});
        return std::nullopt;
    }
    // Self forms: "this champion", "this champion's" and the reflexive pronouns.
    if (w(k) == "this" && (w(k + 1) == "champion" || w(k + 1) == "champion's")) return Result({Target::self, k + 2});
    if (w(k) == "themselves" || w(k) == "itself" || w(k) == "himself" || w(k) == "herself")
        return Result({Target::self, k + 1});
    // A bare plural with no quantifier means that whole side.
    if (w(k) == "allies") return Result({Target::allyAll, k + 1});
    if (w(k) == "enemies") return Result({Target::enemyAll, k + 1});
    if (w(k) == "the" && w(k + 1) == "enemy" && w(k + 2) == "team") return Result({Target::enemyAll, k + 3});
    // A plain number picks single or whole side by its value: "2 random enemies" gives enemyAll,
    // "1 ally" gives allySingle.
    if (k < s.size() && s[k].kind == Kind::number && !s[k].percent) {
        const bool many = s[k].number >= 2;
        ++k;
        while (w(k) == "random" || w(k) == "dead") ++k;
        if (alliesWord(w(k))) return Result({many ? Target::allyAll : Target::allySingle, k + 1});
        if (enemiesWord(w(k))) return Result({many ? Target::enemyAll : Target::enemySingle, k + 1});
        return std::nullopt;
    }
    // Article branch: "the target" not followed by a side word or "random" is a single enemy, "a
    // random dead ally" is allySingle and "an attacker" is enemySingle; anything else, such as
    // "the damage", gives nothing.
    if (w(k) == "a" || w(k) == "an" || w(k) == "the" || w(k) == "one" || w(k) == "that") {
        ++k;
        while (w(k) == "target" || w(k) == "random" || w(k) == "dead" || w(k) == "single") {
            if (w(k) == "target" && !alliesWord(w(k + 1)) && !enemiesWord(w(k + 1)) && w(k + 1) != "random")
                return Result({Target::enemySingle, k + 1});   // "the target"
            ++k;
        }
        if (alliesWord(w(k))) return Result({Target::allySingle, k + 1});
        if (enemiesWord(w(k)) || w(k) == "attacker") return Result({Target::enemySingle, k + 1});
    }
    return std::nullopt;
}

// Same as targetPhraseAt without the end position.
std::optional<Target> targetPhrase(const Sentence& s, std::size_t i) {
    if (auto t = targetPhraseAt(s, i)) return t->first;
    return std::nullopt;
}

// "N% chance of|to <verb>" ending just before position verb.
std::optional<double> chanceBefore(const Sentence& s, std::size_t verb) {
    // Needs three tokens before verb: a percentage, "chance", then "of" or "to"; in "a 30% chance
    // to place" with verb at "place", s[verb - 3] is 30% and 30 is returned. A verb position below
    // 3, including the zero readBrackets passes before any verb, gives nothing.
    if (verb < 3) return std::nullopt;
    if (!(isWord(s, verb - 1, "of") || isWord(s, verb - 1, "to"))) return std::nullopt;
    if (!isWord(s, verb - 2, "chance")) return std::nullopt;
    if (s[verb - 3].kind == Kind::number && s[verb - 3].percent) return s[verb - 3].number;
    return std::nullopt;
}

// Verbs that open a placement run in readBrackets and also end a bracket's scope in scopeEnd.
constexpr std::array<std::string_view, 9> kPlaceVerbs = {
    "places", "place", "placing", "apply", "applies", "applying", "grants", "grant", "granting",
};
// Words after which readBrackets reads brackets as mentions rather than placements, as in "immune
// to [Freeze]" or "under [Stun]".
constexpr std::array<std::string_view, 18> kMentionWords = {
    "under", "if", "when", "whenever", "while", "ignore", "ignores", "ignoring", "with",
    "from", "placed", "immune", "cannot", "each", "against", "by", "unless", "per",
};
// Switch readBrackets to activate mode, where [HP Burn] becomes an activation and [Poison] a trait
// hint.
constexpr std::array<std::string_view, 6> kActivateWords = {"activates", "activate", "activating",
                                                            "detonates", "detonate", "detonating"};
constexpr std::array<std::string_view, 3> kRemoveWords = {"removes", "remove", "removing"};
constexpr std::array<std::string_view, 3> kStealWords = {"steals", "steal", "stealing"};
// readBrackets enters extend mode only on "duration" or a form of "extend" from this list.
constexpr std::array<std::string_view, 6> kExtendWords = {"extends", "extend", "extending",
                                                          "duration", "increases", "increasing"};

// How readBrackets treats the next bracket; set by the latest verb-like word and reset to none at
// the start of each sentence.
enum class Mode { none, place, activate, remove, steal, extend };

// Builds an effect with only kind, type and target set; the other fields keep ParsedEffect's
// default values.
ParsedEffect fx(std::string kind, std::string type, Target target) {
    ParsedEffect e;
    e.kind = std::move(kind);
    e.type = std::move(type);
    e.target = target;
    return e;
}

// sentence and token record where in the text the effect was found; finish orders by them, so
// output follows the text rather than the order of the passes.
struct Found {
    std::size_t sentence;
    std::size_t token;
    ParsedEffect effect;
    bool targetDefaulted = false;   // no words named the target; the skill's own target may fit better
};

// Holds references to the token sentences and skill names, so it must not outlive them;
// parseSkillText keeps both alive for its whole run. out collects the result and found collects
// effects until finish.
struct Reader {
    const std::vector<Sentence>& sentences;
    bool passive;
    const std::vector<std::string>& ownSkillNames;
    ParsedSkill out;
    std::vector<Found> found;

    // Debuffs default to the attack's target when readAttack found one ("Attacks all enemies.
    // Places a [Stun] debuff" aims at enemyAll), else a single enemy; buffs and utilities default
    // to the caster.
    Target defaultTarget(const std::string& type) const {
        if (type == "debuff") {
            if (out.attackTarget) return *out.attackTarget;
            return Target::enemySingle;
        }
        return Target::self;
    }

    void add(std::size_t si, std::size_t ti, ParsedEffect e, bool defaulted = false) {
        found.push_back({si, ti, std::move(e), defaulted});
    }

    // Where a bracket's own words end: the next verb that starts another clause.
    std::size_t scopeEnd(const Sentence& s, std::size_t from) const {
        // Returns the first position at or after from holding a clause-starting word, or s.size();
        // readBracket looks for target, duration and amount only before it, so in "Places a [Stun]
        // debuff, then places a [Poison] debuff on all enemies" the first bracket's scope stops at
        // the second "places".
        for (std::size_t k = from; k < s.size(); ++k) {
            if (isAnyWord(s, k, kPlaceVerbs) || isAnyWord(s, k, kRemoveWords) || isAnyWord(s, k, kStealWords) ||
                isWord(s, k, "if") || isWord(s, k, "when") || isWord(s, k, "whenever") || isWord(s, k, "chance") ||
                isWord(s, k, "heals") || isWord(s, k, "fills") || isWord(s, k, "decreases") || isWord(s, k, "attacks"))
                return k;
        }
        return s.size();
    }

    // Takes the attack from the first sentence that names one: "attacks", or "attack" after "then"
    // or "to", followed by a target phrase or "them"/"it" and optionally a hit count. "Attacks all
    // enemies 2 times" gives enemyAll with 2 hits; "Attacks 4 times" names no target, but the
    // count sets enemySingle with 4 hits.
    void readAttack() {
        for (std::size_t si = 0; si < sentences.size() && !out.attackTarget; ++si) {
            const auto& s = sentences[si];
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (!isWord(s, i, "attacks") &&
                    !(isWord(s, i, "attack") && i > 0 && (isWord(s, i - 1, "then") || isWord(s, i - 1, "to"))))
                    continue;
                std::optional<Target> target;
                std::size_t k = i + 1;
                if (auto t = targetPhraseAt(s, k)) {
                    target = t->first;
                    k = t->second;
                } else if (isWord(s, k, "them") || isWord(s, k, "it")) {
                    target = Target::enemySingle;
                    ++k;
                }
                long long hits = 1;
                if (k + 1 < s.size() && s[k].kind == Kind::number && !s[k].percent && isWord(s, k + 1, "times")) {
                    hits = static_cast<long long>(s[k].number);
                    if (!target) target = Target::enemySingle;   // "Attacks 4 times at random"
                } else if (isWord(s, k, "twice")) {
                    hits = 2;
                } else if (k + 1 < s.size() && countWord(s[k]) && isWord(s, k + 1, "times")) {
                    hits = *countWord(s[k]);
                    if (!target) target = Target::enemySingle;
                }
                // A verb with no target found is skipped and the search moves on to the next
                // occurrence.
                if (!target) continue;
                out.attackTarget = target;
                out.hits = hits;
                // Partner attacks are read right after the target phrase, then from any "team up",
                // "teams up" or "teaming up" earlier in the sentence when that found none.
                readAllyAttack(s, k);
                // "Teams up with 3 random allies to attack a single enemy"
                for (std::size_t m = 0; m + 2 < i && !out.allyAttack; ++m)
                    if (matches(s, m, {"teams", "up"}) || matches(s, m, {"team", "up"}) || matches(s, m, {"teaming", "up"}))
                        readAllyAttack(s, m + 2);
                // Only the first qualifying verb of a sentence is used; the outer loop condition
                // then ends the search.
                break;
            }
        }
    }

    // Looks within six tokens of from for "with" or "together with" and reads only the first one
    // found. "with all allies", "with all <word> allies" or "with allies" records "all" with a
    // count of 4; "with 2 random allies" records "random" with 2, and a count without "random"
    // records "all" with that count.
    void readAllyAttack(const Sentence& s, std::size_t from) {
        for (std::size_t k = from; k < s.size() && k < from + 6; ++k) {
            if (!isWord(s, k, "with") && !(isWord(s, k, "together") && isWord(s, k + 1, "with"))) continue;
            std::size_t j = isWord(s, k, "together") ? k + 2 : k + 1;
            if ((isWord(s, j, "all") && (isWord(s, j + 1, "allies") || isWord(s, j + 2, "allies"))) || isWord(s, j, "allies")) {
                out.allyAttack = ParsedAllyAttack{"all", 4};
                return;
            }
            auto n = j < s.size() ? countWord(s[j]) : std::nullopt;
            if (!n) return;
            std::size_t m = j + 1;
            bool random = false;
            if (isWord(s, m, "random")) {
                random = true;
                ++m;
            }
            if (isWord(s, m, "ally") || isWord(s, m, "allies")) {
                out.allyAttack = ParsedAllyAttack{random ? "random" : "all", *n};
                return;
            }
            return;
        }
    }

    // Only for passives. Three trigger patterns are checked at every position, and the earliest
    // match in text order, by sentence then token, sets passiveTrigger; a passive with no match
    // leaves it unset.
    void readTrigger() {
        if (!passive) return;
        struct Hit {
            std::size_t si, ti;
            const char* trigger;
        };
        std::optional<Hit> first;
        auto consider = [&](std::size_t si, std::size_t ti, const char* trigger) {
            if (!first || si < first->si || (si == first->si && ti < first->ti)) first = Hit{si, ti, trigger};
        };
        for (std::size_t si = 0; si < sentences.size(); ++si) {
            const auto& s = sentences[si];
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (matches(s, i, {"at", "the", "start", "of"})) consider(si, i, "owner_turn_start");
                if ((isWord(s, i, "when") || isWord(s, i, "whenever")) &&
                    (matches(s, i + 1, {"attacked"}) || matches(s, i + 1, {"hit"}) ||
                     matches(s, i + 1, {"this", "champion", "is", "attacked"}) ||
                     matches(s, i + 1, {"this", "champion", "is", "hit"}) ||
                     matches(s, i + 1, {"this", "champion", "receives", "damage"})))
                    consider(si, i, "hit_received");
                // An enemy revive needs "enemy" or "enemies" within five tokens before the revive
                // word, and "when", "whenever" or "each" within three tokens before that; in "each
                // time an enemy is revived", "each" at position 0 is the recorded position.
                if ((isWord(s, i, "revived") || isWord(s, i, "revives") || isWord(s, i, "revive")) &&
                    i >= 2) {
                    for (std::size_t k = (i >= 5 ? i - 5 : 0); k < i; ++k)
                        if (isWord(s, k, "enemy") || isWord(s, k, "enemies")) {
                            for (std::size_t m = (k >= 3 ? k - 3 : 0); m < k; ++m)
                                if (isWord(s, m, "when") || isWord(s, m, "whenever") || isWord(s, m, "each"))
                                    consider(si, m, "enemy_revive_attempt");
                            // Only the first enemy word in the window is tried.
                            break;
                        }
                }
            }
        }
        if (first) out.passiveTrigger = first->trigger;
    }

    // Reads two numbers, each kept from its first match in the text. "ignores 30% of the target's
    // DEF" gives 30 and a bare "ignores DEF" gives 100; "a 25% chance of placing a critical hit"
    // gives a critical bonus of 25 because "critical hit" starts within four tokens after "of".
    void readNumbers() {
        for (const auto& s : sentences) {
            for (std::size_t i = 0; i < s.size(); ++i) {
                // "Will ignore 30% of the target's DEF"
                if ((isWord(s, i, "ignore") || isWord(s, i, "ignores") || isWord(s, i, "ignoring")) &&
                    i + 1 < s.size() && s[i + 1].kind == Kind::number && s[i + 1].percent &&
                    (matches(s, i + 2, {"of", "the", "target's", "def"}) || matches(s, i + 2, {"of", "the", "targets'", "def"}) ||
                     matches(s, i + 2, {"of", "their", "def"}) || matches(s, i + 2, {"def"})) && !out.ignoreDefensePercent)
                    out.ignoreDefensePercent = s[i + 1].number;
                // "Will ignore DEF"
                if ((isWord(s, i, "ignore") || isWord(s, i, "ignores")) && isWord(s, i + 1, "def") && !out.ignoreDefensePercent)
                    out.ignoreDefensePercent = 100;
                // "an extra 30% chance of inflicting a critical hit", "a 25% chance of placing a critical hit"
                if (s[i].kind == Kind::number && s[i].percent && isWord(s, i + 1, "chance") &&
                    (isWord(s, i + 2, "of") || isWord(s, i + 2, "to"))) {
                    for (std::size_t k = i + 3; k < s.size() && k < i + 7; ++k)
                        if (matches(s, k, {"critical", "hit"}) && !out.criticalRateBonus) {
                            out.criticalRateBonus = s[i].number;
                            break;
                        }
                }
            }
        }
    }

    // Walks each sentence once, updating the mode at every word and handing each bracket to
    // readBracket; the mode starts at none in each sentence, so a verb never places a bracket in a
    // later sentence. Numbers and commas leave the mode as it is.
    void readBrackets() {
        for (std::size_t si = 0; si < sentences.size(); ++si) {
            const auto& s = sentences[si];
            Mode mode = Mode::none;
            std::size_t verbAt = 0;
            std::optional<Target> runTarget;   // the target named for an earlier bracket of the same list
            for (std::size_t i = 0; i < s.size(); ++i) {
                const Token& t = s[i];
                if (t.kind == Kind::word) {
                    // A placement verb right after an actor word (an enemy, ally, attacker or
                    // "they") describes a condition, not the skill's own placement.
                    if (isAnyWord(s, i, kPlaceVerbs) && i > 0 &&
                        (isWord(s, i - 1, "enemy") || isWord(s, i - 1, "enemies") || isWord(s, i - 1, "ally") ||
                         isWord(s, i - 1, "allies") || isWord(s, i - 1, "attacker") || isWord(s, i - 1, "they"))) {
                        mode = Mode::none;   // "whenever an enemy places a [Freeze] debuff": a condition
                    } else if (isAnyWord(s, i, kPlaceVerbs)) {
                        mode = Mode::place;
                        verbAt = i;
                        // A new placement verb opens a new run, so brackets after it stop
                        // inheriting the previous run's target.
                        runTarget.reset();
                    } else if (isAnyWord(s, i, kActivateWords)) {
                        mode = Mode::activate;
                    } else if (isAnyWord(s, i, kRemoveWords)) {
                        mode = Mode::remove;
                        verbAt = i;
                    } else if (isAnyWord(s, i, kStealWords)) {
                        mode = Mode::steal;
                    } else if (isAnyWord(s, i, kExtendWords) &&
                               (isWord(s, i, "duration") || isWord(s, i, "extends") || isWord(s, i, "extend") ||
                                isWord(s, i, "extending"))) {
                        mode = Mode::extend;
                    } else if (isAnyWord(s, i, kMentionWords)) {
                        // "by 25%" inside a placement run does not end it; "placed by [X]" and
                        // "inflicted by [X]" name an effect without placing it.
                        const bool bracketNext = i + 1 < s.size() && s[i + 1].kind == Kind::bracket;
                        if (!(isWord(s, i, "by") && !bracketNext)) mode = Mode::none;
                    }
                    continue;
                }
                if (t.kind != Kind::bracket) continue;
                readBracket(si, i, mode, verbAt, runTarget);
            }
        }
    }

    // Handles one bracket under the current mode. Unknown names are reported unless they equal one
    // of the champion's own skill names, ignoring case; "debuff spread" yields its trait under any
    // mode; only place mode goes on to build an effect.
    void readBracket(std::size_t si, std::size_t i, Mode mode, std::size_t verbAt, std::optional<Target>& runTarget) {
        const auto& s = sentences[si];
        const std::string& name = s[i].text;
        const auto meaning = bracketMeaning(name);
        if (!meaning) {
            const bool ownSkill = std::any_of(ownSkillNames.begin(), ownSkillNames.end(),
                                              [&](const std::string& n) { return asciiLower(n) == asciiLower(name); });
            if (!ownSkill) out.problems.push_back("unknown effect name [" + name + "]");
            return;
        }
        const std::string key = asciiLower(name);
        if (key == "debuff spread") {
            out.traitHints.insert("debuff_spreader");
            return;
        }
        switch (mode) {
        case Mode::none:
            readMention(s, i, key);
            return;
        case Mode::activate:
            // An activated [HP Burn] becomes an activation aimed where this skill's debuffs
            // default; an activated [Poison] only marks a trait.
            if (meaning->kind == "hp_burn") add(si, i, fx("activate_hp_burn", "utility", defaultTarget("debuff")));
            if (meaning->kind == "poison") out.traitHints.insert("poison_activator");
            return;
        case Mode::remove:
            // Removing [Fear] or [True Fear] counts as cleansing unless a "from" or "on" phrase
            // within seven tokens after it names an enemy side.
            if ((meaning->kind == "fear" || meaning->kind == "true_fear") && !isEnemyContext(s, i))
                out.traitHints.insert("fear_cleanser");
            return;
        case Mode::steal:
            return;
        case Mode::extend:
            // Only extending a debuff bracket marks the trait; a buff bracket gives nothing here.
            if (meaning->type == "debuff") out.traitHints.insert("debuff_extender");
            return;
        case Mode::place:
            break;
        }
        // Recognized effects without a catalogue kind stop here, after the trait check above.
        if (meaning->kind.empty()) return;

        ParsedEffect e = fx(meaning->kind, meaning->type, defaultTarget(meaning->type));
        // The chance comes from the verb that opened the run, so both brackets in "has a 50%
        // chance to place [Stun] and [Freeze]" get 50.
        e.chancePercent = chanceBefore(s, verbAt);
        // "a 60% [Decrease DEF]", "three 5% [Poison]", "2 [Bomb]"
        std::size_t k = i;
        // A percentage right before the bracket is the amount, and a count of two or more before
        // that is the stack count: "three 5% [Poison]" gives amount 5 and 3 stacks, while "a
        // [Stun]" counts 1 and sets no stacks.
        if (k > 0 && s[k - 1].kind == Kind::number && s[k - 1].percent) {
            e.amount = s[k - 1].number;
            --k;
        }
        if (k > 0) {
            if (auto n = countWord(s[k - 1]); n && *n >= 2) e.stacks = n;
        }
        const std::size_t end = scopeEnd(s, i + 1);
        bool targetNamed = false;
        // Within the scope, the first "on" or "to" (but not "equal to") followed by a target
        // phrase or pronoun names the target, the first "for N turn(s)" sets the duration, and
        // "equal to N%" supplies an amount if none stood before the bracket; "[Increase ATK] buff
        // on all allies for 2 turns" gives allyAll and 2.
        for (std::size_t j = i + 1; j < end; ++j) {
            if (!targetNamed && (isWord(s, j, "on") || (isWord(s, j, "to") && !isWord(s, j - 1, "equal")))) {
                if (auto t = targetPhrase(s, j + 1)) {
                    e.target = *t;
                    targetNamed = true;
                } else if (isPronoun(s, j + 1)) {
                    // "on them": the allies named before, else the caster for a buff; a debuff
                    // keeps its enemy.
                    const auto t = pronoun(si, j + 1);
                    if (e.type == "buff") e.target = t.value_or(Target::self);
                    // A pronoun counts as naming the target even for a debuff, which keeps its
                    // default, so it neither inherits the run target nor is marked as defaulted.
                    targetNamed = true;
                }
            }
            if (isWord(s, j, "for") && j + 1 < s.size() && countWord(s[j + 1]) &&
                (isWord(s, j + 2, "turn") || isWord(s, j + 2, "turns")) && !e.duration)
                e.duration = countWord(s[j + 1]);
            if (isWord(s, j, "equal") && isWord(s, j + 1, "to") && j + 2 < s.size() && s[j + 2].kind == Kind::number &&
                s[j + 2].percent && !e.amount)
                e.amount = s[j + 2].number;
        }
        // A bracket that names no target takes the one resolved for the previous bracket of the
        // same run.
        const bool inherited = !targetNamed && runTarget.has_value();
        if (inherited) e.target = *runTarget;
        // A buff goes to an ally: "the target" of a skill that revives or heals is that ally.
        if (e.type == "buff" && isEnemy(e.target)) e.target = antecedent(si, i).value_or(Target::allySingle);
        // Stores the final target, after any move to an ally, for later brackets of the run.
        runTarget = e.target;
        // Only a buff that got the caster by default is marked, so finish may give it to an ally
        // instead.
        add(si, i, e, !targetNamed && !inherited && e.type == "buff");
    }

    // The allies a pronoun ("them", "their", "the revived Champion") stands for: the nearest
    // ally phrase before it, in its sentence or the one before.
    std::optional<Target> antecedent(std::size_t si, std::size_t ti) const {
        // Looks in this sentence before ti, then in the whole previous sentence; within one
        // sentence the last ally phrase ending by the limit wins, and self or enemy phrases are
        // ignored. In "Heals all allies by 10%. Places a [Shield] buff on them", "them" finds
        // nothing earlier in its own sentence and takes allyAll from the sentence before.
        for (std::size_t back = 0; back <= 1 && back <= si; ++back) {
            const auto& s = sentences[si - back];
            const std::size_t until = back == 0 ? ti : s.size();
            std::optional<Target> last;
            for (std::size_t k = 0; k < until; ++k)
                if (auto t = targetPhraseAt(s, k); t && t->second <= until && !isEnemy(t->first) && t->first != Target::self)
                    last = t->first;
            if (last) return last;
        }
        return std::nullopt;
    }

    // The forms that stand for allies named earlier: "them", "their", "the revived ...", "that
    // ally" and "those allies".
    static bool isPronoun(const Sentence& s, std::size_t ti) {
        return isWord(s, ti, "them") || isWord(s, ti, "their") || matches(s, ti, {"the", "revived"}) ||
               matches(s, ti, {"that", "ally"}) || matches(s, ti, {"those", "allies"});
    }

    // Nothing when the word is not a pronoun or no ally phrase comes before it; each caller picks
    // its own fallback.
    std::optional<Target> pronoun(std::size_t si, std::size_t ti) const {
        if (!isPronoun(sentences[si], ti)) return std::nullopt;
        return antecedent(si, ti);
    }

    // Checks the seven tokens after the bracket; the first "from" or "on" followed by a target
    // phrase decides, and without one the removal is taken to be from the caster's side.
    bool isEnemyContext(const Sentence& s, std::size_t i) const {
        for (std::size_t j = i + 1; j < s.size() && j < i + 8; ++j)
            if (isWord(s, j, "from") || isWord(s, j, "on")) {
                if (auto t = targetPhrase(s, j + 1)) return isEnemy(*t);
            }
        return false;
    }

    // A bracket named without placing it: a condition or a payoff. Some of these make traits.
    void readMention(const Sentence& s, std::size_t i, const std::string& key) {
        // The whole sentence is scanned, not just the words near the bracket. A [Shield] mention
        // with "damage", an ally word and a word of increase marks shield_scaler; an [HP Burn]
        // mention in a sentence with a word starting "deflect" or "reflect" marks
        // burn_retaliation.
        bool damageWords = false, allyWords = false, reflect = false;
        for (const auto& t : s) {
            if (t.kind != Kind::word) continue;
            if (t.text == "damage") damageWords = true;
            if (t.text == "ally" || t.text == "allies" || t.text == "allies'") allyWords = true;
            if (t.text.rfind("deflect", 0) == 0 || t.text.rfind("reflect", 0) == 0) reflect = true;
        }
        if (key == "shield" && damageWords && allyWords) {
            bool more = false;
            for (const auto& t : s)
                if (t.kind == Kind::word && (t.text == "increases" || t.text == "more" || t.text == "increase")) more = true;
            if (more) out.traitHints.insert("shield_scaler");
        }
        if (key == "hp burn" && reflect) out.traitHints.insert("burn_retaliation");
        (void)i;
    }

    // --- fixed phrases ----------------------------------------------------------------

    std::optional<double> percentAfterBy(const Sentence& s, std::size_t from, std::size_t limit) const {
        // Returns the first "by N%" within limit tokens from from, e.g. 15 from "... all allies by
        // 15%".
        for (std::size_t k = from; k < s.size() && k < from + limit; ++k)
            if (isWord(s, k, "by") && k + 1 < s.size() && s[k + 1].kind == Kind::number && s[k + 1].percent)
                return s[k + 1].number;
        return std::nullopt;
    }

    std::optional<double> turnsAfterBy(const Sentence& s, std::size_t from, std::size_t limit) const {
        // Like percentAfterBy, for "by N turn(s)" with a count word or whole number: "by one turn"
        // gives 1.
        for (std::size_t k = from; k < s.size() && k < from + limit; ++k)
            if (isWord(s, k, "by") && k + 1 < s.size() && countWord(s[k + 1]) &&
                (isWord(s, k + 2, "turn") || isWord(s, k + 2, "turns")))
                return static_cast<double>(*countWord(s[k + 1]));
        return std::nullopt;
    }

    // Dispatches each word token to at most one phrase reader by its text, passing the chance that
    // ends just before it, as in "a 50% chance to fill"; some verbs such as "grants" are also
    // placement verbs, so readBrackets sees the same word on its own.
    void readPhrases() {
        for (std::size_t si = 0; si < sentences.size(); ++si) {
            const auto& s = sentences[si];
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i].kind != Kind::word) continue;
                const std::string& w = s[i].text;
                const auto chance = chanceBefore(s, i);
                if (w == "heals" || w == "heal" || w == "healing") readHeal(si, i, chance);
                else if (w == "revives" || w == "revive" || w == "reviving") readRevive(si, i, chance);
                else if (w == "fills" || w == "fill" || w == "filling" || w == "boosts" || w == "boost" || w == "boosting")
                    readMeterFill(si, i, chance);
                else if (w == "decreases" || w == "decrease" || w == "decreasing" || w == "reduces" || w == "reduce" ||
                         w == "reducing" || w == "depletes" || w == "deplete" || w == "depleting" || w == "resets" ||
                         w == "reset")
                    readDecrease(si, i, chance);
                else if (w == "steals" || w == "steal" || w == "stealing") readSteal(si, i, chance);
                else if (w == "removes" || w == "remove" || w == "removing" || w == "cleanses" || w == "cleanse")
                    readRemove(si, i, chance);
                else if (w == "transfers" || w == "transfer" || w == "transferring") readTransfer(si, i, chance);
                else if (w == "grants" || w == "grant" || w == "granting" || w == "gains" || w == "gain" ||
                         w == "takes" || w == "take")
                    readExtraTurn(si, i, chance);
                else if (w == "increases" || w == "increasing" || w == "extends" || w == "extending")
                    readExtend(si, i, chance);
                else if (w == "counterattacks" || w == "counterattack" || w == "counterattacking")
                    readCounter(si, i, chance);
                else if (w == "revived" && i >= 2 && isWord(s, i - 1, "be") && isWord(s, i - 2, "cannot") &&
                         out.attackTarget) {
                    // "Enemies killed by this skill cannot be revived."
                    add(si, i, fx("block_revive", "debuff", *out.attackTarget));
                }
                else if (matches(s, i, {"deals", "damage", "from"}) || matches(s, i, {"deal", "damage", "from"})) {
                    // "Deals damage from all [Poison] debuffs on all enemies instantly": a detonation.
                    for (std::size_t k = i + 3; k < s.size() && k < i + 7; ++k) {
                        // Only the first bracket at positions i+3 to i+6 is examined; a [Poison]
                        // there marks poison_activator and an [HP Burn] becomes an activation on
                        // the attack's target, or on all enemies for a skill without an attack.
                        if (s[k].kind != Kind::bracket) continue;
                        const auto meaning = bracketMeaning(s[k].text);
                        if (meaning && meaning->kind == "poison") out.traitHints.insert("poison_activator");
                        if (meaning && meaning->kind == "hp_burn")
                            add(si, i, fx("activate_hp_burn", "utility", out.attackTarget.value_or(Target::enemyAll)));
                        break;
                    }
                }
                else if (w == "debuff" && isWord(s, i + 1, "spread")) out.traitHints.insert("debuff_spreader");
                else if (w == "spreads" || w == "spreading") out.traitHints.insert("debuff_spreader");
                else if ((w == "each" || w == "per") &&
                         (isWord(s, i + 1, "debuff") || (isWord(s, i + 1, "active") && isWord(s, i + 2, "debuff"))) &&
                         mentionsDamage(s)) {
                    // "Damage increases by 10% for each debuff on the target"
                    for (std::size_t k = i + 1; k < s.size() && k < i + 6; ++k)
                        if (isWord(s, k, "target") || isWord(s, k, "target's") || isWord(s, k, "enemy")) {
                            // Reached only with "each" or "per" before "debuff" or "active
                            // debuff", "damage" anywhere in the sentence, and a target or enemy
                            // word within the five tokens after "each" or "per".
                            out.traitHints.insert("debuff_scaler");
                            break;
                        }
                }
            }
        }
    }

    // Any "damage" word in the sentence counts, wherever it stands.
    static bool mentionsDamage(const Sentence& s) {
        return std::any_of(s.begin(), s.end(), [](const Token& t) { return t.kind == Kind::word && t.text == "damage"; });
    }

    // Needs "by N%" within eight tokens after the verb, else no heal; "cannot", "be", "the", "of"
    // or "receive(s)" just before it mean the word is not the skill's action. The target is the
    // phrase right after, or the ally antecedent of "them", "him" or "her", else the caster:
    // "Heals all allies by 15%" gives heal on allyAll with 15.
    void readHeal(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        if (i > 0 && (isWord(s, i - 1, "cannot") || isWord(s, i - 1, "be") || isWord(s, i - 1, "the") ||
                      isWord(s, i - 1, "of") || isWord(s, i - 1, "receive") || isWord(s, i - 1, "receives")))
            return;
        const auto amount = percentAfterBy(s, i + 1, 8);
        if (!amount) return;
        Target target = Target::self;
        std::size_t k = i + 1;
        if (auto t = targetPhrase(s, k)) target = *t;
        else if (isWord(s, k, "them") || isWord(s, k, "him") || isWord(s, k, "her"))
            target = antecedent(si, k).value_or(Target::self);
        // A lone "target" reads as a single enemy in targetPhraseAt, so here it becomes a single
        // ally; a heal on all enemies is dropped.
        if (isEnemy(target)) {
            // "Heals a target by 20%": a healer's target is an ally.
            if (target == Target::enemySingle) target = Target::allySingle;
            else return;
        }
        ParsedEffect e = fx("heal", "utility", target);
        e.amount = amount;
        e.chancePercent = chance;
        add(si, i, e);
    }

    // Skipped after "cannot", "be", "being", "to" or an enemy word, and for "revive attempt(s)".
    // "Revives a random dead ally with 50% HP" gives allySingle with amount 50, from the first
    // "with N%" within nine tokens; "revive any ..." or "allies" two tokens on gives allyAll.
    // Enemy targets are dropped, and a self target also sets selfRevive.
    void readRevive(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        if (i > 0 && (isWord(s, i - 1, "cannot") || isWord(s, i - 1, "be") || isWord(s, i - 1, "being") ||
                      isWord(s, i - 1, "to") || isWord(s, i - 1, "enemy") || isWord(s, i - 1, "enemies")))
            return;
        if (isWord(s, i + 1, "attempt") || isWord(s, i + 1, "attempts")) return;
        Target target = Target::allySingle;
        if (auto t = targetPhrase(s, i + 1)) target = *t;
        else if (isWord(s, i + 1, "any") || isWord(s, i + 2, "allies")) target = Target::allyAll;
        else if (isPronoun(s, i + 1)) target = pronoun(si, i + 1).value_or(Target::allySingle);
        if (isEnemy(target)) return;
        ParsedEffect e = fx("revive", "utility", target);
        for (std::size_t k = i + 1; k < s.size() && k < i + 10; ++k)
            if (isWord(s, k, "with") && k + 1 < s.size() && s[k + 1].kind == Kind::number && s[k + 1].percent) {
                e.amount = s[k + 1].number;
                break;
            }
        e.chancePercent = chance;
        if (target == Target::self) out.selfRevive = true;
        add(si, i, e);
    }

    // "the Turn Meter(s) of all allies", "this Champion's Turn Meter", "all enemies' Turn Meters"
    std::optional<std::pair<Target, std::size_t>> meterOwner(const Sentence& s, std::size_t from) const {
        // Finds "turn meter(s)" within six tokens of from and takes the owner from the word before
        // it, in the order checked below, then from an "of <target>" after it; with neither, the
        // meter belongs to the attack's target or a single enemy.
        for (std::size_t k = from; k < s.size() && k < from + 6; ++k) {
            if (!(isWord(s, k, "turn") && (isWord(s, k + 1, "meter") || isWord(s, k + 1, "meters")))) continue;
            // owner before "turn meter"
            if (k >= 2 && isWord(s, k - 2, "this") && isWord(s, k - 1, "champion's")) return std::pair{Target::self, k + 2};
            if (k >= 1 && isWord(s, k - 1, "their")) {
                // Only the sentence is passed in, so its index for antecedent is found by
                // comparing addresses; an unresolved "their" means the caster.
                for (std::size_t si = 0; si < sentences.size(); ++si)
                    if (&sentences[si] == &s) return std::pair{antecedent(si, k - 1).value_or(Target::self), k + 2};
            }
            if (k >= 1 && isWord(s, k - 1, "its")) return std::pair{Target::self, k + 2};
            if (k >= 1 && isWord(s, k - 1, "allies'")) return std::pair{Target::allyAll, k + 2};
            if (k >= 1 && (isWord(s, k - 1, "enemies'") || (isWord(s, k - 1, "target's") && k >= 2 && isWord(s, k - 2, "each"))))
                return std::pair{Target::enemyAll, k + 2};
            if (k >= 1 && isWord(s, k - 1, "ally's")) return std::pair{Target::allySingle, k + 2};
            if (k >= 1 && (isWord(s, k - 1, "target's") || isWord(s, k - 1, "enemy's")))
                return std::pair{Target::enemySingle, k + 2};
            // owner after: "of all allies"
            if (isWord(s, k + 2, "of")) {
                if (auto t = targetPhrase(s, k + 3)) return std::pair{*t, k + 3};
            }
            return std::pair{out.attackTarget.value_or(Target::enemySingle), k + 2};
        }
        return std::nullopt;
    }

    // "Fills the Turn Meters of all allies by 15%" gives a boost on allyAll with amount 15; a
    // missing "by N%" within ten tokens leaves the amount empty, and no turn meter within six
    // tokens means no effect.
    void readMeterFill(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        auto owner = meterOwner(s, i + 1);
        if (!owner) return;
        Target target = owner->first;
        if (isEnemy(target)) {
            // "Fills the Turn Meter by 10%" on an attack names no owner: the caster's own meter.
            target = Target::self;
        }
        ParsedEffect e = fx("turn_meter_boost", "utility", target);
        e.amount = percentAfterBy(s, i + 1, 10);
        e.chancePercent = chance;
        add(si, i, e);
    }

    // Tries three shapes in order: cooldowns of allies' skills, damage received, then an enemy's
    // turn meter; the first two end the method once their opening words match, even if they add
    // nothing.
    void readDecrease(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        const std::string& w = s[i].text;
        // cooldowns of allies' skills
        if (matches(s, i + 1, {"the", "cooldown", "of"}) || matches(s, i + 1, {"the", "cooldowns", "of"})) {
            std::optional<Target> target;
            // Scans positions i+4 to i+9 for the owner, and "this" there means the caster's own
            // skills and gives nothing. "Decreases the cooldowns of all allies' skills by 1 turn"
            // gives allyAll with amount 1; a reset gets no amount.
            for (std::size_t k = i + 4; k < s.size() && k < i + 10; ++k) {
                if (isWord(s, k, "allies'") || isWord(s, k, "allies") || matches(s, k, {"all", "ally"})) {
                    target = Target::allyAll;
                    break;
                }
                if (isWord(s, k, "ally")) {
                    target = Target::allySingle;
                    break;
                }
                if (matches(s, k, {"this", "champion's"}) || isWord(s, k, "this")) break;
                if (isWord(s, k, "ally's")) {
                    target = Target::allySingle;
                    break;
                }
            }
            if (!target) return;
            ParsedEffect e = fx("ally_cooldown_reduction", "utility", *target);
            if (w != "resets" && w != "reset") e.amount = turnsAfterBy(s, i + 1, 12);
            e.chancePercent = chance;
            add(si, i, e);
            return;
        }
        // Resetting anything other than a cooldown is ignored.
        if (w == "resets" || w == "reset") return;
        // "decreases the damage all allies receive by 15%"
        if (matches(s, i + 1, {"the", "damage"})) {
            std::optional<Target> target;
            // The side must follow "the damage" directly: "decreases the damage all allies receive
            // by 15%" gives damage_reduction on allyAll with 15, while an enemy side or no side
            // adds nothing.
            if (auto t = targetPhrase(s, i + 3)) target = *t;
            if (target && !isEnemy(*target)) {
                ParsedEffect e = fx("damage_reduction", "utility", *target);
                e.amount = percentAfterBy(s, i + 3, 8);
                e.chancePercent = chance;
                add(si, i, e);
            }
            return;
        }
        auto owner = meterOwner(s, i + 1);
        if (!owner) return;
        // Only enemy meters are reduced here; depleting counts as 100, otherwise the amount is the
        // "by N%" within ten tokens, which may be absent.
        if (owner->first == Target::self || !isEnemy(owner->first)) return;
        ParsedEffect e = fx("turn_meter_reduction", "utility", owner->first);
        if (w == "depletes" || w == "deplete" || w == "depleting") e.amount = 100;
        else e.amount = percentAfterBy(s, i + 1, 10);
        e.chancePercent = chance;
        add(si, i, e);
    }

    // A percentage right after the verb is a share of turn meter when "turn meter" follows within
    // six tokens, aimed at the attack's target; a percentage without it adds nothing. Otherwise a
    // buff word within four tokens makes steal_buffs, retargeted by a following "from"/"on" phrase
    // and dropped if that names the caster's side.
    void readSteal(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        // "stealing 50% of the target's current Turn Meter"
        if (i + 1 < s.size() && s[i + 1].kind == Kind::number && s[i + 1].percent) {
            for (std::size_t k = i + 2; k < s.size() && k < i + 8; ++k)
                if (isWord(s, k, "turn") && isWord(s, k + 1, "meter")) {
                    ParsedEffect e = fx("turn_meter_reduction", "utility", out.attackTarget.value_or(Target::enemySingle));
                    e.amount = s[i + 1].number;
                    e.chancePercent = chance;
                    add(si, i, e);
                    return;
                }
            return;
        }
        for (std::size_t k = i + 1; k < s.size() && k < i + 5; ++k)
            if (isWord(s, k, "buff") || isWord(s, k, "buffs")) {
                ParsedEffect e = fx("steal_buffs", "utility", out.attackTarget.value_or(Target::enemySingle));
                if (auto t = ownerAfterFrom(s, k + 1)) e.target = *t;
                if (!isEnemy(e.target)) return;
                e.chancePercent = chance;
                add(si, i, e);
                return;
            }
    }

    // Looks for "from" or "on" in the three tokens starting at from; the first one found returns
    // its target phrase or, failing that, whatever its pronoun resolves to, possibly nothing.
    std::optional<Target> ownerAfterFrom(const Sentence& s, std::size_t from) const {
        for (std::size_t k = from; k < s.size() && k < from + 3; ++k)
            if (isWord(s, k, "from") || isWord(s, k, "on")) {
                if (auto t = targetPhrase(s, k + 1)) return t;
                for (std::size_t si = 0; si < sentences.size(); ++si)
                    if (&sentences[si] == &s) return pronoun(si, k + 1);
            }
        return std::nullopt;
    }

    // Reads the first buff or debuff word within four tokens after the verb. Buffs are removed
    // only from an enemy side: the named owner, else the attack's target, else a single enemy.
    // Debuffs placed back with "it" or "them", or followed by "transfers" within nine tokens,
    // become a transfer; otherwise a cleanse on the named owner or the caster: "Removes all
    // debuffs from all allies" gives cleanse_debuffs on allyAll.
    void readRemove(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        for (std::size_t k = i + 1; k < s.size() && k < i + 5; ++k) {
            if (s[k].kind == Kind::bracket) return;   // named effects are read with the brackets
            const bool buffs = isWord(s, k, "buff") || isWord(s, k, "buffs");
            const bool debuffs = isWord(s, k, "debuff") || isWord(s, k, "debuffs");
            if (!buffs && !debuffs) continue;
            auto owner = ownerAfterFrom(s, k + 1);
            if (buffs) {
                Target target = owner.value_or(out.attackTarget.value_or(Target::enemySingle));
                if (!isEnemy(target)) return;
                ParsedEffect e = fx("remove_buffs", "utility", target);
                e.chancePercent = chance;
                add(si, i, e);
                return;
            }
            // A debuff taken off this champion and placed on the enemy travels: a transfer.
            for (std::size_t m = k + 1; m < s.size() && m < k + 10; ++m)
                if ((isAnyWord(s, m, kPlaceVerbs) && (isWord(s, m + 1, "it") || isWord(s, m + 1, "them"))) ||
                    isWord(s, m, "transfers")) {
                    ParsedEffect e = fx("transfer_debuffs", "utility", owner.value_or(Target::self));
                    if (isEnemy(e.target)) return;
                    e.chancePercent = chance;
                    add(si, i, e);
                    return;
                }
            Target target = owner.value_or(Target::self);
            if (isEnemy(target)) return;
            ParsedEffect e = fx("cleanse_debuffs", "utility", target);
            e.chancePercent = chance;
            add(si, i, e);
            return;
        }
    }

    // The first debuff word within five tokens makes a transfer from the caster, or from a named
    // non-enemy owner after "from" or "on".
    void readTransfer(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        for (std::size_t k = i + 1; k < s.size() && k < i + 6; ++k)
            if (isWord(s, k, "debuff") || isWord(s, k, "debuffs")) {
                ParsedEffect e = fx("transfer_debuffs", "utility", Target::self);
                if (auto t = ownerAfterFrom(s, k + 1); t && !isEnemy(*t)) e.target = *t;
                e.chancePercent = chance;
                add(si, i, e);
                return;
            }
    }

    // Only "an extra turn" or "extra turn" right after the verb, optionally after "this champion",
    // counts, and the turn goes to the caster.
    void readExtraTurn(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        std::size_t k = i + 1;
        if (matches(s, k, {"this", "champion"})) k += 2;
        if (!(matches(s, k, {"an", "extra", "turn"}) || matches(s, k, {"extra", "turn"}))) return;
        ParsedEffect e = fx("extra_turn", "utility", Target::self);
        e.chancePercent = chance;
        add(si, i, e);
    }

    // Needs "the duration of" right after the verb and then a buff or debuff word at positions i+4
    // to i+9; a bracket first leaves it to readBrackets. Debuff extension marks a trait unless the
    // owner is named on the caster's side; buff extension gives extend_buffs on the named owner or
    // all allies, with "by N turns" as the amount.
    void readExtend(std::size_t si, std::size_t i, std::optional<double> chance) {
        const auto& s = sentences[si];
        if (!matches(s, i + 1, {"the", "duration", "of"})) return;
        for (std::size_t k = i + 4; k < s.size() && k < i + 10; ++k) {
            if (s[k].kind == Kind::bracket) return;
            if (isWord(s, k, "debuff") || isWord(s, k, "debuffs")) {
                auto owner = ownerAfterFrom(s, k + 1);
                if (!owner || isEnemy(*owner)) out.traitHints.insert("debuff_extender");
                return;
            }
            if (isWord(s, k, "buff") || isWord(s, k, "buffs")) {
                Target target = Target::allyAll;
                if (auto owner = ownerAfterFrom(s, k + 1)) target = *owner;
                else if (k >= 1 && (isWord(s, k - 1, "ally") || isWord(s, k - 1, "allies'"))) target = Target::allyAll;
                if (isEnemy(target)) return;
                ParsedEffect e = fx("extend_buffs", "utility", target);
                e.amount = turnsAfterBy(s, k + 1, 10);
                e.chancePercent = chance;
                add(si, i, e);
                return;
            }
        }
    }

    // Any counterattack word in a passive gives one self counterattack effect, with whatever
    // chance ends just before the word.
    void readCounter(std::size_t si, std::size_t i, std::optional<double> chance) {
        if (!passive) return;
        ParsedEffect e = fx("passive_counterattack", "utility", Target::self);
        e.chancePercent = chance;
        add(si, i, e);
    }

    void finish() {
        // stable_sort keeps pass order among effects found at the same token.
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.sentence != b.sentence ? a.sentence < b.sentence : a.token < b.token;
        });
        // "Heals a target ally by 30%. Places a 60% [Increase DEF] buff for 2 turns.": a skill that
        // does not attack gives an unaddressed buff to the ally it works on.
        if (!out.attackTarget) {
            // Without an attack, buffs that defaulted to the caster go to the first ally target
            // that the text named, e.g. the ally of "Heals a target ally by 30%".
            std::optional<Target> allies;
            for (const auto& f : found)
                if (!f.targetDefaulted && (f.effect.target == Target::allySingle || f.effect.target == Target::allyAll)) {
                    allies = f.effect.target;
                    break;
                }
            if (allies)
                for (auto& f : found)
                    if (f.targetDefaulted) f.effect.target = *allies;
        }
        for (auto& f : found) {
            // A kind placed twice on the same target is one effect; the first wording wins.
            const bool seen = std::any_of(out.effects.begin(), out.effects.end(), [&](const ParsedEffect& e) {
                return e.kind == f.effect.kind && e.target == f.effect.target;
            });
            // The first effect in text order keeps its amount, chance and duration; later ones of
            // the same kind and target are dropped.
            if (!seen) out.effects.push_back(std::move(f.effect));
        }
    }
};

// Flags normalized text that is empty, has unequal counts of '[' and ']', ends with ',', '-' or
// '(', or whose last space-separated word is a dangling one: "Places a 50% [Stun] debuff on the"
// ends with "the".
bool looksTruncated(std::string_view text) {
    if (text.empty()) return true;
    if (std::count(text.begin(), text.end(), '[') != std::count(text.begin(), text.end(), ']')) return true;
    const char last = text.back();
    if (last == ',' || last == '-' || last == '(') return true;
    std::size_t start = text.find_last_of(' ');
    start = start == std::string_view::npos ? 0 : start + 1;
    const std::string word = asciiLower(text.substr(start));
    static constexpr std::array<std::string_view, 16> kDangling = {
        "a", "an", "the", "of", "on", "and", "or", "to", "for", "by", "with", "places", "place",
        "decrease", "increase", "their",
    };
    return std::find(kDangling.begin(), kDangling.end(), word) != kDangling.end();
}

}  // namespace

// Normalizes, checks for truncation, tokenizes, then runs the Reader passes in a fixed order;
// readAttack runs only for active skills, so a passive's debuffs default to a single enemy.
ParsedSkill parseSkillText(std::string_view description, bool passive, const std::vector<std::string>& ownSkillNames) {
    const std::string text = normalizeDescription(description);
    std::vector<std::string> problems;
    if (looksTruncated(text)) problems.push_back("description is cut off");
    const auto sentences = tokenize(text, problems);
    // The two empty braces start out and found empty.
    Reader reader{sentences, passive, ownSkillNames, {}, {}};
    // Problems from normalization and tokenizing come first; problems found by the passes are
    // appended after them.
    reader.out.problems = std::move(problems);
    if (!passive) reader.readAttack();
    reader.readTrigger();
    reader.readNumbers();
    reader.readBrackets();
    reader.readPhrases();
    reader.finish();
    return std::move(reader.out);
}

}  // namespace catgen
