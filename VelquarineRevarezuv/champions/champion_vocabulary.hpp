// The words, symbols and tints every screen shows for catalogue values: effect kinds, roles,
// rarities, affinities, factions, contents and build ratings, and the ability picker's groups.
// Pure lookups, safe from any thread; no screen spells these itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QColor>

#include "catalogue/champion_enums.hpp"
#include "catalogue/game_content.hpp"
#include "catalogue/skill_enums.hpp"
#include "store/build_readiness.hpp"

namespace vq {

// The five standard colours effects are tinted with.
enum class EffectTint { red, orange, indigo, cyan, green };

// "Decrease DEF", "Increase C. RATE", "Ally Attack", … (fixed texts, not derived from raw values).
std::string_view displayName(raid::EffectKind kind);
// The system symbol drawn beside the name ("arrow.down.circle.fill", "drop.fill", …).
std::string_view symbolName(raid::EffectKind kind);
EffectTint tint(raid::EffectKind kind);
// The tint as the platform's standard colour in the dark appearance.
QColor tintColor(EffectTint tint);
inline QColor tintColor(raid::EffectKind kind) { return tintColor(tint(kind)); }

// "Attack", "Defense", "HP", "Support".
std::string_view displayName(raid::Role role);
// "Common" … "Mythical"; "Magic" … "Void".
std::string_view displayName(raid::Rarity rarity);
std::string_view displayName(raid::Affinity affinity);
// The raw value's words capitalised: "the_corrupted" gives "The Corrupted".
std::string displayName(raid::Faction faction);
// "Clan Boss", "Ice Golem", "Arena Offense", …
std::string_view displayName(raid::GameContent content);
// "Not rated", "Unbuilt", "Usable", "Strong", "Elite".
std::string_view title(BuildReadiness readiness);

// Rarity, affinity and role names joined by " · ", the line under a champion's name.
std::string championSubtitle(raid::Rarity rarity, raid::Affinity affinity, raid::Role role);

// One group of the ability picker: its title and its effect kinds in the picker's order.
struct FinderEffectGroup {
    std::string_view title;
    std::vector<raid::EffectKind> effects;

    // The four groups ("Debuffs & damage", "Control", "Team buffs & protection", "Recovery &
    // utility"), 51 kinds in all; made once and shared by every picker.
    static const std::vector<FinderEffectGroup>& all();
};

}  // namespace vq
