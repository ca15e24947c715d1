/*
 * Maps a champion copy's game skill ids to positional rotation identities ("a1", "a2", ...), and
 * builds the preset a member gets by default. The skill list is taken first from the fixed
 * kReviewed table, then from the copy's captured main-form list; only mainFormSkillIDs, and
 * defaultPreset through it, may fall back to the formula table. reviewedMainFormSkillIDs turns the
 * constexpr table into vectors once, so it can hand out pointers that stay valid. Every identity
 * function goes through reviewedOrCaptured or that table, which keeps the numbering consistent
 * between lookups and presets.
 */
#include "clanboss/rotation_skill_identities.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "account/account_champion.hpp"
#include "clanboss/clan_boss_formula_skills.hpp"

namespace raid {

namespace {

// A table row: the champion id and its three main-form skill ids, whose order sets "a1" to "a3".
struct ReviewedChampion {
    std::string_view id;
    std::array<std::int64_t, 3> skills;
};

// Geomancer's third main-form skill is 48804: 48803 is not part of its main form.
constexpr std::array<ReviewedChampion, 5> kReviewed{{
    {"vault_keeper_wixwell", {88901, 88902, 88903}},
    {"lady_mikage", {82501, 82502, 82503}},
    {"acrizia", {47201, 47202, 47203}},
    {"mad_hatter", {95101, 95102, 95103}},
    {"geomancer", {48801, 48802, 48804}},
}};

// The champions for which historicalDefaultOpener returns "a3".
constexpr std::array<std::string_view, 2> kHistoricalOpeners{"vault_keeper_wixwell", "lady_mikage"};
// The champions for which defaultPreset fills defaultAutoSkills.
constexpr std::array<std::string_view, 2> kDefaultAutoChampions{"geomancer", "ninja"};

// A linear search over any range of string_view-comparable items.
bool contains(const auto& list, std::string_view id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The position is 1-based: position 1 gives "a1".
std::string identity(std::size_t position) { return "a" + std::to_string(position); }

// The reviewed table first, else the copy's own list.
const std::vector<std::int64_t>* reviewedOrCaptured(const AccountChampion& copy) {
    // The table wins even when the copy has a captured list of its own.
    if (const auto* reviewed = reviewedMainFormSkillIDs(copy.championID)) return reviewed;
    // The pointer refers into the copy, so it is valid only while the copy lives.
    return copy.mainFormActiveSkillIDs ? &*copy.mainFormActiveSkillIDs : nullptr;
}

std::optional<std::string> positionOf(const std::vector<std::int64_t>* list, std::int64_t gameSkillID) {
    if (!list) return std::nullopt;
    const auto found = std::find(list->begin(), list->end(), gameSkillID);
    if (found == list->end()) return std::nullopt;
    // Only the first match counts, so with a repeated id the earlier position wins; index 0
    // becomes "a1".
    return identity(static_cast<std::size_t>(found - list->begin()) + 1);
}

std::vector<std::string> identities(std::size_t count) {
    std::vector<std::string> ids;
    ids.reserve(count);
    // From 1 through count inclusive; a count of 0 gives an empty list.
    for (std::size_t k = 1; k <= count; ++k) ids.push_back(identity(k));
    return ids;
}

}  // namespace

const std::vector<std::string>& reviewedRotationChampionIDs() {
    // A function-local static, built once on first call.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const auto& r : kReviewed) out.emplace_back(r.id);
        return out;
    }();
    return ids;
}

bool isReviewedRotationTeam(const std::vector<AccountChampion>& copies) {
    std::set<std::string_view> ids;
    for (const AccountChampion& c : copies) ids.insert(c.championID);
    const auto& reviewed = reviewedRotationChampionIDs();
    // The comparison is of sets, so order and repeated ids do not matter; the copies must cover
    // exactly the table's five ids.
    return ids == std::set<std::string_view>(reviewed.begin(), reviewed.end());
}

const std::vector<std::int64_t>* reviewedMainFormSkillIDs(std::string_view championID) {
    // Parallel to kReviewed by index and static, so the pointers returned below stay valid for the
    // rest of the program.
    static const std::array<std::vector<std::int64_t>, kReviewed.size()> lists = [] {
        std::array<std::vector<std::int64_t>, kReviewed.size()> out;
        for (std::size_t i = 0; i < kReviewed.size(); ++i)
            out[i].assign(kReviewed[i].skills.begin(), kReviewed[i].skills.end());
        return out;
    }();
    for (std::size_t i = 0; i < kReviewed.size(); ++i)
        if (kReviewed[i].id == championID) return &lists[i];
    return nullptr;
}

std::optional<std::vector<std::string>> reviewedSkillKeys(std::string_view championID) {
    const auto* skills = reviewedMainFormSkillIDs(championID);
    if (!skills) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(skills->size());
    // The key form used for a copy's skill levels, one per table entry in order.
    for (std::int64_t id : *skills) keys.push_back("raid-skill:" + std::to_string(id));
    return keys;
}

std::optional<std::vector<std::int64_t>> mainFormSkillIDs(const AccountChampion& copy, bool useFormulaTable) {
    // A captured list that is empty is still returned, and the formula table is not consulted.
    if (const auto* list = reviewedOrCaptured(copy)) return *list;
    if (useFormulaTable) return formulaTableSkillIDs(copy.championID);
    return std::nullopt;
}

std::vector<std::string> rotationSkillIDs(const AccountChampion& copy) {
    const auto* list = reviewedOrCaptured(copy);
    // Counts the list's entries, including repeated ids.
    return identities(list ? list->size() : 0);
}

std::optional<std::string> rotationSkillID(const AccountChampion& copy, std::int64_t gameSkillID) {
    return positionOf(reviewedOrCaptured(copy), gameSkillID);
}

std::optional<std::string> rotationSkillID(std::string_view championID, std::int64_t gameSkillID) {
    // Ignores any captured list, because only the table is consulted.
    return positionOf(reviewedMainFormSkillIDs(championID), gameSkillID);
}

std::optional<std::string> historicalDefaultOpener(std::string_view championID) {
    // The result does not depend on the champion's skill list.
    if (contains(kHistoricalOpeners, championID)) return std::string("a3");
    return std::nullopt;
}

ClanBossRotation::Preset defaultPreset(const AccountChampion& copy, bool historicalOpener, bool useFormulaTable) {
    // Unlike rotationSkillIDs, this may reach the formula table when useFormulaTable is set.
    const auto list = mainFormSkillIDs(copy, useFormulaTable);
    const std::vector<std::string> skills = identities(list ? list->size() : 0);
    ClanBossRotation::Preset preset;
    if (historicalOpener) preset.opener = historicalDefaultOpener(copy.championID);
    // Walks backwards and skips "a1": four skills give a4, a3, a2.
    for (auto it = skills.rbegin(); it != skills.rend(); ++it)
        if (*it != "a1") preset.priorities.push_back(*it);
    // Includes "a1"; when no list is found this sets an empty vector, not nothing.
    if (contains(kDefaultAutoChampions, copy.championID)) preset.defaultAutoSkills = skills;
    return preset;
}

}  // namespace raid
