/*
 * Maps catalogue enum values to the words, system symbols and tints shown for them. Effect kinds
 * read a constexpr table laid out in EffectKind declaration order, so a kind's integer value
 * indexes its row directly. Two static_asserts stop the build if the table's length or order
 * drifts from raid::kEffectKindRaw. Role, rarity and affinity names are capitalised from their raw
 * values once, in function-local statics, and handed out as views into those strings. Faction
 * names are rebuilt on each call. FinderEffectGroup::all builds the picker groups once from the
 * same table.
 */
#include "champions/champion_vocabulary.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace vq {

namespace {

using raid::EffectKind;

// The picker groups, in their order; `none` keeps a kind out of the picker.
enum class PickerGroup { debuffs, control, buffs, recovery, none };

// One row per effect kind. position orders the kind within its group when the picker is built;
// rows of group none carry 0 and never reach a picker.
struct EffectWords {
    EffectKind kind;
    std::string_view name;
    std::string_view symbol;
    EffectTint tint;
    PickerGroup group;
    int position;   // 1-based place in its group
};

// Symbol names shared by several rows; each has to resolve among the bundled icons, which the
// vocabulary test checks for every kind.
constexpr std::string_view kEffectSymbolDown = "arrow.down.circle.fill";
constexpr std::string_view kEffectSymbolUp = "arrow.up.circle.fill";
constexpr std::string_view kEffectSymbolSparkles = "sparkles";
constexpr std::string_view kEffectSymbolDrop = "drop.fill";
constexpr std::string_view kEffectSymbolSnow = "snowflake";
constexpr std::string_view kEffectSymbolCross = "cross.case.fill";
constexpr std::string_view kEffectSymbolShield = "shield.fill";
constexpr std::string_view kEffectSymbolWand = "wand.and.stars";
constexpr std::string_view kEffectSymbolUTurn = "arrow.uturn.backward.circle.fill";
constexpr std::string_view kEffectSymbolGauge = "gauge.with.dots.needle.50percent";

// In declaration order of EffectKind, so the kind's value indexes the table.
constexpr auto kEffectWords = std::to_array<EffectWords>({
    {EffectKind::decreaseDef, "Decrease DEF", kEffectSymbolDown, EffectTint::red, PickerGroup::debuffs, 1},
    {EffectKind::decreaseAtk, "Decrease ATK", kEffectSymbolDown, EffectTint::red, PickerGroup::debuffs, 2},
    {EffectKind::weaken, "Weaken", kEffectSymbolSparkles, EffectTint::red, PickerGroup::debuffs, 3},
    {EffectKind::decreaseSpeed, "Decrease SPD", kEffectSymbolDown, EffectTint::red, PickerGroup::debuffs, 4},
    {EffectKind::poison, "Poison", kEffectSymbolDrop, EffectTint::red, PickerGroup::debuffs, 5},
    {EffectKind::hpBurn, "HP Burn", kEffectSymbolDrop, EffectTint::red, PickerGroup::debuffs, 6},
    {EffectKind::activateHpBurn, "HP Burn Activation", kEffectSymbolDrop, EffectTint::orange, PickerGroup::none, 0},
    {EffectKind::decreaseAccuracy, "Decrease ACC", kEffectSymbolDown, EffectTint::red, PickerGroup::debuffs, 7},
    {EffectKind::stun, "Stun", kEffectSymbolSnow, EffectTint::indigo, PickerGroup::control, 1},
    {EffectKind::freeze, "Freeze", kEffectSymbolSnow, EffectTint::indigo, PickerGroup::control, 2},
    {EffectKind::sleep, "Sleep", kEffectSymbolSnow, EffectTint::indigo, PickerGroup::control, 3},
    {EffectKind::provoke, "Provoke", kEffectSymbolSnow, EffectTint::indigo, PickerGroup::control, 4},
    {EffectKind::fear, "Fear", kEffectSymbolSnow, EffectTint::indigo, PickerGroup::control, 5},
    {EffectKind::trueFear, "True Fear", kEffectSymbolSnow, EffectTint::indigo, PickerGroup::none, 0},
    {EffectKind::decreaseResistance, "Decrease RES", kEffectSymbolDown, EffectTint::red, PickerGroup::debuffs, 8},
    {EffectKind::continuousHeal, "Continuous Heal", kEffectSymbolCross, EffectTint::green, PickerGroup::none, 0},
    {EffectKind::stoneSkin, "Stone Skin", kEffectSymbolShield, EffectTint::green, PickerGroup::none, 0},
    {EffectKind::transferDebuffs, "Transfer Debuffs", kEffectSymbolWand, EffectTint::orange, PickerGroup::none, 0},
    {EffectKind::blockBuffs, "Block Buffs", kEffectSymbolWand, EffectTint::red, PickerGroup::debuffs, 9},
    {EffectKind::blockCooldownSkills, "Block Cooldown Skills", kEffectSymbolWand, EffectTint::red, PickerGroup::debuffs, 10},
    {EffectKind::blockRevive, "Block Revive", kEffectSymbolWand, EffectTint::red, PickerGroup::none, 0},
    {EffectKind::healReduction, "Heal Reduction", kEffectSymbolSparkles, EffectTint::red, PickerGroup::debuffs, 11},
    {EffectKind::leech, "Leech", kEffectSymbolSparkles, EffectTint::red, PickerGroup::debuffs, 12},
    {EffectKind::increaseAtk, "Increase ATK", kEffectSymbolUp, EffectTint::cyan, PickerGroup::buffs, 1},
    {EffectKind::increaseCritRate, "Increase C. RATE", kEffectSymbolUp, EffectTint::cyan, PickerGroup::buffs, 2},
    {EffectKind::increaseCritDamage, "Increase C. DMG", kEffectSymbolUp, EffectTint::cyan, PickerGroup::buffs, 3},
    {EffectKind::increaseSpeed, "Increase SPD", kEffectSymbolUp, EffectTint::cyan, PickerGroup::buffs, 4},
    {EffectKind::increaseDef, "Increase DEF", kEffectSymbolUp, EffectTint::green, PickerGroup::buffs, 5},
    {EffectKind::increaseAccuracy, "Increase ACC", kEffectSymbolUp, EffectTint::cyan, PickerGroup::buffs, 6},
    {EffectKind::increaseResistance, "Increase RES", kEffectSymbolUp, EffectTint::green, PickerGroup::buffs, 7},
    {EffectKind::shield, "Shield", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 8},
    {EffectKind::blockDebuffs, "Block Debuffs", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 9},
    {EffectKind::allyProtection, "Ally Protection", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 10},
    {EffectKind::unkillable, "Unkillable", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 11},
    {EffectKind::blockDamage, "Block Damage", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 12},
    {EffectKind::counterattack, "Counterattack", kEffectSymbolUTurn, EffectTint::green, PickerGroup::buffs, 13},
    {EffectKind::veil, "Veil", kEffectSymbolSparkles, EffectTint::green, PickerGroup::buffs, 14},
    {EffectKind::turnMeterBoost, "Turn Meter Boost", kEffectSymbolGauge, EffectTint::cyan, PickerGroup::recovery, 1},
    {EffectKind::turnMeterReduction, "Turn Meter Reduction", kEffectSymbolGauge, EffectTint::indigo, PickerGroup::recovery, 2},
    {EffectKind::heal, "Heal", kEffectSymbolCross, EffectTint::green, PickerGroup::recovery, 3},
    {EffectKind::revive, "Revive", kEffectSymbolCross, EffectTint::green, PickerGroup::recovery, 4},
    {EffectKind::cleanseDebuffs, "Cleanse Debuffs", kEffectSymbolCross, EffectTint::green, PickerGroup::recovery, 5},
    {EffectKind::removeBuffs, "Remove Buffs", kEffectSymbolWand, EffectTint::orange, PickerGroup::recovery, 6},
    {EffectKind::stealBuffs, "Steal Buffs", kEffectSymbolWand, EffectTint::orange, PickerGroup::recovery, 7},
    {EffectKind::extraTurn, "Extra Turn", kEffectSymbolGauge, EffectTint::cyan, PickerGroup::recovery, 8},
    {EffectKind::enemyMaxHpDamage, "Enemy MAX HP Damage", kEffectSymbolSparkles, EffectTint::orange, PickerGroup::recovery, 9},
    {EffectKind::jointAttack, "Ally Attack", "person.2.fill", EffectTint::orange, PickerGroup::recovery, 10},
    {EffectKind::passiveCounterattack, "Passive Counterattack", kEffectSymbolUTurn, EffectTint::orange, PickerGroup::recovery, 11},
    {EffectKind::allyCooldownReduction, "Ally Cooldown Reduction", kEffectSymbolSparkles, EffectTint::orange, PickerGroup::recovery, 12},
    {EffectKind::extendBuffs, "Buff Extension", "arrow.clockwise", EffectTint::green, PickerGroup::recovery, 13},
    {EffectKind::growShield, "Shield Growth", kEffectSymbolShield, EffectTint::green, PickerGroup::recovery, 14},
    {EffectKind::damageReduction, "Damage Reduction", kEffectSymbolShield, EffectTint::green, PickerGroup::none, 0},
    {EffectKind::bossDamageReduction, "Damage Reduction Against Bosses", kEffectSymbolShield, EffectTint::green, PickerGroup::none, 0},
    {EffectKind::intercept, "Intercept", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 17},
    {EffectKind::hex, "Hex", kEffectSymbolSparkles, EffectTint::red, PickerGroup::debuffs, 13},
    {EffectKind::poisonSensitivity, "Poison Sensitivity", kEffectSymbolDrop, EffectTint::red, PickerGroup::debuffs, 14},
    {EffectKind::strengthen, "Strengthen", kEffectSymbolShield, EffectTint::green, PickerGroup::buffs, 16},
    {EffectKind::perfectVeil, "Perfect Veil", kEffectSymbolSparkles, EffectTint::green, PickerGroup::buffs, 15},
    {EffectKind::damage, "Damage", kEffectSymbolSparkles, EffectTint::orange, PickerGroup::debuffs, 15},
});
// Catches a kind added to the enum without a row, which would otherwise shift or overrun the
// indexing.
static_assert(kEffectWords.size() == raid::kEffectKindRaw.size(), "every effect kind needs its words");

// Runs at compile time: row i must name the kind at entry i of the raw table, so effectWordsOf's
// cast-and-index lands on the right row. Swapping two rows fails the build.
constexpr bool effectWordsFollowDeclarationOrder() {
    for (std::size_t i = 0; i < kEffectWords.size(); ++i)
        if (kEffectWords[i].kind != raid::kEffectKindRaw.entries[i].first) return false;
    return true;
}
static_assert(effectWordsFollowDeclarationOrder(), "the table is indexed by the kind's value");

// No search is made: this relies on the two static_asserts above, which make a kind's value equal
// to its row index.
const EffectWords& effectWordsOf(EffectKind kind) { return kEffectWords[static_cast<std::size_t>(kind)]; }

// Each "_"-separated word with its first letter in upper case and the rest in lower case.
std::string capitalisedWords(std::string_view raw) {
    // Trace of "the_corrupted": the first pass takes 0 to 3 and gives "The". The next starts at 4,
    // finds no '_', and takes 4 to 13, giving " Corrupted". Empty segments from leading or doubled
    // underscores are skipped, so "__a" gives "A" and an empty input gives "".
    std::string out;
    std::size_t start = 0;
    // Using <= lets the final segment run when no '_' follows it; after that pass start becomes
    // size + 1 and the loop ends.
    while (start <= raw.size()) {
        // find returns npos when no '_' remains; min clamps that to the end of the string.
        const std::size_t end = std::min(raw.find('_', start), raw.size());
        if (end > start) {
            if (!out.empty()) out += ' ';
            for (std::size_t i = start; i < end; ++i) {
                // The cast to unsigned char keeps toupper and tolower away from negative values,
                // which they do not accept.
                const auto c = static_cast<unsigned char>(raw[i]);
                out += static_cast<char>(i == start ? std::toupper(c) : std::tolower(c));
            }
        }
        start = end + 1;
    }
    return out;
}

// The capitalised raw values, made once: the views returned point into them.
template <class E, std::size_t N>
struct CapitalisedNames {
    std::array<std::string, N> names;
    // Entry i of the raw table is stored at index i, and of() indexes by the enum's value, so the
    // raw table must list values in declaration order.
    explicit CapitalisedNames(const raid::RawValues<E, N>& table) {
        for (std::size_t i = 0; i < N; ++i) names[i] = capitalisedWords(table.entries[i].second);
    }
    std::string_view of(E value) const { return names[static_cast<std::size_t>(value)]; }
};

}  // namespace

// Each accessor reads one field of the kind's row; the views point into constexpr data and so stay
// valid for the whole run.
std::string_view displayName(EffectKind kind) { return effectWordsOf(kind).name; }
std::string_view symbolName(EffectKind kind) { return effectWordsOf(kind).symbol; }
EffectTint tint(EffectKind kind) { return effectWordsOf(kind).tint; }

// The trailing white is reached only for a value outside the five enumerators, since every case
// returns.
QColor tintColor(EffectTint tint) {
    switch (tint) {
    case EffectTint::red: return QColor(255, 69, 58);
    case EffectTint::orange: return QColor(255, 159, 10);
    case EffectTint::indigo: return QColor(94, 92, 230);
    case EffectTint::cyan: return QColor(100, 210, 255);
    case EffectTint::green: return QColor(48, 209, 88);
    }
    return QColor(Qt::white);
}

std::string_view displayName(raid::Role role) {
    // Built on the first call and kept, so the returned views stay valid. Role hp is answered with
    // a fixed "HP" instead of its capitalised raw value.
    static const CapitalisedNames names(raid::kRoleRaw);
    return role == raid::Role::hp ? std::string_view("HP") : names.of(role);
}

std::string_view displayName(raid::Rarity rarity) {
    static const CapitalisedNames names(raid::kRarityRaw);
    return names.of(rarity);
}

std::string_view displayName(raid::Affinity affinity) {
    static const CapitalisedNames names(raid::kAffinityRaw);
    return names.of(affinity);
}

// Unlike the names above, this builds a fresh std::string on each call, with nothing cached.
std::string displayName(raid::Faction faction) { return capitalisedWords(raid::rawValue(faction)); }

std::string_view displayName(raid::GameContent content) { return raid::title(content); }

// The empty view after the switch is reached only for a value outside the five enumerators.
std::string_view title(BuildReadiness readiness) {
    switch (readiness) {
    case BuildReadiness::notRated: return "Not rated";
    case BuildReadiness::unbuilt: return "Unbuilt";
    case BuildReadiness::usable: return "Usable";
    case BuildReadiness::strong: return "Strong";
    case BuildReadiness::elite: return "Elite";
    }
    return {};
}

// Example: rare, magic and hp give "Rare · Magic · HP".
std::string championSubtitle(raid::Rarity rarity, raid::Affinity affinity, raid::Role role) {
    std::string out(displayName(rarity));
    out += " \u00B7 ";
    out += displayName(affinity);
    out += " \u00B7 ";
    out += displayName(role);
    return out;
}

const std::vector<FinderEffectGroup>& FinderEffectGroup::all() {
    // The lambda runs once, on the first call; every later call returns the same vector.
    static const std::vector<FinderEffectGroup> groups = [] {
        // The order here must match PickerGroup's enumerators, because index g is cast to
        // PickerGroup below. none comes after the four, so its kinds never reach any group.
        std::vector<FinderEffectGroup> made{{"Debuffs & damage", {}},
                                            {"Control", {}},
                                            {"Team buffs & protection", {}},
                                            {"Recovery & utility", {}}};
        for (std::size_t g = 0; g < made.size(); ++g) {
            std::vector<const EffectWords*> members;
            for (const EffectWords& words : kEffectWords)
                if (words.group == static_cast<PickerGroup>(g)) members.push_back(&words);
            // Position, not table order, decides the picker order. intercept's row comes before
            // hex, strengthen and perfectVeil, yet its position 17 puts it last among the buffs.
            // std::sort is not stable, so positions must be unique within a group to keep the
            // order fixed.
            std::sort(members.begin(), members.end(),
                      [](const EffectWords* a, const EffectWords* b) { return a->position < b->position; });
            // Only the kinds are kept; the row pointers are dropped once the group's order is
            // settled.
            for (const EffectWords* words : members) made[g].effects.push_back(words->kind);
        }
        return made;
    }();
    return groups;
}

}  // namespace vq
